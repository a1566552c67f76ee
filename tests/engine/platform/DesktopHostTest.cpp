// The desktop host: its answers, the record of calls, the analytics file, the video reply and the overlay
// seam, and where its settings come from.
#include <nlohmann/json.hpp>

#include "engine/platform/DesktopHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/UserData.h"

namespace engine {
namespace {

using platform_test::DrainAll;
using platform_test::LogRecorder;
using platform_test::ReadBytes;
using platform_test::TempFolder;
using platform_test::WriteBytes;

// Gives each test its own temporary folder as the user data folder, so an analytics file or a
// desktop_host.json written by one test is not seen by the next. The message queue is global to
// the process, so it is emptied on both sides of a test; a leftover message would break the exact
// comparisons of drained messages below.
class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to write
    // outside the temporary folder.
    ASSERT_TRUE(UserData::SetOverride(folder_.path()));
    DrainAll(HostMessages::Global());
  }
  void TearDown() override { DrainAll(HostMessages::Global()); }

  std::vector<Json> AnalyticsLines() const {
    std::vector<Json> lines;
    std::istringstream in(ReadBytes(folder_.path() / "analytics.jsonl"));
    // getline drops the newline, so the one that ends the last record yields no extra empty line.
    for (std::string line; std::getline(in, line);)
      lines.push_back(Json::parse(line));  // throws on a line that is not one JSON value
    return lines;
  }

  TempFolder folder_;
};

TEST_F(DesktopHostTest, AnswersLikeADeviceWithNoStoreUntilToldOtherwise) {
  LogRecorder log;
  DesktopHost host;
  const std::vector<std::pair<std::string, std::string>> defaults = {{"getNativePlatform", ""},
                                                                     {"getGameAge", "12"},
                                                                     {"showVideo", ""},
                                                                     {"showPrivacy", ""},
                                                                     {"noSuchMethod", ""}};
  for (const auto& [method, answer] : defaults)
    EXPECT_EQ(host.CallStatic(method, {}), answer) << method;
  // A name the Android host lacks still answers, but is flagged.
  int warnings = 0;
  // Counts only warnings that name the unknown method, so other log lines do not matter. Exactly
  // one is expected for the single call.
  for (const auto& line : log.lines)
    warnings += line.kind == static_cast<int>(LogType::Warning) &&
                line.text.find("noSuchMethod") != std::string::npos;
  EXPECT_EQ(warnings, 1);

  // SetReturn takes precedence over the answer a method had before, including the age that came
  // from the settings: "12" becomes "0".
  host.SetReturn("getGameAge", "0");
  host.SetReturn("showVideo", "ok");
  EXPECT_EQ(host.CallStatic("getGameAge", {}), "0");
  EXPECT_EQ(host.CallStatic("showVideo", {}), "ok");

  DesktopHost configured(DesktopHostSettings{.platform = "vivo", .age = 16, .interstitialCap = {}});
  EXPECT_EQ(configured.CallStatic("getNativePlatform", {}), "vivo");
  EXPECT_EQ(configured.CallStatic("getGameAge", {}), "16");
}

TEST_F(DesktopHostTest, RecordsEveryCallInOrderAndLogsIt) {
  LogRecorder log;
  DesktopHost host;
  host.CallStatic("showBanner", {});
  host.CallStatic("gameEventLevelEnd", {"3", "True"});
  host.CallStatic("showPrivacy", {"user"});
  // The comparison covers order and arguments, so a call without arguments must be recorded with
  // an empty list.
  EXPECT_EQ(host.Calls(),
            (std::vector<HostCall>{
                {"showBanner", {}}, {"gameEventLevelEnd", {"3", "True"}}, {"showPrivacy", {"user"}}}));
  std::vector<std::string> logged;
  for (const auto& line : log.lines) {
    if (line.kind == static_cast<int>(LogType::Log)) logged.push_back(line.text);
  }
  // The arguments are logged as a compact JSON array, which is why strings are quoted, no space
  // follows the comma and an empty list reads [].
  EXPECT_EQ(logged, (std::vector<std::string>{"DesktopHost: showBanner []",
                                              "DesktopHost: gameEventLevelEnd [\"3\",\"True\"]",
                                              "DesktopHost: showPrivacy [\"user\"]"}));
  host.ClearCalls();
  host.CallStatic("hideBanner", {});
  EXPECT_EQ(host.Calls(), (std::vector<HostCall>{{"hideBanner", {}}}));
}

