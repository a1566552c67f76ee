#include "play/Drag.h"

TIPTOE_REFLECT(Drag, engine::Behaviour) {
  t.field("groundLayer", &Drag::groundLayer);
  t.field("movePos", &Drag::movePos);
  t.field("nomalScale", &Drag::nomalScale);
  t.field("maxScale", &Drag::maxScale);
  t.field("minScale", &Drag::minScale);
  t.field("Speed", &Drag::Speed);
  t.field("isbig", &Drag::isbig);
  t.field("mat", &Drag::mat);
  t.field("target", &Drag::target);
  t.field("joint", &Drag::joint);
  t.field("MaxDistance", &Drag::MaxDistance);
}

void Drag::Press(const engine::Vector2&) {}
void Drag::DragTo(const engine::Vector2&) {}
void Drag::Release() {}
void Drag::Awake() {}
void Drag::OnEnable() {}
void Drag::Update() {}
void Drag::OnWorldPointerDown(const engine::WorldPointerEvent&) {}
void Drag::OnWorldPointerHold(const engine::WorldPointerEvent&) {}
void Drag::OnWorldPointerUp(const engine::WorldPointerEvent&) {}
bool Drag::IsHeld() const {
  return false;
}
bool Drag::FloorPoint(const engine::Vector2&, engine::Vector3&) const {
  return false;
}
void Drag::SetAlpha(float) {}
