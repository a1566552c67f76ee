// Tween: animate a value from where it is now to an end value over a duration, with an easing curve.
//
//   Tween::LocalMoveY(handle.transform(), 0.3f, 0.3f);                        // lift, default ease
//   Tween::Scale(button.transform(), normal * 1.1f, 0.2f).SetEase(Ease::OutBack);
//   Tween::LookAt(marker.transform(), camera_position, 0.1f, AxisConstraint::X, kWorldUp);
//   Tween::To([&] { return rect.anchoredPosition(); }, [&](Vector2 v) { rect.set_anchoredPosition(v); },
//             Vector2(0, 400), 0.5f).SetTarget(rect);
//
// A tween starts at once: its start value is read on the first TickAll after its delay ends (step 7 of
// the frame), and it reaches the end value exactly, on the first tick at which its duration (measured
// from its creation plus its delay) has passed; then OnComplete runs, once, and the tween is gone. A tween
// created during a frame makes no progress in that frame's tick. Time is game time (frozen while the time
// scale is 0) unless SetUpdate(true) makes it real time. The default ease is Ease::OutQuad.
//
// Targets: the transform tweens have their transform as target; a generic tween gets one through
// SetTarget. A tween whose target has been destroyed stops silently (no further value, no OnComplete).
// Tween::Kill(target) kills every tween on that exact object.
//
// One-axis moves (LocalMoveX/Y/Z) write only their coordinate, so something else may move the other
// coordinates at the same time. LookAt turns the world rotation to look at a world point; with an axis
// constraint the direction to the point first loses its component along that world axis, so the turn
// stays in the plane across that axis (AxisConstraint::Y: a turn about the vertical only, for anything
// in front of or behind the object). The end rotation is LookRotation(direction, up), computed when the
// tween starts; a target at the object's own position (after the constraint) keeps the rotation.
//
// Handles: every setter returns the handle for chaining and does nothing once the tween is gone, so a
// handle may be kept and used without checks. Callbacks may create and kill tweens (KillAll included).
//
// Main thread only. Not here: loops, sequences, relative (from/by) tweens, pausing, world-space moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/base/Math.h"
#include "engine/time/Ease.h"

namespace engine {

class Object;
class Transform;

enum class AxisConstraint { None, X, Y, Z };

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::uint64_t id) : id_(id) {}

  TweenHandle& SetEase(Ease ease);
  // Waits `seconds` (from the tween's creation) before it starts; the start value is read then.
  TweenHandle& SetDelay(float seconds);
  // true: run on real (unscaled) time; false: on game time (the default).
  TweenHandle& SetUpdate(bool unscaled);
  // Ties the tween to an object: once the object is destroyed the tween stops silently.
  TweenHandle& SetTarget(Object& target);
  // After each step of the value, the final one included.
  TweenHandle& OnUpdate(std::function<void()> action);
  // Once, when the tween reaches its end (or is killed with complete = true).
  TweenHandle& OnComplete(std::function<void()> action);

  // Stops the tween where it is; with `complete`, first jumps to the end value and runs OnComplete.
  void Kill(bool complete = false);
  // Not yet complete, not killed, and its target (if any) not destroyed.
  bool IsActive() const;

  std::uint64_t id() const { return id_; }
  bool operator==(const TweenHandle&) const = default;

 private:
  std::uint64_t id_ = 0;
};

class Tween {
 public:
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  // Generic value tweens: `getter` gives the start value when the tween starts, `setter` receives every
  // value. Throw std::invalid_argument for an empty getter or setter. The callables may touch objects
  // only if the tween is tied to them with SetTarget.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                        float duration);
  static TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                        float duration);
  static TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                        float duration);

  // Local position: one coordinate, or all three.
  static TweenHandle LocalMoveX(Transform& transform, float to, float duration);
  static TweenHandle LocalMoveY(Transform& transform, float to, float duration);
  static TweenHandle LocalMoveZ(Transform& transform, float to, float duration);
  static TweenHandle LocalMove(Transform& transform, Vector3 to, float duration);
  // Local scale, to a vector or to the same value on all three axes.
  static TweenHandle Scale(Transform& transform, Vector3 to, float duration);
  static TweenHandle Scale(Transform& transform, float to, float duration);
  // World rotation, to look at `world_target` (see the opening paragraph for the constraint).
  static TweenHandle LookAt(Transform& transform, Vector3 world_target, float duration,
                            AxisConstraint axis = AxisConstraint::None, Vector3 up = kWorldUp);

  // Kills every tween whose target is `target`; returns how many.
  static int Kill(const Object& target, bool complete = false);
  static void KillAll(bool complete = false);
  static size_t activeCount();

  // Advances every tween (step 7 of the frame). Does nothing if called from inside a tween's callback.
  static void TickAll();

  Tween() = delete;
};

}  // namespace engine
