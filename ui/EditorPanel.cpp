/*
 * Wires three buttons and a text field to a level jump, a progress wipe and the settings toggle.
 * OnInit fills the references and attaches the handlers, which act on the manager singletons and
 * keep no state of their own.
 */
#include "ui/EditorPanel.h"

#include <charconv>

#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(EditorPanel, UIPanelBase) {
  t.field("m_SettingBtn", &EditorPanel::m_SettingBtn);
  t.field("m_ChangeLevel", &EditorPanel::m_ChangeLevel);
  t.field("m_TrunBtn", &EditorPanel::m_TrunBtn);
  t.field("m_ResetBtn", &EditorPanel::m_ResetBtn);
  t.method("CheckSettingPanel", &EditorPanel::CheckSettingPanel);
}

void EditorPanel::OnInit() {
  UIPanelBase::OnInit();
  m_SettingBtn = Get<CommonButton>("SettingBtn");
  m_ChangeLevel = Get<engine::InputField>("ChangeLevel");
  m_TrunBtn = Get<CommonButton>("TrunBtn");
  m_ResetBtn = Get<CommonButton>("ResetBtn");

  OnClick(m_SettingBtn.get(), this, &EditorPanel::CheckSettingPanel);
  OnClick(m_TrunBtn.get(), this, &EditorPanel::OnTrunBtn);
  OnClick(m_ResetBtn.get(), this, &EditorPanel::OnResetBtn);
}

void EditorPanel::CheckSettingPanel() {
  ::SettingPanel* panel = UIMgr::Instance().SettingPanel.get();
  if (!panel) return;
  if (panel->isOpen) {
    panel->OnClose();
  } else {
    panel->OnOpen();
  }
}

void EditorPanel::OnTrunBtn() {
  if (!m_ChangeLevel) return;
  const std::string typed = m_ChangeLevel->text();
  if (typed.empty()) return;
  int level = 0;
  const char* end = typed.data() + typed.size();
  // from_chars skips no blanks and takes no plus sign, so " 3" and "+3" fail at once. "12a" parses
  // as 12 but stops before the end, and a number too big for int sets the error; both are refused.
  const auto [stop, error] = std::from_chars(typed.data(), end, level);
  if (error != std::errc() || stop != end) return;
  LevelMgr& levels = LevelMgr::Instance();
  const int count = static_cast<int>(levels.levelDatas.size());
  if (level < 1 || level > count) {
    engine::Debug::LogWarning("跳转关卡：" + typed + " 不存在（共 " + std::to_string(count) + " 关）");
    return;
  }
  // The level must be current before the state changes, so that Start runs with the typed one.
  levels.TurnLevel(level);
  GameMgr::Instance().ChangeGameState(GameState::Start);
  engine::Debug::Log("跳转关卡：" + typed);
}

void EditorPanel::OnResetBtn() {
  // The stored keys go first, then the level data held in memory is reset.
  engine::PlayerPrefs::DeleteAll();
  LevelMgr::Instance().ResetAllLevelData();
}
