// ZkFirstScene: the component of the launch scene. The application always starts here, then goes on to
// the game scene (build index 1). The compliance splash, the consent question and the platform set-up
// that come before the game scene belong here too; for now it moves on at its first frame.
#pragma once

#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"

class ZkFirstScene : public engine::Behaviour {
  TIPTOE_CLASS(ZkFirstScene)

  // Run once when the application starts: loads the launch scene if another scene is active.
  static void Initialize();

  void Start() override;

 private:
  void JumpScene();
};
