// LeadPanel: the tutorial panel, one step at a time.
#pragma once

class LeadData;

#include "ui/UIPanelBase.h"

class LeadPanel : public UIPanelBase {
  TIPTOE_CLASS(LeadPanel)
 public:
  explicit LeadPanel(engine::Transform* root) : UIPanelBase(root) {}

  using UIPanelBase::OnOpen;
  // Shows the level's tutorial steps (the opening ones when isGameStart).
  void OnOpen(LeadData* data, bool isGameStart);
};
