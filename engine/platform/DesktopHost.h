// DesktopHost: the host bridge of the desktop build, standing in for the Android host application.
//
// It answers like a device with no store: "getNativePlatform" gives the configured platform name ("" by
// default), "getGameAge" the configured age ("12" by default), every other method "". SetReturn replaces
// any method's answer (the automation driver's `host_set returns`). Beyond answering it
//   - records every call, in order (Calls / ClearCalls: the driver's `host_calls`), and writes it to the
//     engine log;
//   - appends the analytics events ("gameEvent", "gameEventLevelStart", "gameEventLevelEnd") to
//     "analytics.jsonl" in the user data folder, one JSON object a line:
//       {"time": "2026-12-23T12:42:16.123Z", "method": "gameEvent", "args": ["reward_skip"]}
//   - answers "showVideo" with the video reply, when one is set (SetVideoReply: the driver's
//     `host_set video_reply`): the code is posted as onVideoEnd to "ViRazi" at call time, and host messages
//     are delivered at step 1 of the next frame, so the game sees it on the frame after the request;
//   - decides, as a phone's ad SDK does, which interstitials ("showInter", "showOtherInter",
//     "showFullScreen") are shown: the InterstitialCap of the settings, on real time since the host was
//     made. Each decision goes to the engine log and, with "shown" and "reason", to the analytics file;
//   - hands banner, shown interstitial and rewarded-video requests to an AdOverlay, when one is plugged in
//     (the windowed game's simulated ads; none by default and none under automation, so nothing waits for
//     a person), and "showPrivacy" to it as the game's own agreement viewer. A video reply, when set, wins
//     over the overlay.
//
//   auto host = std::make_unique<DesktopHost>(DesktopHostSettings::Load());   // throws ContentError
//   host->SetVideoReply(1);
//   HostBridge::SetCurrent(std::move(host));
//
// Settings come from "desktop_host.json" in the user data folder if there is one, else from
// assets/config/desktop_host.json: {"platform": "", "age": 12, "interstitialCap": {"startDelay": 30,
// "minInterval": 45, "afterRewardedVideo": 10}}. The app may overwrite `platform` from its `--store` flag
// before constructing the host.
//
// It never fails a call: a method the Android host does not have answers "" with a warning in the log (a
// real host would refuse it; the warning is there so a misspelt name is noticed on the desktop). Safe from
// any thread; the overlay is called on the calling thread, outside the host's lock.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/InterstitialCap.h"
#include "engine/platform/RecordingHost.h"
#include "engine/reflect/Declare.h"

namespace engine {

// Shows the simulated ads. The presenter belongs with the UI toolkit, which plugs one in (none exists yet).
class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // An interstitial with a close button ("showInter", "showOtherInter", "showFullScreen").
  virtual void ShowInterstitial() = 0;
  // A rewarded video with a countdown. Calls `done` once with the outcome code: 1 rewarded (claimed after
  // the countdown), 3 closed early, -1 could not be shown. The host posts the code as onVideoEnd.
  virtual void ShowRewardedVideo(std::function<void(int code)> done) = 0;
  // The agreement texts: "user" the user agreement, anything else the privacy policy.
  virtual void ShowPrivacy(const std::string& type) = 0;
};

struct DesktopHostSettings {
  TIPTOE_RECORD(DesktopHostSettings)

  static constexpr const char* kFileName = "desktop_host.json";

  std::string platform;                     // what "getNativePlatform" answers
  int age = 12;                             // what "getGameAge" answers
  InterstitialCapSettings interstitialCap;  // none of its rules unless the file sets them

  // From the user data folder's desktop_host.json, else assets/config/desktop_host.json, else the
  // defaults above. Throws ContentError for a file that is there but malformed.
  static DesktopHostSettings Load();
};

class DesktopHost final : public HostBridge {
 public:
  // `clock`: seconds of the session, for the interstitial cap; empty: real time since construction.
  explicit DesktopHost(DesktopHostSettings settings = {}, HostMessages& messages = HostMessages::Global(),
                       std::function<double()> clock = {});

  std::string CallStatic(const std::string& method, const std::vector<std::string>& args) override;

  // Every call since construction or the last ClearCalls, oldest first.
  std::vector<HostCall> Calls() const;
  void ClearCalls();

  // What `method` answers from now on.
  void SetReturn(const std::string& method, std::string text);
  // The code posted as onVideoEnd after each "showVideo"; nullopt: no automatic answer.
  void SetVideoReply(std::optional<int> code);
  // The presenter of the simulated ads; null for none.
  void SetOverlay(std::shared_ptr<AdOverlay> overlay);

  // Where analytics go: UserData::Folder() / "analytics.jsonl" (empty if the folder is unknown).
  static std::filesystem::path AnalyticsFile();

 private:
  void RecordAnalytics(Json line);

  HostMessages& messages_;
  std::function<double()> clock_;
  InterstitialCap cap_;
  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  std::map<std::string, std::string, std::less<>> answers_;
  std::optional<int> video_reply_;
  std::shared_ptr<AdOverlay> overlay_;
  std::mutex analytics_mutex_;
};

}  // namespace engine
