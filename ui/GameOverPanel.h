// GameOverPanel: the panel over the game panel after a lost level — restart, revive for a rewarded
// video, or (from the second loss of an attempt on) skip the level for a rewarded video.
#pragma once

#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class GameOverPanel : public UIPanelBase {
  TIPTOE_CLASS(GameOverPanel)
 public:
  explicit GameOverPanel(engine::Transform* root) : UIPanelBase(root) {}

  void OnInit() override;
  // Shows the skip button only when GameMgr's LoseTime is greater than 1.
  void OnOpen() override;

  engine::Ref<CommonButton> m_ReStartBtn;
  engine::Ref<CommonButton> m_ResurgenBtn;
  engine::Ref<CommonButton> m_TrunBtn;
};
