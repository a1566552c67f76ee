// EditorPanel: the developer panel of level jumps and tools.
#pragma once

#include "ui/UIPanelBase.h"

class EditorPanel : public UIPanelBase {
  TIPTOE_CLASS(EditorPanel)
 public:
  explicit EditorPanel(engine::Transform* root) : UIPanelBase(root) {}
};
