#include "engine/render/AnimationClock.h"

#include "engine/time/Time.h"

namespace engine {

namespace {

AnimationClock::Source& S() {
  static AnimationClock::Source source;
  return source;
}

}  // namespace

void AnimationClock::SetSource(Source source) {
  S() = std::move(source);
}

void AnimationClock::SetManual(float unscaled_dt, float time_scale, float fixed_dt) {
  S() = {[=] { return unscaled_dt * time_scale; }, [=] { return unscaled_dt; }, [=] { return fixed_dt; }};
}

float AnimationClock::deltaTime() {
  return S().deltaTime ? S().deltaTime() : Time::deltaTime();
}

float AnimationClock::unscaledDeltaTime() {
  return S().unscaledDeltaTime ? S().unscaledDeltaTime() : Time::unscaledDeltaTime();
}

float AnimationClock::fixedDeltaTime() {
  return S().fixedDeltaTime ? S().fixedDeltaTime() : Time::fixedDeltaTime();
}

}  // namespace engine
