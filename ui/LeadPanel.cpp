#include "ui/LeadPanel.h"

TIPTOE_REFLECT(LeadPanel, UIPanelBase) {}

void LeadPanel::OnOpen(LeadData*, bool) {
  UIPanelBase::OnOpen();
}
