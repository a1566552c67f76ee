// StartPanel: the screen before a level — its number and hint, and the button that starts play and the
// level's opening tutorial.
#pragma once

#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class StartPanel : public UIPanelBase {
  TIPTOE_CLASS(StartPanel)
 public:
  explicit StartPanel(engine::Transform* root) : UIPanelBase(root) {}

  void OnInit() override;
  // Refreshes the level number and hint on every opening.
  void OnOpen() override;

  engine::Ref<CommonButton> m_StartBtn;
  engine::Ref<engine::Text> m_Level;
  engine::Ref<engine::Text> m_Info;
};
