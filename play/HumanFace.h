// HumanFace: animates a face through two blend shapes of the SkinnedMeshRenderer on its own object —
// 0 closes the eyes, 1 shows the `Jing` expression — by 5 weight units a frame towards where `eyeState`
// and `faceState` point. The player's sleeper (IsPlayer) opens its eyes, takes on the expression and
// starts blinking (shut for 0.2 s of every 5.2 s) when play starts; any other face opens its eyes and
// takes on the expression on every wake-up in the room.
//
// The steps are per frame, not per second: a full change takes 20 frames at any frame rate.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "play/EyeState.h"
#include "play/FaceState.h"

class CommonEventArgs;

class HumanFace : public engine::Behaviour {
  TIPTOE_CLASS(HumanFace)

  // --- authored ---
  EyeState eyeState = EyeState::Close;
  FaceState faceState = FaceState::No;
  bool IsPlayer = false;

  // --- set by code ---
  engine::Ref<engine::SkinnedMeshRenderer> skinned;
  float eyesvalue = 0;
  float facevalue = 0;
  float timer = 0;
  bool IsBlink = false;

  void OnGameStartEvent(CommonEventArgs& eve);
  void OnWakeUpEvent(CommonEventArgs& eve);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The event the creation step listens to (GameStartEvent or WakeUpEvent), 0 when none.
  int listened_ = 0;
};
