// DefaultMiniGame: an adapter for running without any host: it writes a log line per request and answers
// as if everything succeeded (a rewarded video rewards at once). MiniGameManager never chooses it; it is
// here for a build or a test that wants no host at all.
#pragma once

#include <string>

#include "sdk/MiniGameBase.h"

class DefaultMiniGame : public MiniGameBase {
  TIPTOE_CLASS(DefaultMiniGame)

  void OnInit() override;
  void ShowBannerAD() override;
  void HideBannerAD() override;
  void DestroyBannerAD() override;
  void ShowNativeInterstitialAD(Callback on_show, Callback on_hide) override;
  void ShowOtherInterstitialAD(Callback on_show, Callback on_hide) override;
  // The event goes out, then the reward callback runs before this returns.
  void ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag) override;
  int GetGameAge() override { return 12; }
};