TEST_F(DesktopHostTest, AppendsAnalyticsEventsAsJsonLines) {
  {
    // The inner scope destroys this host before the next one is built, as between two runs of the
    // game. Its two events must still be in the file when the second host adds its own, which
    // makes four lines.
    DesktopHost host;
    host.CallStatic("gameEvent", {"reward_复活"});
    host.CallStatic("showBanner", {});  // not an analytics event
    host.CallStatic("gameEventLevelStart", {"3"});
  }
  DesktopHost later;  // appends to what an earlier run wrote
  later.CallStatic("gameEventLevelEnd", {"3", "False"});
  // The length is given explicitly: three letters and the byte 0xFF, which can't occur in UTF-8.
  // The file gets the replacement character U+FFFD in its place, the bytes EF BF BD expected
  // below.
  later.CallStatic("gameEvent", {std::string("bad\xff", 4)});  // not UTF-8: recorded, not thrown on

  const std::vector<Json> lines = AnalyticsLines();
  // Must stop the test on a mismatch, because the loop uses the index of a line to look into the
  // four expected entries.
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"gameEvent", {"reward_复活"}},
      {"gameEventLevelStart", {"3"}},
      {"gameEventLevelEnd", {"3", "False"}},
      {"gameEvent", {"bad\xEF\xBF\xBD"}},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]["method"], expected[i].first);
    EXPECT_EQ(lines[i]["args"], Json(expected[i].second));
    ASSERT_TRUE(lines[i]["time"].is_string());
    // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
    EXPECT_EQ(lines[i]["time"].get<std::string>().size(), 24u);  // 2026-12-23T12:42:16.123Z
  }
  // Chinese text is written as UTF-8, not as escapes.
  EXPECT_NE(ReadBytes(folder_.path() / "analytics.jsonl").find("reward_复活"), std::string::npos);
}

// Writes each request down as text and shows nothing. A video's callback is kept instead of
// called, so the test chooses when the video ends and with which result; a second video would
// replace the first one's callback.
struct FakeOverlay : AdOverlay {
  void ShowBanner() override { shown.push_back("banner"); }
  void HideBanner() override { shown.push_back("hide banner"); }
  void ShowInterstitial() override { shown.push_back("interstitial"); }
  void ShowRewardedVideo(std::function<void(int)> done) override {
    shown.push_back("video");
    pending = std::move(done);
  }
  void ShowPrivacy(const std::string& type) override { shown.push_back("privacy " + type); }
  std::vector<std::string> shown;
  std::function<void(int)> pending;
};

TEST_F(DesktopHostTest, AnswersVideosWithTheReplyOrThroughTheOverlay) {
  DesktopHost host;
  auto overlay = std::make_shared<FakeOverlay>();
  host.SetOverlay(overlay);

  // A fixed reply is not used up by a call: two videos give two messages, queued without any
  // overlay callback being run.
  host.SetVideoReply(1);
  host.CallStatic("showVideo", {});
  host.CallStatic("showVideo", {});
  EXPECT_EQ(DrainAll(HostMessages::Global()),
            (std::vector<HostMessage>{{"ViRazi", "onVideoEnd", "1"}, {"ViRazi", "onVideoEnd", "1"}}));
  EXPECT_TRUE(overlay->shown.empty());  // the reply answers; nothing is shown

  host.SetVideoReply(std::nullopt);
  // Three of these names end in the same ShowInterstitial call, and showVivoIcon reaches no
  // overlay method, so the seven calls leave six entries. The privacy call adds the seventh.
  for (const char* method : {"showBanner", "hideBanner", "showInter", "showOtherInter", "showFullScreen",
                             "showVivoIcon", "showVideo"})
    host.CallStatic(method, {});
  host.CallStatic("showPrivacy", {"user"});
  EXPECT_EQ(overlay->shown, (std::vector<std::string>{"banner", "hide banner", "interstitial", "interstitial",
                                                      "interstitial", "video", "privacy user"}));
  EXPECT_TRUE(DrainAll(HostMessages::Global()).empty());  // the video is still playing
  // Calling an empty std::function would throw, so the test stops here if the host passed no
  // callback.
  ASSERT_TRUE(overlay->pending);
  overlay->pending(3);
  EXPECT_EQ(DrainAll(HostMessages::Global()), (std::vector<HostMessage>{{"ViRazi", "onVideoEnd", "3"}}));

  host.SetOverlay(nullptr);  // as under automation: nobody answers
  host.CallStatic("showVideo", {});
  EXPECT_TRUE(DrainAll(HostMessages::Global()).empty());
}

