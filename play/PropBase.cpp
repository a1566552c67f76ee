#include "play/PropBase.h"

TIPTOE_REFLECT(PropBase, engine::Behaviour) {
  t.field("Value", &PropBase::Value);
  t.field("species", &PropBase::species);
  t.field("anim", &PropBase::anim);
  t.field("Playerlayer", &PropBase::Playerlayer);
  t.field("Groundlayer", &PropBase::Groundlayer);
  t.field("zz", &PropBase::zz);
  t.field("audioSource", &PropBase::audioSource);
}

engine::Animator* PropBase::Anim() {
  return anim.get();
}
engine::GameObject* PropBase::ZZ() {
  return zz.get();
}
void PropBase::Awake() {}
void PropBase::Start() {}
void PropBase::OnCollisionEnter(const engine::Collision&) {}
void PropBase::PlayerTigger() {}
void PropBase::GroundTigger() {}
void PropBase::TriggerSlider() {}
void PropBase::PlayAwakeAnimation() {}
void PropBase::OnDestroy() {}
void PropBase::LogSelf(const char*) const {}
void PropBase::WakeOthersLater() {}
void PropBase::AddNoise(float) {}
void PropBase::OnWakeUpEvent(CommonEventArgs&) {}
