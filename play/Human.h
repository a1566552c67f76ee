// Human: another sleeping person. Contact never triggers it; only a wake-up does, which opens its eyes
// (blend shape 0 of `eyes`: 100 closed, 0 open) and shows the `angry` mark, turned towards the camera.
#pragma once

#include "engine/render/SkinnedMeshRenderer.h"
#include "play/PropBase.h"

class Human : public PropBase {
  TIPTOE_CLASS(Human)

  engine::Ref<engine::GameObject> angry;
  engine::Ref<engine::SkinnedMeshRenderer> eyes;

  void Awake() override;
  void Start() override;
  void Contact(engine::GameObject* other, engine::Rigidbody* body) override;
  void PlayAwakeAnimation() override;
};
