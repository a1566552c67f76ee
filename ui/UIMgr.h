// UIMgr: the panel manager. It builds the ten panels on the canvas's children when it is initialised,
// updates four of them every frame, and switches screens for the game state machine and the panels.
// Every screen switch first asks the ad facade for an interstitial.
//
//   UIMgr::Instance().OpenGamePanel();        // closes the others, opens the HUD, play starts
//   UIMgr::Instance().GamePanel->SetSliderValue(0.1f);
//
// Panels are built in this order on the canvas children of the same names: GamePanel, GameOverPanel,
// GameVictoryPanel, StartPanel, SettingPanel, EditorPanel, LevelPanel, WindowPanel, LoadingPanel,
// LeadPanel. A child the canvas lacks is logged once, and its panel is built without a root (it then
// only tracks whether it is open). The developer panels start open or closed by GameMgr's isOpenSetting;
// every other panel keeps its authored visibility until the first screen switch. The editor panel is
// never closed by a screen switch.
//
// The back key (Escape on the desktop, the phone's back button: both read as "escape") is one path, Back:
// it closes the agreement viewer (and does nothing while the consent dialog waits for an answer), else the
// confirmation window, else moves the tutorial on by one step, else leaves the screen — the
// level list for the title, a level (its start card, its play and its result cards) through the same
// confirmation as the game panel's return button, and the title through the quit confirmation.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "common/MonoSingleton.h"
#include "engine/ui/Canvas.h"
#include "ui/EditorPanel.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePanel.h"
#include "ui/GameVictoryPanel.h"
#include "ui/LeadPanel.h"
#include "ui/LevelPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/SettingPanel.h"
#include "ui/StartPanel.h"
#include "ui/WindowPanel.h"

class LeadData;

class UIMgr : public Common::MonoSingleton<UIMgr> {
  TIPTOE_CLASS(UIMgr)
 public:
  UIMgr();
  ~UIMgr() override;

  engine::Ref<engine::Canvas> canvas;

  std::unique_ptr<::GamePanel> GamePanel;
  std::unique_ptr<::GameOverPanel> GameOverPanel;
  std::unique_ptr<::GameVictoryPanel> GameVictoryPanel;
  std::unique_ptr<::StartPanel> StartPanel;
  std::unique_ptr<::SettingPanel> SettingPanel;
  std::unique_ptr<::EditorPanel> EditorPanel;
  std::unique_ptr<::LevelPanel> LevelPanel;
  std::unique_ptr<::WindowPanel> WindowPanel;
  std::unique_ptr<::LoadingPanel> LoadingPanel;
  std::unique_ptr<::LeadPanel> LeadPanel;

  // Screens (each: interstitial, every panel but the editor panel closed, one opened).
  void OpenLoadingPanel();
  void OpenLevelPanel();
  void OpenGameStartPanel();
  // Also raises GameStartEvent, reports the level start and hides the banner.
  void OpenGamePanel();
  // Result panels over the game panel, after an interstitial; nothing is closed.
  void GameOver();
  void GameVictory();

  void OpenWindow(std::function<void()> confirm, const std::string& text, bool isVideo);
  void CloseWindow();
  // Nothing for missing data, or for the end-of-level steps when there are none.
  void OpenLeadPanel(LeadData* data, bool isGameStart);

  void SetSlider(float value);
  bool IsGameSliderFull();
  void ResetSlider();

  // The back key's action (see the top of the file); called by Update when the key goes down.
  void Back();

  void Update() override;

 protected:
  void Init() override;

 private:
  void CloseAllPanel();
  void InitPanelActive();
  // The canvas child of that name; none (logged) when the canvas or the child is missing.
  engine::Transform* PanelRoot(const std::string& name) const;
};
