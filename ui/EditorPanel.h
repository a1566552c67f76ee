// EditorPanel: the developer panel — jump to any level by number, erase all progress, and show or hide
// the SettingPanel. It opens at start-up in developer mode and no screen switch closes it.
//
// The jump takes the typed decimal integer as the current level, locked or not, and starts it. A text
// that is not an integer changes nothing; a number that names no level is refused with a log line
// instead of starting a level that does not exist.
#pragma once

#include <string>

#include "engine/ui/InputField.h"
#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class EditorPanel : public UIPanelBase {
  TIPTOE_CLASS(EditorPanel)
 public:
  explicit EditorPanel(engine::Transform* root) : UIPanelBase(root) {}

  engine::Ref<CommonButton> m_SettingBtn;
  engine::Ref<engine::InputField> m_ChangeLevel;
  engine::Ref<CommonButton> m_TrunBtn;
  engine::Ref<CommonButton> m_ResetBtn;

  void OnInit() override;

  // Closes the manager's SettingPanel when it is open, opens it otherwise.
  void CheckSettingPanel();

 private:
  void OnTrunBtn();
  void OnResetBtn();
};
