// AndroidGame: the platform adapter of every build. Each ad, store and agreement request becomes a call of
// a static method of the host class (through the process's HostBridge); a rewarded video keeps the
// caller's callbacks until the host's answer arrives as onVideoEnd (see MiniGameBase).
//
// The host class handle, javaClass, exists once OnInit has run (the launch scene calls it before the game
// scene loads). Until then a host request is not made: it gives "" and a warning names the method, so a
// missing OnInit shows in the log. A host call that fails is logged as an error and gives "" (ZkUtil).
#pragma once

#include <string>
#include <vector>

#include "sdk/MiniGameBase.h"

class AndroidGame : public MiniGameBase {
  TIPTOE_CLASS(AndroidGame)

  // The host class the adapter talks to.
  static constexpr const char* kHostClass = "vid.odozar.ivezav.AdUdivad";

  // The host class handle: its name once OnInit ran, empty before.
  std::string javaClass;

  void OnInit() override;
  void ShowBannerAD() override;
  void HideBannerAD() override;
  void DestroyBannerAD() override {}
  // The callbacks are neither kept nor run: the host reports nothing back about interstitials.
  void ShowNativeInterstitialAD(Callback on_show, Callback on_hide) override;
  void ShowOtherInterstitialAD(Callback on_show, Callback on_hide) override;
  // The host opens its own agreement page.
  void ShowPrivacy(const std::string& type) override;
  void ShowGamePortal() override;
  // Only the oppo and vivo stores have a game box; the store name is compared exactly.
  bool SupportGameBox() override;
  void HideVivoIcon() override;
  void ShowVivoIcon() override;
  void ShowInterVideo() override;
  std::string GetNativePlatform() override;
  // Keeps the pair (replacing any pending one), sends the event, then asks the host for the video.
  void ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag) override;
  // The host's decimal age rating; a text that is not one is logged and gives 0 (no rating).
  int GetGameAge() override;

 private:
  std::string CallHost(const std::string& method, const std::vector<std::string>& args = {});
};
