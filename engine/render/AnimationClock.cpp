/*
 * Hands out time steps from one replaceable source shared by all callers. Each getter falls back
 * to Time separately, so a source may override just one of the three steps.
 */
#include "engine/render/AnimationClock.h"

#include "engine/time/Time.h"

namespace engine {

namespace {

AnimationClock::Source& GetClockSource() {
  static AnimationClock::Source source;
  return source;
}

}  // namespace

void AnimationClock::SetSource(Source source) {
  GetClockSource() = std::move(source);
}

void AnimationClock::SetManual(float unscaled_dt, float time_scale, float fixed_dt) {
  // The lambdas hold copies of the arguments. With 1/60 at scale 0, deltaTime is 0 while
  // unscaledDeltaTime stays 1/60; the fixed step is not scaled.
  GetClockSource() = {[=] { return unscaled_dt * time_scale; }, [=] { return unscaled_dt; },
                      [=] { return fixed_dt; }};
}

float AnimationClock::deltaTime() {
  return GetClockSource().deltaTime ? GetClockSource().deltaTime() : Time::deltaTime();
}

float AnimationClock::unscaledDeltaTime() {
  return GetClockSource().unscaledDeltaTime ? GetClockSource().unscaledDeltaTime()
                                            : Time::unscaledDeltaTime();
}

float AnimationClock::fixedDeltaTime() {
  return GetClockSource().fixedDeltaTime ? GetClockSource().fixedDeltaTime() : Time::fixedDeltaTime();
}

}  // namespace engine
