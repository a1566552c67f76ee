// AdMgr: the game's ad manager — one operation per ad action, each forwarded to the platform adapter
// (ViRazi::Instance().Ad()). Panels and the state machine use this, never the adapter.
//
//   AdMgr::Instance().SetRewardVideo([] { ... reward ... }, [] { ... no reward ... }, "relive");
//   AdMgr::Instance().ShowInterAd();
//
// SetRewardVideo sends the event "reward_" + flag, asks the host for a video and later runs at most one
// of the two callbacks. The interstitial calls pass shared callbacks that do nothing.
// SetRewardVideo is registered for the automation driver with the flag alone (no callbacks).
#pragma once

#include <functional>
#include <string>

#include "common/MonoSingleton.h"

class AdMgr : public Common::MonoSingleton<AdMgr> {
  TIPTOE_CLASS(AdMgr)

  using Callback = std::function<void()>;

  void SetRewardVideo(Callback rewardCallback, Callback failCallback, const std::string& flag);
  void ShowInterAd();
  void ShowOtherInter();
  void ShowBanner();
  void HideBanner();
  void ShowVivoIcon();
  void HideVivoIcon();
  void JumpLeisureSubject();
  // The label switch `key` (ViRazi::gGB).
  bool GetLabel(const std::string& key);
  // The label setting `key` (ViRazi::gGN).
  int GetValue(const std::string& key, int defaultValue);

 protected:
  void Init() override;
};
