/*
 * Supplies the adapter's fallback behaviour, in which requests are logged, ignored or answered on
 * the spot. Only the rewarded video keeps state: ShowRewardAD stores the pair of callbacks and
 * onVideoEnd takes it out and settles it. An adapter with a real host can store the pair itself
 * and let the host's answer arrive at onVideoEnd later.
 */
#include "sdk/MiniGameBase.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "sdk/ViRazi.h"
#include "sdk/Zk_privacy.h"

using engine::Debug;

TIPTOE_REFLECT(MiniGameBase, void) {
  t.field("RewardCallback", &MiniGameBase::RewardCallback);
  t.field("FailCallback", &MiniGameBase::FailCallback);
  t.method("OnInit", &MiniGameBase::OnInit);
  t.method("ShowBannerAD", &MiniGameBase::ShowBannerAD);
  t.method("HideBannerAD", &MiniGameBase::HideBannerAD);
  t.method("DestroyBannerAD", &MiniGameBase::DestroyBannerAD);
  t.method("ShowNativeInterstitialAD", [](MiniGameBase& a) { a.ShowNativeInterstitialAD({}, {}); });
  t.method("ShowOtherInterstitialAD", [](MiniGameBase& a) { a.ShowOtherInterstitialAD({}, {}); });
  t.method("Update", &MiniGameBase::Update);
  t.method("StartRecord", &MiniGameBase::StartRecord);
  t.method("StopRecord", &MiniGameBase::StopRecord);
  t.method("ShowPrivacy", &MiniGameBase::ShowPrivacy);
  t.method("Shared", &MiniGameBase::Shared);
  t.method("ShowGamePortal", &MiniGameBase::ShowGamePortal);
  t.method("SupportGameBox", &MiniGameBase::SupportGameBox);
  t.method("HideVivoIcon", &MiniGameBase::HideVivoIcon);
  t.method("ShowVivoIcon", &MiniGameBase::ShowVivoIcon);
  t.method("ShowInterVideo", &MiniGameBase::ShowInterVideo);
  t.method("GetNativePlatform", &MiniGameBase::GetNativePlatform);
  t.method("GetDeviceId", &MiniGameBase::GetDeviceId);
  t.method("Login", [](MiniGameBase& a) { a.Login({}, {}); });
  t.method("ExitApplication", &MiniGameBase::ExitApplication);
  t.method("JumpLeisureSubject", &MiniGameBase::JumpLeisureSubject);
  // With both callbacks empty, the base version stops after sending the event and runs no
  // callback.
  t.method("ShowRewardAD", [](MiniGameBase& a, const std::string& flag) { a.ShowRewardAD({}, {}, flag); });
  t.method("CreateToast", &MiniGameBase::CreateToast);
  t.method("HasAddDesktop", [](MiniGameBase& a) { a.HasAddDesktop({}, {}, {}); });
  t.method("AddDesktop", [](MiniGameBase& a) { a.AddDesktop({}, {}); });
  t.method("GameEventLevelEnd", &MiniGameBase::GameEventLevelEnd);
  t.method("GameEventLevelStart", &MiniGameBase::GameEventLevelStart);
  t.method("GameEvent", &MiniGameBase::GameEvent);
  t.method("GetGameAge", &MiniGameBase::GetGameAge);
  t.method("onVideoEnd", &MiniGameBase::onVideoEnd);
}

void MiniGameBase::ShowPrivacy(const std::string& type) {
  // Without the template nothing opens and the caller is not told; only the log shows it.
  const auto* prefab = engine::Resources::Load<engine::Prefab>("zk/prefab/privacy");
  if (!prefab) {
    Debug::Log("加载授权失败");
    return;
  }
  // Each call creates a new viewer; one already open is not looked for or reused.
  engine::GameObject& viewer = engine::Instantiate(*prefab);
  if (auto* privacy = viewer.GetComponent<Zk_privacy>()) {
    privacy->show(type);
  } else {
    Debug::LogError("zk/prefab/privacy has no Zk_privacy on its root");
  }
}

void MiniGameBase::Shared(const std::string&, const std::string&, const std::string&,
                          const std::vector<std::string>&) {}

void MiniGameBase::Login(Callback loginSuccess, Callback) {
  if (loginSuccess) loginSuccess();
}

void MiniGameBase::ExitApplication() {
  Debug::Log("退出游戏需要实现");
}

void MiniGameBase::ShowRewardAD(Callback rewardCallback, Callback failCallback, const std::string& flag) {
  Debug::Log("视频点：" + flag);
  // Sent before the callbacks are checked, so a request without them is still counted: the flag
  // "revive" gives "reward_revive". It goes through ViRazi, which picks the host or the adapter's
  // own GameEvent as the receiver.
  ViRazi::Instance().GameEvent("reward_" + flag);
  if (!rewardCallback || !failCallback) {
    Debug::Log("不用回调");
    return;
  }
  Debug::Log("回调了");
  // Stored rather than called directly, so an instant reward takes the same path as a host's
  // answer. This overwrites a pair still waiting, whose callbacks then never run.
  RewardCallback = std::move(rewardCallback);
  FailCallback = std::move(failCallback);
  // The reward callback runs inside this call, so the caller must be ready for it before
  // ShowRewardAD returns.
  onVideoEnd(1);
}

void MiniGameBase::CreateToast(const std::string& desc) {
  Debug::Log("showToast:" + desc);
}

// Claims neither "can add" nor "already added". BaseViRazi::hasDesktop treats an adapter that
// cannot tell as "already there", so no add button is offered.
void MiniGameBase::HasAddDesktop(Callback, Callback, Callback on_fail) {
  if (on_fail) on_fail();
}

// Reports success at once without doing anything else; the second callback is never used.
void MiniGameBase::AddDesktop(Callback on_succ, Callback) {
  if (on_succ) on_succ();
}

void MiniGameBase::GameEventLevelEnd(const std::string& lvName, const std::string& isVictory) {
  // The outcome arrives as text and is joined as it is: level "3" with "True" logs
  // "GameEventLevelEnd:3-True".
  Debug::Log("GameEventLevelEnd:" + lvName + "-" + isVictory);
}

void MiniGameBase::GameEventLevelStart(const std::string& lvName) {
  Debug::Log("GameEventLevelStart:" + lvName);
}

void MiniGameBase::GameEvent(const std::string& eventName) {
  Debug::Log("GameEvent:" + eventName);
}

// Settles the pending video. An answer with no pair pending, such as a repeated one, finds both
// callbacks empty and at most writes a log line.
void MiniGameBase::onVideoEnd(int result) {
  // Taken out first: the callback may start the next video, whose pair must survive this answer (and
  // replacing a std::function while it runs would destroy the code being run).
  Callback reward = std::exchange(RewardCallback, nullptr);
  Callback fail = std::exchange(FailCallback, nullptr);
  switch (result) {
    case 1:
      Debug::Log(" 激励视频成功！");
      if (reward) reward();
      break;
    case 2:
      Debug::Log(" 激励视频展示！");
      break;
    case 3:
      Debug::Log(" 激励视频关闭！");
      if (fail) fail();
      break;
    case -1:
      Debug::Log(" 激励视频错误！");
      if (fail) fail();
      break;
    default:
      // An unknown code counts as a failure, so the caller still gets an answer.
      if (fail) fail();
      break;
  }
}
