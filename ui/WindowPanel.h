// WindowPanel: the game's one confirmation window — a question, confirm, cancel and a corner close
// button, and a marker shown when confirming costs a rewarded video.
//
//   UIMgr::Instance().OpenWindow([] { ...; UIMgr::Instance().CloseWindow(); }, info.RetrunInfo, false);
//
// Confirm runs the caller's action (after a rewarded video in video mode) and leaves the window open:
// closing it is the action's task. Cancel and the corner button close it without running the action.
// Closing forgets the action, so a video rewarded after the window closed runs nothing. Opening an open
// window replaces action, text and mode.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/UIPanelBase.h"

class WindowPanel : public UIPanelBase {
  TIPTOE_CLASS(WindowPanel)
 public:
  explicit WindowPanel(engine::Transform* root) : UIPanelBase(root) {}

  engine::Ref<CommonButton> m_Confirm;
  engine::Ref<CommonButton> m_Cancel;
  engine::Ref<engine::Text> m_Info;
  engine::Ref<CommonButton> m_X;
  engine::Ref<engine::GameObject> m_Video;
  // The caller's confirm action; set by OnOpen, cleared by OnClose.
  std::function<void()> confirmCallback;
  bool _isVideo = false;

  void OnInit() override;
  using UIPanelBase::OnOpen;
  // Opens the window with the confirm action (may be empty), the question and whether confirming plays a
  // rewarded video first.
  void OnOpen(std::function<void()> confirm, std::string text, bool isVideo);
  // Closes and forgets the confirm action.
  void OnClose() override;

  // What the confirm button does.
  void OnConfirm();

 private:
  // Runs the stored action, if any, on a copy: the action usually closes the window, which clears the
  // stored one while it runs.
  void RunConfirm();
};
