// LoadingPanel: the title screen — on to the level list, or quit after a confirmation.
#pragma once

#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class LoadingPanel : public UIPanelBase {
  TIPTOE_CLASS(LoadingPanel)
 public:
  explicit LoadingPanel(engine::Transform* root) : UIPanelBase(root) {}

  void OnInit() override;
  // The quit button: the confirmation whose confirm quits the application.
  void OnQuit();

  engine::Ref<CommonButton> m_StartBtn;
  engine::Ref<CommonButton> m_Quit;
};
