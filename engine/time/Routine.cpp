#include "engine/time/Routine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

using detail::RoutineState;
using detail::RoutineWait;

struct detail::RoutineState {
  std::uint64_t id = 0;
  Ref<Behaviour> owner;
  // Declared before `root`, so the coroutine frame (which may refer to the lambda) goes first.
  std::unique_ptr<RoutineFactory> keep;
  Routine root;
  Routine::Handle current;  // the innermost running part: the root, or a routine it awaits
  RoutineWait wait;
  bool stopped = false;

  bool Ended() const { return stopped || !root.handle_ || root.handle_.done(); }
  bool OwnerActive() const { return owner && owner->gameObject().activeInHierarchy(); }
  bool Live() const { return !Ended() && OwnerActive(); }

  // Makes `routine` the root of this state; false if there is nothing to run.
  bool Adopt(Routine routine) {
    root = std::move(routine);
    if (!root.handle_) return false;
    current = root.handle_;
    root.handle_.promise().state = this;
    return true;
  }

  // Runs the routine until it next waits or ends; returns the exception that ended it, if one did.
  std::exception_ptr Resume() {
    current.resume();  // the promise catches exceptions, so this returns normally
    std::exception_ptr error = root.handle_.done() ? root.handle_.promise().error : nullptr;
    if (error) stopped = true;
    return error;
  }
};

namespace {

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> routines;  // creation order
  std::uint64_t next_id = 1;
  int busy = 0;  // resumes and ticks in progress: while any runs, ended routines are only marked
};

Scheduler& GetScheduler() {
  // Never destroyed: suspended routines must not run their locals' destructors during static destruction.
  static auto* scheduler = new Scheduler();
  return *scheduler;
}

// Destroys the coroutine frames of ended routines. Their locals' destructors may start or stop routines,
// so the list is made consistent before any frame goes.
void SweepIfIdle() {
  Scheduler& s = GetScheduler();
  if (s.busy > 0) return;
  std::vector<std::unique_ptr<RoutineState>> ended;
  for (auto& r : s.routines) {
    if (r->Ended() || !r->OwnerActive()) ended.push_back(std::move(r));
  }
  if (ended.empty()) return;
  std::erase(s.routines, nullptr);
  ended.clear();
}

struct RoutinesBusy {
  RoutinesBusy() { ++GetScheduler().busy; }
  ~RoutinesBusy() {
    --GetScheduler().busy;
    SweepIfIdle();
  }
  RoutinesBusy(const RoutinesBusy&) = delete;
  RoutinesBusy& operator=(const RoutinesBusy&) = delete;
};

bool WaitOver(RoutineWait& w, int frame) {
  if (frame <= w.frame) return false;
  switch (w.kind) {
    case RoutineWait::Kind::Frame:
      return true;
    case RoutineWait::Kind::GameTime:
      return Time::gameClock() + Time::kDueMargin >= w.due;
    case RoutineWait::Kind::RealTime:
      return Time::realClock() + Time::kDueMargin >= w.due;
    case RoutineWait::Kind::Until:
      return w.until();
  }
  return true;
}

RoutineState* Find(RoutineHandle handle) {
  for (auto& r : GetScheduler().routines) {
    if (r->id == handle.value) return r.get();
  }
  return nullptr;
}

detail::RoutineWaitAwaiter TimeWait(RoutineWait::Kind kind, float seconds, double now, const char* what) {
  if (!std::isfinite(seconds))
    throw std::invalid_argument(std::string(what) + ": not a finite number of seconds");
  detail::RoutineWaitAwaiter a;
  a.wait.kind = kind;
  a.wait.frame = Time::frameCount();
  a.wait.due = now + std::max(seconds, 0.0f);
  return a;
}

}  // namespace

// --- the coroutine machinery ---

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(NextFrame) const {
  detail::RoutineWaitAwaiter a;
  a.wait.kind = RoutineWait::Kind::Frame;
  a.wait.frame = Time::frameCount();
  return a;
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitForSeconds wait) const {
  return TimeWait(RoutineWait::Kind::GameTime, wait.seconds, Time::gameClock(), "WaitForSeconds");
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitForSecondsRealtime wait) const {
  return TimeWait(RoutineWait::Kind::RealTime, wait.seconds, Time::realClock(), "WaitForSecondsRealtime");
}

