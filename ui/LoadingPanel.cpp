/*
 * Connects the title screen's buttons: start switches the game state to Level, while quit goes
 * through OnQuit, which opens the shared window panel and leaves the application only from the
 * callback given to that window.
 */
#include "ui/LoadingPanel.h"

#include "core/GameMgr.h"
#include "core/SettingMgr.h"
#include "engine/platform/Application.h"
#include "engine/reflect/Class.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(LoadingPanel, UIPanelBase) {
  t.readonly("m_StartBtn", [](const LoadingPanel& p) { return p.m_StartBtn; });
  t.readonly("m_Quit", [](const LoadingPanel& p) { return p.m_Quit; });
}

void LoadingPanel::OnInit() {
  UIPanelBase::OnInit();
  m_StartBtn = Get<CommonButton>("StartBtn");
  m_Quit = Get<CommonButton>("Quit");
  if (CommonButton* start = m_StartBtn.get()) {
    start->onClick.AddListener([] { GameMgr::Instance().ChangeGameState(GameState::Level); });
  }
  if (CommonButton* quit = m_Quit.get()) quit->onClick.AddListener([this] { OnQuit(); });
}

void LoadingPanel::OnQuit() {
  const InfoData* info = SettingMgr::Instance().info.get();
  if (::WindowPanel* window = UIMgr::Instance().WindowPanel.get()) {
    // Without info the window gets an empty text instead of a read through null.
    window->OnOpen([] { engine::Application::Quit(); }, info ? info->QuitInfo : std::string(), false);
  }
}
