// Bottle: breaks when it lands on the floor from higher than `Hight` — the intact `mesh` hides, the
// `borke` pieces and the `Effect` show, its noise is added and its sound plays. Whether it can break is
// decided once before the first frame by a ray down to the floor; a bottle already on the floor never
// breaks. It never reacts to the sleeper's body itself.
#pragma once

#include "play/PropBase.h"

class Bottle : public PropBase {
  TIPTOE_CLASS(Bottle)

  float Hight = 0.5f;
  bool isCanBroken = false;
  engine::Ref<engine::GameObject> mesh;
  engine::Ref<engine::GameObject> borke;
  engine::Ref<engine::GameObject> Effect;

  void Awake() override;
  void Start() override;
  void GroundTigger() override;
};
