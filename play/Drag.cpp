/*
 * Lets the player pull a body part by a handle on the floor. Mouse steps and event-system
 * callbacks both build an Aim and then share PressBy and DragBy, while Release serves both.
 * GameMgr's dragObj is the one record of which handle is held: it is set in PressBy, cleared in
 * Release and asked through IsHeld. While not held, Update keeps the handle on its body part and
 * pulses it; while held, only the drag steps and the lift tween place it.
 */
#include "play/Drag.h"

#include "core/DragStartEvent.h"
#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/SettingMgr.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "engine/ui/EventSystem.h"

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
  t.method("Press", [](Drag& d, engine::Vector2 screen) { d.Press(screen); });
  t.method("DragTo", [](Drag& d, engine::Vector2 screen) { d.DragTo(screen); });
  t.method("Release", &Drag::Release);
}

namespace {
constexpr float kLiftHeight = 0.3f;
constexpr float kLiftTime = 0.3f;
// dragDis is the pointer's floor movement weighted by this.
constexpr float kNoisePerUnit = 2.5f;
constexpr float kHeldAlpha = 1.0f;
constexpr float kReleasedAlpha = 0.5f;
constexpr int kFirstLevel = 1;

// Without setting data this gives 0, which differs from kFirstLevel, so a press then raises no
// DragStartEvent.
int CurrentLevel() {
  const engine::Ref<SettingData>& data = SettingMgr::Instance().Data;
  return data ? data->Level : 0;
}
}  // namespace

void Drag::Awake() {
  joint = gameObject().GetComponent<engine::ConfigurableJoint>();
  // The authored body must be remembered here, because OnEnable clears it from the joint and
  // PressBy needs it to tie the joint again.
  if (joint) target = joint->connectedBody;
  nomalScale = transform().localScale();
  groundLayer = engine::ProjectSettings::Get().NameToLayer("Ground");
  if (auto* renderer = gameObject().GetComponent<engine::Renderer>()) mat = &renderer->material();
}

void Drag::OnEnable() {
  // Puts the handle on its body part and leaves the joint untied until a press.
  if (target) transform().set_position(target->transform().position());
  if (joint) joint->connectedBody = nullptr;
}

bool Drag::IsHeld() const {
  return GameMgr::Instance().dragObj.get() == this;
}

void Drag::Update() {
  // A held handle skips both the following and the pulse, so its scale stays as it was at the
  // press.
  if (IsHeld()) return;
  if (target) {
    transform().SetPositionAndRotation(target->transform().position(), target->transform().rotation());
  }
  const float step = Speed * engine::Time::deltaTime();
  engine::Vector3 scale = transform().localScale();
  // The same step goes to all three axes, but only x is compared with the limits. With
  // nomalScale.x 1, Speed 1 and the default limits, the scale grows to 1.5, then takes about 0.7 s
  // to shrink to 0.8, passing each limit by at most one step before it turns.
  if (isbig) {
    scale += engine::Vector3(step);
    if (scale.x >= nomalScale.x * maxScale) isbig = false;
  } else {
    scale -= engine::Vector3(step);
    if (scale.x <= nomalScale.x * minScale) isbig = true;
  }
  transform().set_localScale(scale);
}

Drag::Aim Drag::MouseAim(const engine::Vector2& screen) {
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the ray is just a filler; FloorPoint tests the camera before it reads
  // the ray.
  return {kMousePointer, camera, camera ? camera->ScreenPointToRay(screen) : engine::Ray()};
}

Drag::Aim Drag::EventAim(const engine::WorldPointerEvent& e) {
  return {e.pointerId, e.camera.get(), e.ray};
}

bool Drag::FloorPoint(const Aim& aim, engine::Vector3& point) const {
  // A negative layer must be turned away here, since it cannot be used as the shift count of the
  // mask below. On any failure `point` is left unchanged.
  if (!aim.camera || groundLayer < 0) return false;
  // As far as the camera sees: the camera stands as far back as the screen's shape and its angle need to
  // show the whole room, so a fixed reach would lose the far floor on a tall phone.
  auto hit =
      engine::Physics::Raycast(aim.ray.origin, aim.ray.direction, aim.camera->farClipPlane, 1 << groundLayer);
  if (!hit) return false;
  point = hit->point;
  return true;
}

