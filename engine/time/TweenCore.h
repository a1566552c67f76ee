// TweenCore: what every kind of tween shares, and how a new one joins the running tweens. Internal to
// engine/time: Tween.cpp runs them, TweenTargets.cpp defines the kinds (value, one axis, rotation).
//
// A kind supplies three steps: Begin reads the start value (once, when the delay ends), Apply writes the
// value at an eased fraction (which the Back curves take below 0 and above 1), Finish writes the exact
// end value. The runner calls them only while the target, if any, is alive.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Object.h"
#include "engine/time/Tween.h"

namespace engine::detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;
  virtual void Begin() = 0;
  virtual void Apply(float eased) = 0;
  virtual void Finish() = 0;

  std::uint64_t id = 0;
  float duration = 0;
  float delay = 0;
  Ease ease = Tween::kDefaultEase;
  bool unscaled = false;
  double start_clock = 0;  // the tween's clock when it was created
  bool has_target = false;
  Ref<Object> target;
  bool begun = false;
  bool dead = false;  // completed or killed; erased when no callback is running
  std::function<void()> on_update;
  std::function<void()> on_complete;

  bool Live() const { return !dead && (!has_target || target); }
};

// Checks the duration, then adds the tween to the running ones (tied to `target` when not null).
TweenHandle StartTween(std::unique_ptr<TweenCore> tween, float duration, Object* target, const char* what);

}  // namespace engine::detail
