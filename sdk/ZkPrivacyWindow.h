// ZkPrivacyWindow: the agreement reader shared by the two consent viewers (Zk_privacy, UserAgreement) —
// the parts of their "Panel/Window" object and the page switch that the two page toggles drive. A viewer
// derives from it, so the parts are its own fields:
//
//   static_cast<ZkPrivacyWindow&>(*this) = ZkPrivacyWindow::Find(Window->transform(), "Zk_privacy");
//   ZkPrivacyWindow::ShowPage(on, data.user, user_Title.get(), Content.get());
//   RegisterReaderParts(t, true);        // in the viewer's TIPTOE_REFLECT
//
// Parts under the window: the button "Close", the text "Title", the toggles "user" and "privacy" with a
// text "Title" each, the scroll view "Info" and its text "Info/Viewport/Content". A part the template
// lacks is logged as an error naming the viewer and the path, and stays null; everything that uses it
// then skips it. The two page toggles are one ToggleGroup in the template, so the page shown is always
// the one whose toggle is on. Also FindPart, the same logged lookup for one part below any object, and
// Listen, a click on a part that may be missing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Declare.h"
#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

struct ZkPrivacyWindow {
  engine::Ref<engine::Button> Close;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Toggle> user;
  engine::Ref<engine::Toggle> privacy;
  engine::Ref<engine::Text> user_Title;
  engine::Ref<engine::Text> privacy_Title;
  engine::Ref<engine::Text> Content;
  engine::Ref<engine::RectTransform> tran_Content;
  engine::Ref<engine::ScrollRect> scrollRect;

  // The parts under `window`; `owner` names the viewer in the log. A reader without its title line and
  // its scroll reset (UserAgreement) asks `with_title_and_scroll` false and leaves those two null.
  static ZkPrivacyWindow Find(const engine::Transform& window, std::string_view owner,
                              bool with_title_and_scroll = true);

  // A page toggle's change: switched on, the content shows `page` (its rectangle grown to the text's
  // height, so the scroll view can travel the whole page) and the page's title turns black; switched
  // off, the title turns white. Null parts are skipped.
  static void ShowPage(bool on, const std::string& page, engine::Text* pageTitle, engine::Text* content);
};

// Registers the parts as fields of the viewer C under their own names; without `with_title_and_scroll`
// only those a UserAgreement has.
template <class C>
void RegisterReaderParts(engine::ClassBuilder<C>& t, bool with_title_and_scroll) {
  t.field("Close", &ZkPrivacyWindow::Close);
  if (with_title_and_scroll) t.field("titleText", &ZkPrivacyWindow::titleText);
  t.field("user", &ZkPrivacyWindow::user);
  t.field("privacy", &ZkPrivacyWindow::privacy);
  t.field("user_Title", &ZkPrivacyWindow::user_Title);
  t.field("privacy_Title", &ZkPrivacyWindow::privacy_Title);
  t.field("Content", &ZkPrivacyWindow::Content);
  if (with_title_and_scroll) {
    t.field("tran_Content", &ZkPrivacyWindow::tran_Content);
    t.field("scrollRect", &ZkPrivacyWindow::scrollRect);
  }
}

// Adds `action` to the button's clicks; a button the template lacks (null, already logged) is skipped.
inline void Listen(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

// The object at `path` below `root`, or null after an error line "<owner>: no <path>".
engine::GameObject* FindPart(const engine::Transform& root, std::string_view path, std::string_view owner);

// The component T of the object at `path` below `root`, or null after an error line naming what is
// missing.
template <class T>
T* FindPart(const engine::Transform& root, std::string_view path, std::string_view owner) {
  engine::GameObject* object = FindPart(root, path, owner);
  if (!object) return nullptr;
  if (T* component = object->GetComponent<T>()) return component;
  engine::Debug::LogError(std::string(owner) + ": " + std::string(path) + " has no " + T::StaticType().name);
  return nullptr;
}
