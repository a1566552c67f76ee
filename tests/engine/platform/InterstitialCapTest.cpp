// The interstitial cap: which requests an ad SDK would show, as a table of request times.
#include <nlohmann/json.hpp>

#include "engine/platform/InterstitialCap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"

namespace engine {
namespace {

// One moment of a session: an interstitial asked for (expecting it shown or not), or a rewarded video.
struct Event {
  double time;
  // Picks the call the table loop makes: Inter goes to Request, Video to RewardedVideo. Video rows
  // leave out the shown field, which the loop reads for Inter rows alone.
  enum { Inter, Video } kind;
  bool shown = false;
};

// The numbers sit on the edges of the limits, which include their end: with a startDelay of 30 a
// request at 29.9 is refused and one at 30 is shown. After one shown at 40, 84.9 is refused and 85
// (40 + 45) is shown, although another was asked for at 60.
TEST(InterstitialCap, DecidesEachRequestByGraceIntervalAndVideo) {
  const InterstitialCapSettings phone{.startDelay = 30, .minInterval = 45, .afterRewardedVideo = 10};
  struct Case {
    const char* name;
    InterstitialCapSettings settings;
    std::vector<Event> events;
  };
  const Case cases[] = {
      {"grace period at launch, then the first one",
       phone,
       {{0, Event::Inter, false}, {29.9, Event::Inter, false}, {30, Event::Inter, true}}},
      {"interval counts from the last one shown, not the last one asked for",
       phone,
       {{40, Event::Inter, true},
        {60, Event::Inter, false},
        {84.9, Event::Inter, false},
        {85, Event::Inter, true},
        {100, Event::Inter, false}}},
      {"quiet after a rewarded video, even when the interval has passed",
       phone,
       {{40, Event::Inter, true},
        {90, Event::Video},
        {95, Event::Inter, false},
        {99.9, Event::Inter, false},
        {100, Event::Inter, true}}},
      {"a video in the grace period changes nothing after it",
       phone,
       {{5, Event::Video}, {30, Event::Inter, true}}},
      {"no settings: every one shown",
       {},
       {{0, Event::Inter, true}, {0, Event::Inter, true}, {1, Event::Video}, {1, Event::Inter, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cap remembers what it has shown and when, so each case starts with a new one and its
    // times count from zero again.
    InterstitialCap cap(c.settings);
    for (const Event& e : c.events) {
      if (e.kind == Event::Video) {
        cap.RewardedVideo(e.time);
        continue;
      }
      const InterstitialCap::Decision d = cap.Request(e.time);
      EXPECT_EQ(d.shown, e.shown) << "at " << e.time << ": " << d.reason;
      // The reason doubles as a verdict: it must be exactly "shown" when the request passes and
      // something else when it is refused.
      EXPECT_EQ(d.reason == "shown", d.shown) << d.reason;
    }
  }
}

TEST(InterstitialCap, ReasonsNameTheRuleAndTheTimes) {
  InterstitialCap cap({.startDelay = 30, .minInterval = 45, .afterRewardedVideo = 10});
  EXPECT_EQ(cap.Request(12).reason, "held back: 12.0 s into the session, none in the first 30.0 s");
  EXPECT_TRUE(cap.Request(31).shown);
  // Measured from the one shown at 31: 41.5 - 31 = 10.5. The text is compared whole, so the single
  // decimal is part of what is checked.
  EXPECT_EQ(cap.Request(41.5).reason, "held back: 10.5 s after the last one, 45.0 s between two");
  cap.RewardedVideo(80);
  // The interval ended at 31 + 45 = 76, so at 83 the video at 80 is the one rule left to refuse.
  EXPECT_EQ(cap.Request(83).reason, "held back: 3.0 s after a rewarded video, none within 10.0 s");
}

TEST(InterstitialCap, SettingsRefuseNegativeAndMalformedTimes) {
  const InterstitialCapSettings read =
      InterstitialCapSettings::Read(Json::parse(R"({"startDelay": 5, "minInterval": 0})"), "cap");
  EXPECT_EQ(read.startDelay, 5);
  EXPECT_EQ(read.minInterval, 0);
  // A field missing from the JSON reads as 0, which switches its rule off.
  EXPECT_EQ(read.afterRewardedVideo, 0);
  const std::pair<const char*, const char*> bad[] = {
      {R"({"minInterval": -1})", "cap: /minInterval: expected seconds, 0 or more"},
      {R"({"startDelay": "30"})", "cap: /startDelay: expected a number"},
      {R"({"interval": 3})", "cap: /interval: InterstitialCapSettings has no field"},
      {R"([30])", "cap: /: expected a settings object"},
  };
  for (const auto& [text, expected] : bad) {
    try {
      InterstitialCapSettings::Read(Json::parse(text), "cap");
      ADD_FAILURE() << "accepted " << text;
    } catch (const ContentError& e) {
      // The expected text need only occur somewhere in the message. An exception of another type
      // is not caught here and fails the test.
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
