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

namespace engine {

namespace {

// The Android host's methods; anything else would be refused by a real host.
bool IsHostMethod(const std::string& method) {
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

// Arguments come from game code and may carry any bytes; invalid UTF-8 is replaced rather than thrown on.
std::string Dump(const Json& json) {
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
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
}

DesktopHostSettings DesktopHostSettings::Load() {
  DesktopHostSettings settings;
  const std::filesystem::path folder = UserData::Folder();
  std::error_code ec;
  if (!folder.empty() && std::filesystem::exists(folder / kFileName, ec)) {
    ReadSettingsFile(folder / kFileName, (folder / kFileName).string(), &settings, StaticType());
  } else if (const std::string shipped = std::string("config/") + kFileName;
             std::filesystem::exists(Assets::Root() / shipped, ec)) {
    ReadSettingsFile(Assets::Root() / shipped, shipped, &settings, StaticType());
  }
  return settings;
}

DesktopHost::DesktopHost(DesktopHostSettings settings, HostMessages& messages) : messages_(messages) {
  answers_["getNativePlatform"] = std::move(settings.platform);
  answers_["getGameAge"] = std::to_string(settings.age);
}

std::string DesktopHost::CallStatic(const std::string& method, const std::vector<std::string>& args) {
  std::string answer;
  std::optional<int> video_reply;
  std::shared_ptr<AdOverlay> overlay;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(HostCall{method, args});
    if (auto it = answers_.find(method); it != answers_.end()) answer = it->second;
    video_reply = video_reply_;
    overlay = overlay_;
  }
  Debug::Log("DesktopHost: " + method + " " + Dump(Json(args)));
  if (!IsHostMethod(method))
    Debug::LogWarning("DesktopHost: the Android host has no method \"" + method + "\"");

  if (IsAnalytics(method)) RecordAnalytics(method, args);
  if (method == "showVideo") {
    if (video_reply) {
      messages_.Post("ViRazi", "onVideoEnd", std::to_string(*video_reply));
    } else if (overlay) {
      HostMessages* messages = &messages_;
      overlay->ShowRewardedVideo(
          [messages](int code) { messages->Post("ViRazi", "onVideoEnd", std::to_string(code)); });
    }
  } else if (overlay) {
    if (method == "showBanner") {
      overlay->ShowBanner();
    } else if (method == "hideBanner") {
      overlay->HideBanner();
    } else if (method == "showInter" || method == "showOtherInter" || method == "showFullScreen") {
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
  return folder.empty() ? folder : folder / "analytics.jsonl";
}

void DesktopHost::RecordAnalytics(const std::string& method, const std::vector<std::string>& args) {
  const std::filesystem::path file = AnalyticsFile();
  if (file.empty()) {
    Debug::LogWarning("DesktopHost: no user data folder; analytics event " + method + " not recorded");
    return;
  }
  const std::string line = Dump(Json{{"time", UtcNow()}, {"method", method}, {"args", args}}) + "\n";
  bool written = false;
  {
    // One writer at a time, so lines from two threads never interleave.
    std::lock_guard lock(analytics_mutex_);
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    written = static_cast<bool>(out);
  }
  if (!written) Debug::LogError("DesktopHost: cannot append to \"" + file.string() + "\"");
}

}  // namespace engine
