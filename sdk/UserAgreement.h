// UserAgreement: a self-contained agreement panel for placing in a scene (the template
// "zk/prefab/UserAgreement" is one), with its own consent key "UserAgreement" (an integer; only 1 counts).
//
// "Panel/Main" asks for consent: agree stores 1 and hides the panel, refuse quits the application, and
// the two links open the reader "Panel/Window" on the user agreement or the privacy policy (the same
// reader as Zk_privacy's, without a title line and without the scroll reset). A panel whose consent is
// already stored hides itself before its first frame. The texts come from "privacy.json" in the
// streaming-assets folder, read as a plain file, with this build's publisher constants put in for the
// placeholder words; a missing or broken file leaves the pages empty and says so in the log.
#pragma once

#include <string>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "sdk/ZkPrivacyData.h"
#include "sdk/ZkPrivacyWindow.h"

// The reader's parts (Close, user, privacy, user_Title, privacy_Title, Content) come from ZkPrivacyWindow;
// its title line, content node and scroll view stay null here.
class UserAgreement : public engine::Behaviour, public ZkPrivacyWindow {
  TIPTOE_CLASS(UserAgreement)

  // The preference key of this panel's consent.
  static constexpr const char* kKey = "UserAgreement";

  // The publisher as the agreement texts name it: the values of the vivo build profile
  // (assets/config/profile_vivo.json), which a test keeps in step.
  static constexpr const char* CompanyName = "杭州踮脚尖网络科技有限公司";
  static constexpr const char* Mail = "service@tiptoe-games.example";
  static constexpr const char* Address = "浙江省杭州市西湖区文三路 90 号 7 楼";
  static constexpr const char* GameName = "踮脚尖";

  engine::Ref<engine::GameObject> Main;
  engine::Ref<engine::Button> UserBtn;
  engine::Ref<engine::Button> PrivacyBtn;
  engine::Ref<engine::Button> FalseBtn;
  engine::Ref<engine::Button> TrueBtn;
  engine::Ref<engine::GameObject> Window;
  bool isAgree = false;
  ZkPrivacyData data;

  void Awake() override;
  void Start() override;

  // The whole text of "privacy.json" in the streaming-assets folder ("" when it cannot be read).
  std::string ReadData();
  // Fills `data` from ReadData with the constants put in; a broken record is logged, `data` stays.
  void ReadJson();

  void Agree();
  void OnUserToggle(bool on);
  void OnPrivacyToggle(bool on);

 private:
  void OpenPage(engine::Toggle* page);
};
