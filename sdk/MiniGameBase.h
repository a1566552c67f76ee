// MiniGameBase: the platform adapter's interface — one operation per ad, analytics and platform action —
// and what an adapter does when it has nothing better to do.
//
// The game never calls an adapter directly: AdMgr and ViRazi reach the one adapter through
// MiniGameManager::Instance().gameEnter. AndroidGame turns the operations into host bridge calls;
// DefaultMiniGame only writes log lines.
//
// A rewarded video is the one asynchronous request: ShowRewardAD keeps the caller's pair of callbacks in
// RewardCallback / FailCallback until the host's answer reaches onVideoEnd(result), which clears the pair
// and runs at most one of the two (1 reward; 2 none; 3, -1 and any other code failure). A new request
// replaces a pair still pending; there is no time-out. The pair is cleared before the callback runs, so a
// callback that starts the next video keeps that video's pair pending.
//
// Operations taking callbacks are registered for the automation driver without them (a callback cannot
// come from outside): "ShowRewardAD" takes the flag alone, "Login" nothing, and so on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"

class MiniGameBase : public engine::Object {
  TIPTOE_CLASS(MiniGameBase)

  using Callback = std::function<void()>;

  MiniGameBase() = default;

  // The pending rewarded video's callbacks; both empty when none is pending.
  Callback RewardCallback;
  Callback FailCallback;

  virtual void OnInit() = 0;
  virtual void ShowBannerAD() = 0;
  virtual void HideBannerAD() = 0;
  virtual void DestroyBannerAD() = 0;
  virtual void ShowNativeInterstitialAD(Callback on_show, Callback on_hide) = 0;
  virtual void ShowOtherInterstitialAD(Callback on_show, Callback on_hide) = 0;
  virtual void Update() {}
  virtual void StartRecord() {}
  virtual void StopRecord() {}
  // Opens the in-game agreement viewer on the page `type` ("user" or "privacy").
  virtual void ShowPrivacy(const std::string& type);
  virtual void Shared(const std::string& title, const std::string& description, const std::string& videotitle,
                      const std::vector<std::string>& topics);
  virtual void ShowGamePortal() {}
  virtual bool SupportGameBox() { return false; }
  virtual void HideVivoIcon() {}
  virtual void ShowVivoIcon() {}
  virtual void ShowInterVideo() {}
  virtual std::string GetNativePlatform() { return {}; }
  virtual void GetDeviceId() {}
  // Succeeds at once: runs loginSuccess when given; loginFailed never runs.
  virtual void Login(Callback loginSuccess, Callback loginFailed);
  // Only logs: the app keeps running (the title's quit button and the consent refusal call this).
  virtual void ExitApplication();
  virtual void JumpLeisureSubject() {}
  // Sends the event "reward_" + flag. With both callbacks given the video counts as rewarded at once;
  // with either absent nothing else happens and a pending pair is left alone.
  virtual void ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag);
  virtual void CreateToast(const std::string& desc);
  virtual void HasAddDesktop(Callback can_add, Callback has_add, Callback on_fail);
  virtual void AddDesktop(Callback on_succ, Callback on_fail);
  virtual void GameEventLevelEnd(const std::string& lvName, const std::string& isVictory);
  virtual void GameEventLevelStart(const std::string& lvName);
  virtual void GameEvent(const std::string& eventName);
  virtual int GetGameAge() = 0;

  // The host's answer to the pending rewarded video (1 rewarded, 2 shown, 3 closed, -1 error).
  void onVideoEnd(int result);
};
