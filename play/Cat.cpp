/*
 * Runs the base reaction first, then slider, animation and delayed wake-up.
 */
#include "play/Cat.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(Cat, PropBase) {}

void Cat::PlayerTigger() {
  PropBase::PlayerTigger();
  TriggerSlider();
  PlayAwakeAnimation();
  WakeOthersLater();
}
