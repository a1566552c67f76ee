// Drag: a drag handle of the sleeper — a small pulsing marker on one body part that the player presses
// and slides over the floor. Pressing ties the handle's ConfigurableJoint to its body part (the joint's
// connected body as authored, `target`), hides the other handles and lifts the handle; each frame of
// holding moves the handle by the pointer's movement on the floor, damped the farther the handle gets
// from the body part's anchor, and reports the distance as `dragDis` of GameMgr (the noise meter's input);
// releasing unties the joint and shows the other handles again.
//
// The handle's object carries a collider (for the pointer), a renderer (whose own material copy shows
// alpha 1 while held, 0.5 after), a Rigidbody (kinematic: the handle is placed by code) and the joint.
// Pointer events come from the event system's 3D pointer events (IWorldPointerHandler). At most one
// handle is held at a time (GameMgr's dragObj); handles ignore the pointer while play is not running.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Material.h"
#include "engine/render/Ray.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
}  // namespace engine

class Drag : public engine::Behaviour, public engine::IWorldPointerHandler {
  TIPTOE_CLASS(Drag)

  // --- set by code ---
  int groundLayer = -1;
  // The last floor point under the pointer.
  engine::Vector3 movePos{0};
  // The local scale at creation; the pulse is measured against its x.
  engine::Vector3 nomalScale{1};
  bool isbig = true;
  engine::Ref<engine::Material> mat;
  engine::Ref<engine::Rigidbody> target;
  engine::Ref<engine::ConfigurableJoint> joint;

  // --- authored ---
  float maxScale = 1.5f;
  float minScale = 0.8f;
  // Scale change per second of the pulse.
  float Speed = 1;
  // How far the handle may get from the anchor (target's parent node) before its movement is damped.
  float MaxDistance = 0.5f;

  // The three pointer steps for the mouse, at a screen point (pixels, origin bottom-left). The
  // event-system callbacks below run the same steps for the pointer of their event.
  void Press(const engine::Vector2& screen);
  void DragTo(const engine::Vector2& screen);
  void Release();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void OnWorldPointerDown(const engine::WorldPointerEvent& e) override;
  void OnWorldPointerHold(const engine::WorldPointerEvent& e) override;
  void OnWorldPointerUp(const engine::WorldPointerEvent& e) override;

 private:
  // Where a pointer step aims: the pointer and the ray from the main camera through it — the event's
  // own ray for the event system's pointers, one cast here for the mouse steps. One ray per pointer and
  // frame either way.
  struct Aim {
    int pointer;
    const engine::Camera* camera;  // null: no main camera, so no floor point
    engine::Ray ray;
  };
  static Aim MouseAim(const engine::Vector2& screen);
  static Aim EventAim(const engine::WorldPointerEvent& e);

  // Whether this handle is GameMgr's held handle.
  bool IsHeld() const;
  // The floor point along the aim's ray, as far as its camera sees.
  bool FloorPoint(const Aim& aim, engine::Vector3& point) const;
  void SetAlpha(float alpha);
  void PressBy(const Aim& aim);
  void DragBy(const Aim& aim);

  // The mouse is pointer 0 (EventSystem.h).
  static constexpr int kMousePointer = 0;

  static constexpr int kNoPointer = -1000;
  int pointer_ = kNoPointer;  // the pointer whose press made this handle the held one
};
