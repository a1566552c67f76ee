// End: the goal test. Every frame while play runs it compares its own object's position with that of the
// sleeper's body part tagged "End" (`player`, found before the first frame): once the part is no longer
// ahead of the exit — the normalised difference (exit − part) has z at most 0.15, which also holds when
// the two coincide — it raises OnEndTirggerEvent, which the state machine turns into a win. The win ends
// play, so the event is raised once per attempt. Without an active object tagged "End" there is no goal.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class End : public engine::Behaviour {
  TIPTOE_CLASS(End)

  engine::Ref<engine::GameObject> player;

  void Start() override;
  void Update() override;
};
