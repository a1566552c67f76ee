// ContactTracker: turns the contact manifolds of one physics step into the enter, stay and exit callbacks
// of Collision.h, by comparing the pairs that touch now with those that touched after the previous step.
// Part of the physics module's machinery (PhysicsWorld); not for game code.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine::physics {
struct Actor;
}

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
  // A component that hears this side's contacts.
  struct Ear {
    Ref<Component> component;
    CollisionListener* listener;
    GameObject* object;
  };
  // The listeners on one object, found once and kept while its components stay the same.
  struct ObjectEars {
    std::uint32_t version = 0;
    bool known = false;
    std::vector<Ear> ears;
  };
  struct Side {
    Ref<Collider> collider;
    Ref<Rigidbody> body;
    Ref<GameObject> object;       // the collider's object
    Ref<GameObject> body_object;  // the body's object, when it is another
    Vector3 velocity{0};
    ObjectEars* ears[2] = {};  // the two objects' entries of ears_, once looked up
  };
  struct Point {
    Vector3 point{0};
    Vector3 normal{0};  // for side a: out of b, towards a
    float separation = 0;
  };
  struct Pair {
    Key key;
    Side a, b;
    bool awake = false;
    bool wants_points = true;  // it will be reported this step (an enter, or a stay while awake)
    std::uint64_t seen = 0;    // the Collect that last found it touching
    std::vector<Point> points;
  };
  enum class Phase { Enter, Stay, Exit };

  // The pair for `key` this step: the last step's, taken up again in place, or a new one in fresh_.
  Pair& PairFor(const Key& key, Collider* first, physics::Actor* first_actor, Collider* second,
                physics::Actor* second_actor);
  void Deliver(Phase phase, Pair& pair);
  void DeliverSide(Phase phase, bool trigger, Pair& pair, bool side_a);
  // The listeners on the side's collider object (0) or body object (1).
  const std::vector<Ear>& EarsOf(Side& side, int which);

  // Both sorted by key. After Collect, previous_ holds the last step's pairs, those touching again brought
  // up to date where they stand (seen == collects_), and fresh_ the pairs touching for the first time.
  std::vector<Pair> previous_;
  std::vector<Pair> fresh_;
  std::vector<Pair> next_;  // Dispatch's scratch, when pairs came or went
  std::uint64_t collects_ = 0;
  std::vector<std::vector<Point>> spare_points_;  // the storage of pairs that parted, for new ones
  // By the object's instance id (never reused), so an entry never speaks for another object; emptied at
  // the first Collect after a Clear (which drops every pair, so no Side points into it any more).
  std::unordered_map<int, ObjectEars> ears_;
  std::uint64_t ears_cleared_ = 0;
  Collision collision_;       // what a callback is handed, its storage kept from one delivery to the next
  std::uint64_t clears_ = 0;  // counts Clear calls, which may come from inside a callback
};

}  // namespace engine
