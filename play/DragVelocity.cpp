/*
 * Drives a handle's Rigidbody towards the pointer by velocity. Press records where the pointer and
 * the handle are on the screen, FixedUpdate turns the pointer's travel since then into a world
 * point and a velocity, and Release clears IsDrag, which ends the driving. Update only pulses the
 * scale and does so whether or not the handle is held.
 */
#include "play/DragVelocity.h"

#include "core/GameMgr.h"
#include "engine/platform/Input.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/EventSystem.h"

TIPTOE_REFLECT(DragVelocity, engine::Behaviour) {
  t.field("maxScale", &DragVelocity::maxScale);
  t.field("minScale", &DragVelocity::minScale);
  t.field("Speed", &DragVelocity::Speed);
  t.field("nomalScales", &DragVelocity::nomalScales);
  t.field("isbigs", &DragVelocity::isbigs);
  t.field("mats", &DragVelocity::mats);
  t.field("rigidbodys", &DragVelocity::rigidbodys);
  t.field("IsDrag", &DragVelocity::IsDrag);
  t.field("mousePos", &DragVelocity::mousePos);
  t.field("oriScreenPos", &DragVelocity::oriScreenPos);
  t.method("Press", [](DragVelocity& d, engine::Vector2 screen) { d.Press(screen); });
  t.method("Release", &DragVelocity::Release);
}

namespace {
// Velocity per unit of offset: the handle closes the gap in about 1/100 s.
constexpr float kChase = 100.0f;
constexpr float kVelocityDragLiftHeight = 0.3f;
constexpr float kVelocityDragLiftTime = 0.3f;
}  // namespace

void DragVelocity::Awake() {
  rigidbodys = gameObject().GetComponent<engine::Rigidbody>();
  nomalScales = transform().localScale();
  if (auto* renderer = gameObject().GetComponent<engine::Renderer>()) mats = &renderer->material();
}

void DragVelocity::Update() {
  const float step = Speed * engine::Time::deltaTime();
  engine::Vector3 scale = transform().localScale();
  // The turn is judged on x alone: with nomalScales.x 2 and the default limits the scale runs
  // between about 3.0 and 1.6.
  if (isbigs) {
    scale += engine::Vector3(step);
    if (scale.x >= nomalScales.x * maxScale) isbigs = false;
  } else {
    scale -= engine::Vector3(step);
    if (scale.x <= nomalScales.x * minScale) isbigs = true;
  }
  transform().set_localScale(scale);
}

engine::Vector3 DragVelocity::PointerPosition() const {
  // mousePos is renewed on each driven step, so a pointer that is gone leaves the handle chasing
  // its last known place until Release.
  if (const engine::Pointer* p = engine::Input::GetPointer(pointer_))
    return {p->position.x, p->position.y, 0};
  return mousePos;
}

void DragVelocity::Press(const engine::Vector2& screen, int pointer) {
  if (engine::EventSystem::IsPointerOverGameObject(pointer)) return;
  engine::Camera* camera = engine::Camera::main();
  // The handle's screen position cannot be found without a camera, so the press is dropped before
  // any state changes.
  if (!camera) return;
  IsDrag = true;
  pointer_ = pointer;
  mousePos = {screen.x, screen.y, 0};
  pressPos_ = mousePos;
  // The z kept here is the depth that FixedUpdate hands back to ScreenToWorldPoint.
  oriScreenPos = camera->WorldToScreenPoint(transform().position());
  GameMgr::Instance().SetDragsActive(false);
  if (mats) mats->color.a = 1;
  engine::Tween::LocalMoveY(transform(), kVelocityDragLiftHeight, kVelocityDragLiftTime);
}

void DragVelocity::Release() {
  IsDrag = false;
}

void DragVelocity::FixedUpdate() {
  if (!IsDrag) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Vector3 pointer = PointerPosition();
  // The press's screen point moved by everything the pointer has moved since the press.
  const engine::Vector3 aim(oriScreenPos.x + (pointer.x - pressPos_.x),
                            oriScreenPos.y + (pointer.y - pressPos_.y), oriScreenPos.z);
  // With a press at pixel (100, 200), the handle then at (110, 190) and the pointer now at (130,
  // 200), the aim is (140, 190). If the world point lies 0.02 units from the handle, the speed
  // becomes 2 units per second.
  const engine::Vector3 world = camera->ScreenToWorldPoint(aim);
  if (rigidbodys) rigidbodys->set_velocity((world - transform().position()) * kChase);
  mousePos = pointer;
}

void DragVelocity::OnWorldPointerDown(const engine::WorldPointerEvent& e) {
  Press(e.position, e.pointerId);
}

void DragVelocity::OnWorldPointerUp(const engine::WorldPointerEvent& e) {
  // Only the pointer stored by the last accepted press ends the drive; lifting another finger
  // changes nothing.
  if (e.pointerId == pointer_) Release();
}
