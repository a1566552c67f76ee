// AnimationClock: where particle systems and animators get their frame's time step from.
//
// Each component asks for the step that matches its setting — scaled (game time, stops at time scale 0),
// unscaled (real time) or the fixed physics step. By default these are the game's Time module's
// (Time::deltaTime(), unscaledDeltaTime(), fixedDeltaTime()); tests of a component alone may run it on
// a manual clock instead, and another source can be plugged in:
//
//   AnimationClock::SetManual(1.0f / 60, /*time_scale=*/0);   // steps of 1/60 s, game time frozen
//   AnimationClock::UseTime();                                  // back to the Time module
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

  // Another source; an empty function falls back to the Time module.
  static void SetSource(Source source);
  // The Time module (the default).
  static void UseTime() { SetSource({}); }
  // A fixed clock: frames of `unscaled_dt` real seconds at `time_scale`, fixed steps of `fixed_dt`.
  static void SetManual(float unscaled_dt, float time_scale = 1.0f, float fixed_dt = 0.02f);

  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
};

}  // namespace engine
