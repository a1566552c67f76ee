// Routines: work that runs across frames, written as a C++20 coroutine and owned by a Behaviour.
//
//   Routine Door::Open() {                       // a member coroutine: `this` stays valid while it runs
//     co_await WaitForSeconds{1};                // one second of game time
//     co_await WaitUntil{[this] { return ready_; }};
//     co_await Slide();                          // another Routine, run to its end as part of this one
//     co_await NextFrame{};
//   }
//   RoutineHandle h = StartRoutine(*this, Open());
//   StartRoutine(*this, [this]() -> Routine { co_await NextFrame{}; Close(); });  // lambda: pass it, not
//                                                                               // its call result
// A routine runs at once, inside StartRoutine, up to its first wait; after that it is resumed by
// Routines::TickAll (step 7 of the frame), never earlier than the next frame, once what it waits for has
// happened: NextFrame — the next frame; WaitForSeconds — that much game time since the wait began (frozen
// while the time scale is 0); WaitForSecondsRealtime — that much real time; WaitUntil — the condition is
// true at a tick (checked at once, too: a true condition does not suspend). Awaiting a Routine runs it
// straight away as a nested part of this routine, which continues when it ends, in the same frame.
//
// Lifetime: a routine ends when its body returns, when StopRoutine / StopAllRoutines stops it, or when
// the scheduler finds its owner destroyed or deactivated (its object not active in the hierarchy). The
// scheduler looks at every tick and whenever a routine is started or stopped; a routine it has found so
// is gone for good, even if the object is activated again (an object switched off and on again between
// two looks goes unnoticed). Disabling the Behaviour alone does not stop its routines. StartRoutine on an
// owner that is inactive or destroyed runs nothing and returns an empty handle. A routine that stops
// itself runs on until its next wait. The coroutine frame (with its locals, and the lambda passed to
// StartRoutine) is destroyed as soon as no routine is running, never while its own code is on the stack.
//
// Errors: an exception that escapes a routine ends it and is rethrown to whoever resumed it (StartRoutine
// or TickAll; TickAll first steps the other routines).
//
// Beware: a coroutine's reference parameters and a lambda's captures must outlive the routine. Pass a
// lambda itself to StartRoutine (it is kept alive with the routine), never `lambda()`: the temporary
// closure would be gone by the first resume.
//
// Main thread only. Not here: routines that return values, waiting for fixed steps or for the end of the
// frame, pausing.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Behaviour;

// --- what a routine can wait for (co_await) ---
struct NextFrame {};
struct WaitForSeconds {
  float seconds = 0;
};
struct WaitForSecondsRealtime {
  float seconds = 0;
};
struct WaitUntil {
  std::function<bool()> condition;
};

namespace detail {

struct RoutineState;

// What a suspended routine waits for; checked by TickAll.
struct RoutineWait {
  enum class Kind { Frame, GameTime, RealTime, Until };
  Kind kind = Kind::Frame;
  int frame = 0;   // the frame the wait began in: it ends on a later one
  double due = 0;  // GameTime, RealTime: on that clock
  std::function<bool()> until;
};

// Keeps a lambda passed to StartRoutine alive as long as its routine.
struct RoutineFactory {
  virtual ~RoutineFactory() = default;
};
template <class F>
struct RoutineFactoryOf final : RoutineFactory {
  explicit RoutineFactoryOf(F fn) : f(std::move(fn)) {}
  F f;
};

}  // namespace detail

class Routine;

namespace detail {
struct RoutineWaitAwaiter;
struct RoutineNestedAwaiter;
struct RoutineFinalAwaiter;
}  // namespace detail

// The return type of a routine coroutine. It does nothing by itself until it is started (StartRoutine)
// or awaited by a running routine. Move-only; destroying it destroys a coroutine that has not started.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::RoutineState* state = nullptr;  // the started routine this one runs as (a part of)
    Handle parent;                          // the routine awaiting this one, when nested
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    detail::RoutineFinalAwaiter final_suspend() const noexcept;
    void return_void() const noexcept {}
    void unhandled_exception() { error = std::current_exception(); }

    // The only things a routine can co_await.
    detail::RoutineWaitAwaiter await_transform(NextFrame) const;
    detail::RoutineWaitAwaiter await_transform(WaitForSeconds wait) const;
    detail::RoutineWaitAwaiter await_transform(WaitForSecondsRealtime wait) const;
    detail::RoutineWaitAwaiter await_transform(WaitUntil wait) const;
    detail::RoutineNestedAwaiter await_transform(Routine&& child) const;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Destroy(); }

 private:
  friend struct detail::RoutineState;
  friend struct detail::RoutineNestedAwaiter;
  friend class Routines;

  explicit Routine(Handle handle) : handle_(handle) {}
  void Destroy() {
    if (handle_) std::exchange(handle_, {}).destroy();
  }
  Handle handle_;
};

namespace detail {

struct RoutineWaitAwaiter {
  RoutineWait wait;
  bool ready = false;  // nothing to wait for (a condition already true)
  bool await_ready() const noexcept { return ready; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

struct RoutineNestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_; }
  std::coroutine_handle<> await_suspend(Routine::Handle parent);
  void await_resume() const;
};

struct RoutineFinalAwaiter {
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace detail

inline detail::RoutineFinalAwaiter Routine::promise_type::final_suspend() const noexcept {
  return {};
}
inline detail::RoutineNestedAwaiter Routine::promise_type::await_transform(Routine&& child) const {
  return detail::RoutineNestedAwaiter{std::move(child)};
}

// A started routine's handle; the default one names none. Ids are never reused within a run.
struct RoutineHandle {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Routines {
 public:
  // Starts `routine` on `owner` (runs it up to its first wait); `keep` lives as long as the routine.
  static RoutineHandle Start(Behaviour& owner, Routine routine,
                             std::unique_ptr<detail::RoutineFactory> keep = nullptr);
  // Returns whether the routine was running.
  static bool Stop(RoutineHandle handle);
  // Stops every routine of `owner`; returns how many.
  static int StopAll(const Behaviour& owner);
  // Stops every routine. For tests and for shutting down.
  static void StopAll();

  // Started, not ended, and its owner alive and active.
  static bool IsRunning(RoutineHandle handle);
  static size_t runningCount();

  // Resumes the routines whose wait is over (step 7 of the frame). Does nothing if called from inside a
  // routine.
  static void TickAll();

  Routines() = delete;
};

inline RoutineHandle StartRoutine(Behaviour& owner, Routine routine) {
  return Routines::Start(owner, std::move(routine));
}

// Starts the routine that `factory()` returns, keeping `factory` (a lambda and its captures) alive until
// the routine ends.
template <class F>
concept RoutineMaker = std::is_invocable_r_v<Routine, std::add_lvalue_reference_t<std::decay_t<F>>>;

template <RoutineMaker F>
RoutineHandle StartRoutine(Behaviour& owner, F&& factory) {
  auto keep = std::make_unique<detail::RoutineFactoryOf<std::decay_t<F>>>(std::forward<F>(factory));
  Routine routine = keep->f();
  return Routines::Start(owner, std::move(routine), std::move(keep));
}

inline bool StopRoutine(RoutineHandle handle) {
  return Routines::Stop(handle);
}
inline int StopAllRoutines(const Behaviour& owner) {
  return Routines::StopAll(owner);
}

}  // namespace engine
