// GameVictoryPanel: the panel over the game panel after a won level; its one button starts the next
// level (the win has already made it current).
#pragma once

#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class GameVictoryPanel : public UIPanelBase {
  TIPTOE_CLASS(GameVictoryPanel)
 public:
  explicit GameVictoryPanel(engine::Transform* root) : UIPanelBase(root) {}

  void OnInit() override;
  void OnOpen() override;

  engine::Ref<CommonButton> m_NextBtn;
};
