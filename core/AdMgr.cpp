/*
 * Passes ad requests on to the adapter that ViRazi holds, and label lookups to ViRazi itself. It
 * keeps no ad state: the adapter is looked up again for each request, and the only data held here
 * are the do-nothing callbacks of the interstitial calls. The registration makes the same
 * operations callable by name.
 */
#include "core/AdMgr.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "sdk/MiniGameBase.h"
#include "sdk/ViRazi.h"

TIPTOE_REFLECT(AdMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  // The two {} arguments are empty std::functions, which hold nothing to call, unlike the
  // do-nothing lambdas of InterCallbacks.
  t.method("SetRewardVideo", [](AdMgr& m, const std::string& flag) { m.SetRewardVideo({}, {}, flag); });
  t.method("ShowInterAd", &AdMgr::ShowInterAd);
  t.method("ShowOtherInter", &AdMgr::ShowOtherInter);
  t.method("ShowBanner", &AdMgr::ShowBanner);
  t.method("HideBanner", &AdMgr::HideBanner);
  t.method("ShowVivoIcon", &AdMgr::ShowVivoIcon);
  t.method("HideVivoIcon", &AdMgr::HideVivoIcon);
  t.method("JumpLeisureSubject", &AdMgr::JumpLeisureSubject);
  t.method("GetLabel", &AdMgr::GetLabel);
  t.method("GetValue", &AdMgr::GetValue);
}

namespace {

// The shared show and hide callbacks of the two interstitial calls.
struct InterCallbacks {
  // Do-nothing lambdas rather than empty std::functions: calling an empty one throws
  // std::bad_function_call, while these can be called without a test.
  AdMgr::Callback show = [] {};
  AdMgr::Callback hide = [] {};
};

// The static is built on the first call and then reused, so the returned reference stays valid
// between requests. OtherInter holds a separate pair, so the two kinds can be given different
// callbacks.
const InterCallbacks& NativeInter() {
  static const InterCallbacks callbacks;
  return callbacks;
}

const InterCallbacks& OtherInter() {
  static const InterCallbacks callbacks;
  return callbacks;
}

MiniGameBase& Ad() {
  return ViRazi::Instance().Ad();
}

}  // namespace

void AdMgr::Init() {
  engine::Debug::Log("初始化广告组件！");
}

void AdMgr::SetRewardVideo(Callback rewardCallback, Callback failCallback, const std::string& flag) {
  // Both callbacks are moved on, so they must not be used here after this call.
  Ad().ShowRewardAD(std::move(rewardCallback), std::move(failCallback), flag);
}

void AdMgr::ShowInterAd() {
  Ad().ShowNativeInterstitialAD(NativeInter().show, NativeInter().hide);
}

void AdMgr::ShowOtherInter() {
  Ad().ShowOtherInterstitialAD(OtherInter().show, OtherInter().hide);
}

void AdMgr::ShowBanner() {
  Ad().ShowBannerAD();
}

void AdMgr::HideBanner() {
  Ad().HideBannerAD();
}

void AdMgr::ShowVivoIcon() {
  Ad().ShowVivoIcon();
}

void AdMgr::HideVivoIcon() {
  Ad().HideVivoIcon();
}

void AdMgr::JumpLeisureSubject() {
  Ad().JumpLeisureSubject();
}

bool AdMgr::GetLabel(const std::string& key) {
  return ViRazi::Instance().gGB(key);
}

int AdMgr::GetValue(const std::string& key, int defaultValue) {
  // The default is handed on as it is; no fallback is applied here.
  return ViRazi::Instance().gGN(key, defaultValue);
}
