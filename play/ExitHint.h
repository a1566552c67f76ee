// ExitHint: what the exit counts, shown while the player drags. While a handle is held (GameMgr's
// dragObj) and play runs, it shows `line` — a mark across the mat where the counted body part passes —
// and `partMark`, a level ring round that part (End::player, the part tagged "End"); it hides
// both otherwise. Both are children of the exit, authored inactive.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ExitHint : public engine::Behaviour {
  TIPTOE_CLASS(ExitHint)

  engine::Ref<engine::GameObject> partMark;
  engine::Ref<engine::GameObject> line;

  void LateUpdate() override;
};
