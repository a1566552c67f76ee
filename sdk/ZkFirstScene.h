// ZkFirstScene: the component of the launch scene. The application always starts here, then goes on to
// the game scene (build index 1). At its first frame it makes the persistent receiver of the host's
// messages ("ViRazi"), initialises the publishing services and the platform adapter, and moves on. The
// compliance splash and the consent question that come before the game scene are still to come.
#pragma once

#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"

class ZkFirstScene : public engine::Behaviour {
  TIPTOE_CLASS(ZkFirstScene)

  // Run once when the application starts: loads the launch scene if another scene is active.
  static void Initialize();

  void Start() override;

 private:
  void EnterGame();
  void JumpScene();
};
