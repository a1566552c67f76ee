// GamePanel: the screen shown while a level is played, with the noise meter.
#pragma once

#include "ui/UIPanelBase.h"

class GamePanel : public UIPanelBase {
  TIPTOE_CLASS(GamePanel)
 public:
  explicit GamePanel(engine::Transform* root) : UIPanelBase(root) {}

  // Adds to the noise meter (clamped to its range).
  void SetSliderValue(float amount);
  // The meter is at 0.99 or more.
  bool IsSliderFull();
  // The meter to 0.
  void ResetSlider();
};
