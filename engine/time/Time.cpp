/*
 * Keeps the engine's clocks in one global record and turns each frame's real duration into game
 * time and fixed steps. BeginFrame advances the real and game clocks and adds the scaled delta to
 * an accumulator; RunFixedSteps then drains it, so BeginFrame has to come first in a frame. The
 * getters read that same record, and some switch to fixed-step values while a step is running.
 * Reflection is registered on the record's own fields, with wrapper types whose codecs decide what
 * may be written from outside.
 */
#include "engine/time/Time.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/reflect/Class.h"

namespace engine {

namespace {

// A clock value the automation driver may read but not write: only the frame loop moves the clocks.
template <class T>
struct ReadOnly {
  T value{};
};

// The two settings the driver may write; a write goes through the same check as the setter.
struct TimeScaleSetting {
  float value = 1;
};
struct FixedDeltaSetting {
  float value = Time::kDefaultFixedDeltaTime;
};

// The finite test also turns away NaN and infinity, which would spoil the game clock for good once
// added to it. 0 is accepted and freezes game time.
bool ValidTimeScale(float scale) {
  return std::isfinite(scale) && scale >= 0;
}
// 0 is refused here, unlike for the time scale: TakeFixedSteps subtracts this value in a loop and
// divides by it in fmod.
bool ValidFixedDelta(float seconds) {
  return std::isfinite(seconds) && seconds > 0;
}

struct Clock {
  TimeScaleSetting time_scale;
  FixedDeltaSetting fixed_delta;
  ReadOnly<float> delta;
  ReadOnly<float> unscaled_delta;
  ReadOnly<double> game_time;
  ReadOnly<double> real_time;
  ReadOnly<double> fixed_time;
  ReadOnly<int> frame_count;
  double accumulator = 0;  // game time not yet covered by fixed steps
  bool in_fixed_step = false;
};

// Reflection holds the addresses of this object's fields, so it must stay in place; Reset assigns
// over it instead of replacing it.
Clock g_clock;

}  // namespace

// Borrows the name and kind of the wrapped type, so a read-only float is still described as a
// float.
template <class T>
struct Codec<ReadOnly<T>> {
  static const TypeInfo& Type() {
    static const TypeInfo t =
        detail::MakeValueType<ReadOnly<T>>(Codec<T>::Type().name, Codec<T>::Type().kind);
    return t;
  }
  static Json Write(const ReadOnly<T>& v) { return Codec<T>::Write(v.value); }
  static void Read(ReadOnly<T>&, const Json&, ReadContext& ctx) {
    ctx.Fail("read-only: the frame loop advances the clocks");
  }
  // Copies nothing, so cloning can't move a clock.
  static void Copy(ReadOnly<T>&, const ReadOnly<T>&, const CloneMap&) {}
};

template <>
struct Codec<TimeScaleSetting> {
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<TimeScaleSetting>("float", ValueKind::Float);
    return t;
  }
  static Json Write(const TimeScaleSetting& v) { return v.value; }
  static void Read(TimeScaleSetting& v, const Json& j, ReadContext& ctx) {
    float scale = 0;
    Codec<float>::Read(scale, j, ctx);
    if (!ValidTimeScale(scale)) ctx.Fail("the time scale must be 0 or more");
    v.value = scale;
  }
  static void Copy(TimeScaleSetting&, const TimeScaleSetting&, const CloneMap&) {}
};

template <>
struct Codec<FixedDeltaSetting> {
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<FixedDeltaSetting>("float", ValueKind::Float);
    return t;
  }
  static Json Write(const FixedDeltaSetting& v) { return v.value; }
  static void Read(FixedDeltaSetting& v, const Json& j, ReadContext& ctx) {
    float seconds = 0;
    Codec<float>::Read(seconds, j, ctx);
    if (!ValidFixedDelta(seconds)) ctx.Fail("the fixed time step must be more than 0 seconds");
    v.value = seconds;
  }
  static void Copy(FixedDeltaSetting&, const FixedDeltaSetting&, const CloneMap&) {}
};

TIPTOE_REFLECT(Time, void) {
  t.static_field("timeScale", &g_clock.time_scale);
  t.static_field("fixedDeltaTime", &g_clock.fixed_delta);
  t.static_field("deltaTime", &g_clock.delta);
  t.static_field("unscaledDeltaTime", &g_clock.unscaled_delta);
  t.static_field("time", &g_clock.game_time);
  t.static_field("unscaledTime", &g_clock.real_time);
  t.static_field("fixedTime", &g_clock.fixed_time);
  t.static_field("frameCount", &g_clock.frame_count);
}

