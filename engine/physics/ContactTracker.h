// ContactTracker: turns the contact manifolds of one physics step into the enter, stay and exit callbacks
// of Collision.h, by comparing the pairs that touch now with those that touched after the previous step.
// Part of the physics module's machinery (PhysicsWorld); not for game code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/Collision.h"

class btCollisionObject;
class btDispatcher;

namespace engine::physics {
struct Actor;
struct BodyActor;
}  // namespace engine::physics

namespace engine {

class ContactTracker {
 public:
  // Reads the pairs that touch from the manifolds of the step that just ran.
  void Collect(btDispatcher& dispatcher);
  // Runs the callbacks for the difference to the previous step; the pairs of this step become the
  // previous ones. Callbacks may change the scene freely.
  void Dispatch();
  void Clear();
  // A record entered or left Bullet's world, or lost a collider: what Collect remembers of the records
  // behind each manifold is no longer sure.
  void RecordsChanged() { ++layout_; }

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
    // The same two objects as raw pointers. Valid whenever the pair was found at this step's Collect:
    // the colliders and bodies it found are alive then, so are their objects, and memory outlasts the
    // frame.
    GameObject* objects[2] = {};
    // The body's record and its registration order, which never repeats (no Ref to read).
    const physics::BodyActor* actor = nullptr;
    int actor_order = -1;
    // The object had no listener at this components version.
    bool quiet[2] = {};
    std::uint32_t quiet_version[2] = {};
    std::uint64_t quiet_at = 0;  // GameObject::allComponentsVersion() when both were found quiet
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
  // What Collect found for the two objects of one manifold slot, kept while the records stay as they
  // were (`layout` is layout_ then): the same objects are then the same records with the same colliders.
  struct Memo {
    std::uint64_t layout = 0;  // 0: nothing found
    const btCollisionObject* objects[2] = {};
    physics::Actor* actors[2] = {};
    physics::BodyActor* bodies[2] = {};
    bool trigger = false;
    // The colliders of the two parts last looked up (null when they are no pair), the pair's key, and
    // whether the colliders are the pair's b and a.
    bool parts_known = false;
    int parts[2] = {};
    Collider* colliders[2] = {};
    Key key{};
    bool flip = false;
  };
  // Brings the memo's colliders up to the two parts.
  static void Parts(Memo& memo, int part0, int part1);

  // The pair for `key` this step: the last step's, taken up again in place, or a new one in fresh_.
  Pair& PairFor(const Key& key, Collider* collider_a, physics::BodyActor* body_a, Collider* collider_b,
                physics::BodyActor* body_b);
  void Remember(std::size_t lookup, std::uint32_t index);
  void Deliver(Phase phase, Pair& pair);
  void DeliverSide(Phase phase, bool trigger, Pair& pair, bool side_a);
  // The listeners on the side's collider object (0) or body object (1).
  const std::vector<Ear>& EarsOf(Side& side, int which);
  // Neither of the side's objects has a listener, as EarsOf last found them; only for a pair found by
  // this step's Collect (its objects are still in memory).
  static bool Quiet(Side& side);

  // Both sorted by key. After Collect, previous_ holds the last step's pairs, those touching again brought
  // up to date where they stand (seen == collects_), and fresh_ the pairs touching for the first time.
  std::vector<Pair> previous_;
  std::vector<Pair> fresh_;
  std::vector<Pair> next_;  // Dispatch's scratch, when pairs came or went
  std::uint64_t collects_ = 0;
  // The index in previous_ of the pair that each PairFor call of the last Collect found, in call order
  // (kNoHint: none): the first guess of this Collect's call of the same number.
  static constexpr std::uint32_t kNoHint = ~std::uint32_t{0};
  std::vector<std::uint32_t> trail_;
  std::size_t lookups_ = 0;  // PairFor calls in this Collect
  std::vector<Memo> memos_;  // by manifold index
  std::uint64_t layout_ = 1;
  std::vector<std::vector<Point>> spare_points_;  // the storage of pairs that parted, for new ones
  // By the object's instance id (never reused), so an entry never speaks for another object; emptied at
  // the first Collect after a Clear (which drops every pair, so no Side points into it any more).
  std::unordered_map<int, ObjectEars> ears_;
  std::uint64_t ears_cleared_ = 0;
  Collision collision_;       // what a callback is handed, its storage kept from one delivery to the next
  std::uint64_t clears_ = 0;  // counts Clear calls, which may come from inside a callback
};

}  // namespace engine
