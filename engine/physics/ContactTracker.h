// ContactTracker: turns the contact manifolds of one physics step into the enter, stay and exit callbacks
// of Collision.h, by comparing the pairs that touch now with those that touched after the previous step.
// Part of the physics module's machinery (PhysicsWorld); not for game code.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class ContactTracker {
 public:
  // Reads the pairs that touch from the manifolds of the step that just ran.
  void Collect(btDispatcher& dispatcher);
  // Runs the callbacks for the difference to the previous step; the pairs of this step become the
  // previous ones. Callbacks may change the scene freely.
  void Dispatch();
  void Clear();

 private:
  struct Key {
    int kind;  // 0 trigger, 1 collision: triggers first
    int a, b;  // the colliders' instance ids, a < b
    auto operator<=>(const Key&) const = default;
  };
  struct Side {
    Ref<Collider> collider;
    Ref<Rigidbody> body;
    Ref<GameObject> object;       // the collider's object
    Ref<GameObject> body_object;  // the body's object, when it is another
    Vector3 velocity{0};
  };
  struct Point {
    Vector3 point{0};
    Vector3 normal{0};  // for side a: out of b, towards a
    float separation = 0;
  };
  struct Pair {
    Side a, b;
    bool awake = false;
    std::vector<Point> points;
  };
  enum class Phase { Enter, Stay, Exit };

  static void Deliver(Phase phase, const Key& key, const Pair& pair);
  static void DeliverSide(Phase phase, bool trigger, const Pair& pair, bool side_a);

  std::map<Key, Pair> previous_;
  std::map<Key, Pair> current_;
};

}  // namespace engine
