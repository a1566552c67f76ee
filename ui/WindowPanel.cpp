#include "ui/WindowPanel.h"

#include <utility>

#include "core/AdMgr.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

TIPTOE_REFLECT(WindowPanel, UIPanelBase) {
  t.field("m_Confirm", &WindowPanel::m_Confirm);
  t.field("m_Cancel", &WindowPanel::m_Cancel);
  t.field("m_Info", &WindowPanel::m_Info);
  t.field("m_X", &WindowPanel::m_X);
  t.field("m_Video", &WindowPanel::m_Video);
  t.field("confirmCallback", &WindowPanel::confirmCallback);
  t.field("_isVideo", &WindowPanel::_isVideo);
  t.method("OnConfirm", &WindowPanel::OnConfirm);
}

void WindowPanel::OnInit() {
  m_Confirm = Get<CommonButton>("Confirm");
  m_Cancel = Get<CommonButton>("Cancel");
  m_Info = Get<engine::Text>("Info");
  m_X = Get<CommonButton>("X");
  m_Video = Get("Video");

  OnClick(m_Confirm.get(), this, &WindowPanel::OnConfirm);
  OnClick(m_Cancel.get(), this, &WindowPanel::OnClose);
  OnClick(m_X.get(), this, &WindowPanel::OnClose);
}

void WindowPanel::OnOpen(std::function<void()> confirm, std::string text, bool isVideo) {
  UIPanelBase::OnOpen();
  confirmCallback = std::move(confirm);
  if (m_Info) m_Info->text = std::move(text);
  _isVideo = isVideo;
  if (m_Video) m_Video->SetActive(isVideo);
}

void WindowPanel::OnClose() {
  UIPanelBase::OnClose();
  confirmCallback = nullptr;
}

void WindowPanel::OnConfirm() {
  if (!_isVideo) {
    RunConfirm();
    return;
  }
  // The action is looked up when the reward arrives, so a window closed (or reopened) meanwhile runs
  // what it holds then. The failure action does nothing but must exist: the ad facade shows no video
  // for a request without both actions.
  AdMgr::Instance().SetRewardVideo(
      [self = engine::Ref<WindowPanel>(this)] {
        if (self) self->RunConfirm();
      },
      [] {}, "unlockLv");
}

void WindowPanel::RunConfirm() {
  if (!confirmCallback) return;
  const std::function<void()> action = confirmCallback;
  action();
}
