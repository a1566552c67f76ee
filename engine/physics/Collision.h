// Collision and trigger callbacks: what a component hears when its colliders touch others.
//
// A component opts in by also deriving from CollisionListener and overriding the hooks it wants:
//
//   class Prop : public engine::Behaviour, public engine::CollisionListener {
//     void OnCollisionEnter(const engine::Collision& c) override {
//       if (c.gameObject() && c.gameObject()->layer() == player_layer) ...
//     }
//   };
//
// After each physics step the callbacks of that step run, triggers first, then collisions, each kind in
// the order of its pairs (the two colliders' instance ids, smaller first); within a pair the side with the
// smaller id hears first. A side's callbacks go to every enabled listener on the collider's own object and,
// when the collider is part of a body on another object (a child collider), on the body's object too,
// in component order. Pairs are of colliders: a body with two colliders on the floor has two collisions.
//
//   Enter  the first step in which the two touch (contacts within kContactOffset) or overlap (a trigger);
//   Stay   every later step in which they still do, unless neither side is moving (asleep, static, or
//          kinematic and standing still): resting things cost nothing;
//   Exit   the first step in which they no longer do, also because one of them was disabled or destroyed.
//          A collision's exit carries no contacts; a trigger exit is not sent for a collider that was
//          destroyed, since there is nothing left to pass.
//
// Not here: contact modification, per-contact impulses.
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class GameObject;
class Transform;

struct ContactPoint {
  Vector3 point{0};
  // Points out of the other collider, towards the one whose callback this is.
  Vector3 normal{0};
  // Negative when the shapes overlap.
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// One side's view of a collision: everything is about the other collider unless named "this".
class Collision {
 public:
  // Null once the other collider (or its body) is destroyed.
  Collider* collider() const { return collider_.get(); }
  Rigidbody* rigidbody() const { return rigidbody_.get(); }
  // The other body's object, or the other collider's own object when it has no body.
  GameObject* gameObject() const;
  Transform* transform() const;
  // The other's velocity minus this side's, as the step found them touching, before it resolved the
  // contact: an impact reports the speed of the impact, not what is left after it. Static sides are still.
  const Vector3& relativeVelocity() const { return relative_velocity_; }
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  friend class ContactTracker;
  Ref<Collider> collider_;
  Ref<Rigidbody> rigidbody_;
  Vector3 relative_velocity_{0};
  std::vector<ContactPoint> contacts_;
};

class CollisionListener {
 public:
  virtual ~CollisionListener() = default;
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
};

}  // namespace engine
