/*
 * Runs the base reaction, switches on whichever ringing effects are set, then starts the slider,
 * animation and delayed wake-up.
 */
#include "play/Clock.h"

#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(Clock, PropBase) {
  t.field("effect1", &Clock::effect1);
  t.field("effect2", &Clock::effect2);
}

void Clock::PlayerTigger() {
  PropBase::PlayerTigger();
  if (effect1) effect1->SetActive(true);
  if (effect2) effect2->SetActive(true);
  TriggerSlider();
  PlayAwakeAnimation();
  WakeOthersLater();
}
