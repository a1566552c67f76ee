/*
 * Meets each ad request with a log line and no host call. The interstitials drop their callbacks
 * unrun, while a rewarded video goes on to the base class, which settles it.
 */
#include "sdk/DefaultMiniGame.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"

using engine::Debug;

TIPTOE_REFLECT(DefaultMiniGame, MiniGameBase) {}

void DefaultMiniGame::OnInit() {
  Debug::Log("默认 OnInit");
}

void DefaultMiniGame::ShowBannerAD() {
  Debug::Log("默认 ShowBannerAD");
}

void DefaultMiniGame::HideBannerAD() {
  Debug::Log("默认 HideBannerAD");
}

void DefaultMiniGame::DestroyBannerAD() {
  Debug::Log("默认 DestroyBannerAD");
}

void DefaultMiniGame::ShowNativeInterstitialAD(Callback, Callback) {
  Debug::Log("默认 ShowInterstitialAD");
}

void DefaultMiniGame::ShowOtherInterstitialAD(Callback, Callback) {
  Debug::Log("默认 ShowOtherInterstitialAD");
}

void DefaultMiniGame::ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag) {
  // Logged before the base call, since the reward callback may run inside it.
  Debug::Log("默认 ShowRewardAD");
  MiniGameBase::ShowRewardAD(std::move(rewardCallback), std::move(failCallback), flag);
}