// The cap of the settings decides on the host's clock which interstitials reach the overlay; a video's
// quiet time runs from its request and again from its answer.
TEST_F(DesktopHostTest, CapsInterstitialsOnItsClockAndRecordsEachDecision) {
  // The host's clock reads this variable by reference, so assigning to it moves time by hand. It
  // is declared before the host and therefore outlives it.
  double now = 0;
  DesktopHostSettings settings;
  settings.interstitialCap = {.startDelay = 30, .minInterval = 45, .afterRewardedVideo = 10};
  DesktopHost host(settings, HostMessages::Global(), [&now] { return now; });
  auto overlay = std::make_shared<FakeOverlay>();
  host.SetOverlay(overlay);
  // Traced with the cap above: 1 is before the start delay of 30; 31 is shown; 40 is only 9 s
  // after that, short of 45. At 95 and 101 the last interstitial is over 45 s old, but the video's
  // answer at 92 keeps things quiet until 102. 103 is past both limits and is shown. The row
  // without a method ends the video, so it must follow showVideo, which fills the callback.
  const std::pair<double, const char*> requests[] = {
      {1, "showOtherInter"}, {31, "showOtherInter"}, {40, "showInter"},  {80, "showVideo"},
      {92, nullptr},         {95, "showInter"},      {101, "showInter"}, {103, "showFullScreen"}};
  for (const auto& [time, method] : requests) {
    now = time;
    if (method) {
      host.CallStatic(method, {});
    } else {
      overlay->pending(1);  // the video ends at 92: quiet until 102
    }
  }
  EXPECT_EQ(overlay->shown, (std::vector<std::string>{"interstitial", "video", "interstitial"}));

  std::vector<std::pair<std::string, bool>> decisions;
  for (const Json& line : AnalyticsLines()) {
    // Only lines carrying a "shown" field are decisions; the rest of the file is passed over.
    // Refused requests are recorded too, so six requests give six entries although the overlay saw
    // two interstitials.
    if (line.contains("shown")) decisions.emplace_back(line["method"], line["shown"]);
  }
  EXPECT_EQ(decisions, (std::vector<std::pair<std::string, bool>>{{"showOtherInter", false},
                                                                  {"showOtherInter", true},
                                                                  {"showInter", false},
                                                                  {"showInter", false},
                                                                  {"showInter", false},
                                                                  {"showFullScreen", true}}));
}

TEST_F(DesktopHostTest, SettingsComeFromTheDataFolderElseTheShippedFile) {
  // Shipped defaults: a device with no store, and a phone SDK's interstitial cap.
  DesktopHostSettings shipped = DesktopHostSettings::Load();
  EXPECT_EQ(shipped.platform, "");
  EXPECT_EQ(shipped.age, 12);
  EXPECT_EQ(shipped.interstitialCap.startDelay, 30);
  EXPECT_EQ(shipped.interstitialCap.minInterval, 45);
  EXPECT_EQ(shipped.interstitialCap.afterRewardedVideo, 10);

  // Leaves out interstitialCap: a file that sets just some of the fields is accepted.
  WriteBytes(folder_.path() / "desktop_host.json", R"({"platform": "oppo", "age": 16})");
  DesktopHostSettings local = DesktopHostSettings::Load();
  EXPECT_EQ(local.platform, "oppo");
  EXPECT_EQ(local.age, 16);

  // Each text is paired with a part of the error it must cause: a wrong type, an unknown key,
  // truncated JSON and a negative duration. Errors about a field start with its path inside the
  // document.
  const std::pair<std::string, std::string> malformed[] = {
      {R"({"platform": "oppo", "age": "16"})", "/age: expected an integer"},
      {R"({"platfrom": "oppo"})", "/platfrom: DesktopHostSettings has no field"},
      {R"({"platform": )", "not JSON"},
      {R"({"interstitialCap": {"minInterval": -45}})", "/interstitialCap/minInterval: expected seconds"},
  };
  for (const auto& [text, expected] : malformed) {
    WriteBytes(folder_.path() / "desktop_host.json", text);
    try {
      DesktopHostSettings::Load();
      // Reached only when Load returns normally. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << "accepted " << text;
    } catch (const ContentError& e) {
      const std::string message = e.what();
      // The message must also name the file at fault, followed by a colon, ahead of the detail.
      EXPECT_NE(message.find((folder_.path() / "desktop_host.json").string() + ": "), std::string::npos)
          << message;
      EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace engine
