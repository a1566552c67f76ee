/*
 * Decides, from times the caller passes in, whether a requested interstitial is shown or held
 * back, and words the reason. Settings come from JSON through the reflected field list and are
 * then range-checked by Check. Request tries the start delay, the rewarded-video gap and the
 * interval in that order, and the first rule that applies supplies the reason. RewardedVideo and a
 * granted Request leave the times that later requests are measured against.
 */
#include "engine/platform/InterstitialCap.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/Settings.h"
#include "engine/reflect/Class.h"

namespace engine {

namespace {

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

TIPTOE_REFLECT(InterstitialCapSettings, void) {
  t.field("startDelay", &InterstitialCapSettings::startDelay);
  t.field("minInterval", &InterstitialCapSettings::minInterval);
  t.field("afterRewardedVideo", &InterstitialCapSettings::afterRewardedVideo);
}

InterstitialCapSettings InterstitialCapSettings::Read(const Json& json, const std::string& shown_path) {
  InterstitialCapSettings settings;
  ReadSettings(json, shown_path, &settings, StaticType(), {}, [&](ReadContext& ctx) { settings.Check(ctx); });
  return settings;
}

void InterstitialCapSettings::Check(ReadContext& ctx) const {
  for (const auto& [name, value] :
       {std::pair{"startDelay", startDelay}, std::pair{"minInterval", minInterval},
        std::pair{"afterRewardedVideo", afterRewardedVideo}}) {
    // The isfinite test also turns away NaN, which would make every comparison in Request false,
    // and infinity, which would hold requests back forever.
    if (std::isfinite(value) && value >= 0) continue;
    ReadContext::Step step(ctx, name);
    ctx.Fail("expected seconds, 0 or more");
  }
}

bool InterstitialCap::IsInterstitial(const std::string& host_method) {
  return host_method == "showInter" || host_method == "showOtherInter" || host_method == "showFullScreen";
}

InterstitialCap::Decision InterstitialCap::Request(double now) {
  if (now < settings_.startDelay) {
    return {false, "held back: " + Seconds(now) + " into the session, none in the first " +
                       Seconds(settings_.startDelay)};
  }
  if (last_video_ && now - *last_video_ < settings_.afterRewardedVideo) {
    return {false, "held back: " + Seconds(now - *last_video_) + " after a rewarded video, none within " +
                       Seconds(settings_.afterRewardedVideo)};
  }
  if (last_shown_ && now - *last_shown_ < settings_.minInterval) {
    return {false, "held back: " + Seconds(now - *last_shown_) + " after the last one, " +
                       Seconds(settings_.minInterval) + " between two"};
  }
  // Only a granted request moves this mark. With minInterval 45 and one shown at 50, a refusal at
  // 60 still leaves 95 as the next possible time.
  last_shown_ = now;
  return {true, "shown"};
}

void InterstitialCap::RewardedVideo(double now) {
  last_video_ = now;
}

}  // namespace engine
