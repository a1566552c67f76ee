#include "ui/LevelPanel.h"

TIPTOE_REFLECT(LevelPanel, UIPanelBase) {}
