/*
 * Runs the noise meter during play and connects the play screen's controls to the game, ad, audio
 * and settings managers. OnInit must come first, since it fills the references the other methods
 * test before use; OnOpen refreshes the labels and the delete button. Both OnUpdate and outside
 * callers change the meter through SetValue, and the slider itself holds the only copy of the
 * value. Rewarded actions finish later, in callbacks given to AdMgr.
 */
#include "ui/GamePanel.h"

#include <string>

#include "core/AdMgr.h"
#include "core/AudioMgr.h"
#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "play/PropBase.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(GamePanel, UIPanelBase) {
  t.field("m_Slider", &GamePanel::m_Slider);
  t.field("m_Shark", &GamePanel::m_Shark);
  t.field("m_Restart", &GamePanel::m_Restart);
  t.field("m_Info", &GamePanel::m_Info);
  t.field("m_Level", &GamePanel::m_Level);
  t.field("m_Return", &GamePanel::m_Return);
  t.field("m_Delete", &GamePanel::m_Delete);
  t.field("m_TurnBtn", &GamePanel::m_TurnBtn);
  t.method("SetSliderValue", &GamePanel::SetSliderValue);
  t.method("IsSliderFull", &GamePanel::IsSliderFull);
  t.method("ResetSlider", &GamePanel::ResetSlider);
}