detail::RoutineWaitAwaiter Routine::promise_type::await_transform(WaitUntil wait) const {
  if (!wait.condition) throw std::invalid_argument("WaitUntil: the condition is empty");
  detail::RoutineWaitAwaiter a;
  a.ready = wait.condition();
  a.wait.kind = RoutineWait::Kind::Until;
  a.wait.frame = Time::frameCount();
  a.wait.until = std::move(wait.condition);
  return a;
}

void detail::RoutineWaitAwaiter::await_suspend(Routine::Handle h) {
  h.promise().state->wait = std::move(wait);
}

std::coroutine_handle<> detail::RoutineNestedAwaiter::await_suspend(Routine::Handle parent) {
  Routine::promise_type& p = child.handle_.promise();
  p.state = parent.promise().state;
  p.parent = parent;
  p.state->current = child.handle_;
  return child.handle_;  // run the child now, in place of the parent
}

void detail::RoutineNestedAwaiter::await_resume() const {
  if (std::exception_ptr error = child.handle_.promise().error) std::rethrow_exception(error);
}

std::coroutine_handle<> detail::RoutineFinalAwaiter::await_suspend(Routine::Handle h) noexcept {
  Routine::promise_type& p = h.promise();
  if (!p.parent) return std::noop_coroutine();
  p.state->current = p.parent;  // the awaiting routine continues, in the same frame
  return p.parent;
}

// --- the scheduler ---

RoutineHandle Routines::Start(Behaviour& owner, Routine routine,
                              std::unique_ptr<detail::RoutineFactory> keep) {
  Scheduler& s = GetScheduler();
  auto state = std::make_unique<RoutineState>();
  state->keep = std::move(keep);
  if (!state->Adopt(std::move(routine)) || !owner.IsAlive() || !owner.gameObject().activeInHierarchy()) {
    return {};
  }
  state->id = s.next_id++;
  state->owner = &owner;
  RoutineState& r = *state;
  s.routines.push_back(std::move(state));

  const RoutineHandle handle{r.id};
  std::exception_ptr error;
  {
    RoutinesBusy busy;
    error = r.Resume();
  }
  if (error) std::rethrow_exception(error);
  return handle;
}

bool Routines::Stop(RoutineHandle handle) {
  RoutineState* r = Find(handle);
  if (!r || !r->Live()) return false;
  r->stopped = true;
  SweepIfIdle();
  return true;
}

int Routines::StopAll(const Behaviour& owner) {
  int stopped = 0;
  for (auto& r : GetScheduler().routines) {
    if (r->Live() && r->owner.get() == &owner) {
      r->stopped = true;
      ++stopped;
    }
  }
  SweepIfIdle();
  return stopped;
}

void Routines::StopAll() {
  for (auto& r : GetScheduler().routines)
    r->stopped = true;
  SweepIfIdle();
}

bool Routines::IsRunning(RoutineHandle handle) {
  const RoutineState* r = Find(handle);
  return r && r->Live();
}

size_t Routines::runningCount() {
  const auto& routines = GetScheduler().routines;
  return static_cast<size_t>(
      std::count_if(routines.begin(), routines.end(), [](const auto& r) { return r->Live(); }));
}

void Routines::TickAll() {
  Scheduler& s = GetScheduler();
  if (s.busy > 0) return;
  std::exception_ptr first_error;
  {
    RoutinesBusy busy;
    const int frame = Time::frameCount();
    // Routines started during the tick have run their first part already; their waits end later.
    const size_t count = s.routines.size();
    for (size_t i = 0; i < count; ++i) {
      RoutineState& r = *s.routines[i];  // the list may grow meanwhile, the states do not move
      if (r.Ended()) continue;
      if (!r.OwnerActive()) {
        r.stopped = true;
        continue;
      }
      bool over = false;
      try {
        over = WaitOver(r.wait, frame);
      } catch (...) {
        r.stopped = true;  // a WaitUntil condition threw: that ends its routine like an error inside it
        if (!first_error) first_error = std::current_exception();
        continue;
      }
      if (!over || r.Ended()) continue;  // the condition may have stopped it
      if (std::exception_ptr error = r.Resume(); error && !first_error) first_error = error;
    }
  }
  if (first_error) std::rethrow_exception(first_error);
}

}  // namespace engine
