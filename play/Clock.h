// Clock: an alarm clock. Touched by the sleeper's body it shows its two ringing effects, adds its noise,
// plays its wake-up show and, one second later, wakes the other creatures.
#pragma once

#include "play/PropBase.h"

class Clock : public PropBase {
  TIPTOE_CLASS(Clock)

  engine::Ref<engine::GameObject> effect1;
  engine::Ref<engine::GameObject> effect2;

  void PlayerTigger() override;
};
