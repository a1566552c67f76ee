/*
 * Turns physics contacts into noise, log lines or a wake-up show. A collision goes through
 * OnCollisionEnter to the virtual Contact, which picks PlayerTigger or GroundTigger by layer, and
 * a subclass can override at either level. Noise goes through AddNoise to the panel and, once that
 * is full, to GameMgr. Wake-ups travel by event: WakeOthersLater fires one, and OnWakeUpEvent on
 * each listening prop decides whether to play the show. Awake has to run before any contact, as it
 * resolves the layer numbers that Contact compares.
 */
#include "play/PropBase.h"

#include "common/TransformHelper.h"
#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/WakeUpEvent.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(PropBase, engine::Behaviour) {
  t.field("Value", &PropBase::Value);
  t.field("species", &PropBase::species);
  t.field("anim", &PropBase::anim);
  t.field("Playerlayer", &PropBase::Playerlayer);
  t.field("Groundlayer", &PropBase::Groundlayer);
  t.field("zz", &PropBase::zz);
  t.field("audioSource", &PropBase::audioSource);
  // Anim() and ZZ() fill their caches on first use, so these read-only views cast const away;
  // reading one from a tool can change the anim or zz field.
  t.readonly("Anim", [](const PropBase& p) {
    return engine::Ref<engine::Animator>(const_cast<PropBase&>(p).Anim());
  });
  t.readonly(
      "ZZ", [](const PropBase& p) { return engine::Ref<engine::GameObject>(const_cast<PropBase&>(p).ZZ()); });
  t.method("PlayerTigger", &PropBase::PlayerTigger);
  t.method("GroundTigger", &PropBase::GroundTigger);
  t.method("TriggerSlider", &PropBase::TriggerSlider);
  t.method("PlayAwakeAnimation", &PropBase::PlayAwakeAnimation);
}

engine::Animator* PropBase::Anim() {
  if (!anim) anim = gameObject().GetComponent<engine::Animator>();
  return anim.get();
}

engine::GameObject* PropBase::ZZ() {
  if (!zz) {
    // A failed search is not remembered, so a prop without the marker searches its descendants
    // again at each call.
    if (engine::Transform* marker = TransformHelper::FindChildByName(transform(), "Sleep")) {
      zz = &marker->gameObject();
    }
  }
  return zz.get();
}

void PropBase::Awake() {
  const engine::ProjectSettings& settings = engine::ProjectSettings::Get();
  Playerlayer = settings.NameToLayer("Player");
  Groundlayer = settings.NameToLayer("Ground");
  audioSource = gameObject().GetComponent<engine::AudioSource>();
  if (!audioSource) engine::Debug::LogError(gameObject().name() + ": a prop needs an AudioSource");
  EventMgr::Instance().AddListener(WakeUpEvent::EventId,
                                   EventMgr::EventDelegate::Bind(this, &PropBase::OnWakeUpEvent));
  listening_ = true;
}

void PropBase::Start() {
  engine::GameObject* marker = ZZ();
  engine::Camera* camera = engine::Camera::main();
  if (marker && camera) {
    engine::Tween::LookAt(marker->transform(), camera->transform().position(), 0.1f,
                          engine::AxisConstraint::X, engine::kWorldUp);
  }
}

void PropBase::OnCollisionEnter(const engine::Collision& collision) {
  Contact(collision.gameObject(), collision.rigidbody());
}

void PropBase::Contact(engine::GameObject* other, engine::Rigidbody*) {
  // An override of Contact replaces this guard as well, so it has to test IsGameOver and a null
  // `other` itself, as XianRenZhang does.
  if (GameMgr::Instance().IsGameOver || !other) return;
  if (other->layer() == Playerlayer) {
    PlayerTigger();
  } else if (other->layer() == Groundlayer) {
    GroundTigger();
  }
}

void PropBase::PlayerTigger() {
  engine::Debug::Log(gameObject().name() + " :被玩家触发效果!");
}

void PropBase::GroundTigger() {
  engine::Debug::Log(gameObject().name() + " :触发地板效果!");
}

void PropBase::TriggerSlider() {
  AddNoise(Value);
}

void PropBase::AddNoise(float amount) {
  GamePanel* panel = UIMgr::Instance().GamePanel.get();
  if (!panel) return;
  panel->SetSliderValue(amount);
  // Asked after the amount is added, so the prop whose noise fills the meter is the one named.
  if (panel->IsSliderFull()) GameMgr::Instance().SetHideName(gameObject().name());
}

void PropBase::PlayAwakeAnimation() {
  if (engine::Animator* animator = Anim()) animator->SetTrigger("IsTouch");
  if (audioSource && audioSource->clip()) audioSource->Play();
  if (engine::GameObject* marker = ZZ()) marker->SetActive(false);
}

void PropBase::WakeOthersLater() {
  engine::Ref<engine::GameObject> self(&gameObject());
  // The timer captures a reference to the object and not `this`, so it touches no member of a prop
  // destroyed within the second.
  engine::Timers::Once(1.0f, [self] { EventMgr::Instance().Fire(WakeUpEvent::EventId, WakeUpEvent(self)); });
}

void PropBase::OnWakeUpEvent(CommonEventArgs& eve) {
  auto* wake = dynamic_cast<WakeUpEvent*>(&eve);
  if (!wake) return;
  // The source is compared by object, so a prop does not answer its own wake-up; its own show has
  // to be started directly.
  if (wake->WakeFromObj.get() != &gameObject() && species == Species::biology) PlayAwakeAnimation();
}

void PropBase::OnDestroy() {
  if (listening_ && EventMgr::HasInstance()) {
    EventMgr::Instance().RemoveListener(WakeUpEvent::EventId,
                                        EventMgr::EventDelegate::Bind(this, &PropBase::OnWakeUpEvent));
  }
  listening_ = false;
}
