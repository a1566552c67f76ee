// WindowPanel: the confirmation window.
#pragma once

#include <functional>
#include <string>

#include "ui/UIPanelBase.h"

class WindowPanel : public UIPanelBase {
  TIPTOE_CLASS(WindowPanel)
 public:
  explicit WindowPanel(engine::Transform* root) : UIPanelBase(root) {}

  using UIPanelBase::OnOpen;
  // Opens the window with the confirm action (may be empty), the question and whether confirming plays a
  // rewarded video first.
  void OnOpen(std::function<void()> confirm, std::string text, bool isVideo);
  // Closes and forgets the confirm action.
  void OnClose() override;
};
