/*
 * Records each host call and hands back its configured answer, then adds what a device would do
 * around it: a reply to a rewarded video, or a cap decision for an interstitial. Game calls enter
 * through the forwarder that Install sets up, while the driver changes the answers through the
 * setters. The mutex covers the video reply and the cap, which both sides touch.
 */
#include "app/automation/AutomationHost.h"

#include "engine/base/Log.h"
#include "engine/platform/HostMessages.h"
#include "engine/time/Time.h"

namespace tiptoe::automation {

namespace {

// The process's bridge shares the host with the driver, so neither outlives the other's use of it, and a
// later SetCurrent elsewhere cannot leave the driver holding a dangling host.
class Forwarder final : public engine::HostBridge {
 public:
  explicit Forwarder(std::shared_ptr<AutomationHost> host) : host_(std::move(host)) {}
  std::string CallStatic(const std::string& method, const std::vector<std::string>& args) override {
    return host_->Call(method, args);
  }

 private:
  std::shared_ptr<AutomationHost> host_;
};

}  // namespace

AutomationHost::AutomationHost() {
  recording_.SetReturn("getNativePlatform", "");
  recording_.SetReturn("getGameAge", "12");
}

std::shared_ptr<AutomationHost> AutomationHost::Install() {
  auto host = std::make_shared<AutomationHost>();
  engine::HostBridge::SetCurrent(std::make_unique<Forwarder>(host));
  return host;
}

std::string AutomationHost::Call(const std::string& method, const std::vector<std::string>& args) {
  std::string answer = recording_.CallStatic(method, args);
  const double now = engine::Time::unscaledTime();
  if (method == "showVideo") {
    // Copied out under the lock so that the message is posted after the lock is released.
    std::optional<int> reply;
    {
      std::lock_guard lock(mutex_);
      reply = video_reply_;
      // The cap hears of the video even when no reply is set.
      cap_.RewardedVideo(now);
    }
    if (reply) engine::HostMessages::Global().Post(kVideoReceiver, "onVideoEnd", std::to_string(*reply));
  } else if (engine::InterstitialCap::IsInterstitial(method)) {
    std::string reason;
    {
      std::lock_guard lock(mutex_);
      // The decision only feeds the log line; the caller gets the recorded answer either way.
      reason = cap_.Request(now).reason;
    }
    engine::Debug::Log("AutomationHost: interstitial " + method + " " + reason);
  }
  return answer;
}

void AutomationHost::SetReturn(const std::string& method, std::string text) {
  recording_.SetReturn(method, std::move(text));
}

void AutomationHost::SetVideoReply(std::optional<int> code) {
  std::lock_guard lock(mutex_);
  video_reply_ = code;
}

void AutomationHost::SetInterstitialCap(const engine::InterstitialCapSettings& settings) {
  std::lock_guard lock(mutex_);
  // Replaces the whole object, so what the old cap had counted is not carried over.
  cap_ = engine::InterstitialCap(settings);
}

void AutomationHost::VideoAnswered() {
  std::lock_guard lock(mutex_);
  cap_.RewardedVideo(engine::Time::unscaledTime());
}

}  // namespace tiptoe::automation