namespace {

// May be null, and callers choose their own fallback: the switch shows off, the level reads 0, and
// the vibration step still runs.
SettingData* PanelSettings() {
  return SettingMgr::Instance().Data.get();
}

// Reward actions arrive later, from the ad facade; they reach the panel through a Ref so that a panel
// gone with its manager is simply skipped.
template <class F>
AdMgr::Callback OnPanel(GamePanel* panel, F action) {
  return [self = engine::Ref<GamePanel>(panel), action] {
    if (GamePanel* p = self.get()) action(*p);
  };
}

// Accepts null, so callers can pass m_Delete.get() without a test.
void ShowDelete(CommonButton* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void GamePanel::OnInit() {
  m_Slider = Get<engine::Slider>("Slider");
  m_Shark = Get<engine::Toggle>("Shark");
  m_Restart = Get<CommonButton>("Restart");
  m_Info = Get<engine::Text>("Info");
  m_Level = Get<engine::Text>("Level");
  m_Return = Get<CommonButton>("Return");
  m_Delete = Get<CommonButton>("Delete");
  m_TurnBtn = Get<CommonButton>("TurnBtn");

  if (engine::Toggle* shark = m_Shark.get()) {
    // The switch is the inverse of the flag: isCanShark true shows it off. Without settings it is
    // off as well.
    const SettingData* settings = PanelSettings();
    // The switch shows the stored setting before its handler exists, so showing it changes nothing.
    shark->set_isOn(settings && !settings->isCanShark);
    shark->onValueChanged.AddListener([self = engine::Ref<GamePanel>(this)](bool isOn) {
      if (self) self->OnSharkChanged(isOn);
    });
  }
  OnClick(m_Restart.get(), this, &GamePanel::OnRestart);
  OnClick(m_Return.get(), this, &GamePanel::OnReturn);
  OnClick(m_Delete.get(), this, &GamePanel::OnDelete);
  OnClick(m_TurnBtn.get(), this, &GamePanel::OnTurn);
}

void GamePanel::OnOpen() {
  UIPanelBase::OnOpen();
  const SettingData* settings = PanelSettings();
  if (m_Level) m_Level->text = "Level " + std::to_string(settings ? settings->Level : 0);
  if (m_Info) m_Info->text = LevelMgr::Instance().GetLevelInfo();
  ShowDelete(m_Delete.get(), !GameMgr::Instance().Props.empty());
}

void GamePanel::OnUpdate() {
  GameMgr& game = GameMgr::Instance();
  if (game.IsGameOver || !m_Slider) return;
  const SpeedData* tuning = SettingMgr::Instance().speedData.get();
  // Without tuning data both rates are 0, so the meter then moves only through SetSliderValue and
  // ResetSlider.
  const float speed = tuning ? tuning->speed : 0.0f;
  const float damp = tuning ? tuning->damp : 0.0f;

  SetValue(Value() + game.dragDis * speed);
  // There is no return here, so the fall and the vibration step still run in the losing frame.
  // Example: 0.985 grows by 0.01 to 0.995 and loses, though a fall of 0.02 s × 0.5 brings it back
  // to 0.985.
  if (Value() >= kFullValue) game.ChangeGameState(GameState::Lose);
  if (Value() > 0) SetValue(Value() - engine::Time::deltaTime() * damp);

  const SettingData* settings = PanelSettings();
  // Two flags share a name: the one in settings is the player's stored choice, the one in game
  // arms the next vibration. Muting returns before the second is touched, so it keeps its last
  // value.
  if (settings && !settings->isCanShark) return;
  if (Value() >= kSharkValue) {
    game.Shark();  // vibrates only when armed and no cool-down runs
    // Disarmed even if a cool-down kept Shark from vibrating, so that crossing is dropped, not
    // postponed. Example: 0.48 to 0.52 uses up the arming, 0.60 does nothing more, and a drop to
    // 0.49 arms it again.
    game.isCanShark = false;
  } else {
    game.isCanShark = true;
  }
}

void GamePanel::SetSliderValue(float amount) {
  // Adds to the meter despite the name: 0.3 followed by a call with 0.2 gives 0.5. A negative
  // amount lowers it.
  SetValue(Value() + amount);
}

bool GamePanel::IsSliderFull() {
  // Only reports the state; in this panel the change to Lose is made by OnUpdate.
  return m_Slider && Value() >= kFullValue;
}

void GamePanel::ResetSlider() {
  SetValue(0);
}

float GamePanel::Value() const {
  const engine::Slider* slider = m_Slider.get();
  return slider ? slider->value() : 0.0f;
}

void GamePanel::SetValue(float value) {
  if (engine::Slider* slider = m_Slider.get()) slider->set_value(value);
}

void GamePanel::OnSharkChanged(bool isOn) {
  SettingData* settings = PanelSettings();
  if (!settings) return;
  // OnUpdate reads this same flag, so one switch silences the music and stops the vibration step.
  settings->isCanShark = !isOn;
  if (settings->isCanShark) {
    AudioMgr::Instance().ResumeBgm();
  } else {
    AudioMgr::Instance().StopBgm();
  }
}

void GamePanel::OnRestart() {
  GameMgr::Instance().ChangeGameState(GameState::Start);
}

void GamePanel::OnReturn() {
  AdMgr::Instance().ShowInterAd();
  const InfoData* info = SettingMgr::Instance().info.get();
  // The window opens even without InfoData, with an empty text. Leaving happens only in the
  // callback, which switches the state before it closes the window.
  UIMgr::Instance().OpenWindow(
      [] {
        GameMgr::Instance().ChangeGameState(GameState::Level);
        UIMgr::Instance().CloseWindow();
      },
      info ? info->RetrunInfo : std::string(), false);
}

void GamePanel::OnDelete() {
  AdMgr::Instance().SetRewardVideo(
      OnPanel(this,
              [](GamePanel& panel) {
                // Hidden, not removed: the list keeps feeding the next
                // opening's check.
                for (const auto& prop : GameMgr::Instance().Props) {
                  // Entries whose prop is gone stay in the list as empty references and are
                  // skipped.
                  if (prop) prop->gameObject().SetActive(false);
                }
                UIMgr::Instance().CloseWindow();
                ShowDelete(panel.m_Delete.get(), false);
              }),
      [] {}, "clear");
}

void GamePanel::OnTurn() {
  // Needs nothing from the panel, so unlike OnDelete it passes a plain callback. The level is
  // marked over before Start is entered.
  AdMgr::Instance().SetRewardVideo(
      [] {
        LevelMgr::Instance().SetLevelIsOver();
        GameMgr::Instance().ChangeGameState(GameState::Start);
      },
      [] {}, "jumpLv");
}