void Drag::SetAlpha(float alpha) {
  if (mat) mat->color.a = alpha;
}

void Drag::Press(const engine::Vector2& screen) {
  PressBy(MouseAim(screen));
}

void Drag::PressBy(const Aim& aim) {
  GameMgr& game = GameMgr::Instance();
  if (engine::EventSystem::IsPointerOverGameObject(aim.pointer) || game.IsGameOver) return;
  if (CurrentLevel() == kFirstLevel) EventMgr::Instance().Fire(DragStartEvent::EventId, DragStartEvent());
  if (game.dragObj) return;
  if (joint) joint->connectedBody = target;
  game.dragObj = this;
  pointer_ = aim.pointer;
  game.SetDragsActive(false);
  SetAlpha(kHeldAlpha);
  engine::Vector3 point;
  // The first DragBy measures from this point, so the handle moves by the pointer's travel and
  // does not jump to the pointer.
  if (FloorPoint(aim, point)) movePos = point;
  engine::Tween::LocalMoveY(transform(), kLiftHeight, kLiftTime);
}

void Drag::DragTo(const engine::Vector2& screen) {
  DragBy(MouseAim(screen));
}

void Drag::DragBy(const Aim& aim) {
  GameMgr& game = GameMgr::Instance();
  // Moving onto the interface or the end of play ends the hold; Release does nothing when another
  // handle, or none, is held.
  if (engine::EventSystem::IsPointerOverGameObject(aim.pointer) || game.IsGameOver) {
    Release();
    return;
  }
  if (!IsHeld()) return;
  engine::Vector3 point;
  if (!FloorPoint(aim, point)) return;
  const float moved = glm::distance(point, movePos);
  // The handle moves only in x and z, so its height is left to the lift. `moved` above is the full
  // distance, including any height difference between the two floor points.
  const engine::Vector3 delta(point.x - movePos.x, 0, point.z - movePos.z);
  const engine::Vector3 position = transform().position();
  // The anchor is the body part's parent node: the limb may not be torn far from the body.
  const engine::Transform* anchor = target ? target->transform().parent() : nullptr;
  // A part without a parent serves as its own anchor; without a target the reach is 0 and nothing
  // is damped.
  if (!anchor && target) anchor = &target->transform();
  // Measured where the undamped movement would end, not where the handle is now. With MaxDistance
  // 0.5, a reach up to 0.5 moves in full, up to 0.6 by half, and beyond that by a tenth.
  const float reach = anchor ? glm::distance(position + delta, anchor->position()) : 0.0f;
  float factor = 1.0f;
  if (reach > MaxDistance * 1.2f) {
    factor = 0.1f;
  } else if (reach > MaxDistance) {
    factor = 0.5f;
  }
  transform().set_position(position + delta * factor);
  // Damping lowers the noise too: a movement of 0.2 at factor 0.5 reports 0.2 * 2.5 * 0.5 = 0.25.
  game.dragDis = moved * kNoisePerUnit * factor;
  // Takes the pointer's full movement even when the handle was damped, so the part held back is
  // not made up on the next step.
  movePos = point;
}

void Drag::Release() {
  GameMgr& game = GameMgr::Instance();
  // This test needs dragObj as it was, so dragObj is cleared only further down; a second Release
  // stops here.
  if (!IsHeld()) return;
  if (joint) joint->connectedBody = nullptr;
  game.SetDragsActive(true);
  SetAlpha(kReleasedAlpha);
  game.dragObj = nullptr;
  game.dragDis = 0;
  pointer_ = kNoPointer;
  // A lift still under way would otherwise keep raising the released handle over its body part.
  engine::Tween::Kill(transform());
}

void Drag::OnWorldPointerDown(const engine::WorldPointerEvent& e) {
  PressBy(EventAim(e));
}

// Only the pointer whose press took the handle drags and releases it: a second finger on the held handle
// neither moves it nor lets it go.
void Drag::OnWorldPointerHold(const engine::WorldPointerEvent& e) {
  if (e.pointerId == pointer_) DragBy(EventAim(e));
}

void Drag::OnWorldPointerUp(const engine::WorldPointerEvent& e) {
  if (e.pointerId == pointer_) Release();
}
