// SettingPanel: the developer panel that tunes the noise meter while the game runs — one slider and one
// label each for SpeedData's speed (gain per unit of drag distance) and damp (fall per second).
//
// The sliders take the data's values once, when the panel is built, before their handlers exist; from
// then on moving a slider writes its value into SpeedData (unchanged, so the authored slider ranges bound
// what can be tuned) and shows it on its label. Opening the panel does not refresh the sliders, and
// nothing here is saved.
#pragma once

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ui/UIPanelBase.h"

class SettingPanel : public UIPanelBase {
  TIPTOE_CLASS(SettingPanel)
 public:
  explicit SettingPanel(engine::Transform* root) : UIPanelBase(root) {}

  engine::Ref<engine::Slider> m_damp;
  engine::Ref<engine::Text> m_Dampvalue;
  engine::Ref<engine::Slider> m_speed;
  engine::Ref<engine::Text> m_Speedvalue;

  void OnInit() override;
  void OnOpen() override;

  // A float as the shortest decimal text that reads back as the same float ("0.5", "0.15").
  static std::string DecimalText(float value);

 private:
  void OnDampChanged(float value);
  void OnSpeedChanged(float value);
};
