// Zk_privacy: the in-game viewer of the user agreement and the privacy policy, on the root of the
// template "zk/prefab/privacy". The base adapter's ShowPrivacy instantiates it and calls show.
//
//   privacy.show("user");      // the user agreement; any other text: the privacy policy
//
// The window ("Panel/Window") has a title, a close button that removes the viewer, one toggle per page
// with a title each (black while its page is on), and a scroll view whose content text shows the page,
// back at its top on every page switch. The texts come from the text resource "zk/cfg/privacy", with the
// build profile's publisher values put in for the placeholder words (ZkPrivacyData). The user-agreement
// toggle shows only where canShowUser says so (the QQ store), though show("user") still turns it on.
// Set up in Awake: the texts are read and the controls wired when Instantiate returns.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "sdk/ZkPrivacyData.h"
#include "sdk/ZkPrivacyWindow.h"

// The window's parts (Close, titleText, user, privacy, user_Title, privacy_Title, Content, tran_Content,
// scrollRect) come from ZkPrivacyWindow.
class Zk_privacy : public engine::Behaviour, public ZkPrivacyWindow {
  TIPTOE_CLASS(Zk_privacy)

  engine::Ref<engine::GameObject> Window;
  ZkPrivacyData data;

  void Awake() override;

  // Opens a page: "user" the user agreement, any other text the privacy policy.
  void show(const std::string& type);

  // The text of the resource "zk/cfg/privacy" ("" when it is missing).
  std::string ReadData();
  // Fills `data` from ReadData with the profile's values put in; a broken record is logged, `data` stays.
  void ReadJson();

  void OnUserToggle(bool on);
  void OnPrivacyToggle(bool on);

 private:
  void ScrollToTop();
};
