#include "engine/time/Tween.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/time/Time.h"
#include "engine/time/TweenCore.h"

namespace engine {

using detail::TweenCore;

namespace {

struct Runner {
  // Keyed by id, which is creation order.
  std::map<std::uint64_t, std::unique_ptr<TweenCore>> tweens;
  std::uint64_t next_id = 1;
  // Ticks and callbacks in progress: while any runs, a dead tween is only marked (a callback may be
  // running out of it), and erased once the outermost one returns.
  int busy = 0;
};

Runner& GetRunner() {
  // Never destroyed: live tweens' callbacks must not run their destructors during static destruction.
  static auto* runner = new Runner();
  return *runner;
}

void SweepTweensIfIdle() {
  Runner& r = GetRunner();
  if (r.busy > 0) return;
  std::erase_if(r.tweens, [](const auto& entry) { return !entry.second->Live(); });
}

struct TweensBusy {
  TweensBusy() { ++GetRunner().busy; }
  ~TweensBusy() {
    --GetRunner().busy;
    SweepTweensIfIdle();
  }
  TweensBusy(const TweensBusy&) = delete;
  TweensBusy& operator=(const TweensBusy&) = delete;
};

double Clock(const TweenCore& t) {
  return t.unscaled ? Time::realClock() : Time::gameClock();
}

TweenCore* Find(std::uint64_t id) {
  Runner& r = GetRunner();
  auto it = r.tweens.find(id);
  return it == r.tweens.end() || !it->second->Live() ? nullptr : it->second.get();
}

float CheckSeconds(float seconds, const char* what) {
  if (!std::isfinite(seconds))
    throw std::invalid_argument(std::string(what) + ": not a finite number of seconds");
  return std::max(seconds, 0.0f);
}

// Ends a live tween: with `complete`, at its end value and with its OnComplete.
void End(TweenCore& t, bool complete) {
  if (!complete) {
    t.dead = true;
    return;
  }
  TweensBusy busy;
  if (!t.begun) {
    t.begun = true;
    t.Begin();
  }
  t.Finish();
  t.dead = true;
  if (t.on_complete) t.on_complete();
}

}  // namespace

TweenHandle detail::StartTween(std::unique_ptr<TweenCore> tween, float duration, Object* target,
                               const char* what) {
  Runner& r = GetRunner();
  tween->duration = CheckSeconds(duration, what);
  tween->has_target = target != nullptr;
  tween->target = target;
  tween->start_clock = Clock(*tween);
  tween->id = r.next_id++;
  const std::uint64_t id = tween->id;
  r.tweens.emplace(id, std::move(tween));
  return TweenHandle(id);
}

// --- the handle ---

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenCore* t = Find(id_)) t->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  const float delay = CheckSeconds(seconds, "TweenHandle::SetDelay");
  if (TweenCore* t = Find(id_)) t->delay = delay;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaled) {
  TweenCore* t = Find(id_);
  if (!t || t->unscaled == unscaled) return *this;
  // Keep the time already run, now counted on the other clock.
  const double elapsed = Clock(*t) - t->start_clock;
  t->unscaled = unscaled;
  t->start_clock = Clock(*t) - elapsed;
  return *this;
}

TweenHandle& TweenHandle::SetTarget(Object& target) {
  if (TweenCore* t = Find(id_)) {
    t->has_target = true;
    t->target = &target;
  }
  return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
  if (TweenCore* t = Find(id_)) t->on_update = std::move(action);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (TweenCore* t = Find(id_)) t->on_complete = std::move(action);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  if (TweenCore* t = Find(id_)) {
    End(*t, complete);
    SweepTweensIfIdle();
  }
}

bool TweenHandle::IsActive() const {
  return Find(id_) != nullptr;
}

// --- all tweens ---

int Tween::Kill(const Object& target, bool complete) {
  Runner& r = GetRunner();
  TweensBusy busy;
  const std::uint64_t last = r.next_id - 1;  // not those that callbacks start meanwhile
  int killed = 0;
  for (auto it = r.tweens.begin(); it != r.tweens.end() && it->first <= last; ++it) {
    TweenCore& t = *it->second;
    if (t.Live() && t.target.get() == &target) {
      End(t, complete);
      ++killed;
    }
  }
  return killed;
}

void Tween::KillAll(bool complete) {
  Runner& r = GetRunner();
  TweensBusy busy;
  const std::uint64_t last = r.next_id - 1;
  for (auto it = r.tweens.begin(); it != r.tweens.end() && it->first <= last; ++it) {
    if (it->second->Live()) End(*it->second, complete);
  }
}

size_t Tween::activeCount() {
  const Runner& r = GetRunner();
  return static_cast<size_t>(std::count_if(r.tweens.begin(), r.tweens.end(),
                                           [](const auto& entry) { return entry.second->Live(); }));
}

void Tween::TickAll() {
  Runner& r = GetRunner();
  if (r.busy > 0) return;
  TweensBusy busy;
  // Tweens that callbacks start during this tick wait for the next one. Map iterators survive inserts,
  // and nothing is erased while busy.
  const std::uint64_t last = r.next_id - 1;
  for (auto it = r.tweens.begin(); it != r.tweens.end() && it->first <= last; ++it) {
    TweenCore& t = *it->second;
    if (!t.Live()) continue;
    const double elapsed = Clock(t) - t.start_clock;
    if (elapsed + Time::kDueMargin < t.delay) continue;
    if (!t.begun) {
      t.begun = true;
      t.Begin();
      if (!t.Live()) continue;  // the getter killed it or its target
    }
    const double run = elapsed - t.delay;
    const bool complete = run + Time::kDueMargin >= t.duration;
    if (complete) {
      t.Finish();
    } else {
      t.Apply(EaseValue(t.ease, static_cast<float>(run / t.duration)));
    }
    if (t.on_update) t.on_update();
    // The update callback may have killed the tween (with or without completing it) or its target.
    if (complete && t.Live()) {
      t.dead = true;
      if (t.on_complete) t.on_complete();
    }
  }
}

}  // namespace engine
