#include "engine/render/AnimationClock.h"

namespace engine {

namespace {

struct State {
  AnimationClock::Source source;
  float unscaled_dt = 1.0f / 60.0f;
  float time_scale = 1.0f;
  float fixed_dt = 0.02f;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void AnimationClock::SetSource(Source source) {
  S().source = std::move(source);
}

void AnimationClock::SetManual(float unscaled_dt, float time_scale, float fixed_dt) {
  State& s = S();
  s.source = {};
  s.unscaled_dt = unscaled_dt;
  s.time_scale = time_scale;
  s.fixed_dt = fixed_dt;
}

float AnimationClock::deltaTime() {
  const State& s = S();
  return s.source.deltaTime ? s.source.deltaTime() : s.unscaled_dt * s.time_scale;
}

float AnimationClock::unscaledDeltaTime() {
  const State& s = S();
  return s.source.unscaledDeltaTime ? s.source.unscaledDeltaTime() : s.unscaled_dt;
}

float AnimationClock::fixedDeltaTime() {
  const State& s = S();
  return s.source.fixedDeltaTime ? s.source.fixedDeltaTime() : s.fixed_dt;
}

}  // namespace engine
