// Timers: the timer service — run an action once after a delay, or again and again at an interval.
//
//   TimerId wake = Timers::Once(1.0f, [] { RaiseWakeUp(); });             // game time, no owner
//   TimerId tick = Timers::Every(0.1f, [this] { OnLongPress(); }, this);   // dropped when `this` dies
//   Timers::Cancel(tick);
//
// Clocks: a game-time timer measures Time::gameClock(), so it stands still while the time scale is 0; a
// real-time timer measures Time::realClock(). A timer is due when its clock reaches the time it was
// created plus its delay (for a looping timer: plus one interval per firing); the first firing of
// Every(interval) is one interval after its creation.
//
// Tick() (step 7 of the frame) fires every due timer in order of due time, then creation order, so a
// run with a fixed frame delta is repeatable. A looping timer that fell behind (a frame much longer than
// its interval) fires once for every interval that passed, each at its own place in that order; past
// kMaxCatchUp firings in one tick the rest are skipped and it continues one interval after the frame.
//
// Actions may create and cancel timers, CancelAll included, while Tick runs: a timer created during a
// tick is first considered on a later tick (even with a delay of 0); a timer cancelled during a tick
// does not run from then on (a looping timer that cancels itself stops after the current firing).
//
// An owner ties a timer to an object: once the owner is destroyed the timer is dropped without running.
// A timer without an owner lives until it fires, is cancelled or CancelAll runs.
//
// Main thread only. Not here: pausing a timer, changing a timer's delay, timers measured in frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace engine {

class Object;

// A timer's handle; the default one names no timer. Ids are never reused within a run.
struct TimerId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const TimerId&) const = default;
};

class Timers {
 public:
  static constexpr int kMaxCatchUp = 1000;

  // Runs `action` once, `seconds` after now (a negative delay counts as 0). Throws std::invalid_argument
  // for an empty action or a delay that is not a finite number.
  static TimerId Once(float seconds, std::function<void()> action, Object* owner = nullptr,
                      bool real_time = false);
  // Runs `action` every `interval` seconds, the first time one interval from now, until cancelled.
  // Throws std::invalid_argument for an empty action or an interval that is not a finite number > 0.
  static TimerId Every(float interval, std::function<void()> action, Object* owner = nullptr,
                       bool real_time = false);

  // Returns whether the timer was pending. An unknown, finished or cancelled id is ignored.
  static bool Cancel(TimerId id);
  static void CancelAll();
  // Every pending timer owned by `owner` (null: nothing).
  static void CancelOwner(const Object* owner);

  static bool IsPending(TimerId id);
  // Timers that are pending (not fired if one-shot, not cancelled, owner not known to be destroyed).
  static size_t pendingCount();

  // Fires the due timers (step 7 of the frame). Does nothing if called from inside an action.
  static void Tick();

  Timers() = delete;
};

}  // namespace engine
