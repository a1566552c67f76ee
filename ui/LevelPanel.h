// LevelPanel: the level select screen. For now a shell that opens and closes as every panel does; the
// level grid and its return button come with the level list.
#pragma once

#include "ui/UIPanelBase.h"

class LevelPanel : public UIPanelBase {
  TIPTOE_CLASS(LevelPanel)
 public:
  explicit LevelPanel(engine::Transform* root) : UIPanelBase(root) {}
};
