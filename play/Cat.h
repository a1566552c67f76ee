// Cat: touched by the sleeper's body it adds its noise, plays its wake-up show and, one second later,
// wakes the other creatures.
#pragma once

#include "play/PropBase.h"

class Cat : public PropBase {
  TIPTOE_CLASS(Cat)

  void PlayerTigger() override;
};
