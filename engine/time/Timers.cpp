#include "engine/time/Timers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct Timer {
  double due = 0;
  double interval = 0;  // 0 for a one-shot timer
  bool real_time = false;
  bool has_owner = false;
  Ref<Object> owner;
  std::function<void()> action;
  bool cancelled = false;  // or fired, for a one-shot timer; erased when no tick is running
  int fired_this_tick = 0;

  bool Live() const { return !cancelled && (!has_owner || owner); }
};

struct TimerService {
  // Keyed by id, which is also creation order: iteration is deterministic.
  std::map<std::uint64_t, Timer> timers;
  std::uint64_t next_id = 1;
  bool ticking = false;
};

TimerService& GetTimerService() {
  // Never destroyed: pending actions must not run their destructors during static destruction.
  static auto* service = new TimerService();
  return *service;
}

double Now(const Timer& t) {
  return t.real_time ? Time::realClock() : Time::gameClock();
}

TimerId Add(double delay, double interval, std::function<void()> action, Object* owner, bool real_time) {
  TimerService& s = GetTimerService();
  Timer t;
  t.interval = interval;
  t.real_time = real_time;
  t.has_owner = owner != nullptr;
  t.owner = owner;
  t.action = std::move(action);
  t.due = Now(t) + delay;
  const std::uint64_t id = s.next_id++;
  s.timers.emplace(id, std::move(t));
  return TimerId{id};
}

// Actions run out of the map entries, so while a tick runs a cancelled timer is only marked.
void SweepTimersIfIdle() {
  TimerService& s = GetTimerService();
  if (s.ticking) return;
  std::erase_if(s.timers, [](const auto& entry) { return !entry.second.Live(); });
}

void CheckAction(const std::function<void()>& action, const char* what) {
  if (!action) throw std::invalid_argument(std::string(what) + ": the action is empty");
}

}  // namespace

TimerId Timers::Once(float seconds, std::function<void()> action, Object* owner, bool real_time) {
  CheckAction(action, "Timers::Once");
  if (!std::isfinite(seconds)) throw std::invalid_argument("Timers::Once: the delay is not a finite number");
  return Add(std::max(seconds, 0.0f), 0, std::move(action), owner, real_time);
}

TimerId Timers::Every(float interval, std::function<void()> action, Object* owner, bool real_time) {
  CheckAction(action, "Timers::Every");
  if (!std::isfinite(interval) || interval <= 0) {
    throw std::invalid_argument(
        "Timers::Every: the interval must be a finite number of seconds above 0, got " +
        std::to_string(interval));
  }
  return Add(interval, interval, std::move(action), owner, real_time);
}

bool Timers::Cancel(TimerId id) {
  TimerService& s = GetTimerService();
  auto it = s.timers.find(id.value);
  if (it == s.timers.end() || !it->second.Live()) return false;
  it->second.cancelled = true;
  SweepTimersIfIdle();
  return true;
}

void Timers::CancelAll() {
  for (auto& [id, t] : GetTimerService().timers)
    t.cancelled = true;
  SweepTimersIfIdle();
}

void Timers::CancelOwner(const Object* owner) {
  if (!owner) return;
  for (auto& [id, t] : GetTimerService().timers) {
    if (t.has_owner && t.owner.get() == owner) t.cancelled = true;
  }
  SweepTimersIfIdle();
}

bool Timers::IsPending(TimerId id) {
  const TimerService& s = GetTimerService();
  auto it = s.timers.find(id.value);
  return it != s.timers.end() && it->second.Live();
}

size_t Timers::pendingCount() {
  const TimerService& s = GetTimerService();
  return static_cast<size_t>(
      std::count_if(s.timers.begin(), s.timers.end(), [](const auto& entry) { return entry.second.Live(); }));
}

void Timers::Tick() {
  TimerService& s = GetTimerService();
  if (s.ticking) return;
  struct Guard {
    TimerService& s;
    ~Guard() {
      s.ticking = false;
      SweepTimersIfIdle();
    }
  };
  s.ticking = true;
  Guard guard{s};

  // Only timers that exist now take part; those created by actions wait for a later tick.
  struct Due {
    double due;
    std::uint64_t id;
    bool operator>(const Due& o) const { return due != o.due ? due > o.due : id > o.id; }
  };
  std::vector<Due> queue;
  for (auto& [id, t] : s.timers) {
    t.fired_this_tick = 0;
    if (t.Live() && t.due <= Now(t) + Time::kDueMargin) queue.push_back({t.due, id});
  }
  std::make_heap(queue.begin(), queue.end(), std::greater<>{});

  while (!queue.empty()) {
    std::pop_heap(queue.begin(), queue.end(), std::greater<>{});
    const std::uint64_t id = queue.back().id;
    queue.pop_back();
    auto it = s.timers.find(id);
    if (it == s.timers.end() || !it->second.Live()) continue;  // cancelled, or its owner died, meanwhile
    Timer& t = it->second;
    // Reschedule before running, so the action sees its own timer's state as it will be after the firing
    // (a one-shot timer is no longer pending; a looping one may cancel itself).
    if (t.interval > 0) {
      const double now = Now(t);
      t.due += t.interval;
      if (++t.fired_this_tick >= kMaxCatchUp) {
        if (t.due <= now + Time::kDueMargin) t.due = now + t.interval;
      } else if (t.due <= now + Time::kDueMargin) {
        queue.push_back({t.due, id});
        std::push_heap(queue.begin(), queue.end(), std::greater<>{});
      }
    } else {
      t.cancelled = true;
    }
    t.action();
  }
}

}  // namespace engine
