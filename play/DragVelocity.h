// DragVelocity: a drag handle without a joint. While the pointer holds it, every physics step sets the
// velocity of the handle's own Rigidbody so that it chases the point under the pointer (100 × the offset
// per second, so it closes the gap in about one step). It pulses and lifts like a Drag handle and hides
// the Drag handles when pressed, but it is not GameMgr's held handle and makes no drag noise; release only
// stops the drive.
//
// The point it chases is the handle's screen position at the press moved by the pointer's total movement
// since the press, kept at the press's depth: the handle stays under the finger's offset from where it
// was grabbed, and a step that misses an update of the pointer loses nothing.
#pragma once

#include "engine/base/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Declare.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"

class DragVelocity : public engine::Behaviour, public engine::IWorldPointerHandler {
  TIPTOE_CLASS(DragVelocity)

  // --- authored ---
  float maxScale = 1.5f;
  float minScale = 0.8f;
  float Speed = 1;

  // --- set by code ---
  engine::Vector3 nomalScales{1};
  bool isbigs = true;
  engine::Ref<engine::Material> mats;
  engine::Ref<engine::Rigidbody> rigidbodys;
  bool IsDrag = false;
  // Pointer position (pixels, z = 0) at the press, then of the previous driven step.
  engine::Vector3 mousePos{0};
  // The handle's screen position at the press (z: depth from the main camera).
  engine::Vector3 oriScreenPos{0};

  // The press and release for pointer `pointer` at a screen point.
  void Press(const engine::Vector2& screen, int pointer = 0);
  void Release();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void OnWorldPointerDown(const engine::WorldPointerEvent& e) override;
  void OnWorldPointerUp(const engine::WorldPointerEvent& e) override;

 private:
  // The current position of the pressing pointer (its last known one once it is gone).
  engine::Vector3 PointerPosition() const;

  int pointer_ = 0;
  engine::Vector3 pressPos_{0};
};
