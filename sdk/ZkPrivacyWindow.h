// ZkPrivacyWindow: the agreement reader shared by the two consent viewers (Zk_privacy, UserAgreement) —
// the parts of their "Panel/Window" object and the page switch that the two page toggles drive.
//
//   ZkPrivacyWindow parts = ZkPrivacyWindow::Find(window->transform(), "Zk_privacy");
//   ZkPrivacyWindow::ShowPage(on, data.user, parts.user_Title.get(), parts.Content.get());
//
// Parts under the window: the button "Close", the text "Title", the toggles "user" and "privacy" with a
// text "Title" each, the scroll view "Info" and its text "Info/Viewport/Content". A part the template
// lacks is logged as an error naming the viewer and the path, and stays null; everything that uses it
// then skips it. The toolkit has no toggle groups, so GroupPages makes the pair exclusive in code. Also
// FindPart, the same logged lookup for one part below any object.
#pragma once

#include <string>
#include <string_view>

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

  // Makes the two page toggles one group: one switched on switches the other off (after its own
  // listeners ran), so the page shown is always the one whose toggle is on. Call after wiring the
  // page handlers.
  void GroupPages() const;
};

// The object at `path` below `root`, or null after an error line "<owner>: no <path>".
engine::GameObject* FindPart(const engine::Transform& root, std::string_view path, std::string_view owner);

// The component T of the object at `path` below `root`, or null after an error line naming what is
// missing.
template <class T>
T* FindPart(const engine::Transform& root, std::string_view path, std::string_view owner);
