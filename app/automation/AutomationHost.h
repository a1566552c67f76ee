// The host the game talks to under automation: it answers like a device with no store, records every
// call for `host_calls`, lets `host_set` change answers, and can answer each rewarded video by itself.
//
//   std::shared_ptr<AutomationHost> host = AutomationHost::Install();   // now HostBridge::Current()
//   host->SetVideoReply(1);    // each "showVideo" call posts onVideoEnd("1") to "ViRazi"
//
// Default answers: getGameAge "12", every other method "" (getNativePlatform included). The video reply
// is posted to HostMessages while the "showVideo" call is made, so it arrives at step 1 of the next frame
// as a real host's answer would; no reply (the default) leaves the video unanswered until a `host`
// request says otherwise. No ad overlay is simulated here: nobody is there to close it. Interstitials
// pass an InterstitialCap on the session's unscaled time (the seconds the driver has stepped), with no
// rule until `host_set interstitial_cap` sets some; each decision goes to the engine log.
//
// The driver sees the host through HostControl, so the desktop host (which records calls and answers
// videos the same way) can take this one's place without the driver changing.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InterstitialCap.h"
#include "engine/platform/RecordingHost.h"

namespace tiptoe::automation {

class HostControl {
 public:
  virtual ~HostControl() = default;
  // Every host bridge call since start or the last ClearCalls, oldest first.
  virtual std::vector<engine::HostCall> Calls() const = 0;
  virtual void ClearCalls() = 0;
  virtual void SetReturn(const std::string& method, std::string text) = 0;
  // The code sent as onVideoEnd after each "showVideo", or none for no answer.
  virtual void SetVideoReply(std::optional<int> code) = 0;
  // The rules interstitials pass from now on (the default settings: every one is shown).
  virtual void SetInterstitialCap(const engine::InterstitialCapSettings& settings) = 0;
  // A rewarded video was answered by a `host` request (the host's own replies it sees itself).
  virtual void VideoAnswered() = 0;
};

class AutomationHost final : public HostControl {
 public:
  static constexpr const char* kVideoReceiver = "ViRazi";

  AutomationHost();
  // Makes a new host the process's bridge and returns it.
  static std::shared_ptr<AutomationHost> Install();

  // What the bridge does with a call (Install routes HostBridge::Current() here).
  std::string Call(const std::string& method, const std::vector<std::string>& args);

  std::vector<engine::HostCall> Calls() const override { return recording_.Calls(); }
  void ClearCalls() override { recording_.ClearCalls(); }
  void SetReturn(const std::string& method, std::string text) override;
  void SetVideoReply(std::optional<int> code) override;
  void SetInterstitialCap(const engine::InterstitialCapSettings& settings) override;
  void VideoAnswered() override;

 private:
  engine::RecordingHost recording_;
  mutable std::mutex mutex_;
  std::optional<int> video_reply_;
  engine::InterstitialCap cap_;
};

}  // namespace tiptoe::automation
