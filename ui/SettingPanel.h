// SettingPanel: the developer panel of the noise meter's settings.
#pragma once

#include "ui/UIPanelBase.h"

class SettingPanel : public UIPanelBase {
  TIPTOE_CLASS(SettingPanel)
 public:
  explicit SettingPanel(engine::Transform* root) : UIPanelBase(root) {}
};
