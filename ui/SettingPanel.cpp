#include "ui/SettingPanel.h"

TIPTOE_REFLECT(SettingPanel, UIPanelBase) {}
