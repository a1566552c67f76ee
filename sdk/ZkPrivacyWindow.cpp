/*
 * Looks up the parts of an agreement reader and switches its page. Find collects the parts once,
 * through FindPart, which logs what is absent and yields null. ShowPage then works on whatever was
 * found.
 */
#include "sdk/ZkPrivacyWindow.h"

#include "engine/base/Log.h"

namespace {

constexpr engine::Color kShownTitle{0, 0, 0, 1};
constexpr engine::Color kHiddenTitle{1, 1, 1, 1};

}  // namespace

engine::GameObject* FindPart(const engine::Transform& root, std::string_view path, std::string_view owner) {
  if (engine::Transform* found = root.Find(path)) return &found->gameObject();
  engine::Debug::LogError(std::string(owner) + ": no " + std::string(path));
  return nullptr;
}

ZkPrivacyWindow ZkPrivacyWindow::Find(const engine::Transform& window, std::string_view owner,
                                      bool with_title_and_scroll) {
  ZkPrivacyWindow parts;
  parts.Close = FindPart<engine::Button>(window, "Close", owner);
  if (with_title_and_scroll) {
    parts.titleText = FindPart<engine::Text>(window, "Title", owner);
    parts.scrollRect = FindPart<engine::ScrollRect>(window, "Info", owner);
  }
  parts.user = FindPart<engine::Toggle>(window, "user", owner);
  parts.privacy = FindPart<engine::Toggle>(window, "privacy", owner);
  parts.user_Title = FindPart<engine::Text>(window, "user/Title", owner);
  parts.privacy_Title = FindPart<engine::Text>(window, "privacy/Title", owner);
  parts.Content = FindPart<engine::Text>(window, "Info/Viewport/Content", owner);
  // Derived from the text part instead of a second lookup, so a missing Content is logged once and
  // leaves both null.
  if (parts.Content) parts.tran_Content = dynamic_cast<engine::RectTransform*>(&parts.Content->transform());
  return parts;
}

void ZkPrivacyWindow::ShowPage(bool on, const std::string& page, engine::Text* pageTitle,
                               engine::Text* content) {
  // A page switched off leaves the content alone. One switch changes both toggles, and clearing
  // here could wipe the page just shown if the "off" call came second.
  if (on && content) {
    content->text = page;
    // No layout fitter in the toolkit: the content rectangle is sized to its text here.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&content->transform())) {
      // The text must be set before this, since the preferred height is measured from it. The
      // width is kept.
      rect->set_sizeDelta({rect->sizeDelta().x, content->preferredHeight()});
    }
  }
  if (pageTitle) pageTitle->color = on ? kShownTitle : kHiddenTitle;
}
