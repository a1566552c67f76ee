/*
 * Maps adapter requests to named host methods, with the private CallHost as the single way out.
 * CallHost returns the host's text, which GetNativePlatform and GetGameAge use and the other
 * requests drop. Apart from javaClass, only the rewarded video leaves state behind here, its
 * callback pair.
 */
#include "sdk/AndroidGame.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "sdk/ZkEnum.h"
#include "sdk/ZkUtil.h"

TIPTOE_REFLECT(AndroidGame, MiniGameBase) {
  t.field("javaClass", &AndroidGame::javaClass);
}

void AndroidGame::OnInit() {
  javaClass = kHostClass;
}

void AndroidGame::ShowBannerAD() {
  CallHost("showBanner");
}

void AndroidGame::HideBannerAD() {
  CallHost("hideBanner");
}

void AndroidGame::ShowNativeInterstitialAD(Callback, Callback) {
  CallHost("showInter");
}

void AndroidGame::ShowOtherInterstitialAD(Callback, Callback) {
  CallHost("showOtherInter");
}

void AndroidGame::ShowPrivacy(const std::string& type) {
  CallHost("showPrivacy", {type});
}

void AndroidGame::ShowGamePortal() {
  CallHost("jumpLeisureSubject");
}

bool AndroidGame::SupportGameBox() {
  const std::string platform = GetNativePlatform();
  return platform == ZkEnum::PLATFORM::OPPO || platform == ZkEnum::PLATFORM::VIVO;
}

void AndroidGame::HideVivoIcon() {
  CallHost("hideVivoIcon");
}

void AndroidGame::ShowVivoIcon() {
  CallHost("showVivoIcon");
}

void AndroidGame::ShowInterVideo() {
  CallHost("showFullScreen");
}

std::string AndroidGame::GetNativePlatform() {
  return CallHost("getNativePlatform");
}

void AndroidGame::ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag) {
  // The pair is stored before the host is asked, so an answer that comes during the call already
  // finds it.
  RewardCallback = std::move(rewardCallback);
  FailCallback = std::move(failCallback);
  MiniGameBase::ShowRewardAD(nullptr, nullptr, flag);
  CallHost("showVideo");
}

int AndroidGame::GetGameAge() {
  const std::string text = CallHost("getGameAge");
  if (const auto age = ZkUtil::ParseInt(text)) return *age;
  engine::Debug::LogError("getGameAge: the host's answer " + ZkUtil::Quote(text) +
                          " is not a decimal integer");
  // ShowGameAge in BaseViRazi draws an icon only for an age above 0, so this 0 leaves its
  // placeholder alone.
  return 0;
}

std::string AndroidGame::CallHost(const std::string& method, const std::vector<std::string>& args) {
  // javaClass serves only as the sign that OnInit ran; its text is not passed on, so setting
  // another name does not redirect the calls.
  if (javaClass.empty()) {
    engine::Debug::LogWarning("host call " + method + " before OnInit: not made");
    return {};
  }
  return ZkUtil::CallHost(method, args);
}
