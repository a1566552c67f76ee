#include "ui/WindowPanel.h"

TIPTOE_REFLECT(WindowPanel, UIPanelBase) {}

void WindowPanel::OnOpen(std::function<void()>, std::string, bool) {
  UIPanelBase::OnOpen();
}

void WindowPanel::OnClose() {
  UIPanelBase::OnClose();
}
