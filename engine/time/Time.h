// Time: the frame clock — how long the last frame took, how much game time has passed, the time scale,
// the frame count and the fixed-step clock of the physics.
//
// Game code reads it:   position += velocity * Time::deltaTime();
// The frame loop drives it, once per frame:
//   Time::BeginFrame(dt);                         // before anything else of the frame
//   Time::RunFixedSteps([&] { world.RunFixedUpdate(); physics.Step(Time::fixedDeltaTime()); });
// Headless and under automation `dt` is a fixed delta (kFixedFrameDelta unless told otherwise), so every
// clock below is a pure function of the number of frames and the time scales set: runs are repeatable.
//
// Two clocks advance together: real (unscaled) time, and game time, which is real time multiplied by the
// time scale. A time scale of 0 freezes game time (and with it fixed steps, game-time timers, tweens and
// routines) while real time goes on. A change of the time scale applies from the next frame.
//
// Fixed steps: each frame adds its game-time delta to an accumulator; the loop runs one fixed step per
// whole fixedDeltaTime in it. At most kMaxFixedStepsPerFrame steps run in one frame; time beyond that is
// dropped (the simulation falls behind instead of spending ever longer frames catching up — the "spiral
// of death" after a stall). Inside a fixed step deltaTime() is the fixed delta and time() the fixed time,
// as FixedUpdate code expects.
//
// Registered for the automation driver as the static fields "Time.timeScale", "Time.fixedDeltaTime"
// (both writable, with the same checks as the setters) and the read-only "Time.deltaTime",
// "Time.unscaledDeltaTime", "Time.time", "Time.unscaledTime", "Time.fixedTime", "Time.frameCount".
//
// Main thread only. Not here: reading the OS clock (the loop measures frames and passes the delta in), a
// maximum frame delta (a long stall advances game time by the whole stall; only the fixed steps are capped).
#pragma once

#include <functional>

namespace engine {

struct TypeInfo;

class Time {
 public:
  // The registered type (fields are statics only; see the opening paragraph).
  static const TypeInfo& StaticType();

  static constexpr float kDefaultFixedDeltaTime = 0.02f;
  static constexpr double kFixedFrameDelta = 1.0 / 60.0;  // the headless and automation frame delta
  static constexpr int kMaxFixedStepsPerFrame = 8;
  // A wait measured on a clock is over when the clock is within this margin of its end: far less than a
  // frame, more than the rounding of a float delay (0.3f is 0.3 + 1.2e-8) or of a sum of frame deltas,
  // so a 0.3 s wait at 60 frames per second always ends on the 18th frame.
  static constexpr double kDueMargin = 1e-6;

  // --- reading the clock ---
  // Game-time duration of this frame (scaled); the fixed delta inside a fixed step.
  static float deltaTime();
  // Real duration of this frame, whatever the time scale.
  static float unscaledDeltaTime();
  // Game time since the start, this frame included; the fixed time inside a fixed step.
  static float time();
  // Real time since the start, this frame included.
  static float unscaledTime();
  static float timeScale();
  // Frames begun since the start: 0 before the first frame, N during the N-th.
  static int frameCount();
  static float fixedDeltaTime();
  // Game time at the current (or last) fixed step: fixedDeltaTime × fixed steps run so far.
  static float fixedTime();
  static bool inFixedTimeStep();

  // The frame's game and real clocks in double precision, never replaced by the fixed time: what timers,
  // tweens and routines measure their waits against.
  static double gameClock();
  static double realClock();

  // --- settings ---
  // Throws std::invalid_argument unless `scale` is a finite number ≥ 0.
  static void SetTimeScale(float scale);
  // From the project settings. Throws std::invalid_argument unless `seconds` is finite and > 0.
  static void SetFixedDeltaTime(float seconds);

  // --- driving it (the frame loop) ---
  // Starts a frame that lasted `unscaled_dt` real seconds (negative or non-finite counts as 0).
  static void BeginFrame(double unscaled_dt);
  // How many fixed steps to run this frame (0 to kMaxFixedStepsPerFrame); consumes them from the
  // accumulator and drops any surplus beyond the cap.
  static int TakeFixedSteps();
  // Bracket one fixed step: advances the fixed time and makes deltaTime()/time() the fixed values.
  static void BeginFixedStep();
  static void EndFixedStep();
  // TakeFixedSteps, then `step` once per fixed step inside Begin/EndFixedStep. Returns the number run.
  static int RunFixedSteps(const std::function<void()>& step);

  // Back to the state at start-up: no frames, time scale 1, default fixed delta. For tests.
  static void Reset();

  Time() = delete;
};

}  // namespace engine
