// ZkFirstScene: the component of the launch scene. The application always starts here, then goes on to
// the game scene (build index 1).
//
// At its first frame it makes the persistent receiver of the host's messages ("ViRazi"), initialises the
// publishing services and sets up the compliance splash: in a store build (GetJkShowTime of 1 second or
// more) the age-rating icon "zk/texture/icon<age>", the software registration number, the rights holder
// and the filing number of the build profile, with the heading and body shown. An oppo build must carry
// the registration number and the rights holder: without either the splash says what is missing and the
// game scene is never loaded.
//
// The splash is timed in frames, not seconds: every frame adds a fixed 1/60 (in float) to curTime, so
// 3 seconds last 181 frames whatever the display rate, and the 0.001 seconds of a plain build end on the
// first frame. When the time is reached, the player is asked for privacy consent if the store requires
// it and none is stored (ShowAuthorize; agreeing continues), then EnterGame makes the adapter's host
// handle, logs in where the store requires it (huawei, mi) and loads the game scene.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class ZkFirstScene : public engine::Behaviour {
  TIPTOE_CLASS(ZkFirstScene)

  // The per-frame step of the splash timer.
  static constexpr float kStep = 1.0f / 60.0f;

  // The age-rating icon; hidden unless a rating with a picture is shown.
  engine::Ref<engine::Image> ageImg;
  // The compliance lines: registration number, rights holder, filing number.
  engine::Ref<engine::Text> softCode;
  engine::Ref<engine::Text> softCompany;
  engine::Ref<engine::Text> beiAnCode;
  // The splash heading and body, shown with the compliance lines.
  engine::Ref<engine::GameObject> title;
  engine::Ref<engine::GameObject> content;
  // Splash time so far, and the time to reach (negative: no timer running).
  float curTime = 0;
  float needJkTime = -1;
  // False when a compliance text the store requires is missing: the game scene is then never loaded.
  bool canJump = true;

  // Run once when the application starts: loads the launch scene if another scene is active.
  static void Initialize();

  void Start() override;
  void Update() override;

  void EnterGame();
  void JumpScene();

 private:
  void SetUpSplash();
  void ShowAge();
};
