#include "ui/GamePanel.h"

TIPTOE_REFLECT(GamePanel, UIPanelBase) {
  t.method("SetSliderValue", &GamePanel::SetSliderValue);
  t.method("IsSliderFull", &GamePanel::IsSliderFull);
  t.method("ResetSlider", &GamePanel::ResetSlider);
}

void GamePanel::SetSliderValue(float) {}
bool GamePanel::IsSliderFull() {
  return false;
}
void GamePanel::ResetSlider() {}
