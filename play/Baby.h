// Baby: a sleeping baby. Touched by the sleeper's body it starts crying (blend shapes of `mesh`: 0 asleep,
// 1 crying), adds its noise, plays its wake-up show and, one second later, wakes the other creatures.
#pragma once

#include "engine/render/SkinnedMeshRenderer.h"
#include "play/PropBase.h"

class Baby : public PropBase {
  TIPTOE_CLASS(Baby)

  engine::Ref<engine::SkinnedMeshRenderer> mesh;
  engine::Ref<engine::GameObject> cry;

  void Start() override;
  void PlayerTigger() override;
};
