#include "ui/EditorPanel.h"

TIPTOE_REFLECT(EditorPanel, UIPanelBase) {}
