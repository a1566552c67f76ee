/*
 * Answers host calls on the desktop from a table of texts, logging them, appending analytics lines
 * to a file and passing ad requests to an optional overlay. CallStatic is the centre: under one
 * mutex it records the call and copies the state it needs, then logs, writes, posts and calls the
 * overlay with that mutex released. Video outcomes reach the game as posted messages, not as the
 * call's answer. File writing has a mutex of its own, so slow disk access does not block the
 * setters.
 */
#include "engine/platform/DesktopHost.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/UserData.h"
#include "engine/reflect/Class.h"

namespace engine {

namespace {

// The Android host's methods; anything else would be refused by a real host.
bool IsHostMethod(const std::string& method) {
  // Consulted only for a warning: CallStatic still records and answers a method that is not listed
  // here.
  static const char* const kMethods[] = {
      "showBanner",   "hideBanner",        "showInter",          "showOtherInter",      "showFullScreen",
      "showVivoIcon", "hideVivoIcon",      "jumpLeisureSubject", "showVideo",           "showPrivacy",
      "getGameAge",   "getNativePlatform", "gameEvent",          "gameEventLevelStart", "gameEventLevelEnd",
  };
  for (const char* known : kMethods) {
    if (method == known) return true;
  }
  return false;
}

bool IsAnalytics(const std::string& method) {
  return method == "gameEvent" || method == "gameEventLevelStart" || method == "gameEventLevelEnd";
}

std::function<double()> RealClock() {
  // The start is captured by value, so zero is the moment RealClock ran; the steady clock keeps
  // changes of the system time from stretching or shrinking the intervals.
  const auto start = std::chrono::steady_clock::now();
  return [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// Arguments come from game code and may carry any bytes; invalid UTF-8 is replaced rather than thrown on.
std::string Dump(const Json& json) {
  // An indent of -1 keeps the JSON on one line, which the analytics file relies on; a newline
  // inside an argument comes out escaped.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // Only the part below a second is kept: 5,007 ms since the epoch gives 7, which %03d prints as
  // "007".
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // gmtime_r fills the caller's struct, so threads do not share a result. Its years count from
  // 1900 and its months from 0, hence the additions below: 126 prints as 2026.
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

TIPTOE_REFLECT(DesktopHostSettings, void) {
  t.field("platform", &DesktopHostSettings::platform);
  t.field("age", &DesktopHostSettings::age);
  t.field("interstitialCap", &DesktopHostSettings::interstitialCap);
}

DesktopHostSettings DesktopHostSettings::Load() {
  DesktopHostSettings settings;
  // Runs the cap's own check inside an "interstitialCap" step, so a problem is reported under that
  // key.
  const auto check = [&settings](ReadContext& ctx) {
    ReadContext::Step step(ctx, "interstitialCap");
    settings.interstitialCap.Check(ctx);
  };
  const std::filesystem::path folder = UserData::Folder();
  std::error_code ec;
  // The first file found is used alone, without merging the two. The error_code overload makes a
  // failed lookup count as "not there" instead of throwing.
  if (!folder.empty() && std::filesystem::exists(folder / kFileName, ec)) {
    ReadSettingsFile(folder / kFileName, (folder / kFileName).string(), &settings, StaticType(), {}, check);
  } else if (const std::string shipped = std::string("config/") + kFileName;
             Assets::Exists(Assets::Root() / shipped)) {
    ReadSettingsFile(Assets::Root() / shipped, shipped, &settings, StaticType(), {}, check);
  }
  return settings;
}

DesktopHost::DesktopHost(DesktopHostSettings settings, HostMessages& messages, std::function<double()> clock)
    : messages_(messages), clock_(clock ? std::move(clock) : RealClock()), cap_(settings.interstitialCap) {
  // The two configured answers share the table with SetReturn, so a later SetReturn for either
  // name simply replaces them.
  answers_["getNativePlatform"] = std::move(settings.platform);
  answers_["getGameAge"] = std::to_string(settings.age);
}

std::string DesktopHost::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  std::string answer;
  std::optional<int> video_reply;
  std::shared_ptr<AdOverlay> overlay;
  std::optional<InterstitialCap::Decision> decision;
  {
    // Everything shared is copied out here because the mutex is not recursive: an overlay that
    // finishes its video at once runs the callback below, which locks it again. The shared_ptr
    // copy also keeps the overlay alive if SetOverlay replaces it during the call.
    std::lock_guard lock(mutex_);
    calls_.push_back(HostCall{method, args});
    if (auto it = answers_.find(method); it != answers_.end()) answer = it->second;
    video_reply = video_reply_;
    overlay = overlay_;
    // The cap decides even when no overlay is plugged in, so the log and analytics still show the
    // outcome.
    if (InterstitialCap::IsInterstitial(method)) decision = cap_.Request(clock_());
    if (method == "showVideo") cap_.RewardedVideo(clock_());
  }
  Debug::Log("DesktopHost: " + method + " " + Dump(Json(args)));
  if (!IsHostMethod(method))
    Debug::LogWarning("DesktopHost: the Android host has no method \"" + method + "\"");

  if (IsAnalytics(method)) RecordAnalytics({{"method", method}, {"args", args}});
  if (decision) {
    Debug::Log("DesktopHost: interstitial " + method + " " + decision->reason);
    RecordAnalytics(
        {{"method", method}, {"args", args}, {"shown", decision->shown}, {"reason", decision->reason}});
  }
  if (method == "showVideo") {
    // A set reply is posted without touching the overlay; with neither present, no onVideoEnd is
    // posted from here.
    if (video_reply) {
      messages_.Post("ViRazi", "onVideoEnd", std::to_string(*video_reply));
    } else if (overlay) {
      // The cap counts from the video's end as well: a long video leaves its quiet time after it.
      overlay->ShowRewardedVideo([this](int code) {
        {
          std::lock_guard lock(mutex_);
          cap_.RewardedVideo(clock_());
        }
        messages_.Post("ViRazi", "onVideoEnd", std::to_string(code));
      });
    }
  } else if (overlay) {
    if (method == "showBanner") {
      overlay->ShowBanner();
    } else if (method == "hideBanner") {
      overlay->HideBanner();
    } else if (method == "showPrivacy") {
      overlay->ShowPrivacy(args.empty() ? std::string() : args.front());
    } else if (decision && decision->shown) {
      // Reached only for an interstitial the cap allowed; a refused one leaves the overlay
      // untouched, and the caller gets the same answer either way.
      overlay->ShowInterstitial();
    }
  }
  return answer;
}

std::vector<HostCall> DesktopHost::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void DesktopHost::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void DesktopHost::SetReturn(const std::string& method, std::string text) {
  std::lock_guard lock(mutex_);
  answers_[method] = std::move(text);
}

void DesktopHost::SetVideoReply(std::optional<int> code) {
  std::lock_guard lock(mutex_);
  video_reply_ = code;
}

void DesktopHost::SetOverlay(std::shared_ptr<AdOverlay> overlay) {
  std::lock_guard lock(mutex_);
  overlay_ = std::move(overlay);
}

std::filesystem::path DesktopHost::AnalyticsFile() {
  const std::filesystem::path folder = UserData::Folder();
  // An unknown folder stays empty rather than becoming a bare "analytics.jsonl" in the working
  // directory.
  return folder.empty() ? folder : folder / "analytics.jsonl";
}

void DesktopHost::RecordAnalytics(Json fields) {
  const std::filesystem::path file = AnalyticsFile();
  if (file.empty()) {
    Debug::LogWarning("DesktopHost: no user data folder; analytics line " + Dump(fields["method"]) +
                      " not recorded");
    return;
  }
  Json line_json{{"time", UtcNow()}};
  line_json.update(fields);
  const std::string line = Dump(line_json) + "\n";
  bool written = false;
  {
    // One writer at a time, so lines from two threads never interleave.
    std::lock_guard lock(analytics_mutex_);
    // The file is reopened for each line in append mode. Flushing before the stream is tested lets
    // a failed write show up in `written`, and the error is logged after the lock is released.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    written = static_cast<bool>(out);
  }
  if (!written) Debug::LogError("DesktopHost: cannot append to \"" + file.string() + "\"");
}

}  // namespace engine