// Reads the setting itself inside a step, so FixedUpdate code and frame code can share this one
// call.
float Time::deltaTime() {
  return g_clock.in_fixed_step ? g_clock.fixed_delta.value : g_clock.delta.value;
}
float Time::unscaledDeltaTime() {
  return g_clock.unscaled_delta.value;
}
float Time::time() {
  return static_cast<float>(g_clock.in_fixed_step ? g_clock.fixed_time.value : g_clock.game_time.value);
}
float Time::unscaledTime() {
  return static_cast<float>(g_clock.real_time.value);
}
float Time::timeScale() {
  return g_clock.time_scale.value;
}
int Time::frameCount() {
  return g_clock.frame_count.value;
}
float Time::fixedDeltaTime() {
  return g_clock.fixed_delta.value;
}
float Time::fixedTime() {
  return static_cast<float>(g_clock.fixed_time.value);
}
bool Time::inFixedTimeStep() {
  return g_clock.in_fixed_step;
}
// Ignores in_fixed_step, unlike time(), so a wait begun inside a fixed step is measured on the
// same clock as one begun outside it.
double Time::gameClock() {
  return g_clock.game_time.value;
}
double Time::realClock() {
  return g_clock.real_time.value;
}

void Time::SetTimeScale(float scale) {
  if (!ValidTimeScale(scale)) {
    throw std::invalid_argument("Time::SetTimeScale: the time scale must be 0 or more, got " +
                                std::to_string(scale));
  }
  g_clock.time_scale.value = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
  if (!ValidFixedDelta(seconds)) {
    throw std::invalid_argument(
        "Time::SetFixedDeltaTime: the fixed time step must be more than 0 seconds, got " +
        std::to_string(seconds));
  }
  g_clock.fixed_delta.value = seconds;
}

void Time::BeginFrame(double unscaled_dt) {
  // A bad delta still counts as a frame: frame_count rises while both clocks stand still.
  if (!std::isfinite(unscaled_dt) || unscaled_dt < 0) unscaled_dt = 0;
  const double scaled_dt = unscaled_dt * g_clock.time_scale.value;
  g_clock.in_fixed_step = false;
  g_clock.unscaled_delta.value = static_cast<float>(unscaled_dt);
  g_clock.delta.value = static_cast<float>(scaled_dt);
  g_clock.real_time.value += unscaled_dt;
  g_clock.game_time.value += scaled_dt;
  g_clock.accumulator += scaled_dt;
  ++g_clock.frame_count.value;
}

// With frames of 1/60 s and a step of 0.02 s, the first frame yields 0 steps and the next five
// yield 1 each, which empties the accumulator. After a 0.25 s stall, 8 steps use 0.16 s; of the
// 0.09 s left, fmod keeps about 0.01 s.
int Time::TakeFixedSteps() {
  const double step = g_clock.fixed_delta.value;
  int steps = 0;
  while (steps < kMaxFixedStepsPerFrame && g_clock.accumulator + kDueMargin >= step) {
    g_clock.accumulator -= step;
    ++steps;
  }
  // Past the cap, whole steps are dropped; the fraction of a step that is left stays for the next frame.
  if (g_clock.accumulator + kDueMargin >= step) g_clock.accumulator = std::fmod(g_clock.accumulator, step);
  // The margin allows a step up to a microsecond early, which can leave the accumulator just below
  // zero.
  if (g_clock.accumulator < 0) g_clock.accumulator = 0;
  return steps;
}

// Time moves before the step's code runs, so the first step sees a fixed time of one delta, not 0.
void Time::BeginFixedStep() {
  g_clock.fixed_time.value += g_clock.fixed_delta.value;
  g_clock.in_fixed_step = true;
}

void Time::EndFixedStep() {
  g_clock.in_fixed_step = false;
}

int Time::RunFixedSteps(const std::function<void()>& step) {
  // Ending the step in a destructor clears in_fixed_step even when the callback throws; otherwise
  // deltaTime() and time() would go on returning fixed values.
  struct Scope {
    Scope() { BeginFixedStep(); }
    ~Scope() { EndFixedStep(); }
  };
  // The count is settled before the first step, so a callback that changes the time scale or fixed
  // delta doesn't alter how many steps run this frame.
  const int steps = TakeFixedSteps();
  for (int i = 0; i < steps; ++i) {
    Scope scope;
    step();
  }
  return steps;
}

void Time::Reset() {
  g_clock = Clock{};
}

}  // namespace engine
