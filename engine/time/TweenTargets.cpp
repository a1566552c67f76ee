// The kinds of tween: a value through a getter and a setter, and the transform tweens built on it, and
// the look-at rotation.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/scene/Transform.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenCore.h"

namespace engine {

namespace {

using detail::TweenCore;

template <class V>
class ValueTween final : public TweenCore {
 public:
  ValueTween(std::function<V()> get, std::function<void(V)> set, V to)
      : get_(std::move(get)), set_(std::move(set)), to_(to) {}

  // A Kill with complete before the first step also comes through here, so the getter can run
  // while the delay is still pending.
  void Begin() override { from_ = get_(); }
  void Apply(float eased) override { set_(from_ + (to_ - from_) * eased); }
  // Writes to_ itself rather than Apply(1), whose subtraction and addition could round to
  // something slightly off.
  void Finish() override { set_(to_); }

 private:
  std::function<V()> get_;
  std::function<void(V)> set_;
  V from_{};
  V to_;
};

// Rejects empty callables before a tween exists, so a throw leaves nothing running. StartTween
// then checks the duration: a non-finite one throws too, and a negative one becomes 0, which
// completes on the first tick that runs the tween.
template <class V>
TweenHandle StartValue(std::function<V()> get, std::function<void(V)> set, V to, float duration,
                       Object* target, const char* what) {
  if (!get || !set)
    throw std::invalid_argument(std::string(what) + ": the getter and the setter must be set");
  return detail::StartTween(std::make_unique<ValueTween<V>>(std::move(get), std::move(set), to), duration,
                            target, what);
}

// One coordinate of the local position; the others are read back on every write, so whatever else moves
// them during the tween keeps its effect.
TweenHandle LocalMoveAxis(Transform& transform, int axis, float to, float duration, const char* what) {
  // The lambdas outlive this call and hold a plain pointer. Passing tr as the target as well is
  // what protects it: the runner checks Live() before it calls them.
  Transform* tr = &transform;
  return StartValue<float>([tr, axis] { return tr->localPosition()[axis]; },
                           [tr, axis](float v) {
                             Vector3 p = tr->localPosition();
                             p[axis] = v;
                             tr->set_localPosition(p);
                           },
                           to, duration, tr, what);
}

// Turns between two world rotations that Begin fixes once. The target is a copied point, so the
// turn doesn't follow something that moves afterwards. The reference to the transform relies on
// LookAt passing the same transform as the tween's target.
class LookAtTween final : public TweenCore {
 public:
  LookAtTween(Transform& transform, Vector3 world_target, AxisConstraint axis, Vector3 up)
      : transform_(transform), world_target_(world_target), axis_(axis), up_(up) {}

  void Begin() override {
    // Read first, because to_ may fall back to it below.
    from_ = transform_.rotation();
    Vector3 direction = world_target_ - transform_.position();
    // Dropping one component flattens the direction: (3, 4, 0) under Y becomes (3, 0, 0).
    switch (axis_) {
      case AxisConstraint::None:
        break;
      case AxisConstraint::X:
        direction.x = 0;
        break;
      case AxisConstraint::Y:
        direction.y = 0;
        break;
      case AxisConstraint::Z:
        direction.z = 0;
        break;
    }
    // The test is on the squared length, so it catches distances below 1e-6, where there is no
    // usable direction. A point straight above under Y, (0, 5, 0), flattens to zero, and both ends
    // are then from_, which holds the rotation still.
    to_ = glm::dot(direction, direction) < 1e-12f ? from_ : LookRotation(direction, up_);
  }
  // slerp takes the shorter arc, and a fraction outside 0 to 1 carries the turn past either end.
  void Apply(float eased) override { transform_.set_rotation(glm::slerp(from_, to_, eased)); }
  void Finish() override { transform_.set_rotation(to_); }

 private:
  Transform& transform_;
  Vector3 world_target_;
  AxisConstraint axis_;
  Vector3 up_;
  Quaternion from_ = IdentityRotation();
  Quaternion to_ = IdentityRotation();
};

}  // namespace

// The three overloads pass no target, so the tween keeps calling its callables until it completes
// or is killed, unless SetTarget ties it to an object.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration) {
  return StartValue<float>(std::move(getter), std::move(setter), to, duration, nullptr, "Tween::To");
}

TweenHandle Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                      float duration) {
  return StartValue<Vector2>(std::move(getter), std::move(setter), to, duration, nullptr, "Tween::To");
}

TweenHandle Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                      float duration) {
  return StartValue<Vector3>(std::move(getter), std::move(setter), to, duration, nullptr, "Tween::To");
}

// The index picks the coordinate of the Vector3: 0 is x, 1 is y, 2 is z.
TweenHandle Tween::LocalMoveX(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 0, to, duration, "Tween::LocalMoveX");
}
TweenHandle Tween::LocalMoveY(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 1, to, duration, "Tween::LocalMoveY");
}
TweenHandle Tween::LocalMoveZ(Transform& transform, float to, float duration) {
  return LocalMoveAxis(transform, 2, to, duration, "Tween::LocalMoveZ");
}

// Each step writes the whole position, so unlike the one-axis moves it overwrites what anything
// else did to the other coordinates.
TweenHandle Tween::LocalMove(Transform& transform, Vector3 to, float duration) {
  Transform* tr = &transform;
  return StartValue<Vector3>([tr] { return tr->localPosition(); },
                             [tr](Vector3 v) { tr->set_localPosition(v); }, to, duration, tr,
                             "Tween::LocalMove");
}

TweenHandle Tween::Scale(Transform& transform, Vector3 to, float duration) {
  Transform* tr = &transform;
  return StartValue<Vector3>([tr] { return tr->localScale(); }, [tr](Vector3 v) { tr->set_localScale(v); },
                             to, duration, tr, "Tween::Scale");
}

TweenHandle Tween::Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vector3(to), duration);
}

TweenHandle Tween::LookAt(Transform& transform, Vector3 world_target, float duration, AxisConstraint axis,
                          Vector3 up) {
  return detail::StartTween(std::make_unique<LookAtTween>(transform, world_target, axis, up), duration,
                            &transform, "Tween::LookAt");
}

}  // namespace engine
