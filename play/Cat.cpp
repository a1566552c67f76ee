#include "play/Cat.h"

TIPTOE_REFLECT(Cat, PropBase) {}

void Cat::PlayerTigger() {
  PropBase::PlayerTigger();
  TriggerSlider();
  PlayAwakeAnimation();
  WakeOthersLater();
}
