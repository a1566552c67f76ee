/*
 * Shows the level's number and description and starts play from a button. OnInit finds the widgets
 * and subscribes to the click, while OnOpen refills the labels, so a level change shows at the
 * next opening.
 */
#include "ui/StartPanel.h"

#include <string>

#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/reflect/Class.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(StartPanel, UIPanelBase) {
  t.readonly("m_StartBtn", [](const StartPanel& p) { return p.m_StartBtn; });
  t.readonly("m_Level", [](const StartPanel& p) { return p.m_Level; });
  t.readonly("m_Info", [](const StartPanel& p) { return p.m_Info; });
}

void StartPanel::OnInit() {
  m_StartBtn = Get<CommonButton>("StartBtn");
  m_Level = Get<engine::Text>("Level");
  m_Info = Get<engine::Text>("Info");
  if (CommonButton* start = m_StartBtn.get()) {
    // Captures nothing and works through the managers, so the listener does not depend on this
    // panel's lifetime.
    start->onClick.AddListener([] {
      // Opening the game panel closes every other panel, the tutorial included: the tutorial comes after.
      GameMgr::Instance().ChangeGameState(GameState::Gaming);
      UIMgr::Instance().OpenLeadPanel(LevelMgr::Instance().GetLeadData(), true);
    });
  }
}

void StartPanel::OnOpen() {
  UIPanelBase::OnOpen();
  const SettingData* data = SettingMgr::Instance().Data.get();
  // Without setting data the label reads "Level 0".
  if (engine::Text* level = m_Level.get()) level->text = "Level " + std::to_string(data ? data->Level : 0);
  if (engine::Text* info = m_Info.get()) info->text = LevelMgr::Instance().GetLevelInfo();
}
