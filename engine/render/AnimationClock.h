// AnimationClock: where particle systems and animators get their frame's time step from.
//
// Each component asks for the step that matches its setting — scaled (game time, stops at time scale 0),
// unscaled (real time) or the fixed physics step — so the clock is the one place that knows the game's
// time module. Until the app points it elsewhere it runs on its own: every frame advances by a fixed
// 1/60 s of real time, scaled by its own time scale.
//
//   AnimationClock::SetSource({[] { return Time::deltaTime(); }, [] { return Time::unscaledDeltaTime(); },
//                              [] { return Time::fixedDeltaTime(); }});
//   AnimationClock::SetManual(1.0f / 60, /*time_scale=*/0);   // tests: steps of 1/60 s, game time frozen
#pragma once

#include <functional>

namespace engine {

class AnimationClock {
 public:
  struct Source {
    std::function<float()> deltaTime;          // scaled by the time scale
    std::function<float()> unscaledDeltaTime;  // real time
    std::function<float()> fixedDeltaTime;     // the physics step
  };

  // Points the clock at the game's time module. Empty functions fall back to the manual values.
  static void SetSource(Source source);
  // Forgets any source: frames of `unscaled_dt` real seconds at `time_scale`, fixed steps of 0.02 s.
  static void SetManual(float unscaled_dt, float time_scale = 1.0f, float fixed_dt = 0.02f);

  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
};

}  // namespace engine
