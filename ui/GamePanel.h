// GamePanel: the screen shown while a level is played. It carries the noise meter (m_Slider), the
// level's number and hint, the sound switch and four buttons: restart, return to the level list (after a
// confirmation), a rewarded-video removal of every noisy prop, and a rewarded-video skip of the level.
//
//   UIMgr::Instance().GamePanel->SetSliderValue(prop.Value);   // a prop's noise, clamped to 0…1
//   if (UIMgr::Instance().GamePanel->IsSliderFull()) ...       // that noise filled the meter
//
// The meter step (OnUpdate, called by UIMgr every frame, open or not) runs only while play runs
// (GameMgr's IsGameOver false), in this order:
//   1. value += dragDis × speed;
//   2. value ≥ 0.99 → Lose (tested before the fall, so a frame whose growth reaches 0.99 loses even if its
//      fall takes the value back below it);
//   3. value > 0 → value −= deltaTime × damp;
//   4. unless the player muted sound and vibration: at 0.5 or more, vibrate if armed and no cool-down
//      runs, then disarm; below 0.5, re-arm. So one vibration per upward crossing of one half.
// Every write goes through the slider, which clamps it to its range.
//
// A key the panel's collector lacks leaves its field none; the panel then skips what needs it (a panel
// without a meter never fills, never loses by noise).
#pragma once

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class GamePanel : public UIPanelBase {
  TIPTOE_CLASS(GamePanel)
 public:
  explicit GamePanel(engine::Transform* root) : UIPanelBase(root) {}

  // The meter's loss mark: single precision, as the meter's value is.
  static constexpr float kFullValue = 0.99f;
  static constexpr float kSharkValue = 0.5f;

  engine::Ref<engine::Slider> m_Slider;
  // On means muted (the inverse of SettingData's isCanShark).
  engine::Ref<engine::Toggle> m_Shark;
  engine::Ref<CommonButton> m_Restart;
  engine::Ref<engine::Text> m_Info;
  engine::Ref<engine::Text> m_Level;
  engine::Ref<CommonButton> m_Return;
  engine::Ref<CommonButton> m_Delete;
  engine::Ref<CommonButton> m_TurnBtn;

  void OnInit() override;
  void OnOpen() override;
  // The meter step (see the top of the file).
  void OnUpdate() override;

  // Adds to the noise meter (clamped to its range).
  void SetSliderValue(float amount);
  // The meter is at 0.99 or more.
  bool IsSliderFull();
  // The meter to 0.
  void ResetSlider();
  // The return button: an interstitial, then the confirmation to leave for the level list.
  void OnReturn();

 private:
  float Value() const;
  void SetValue(float value);

  void OnSharkChanged(bool isOn);
  void OnRestart();
  void OnDelete();
  void OnTurn();
};
