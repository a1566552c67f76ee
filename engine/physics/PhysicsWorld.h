// PhysicsWorld: the physics module's own machinery behind Physics.h — the Bullet world, the records that
// tie components to Bullet objects, and the step. Components register themselves here from OnEnable and
// OnDisable; everything else is reached through Physics.h. Not for game code.
//
// Records ("actors") are Bullet collision objects: one per enabled Rigidbody (a btRigidBody whose compound
// shape holds the body's colliders), one per static collider, one per trigger (a collision object without
// contact response that follows its collider's transform, riding on a body or not). Additions and changes
// are picked up lazily by Sync at the next step or query; removals happen at once, so no record ever
// points at a component that is gone.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Physics.h"

namespace engine {

class ConfigurableJoint;
class GameObject;
class PhysicsWorld;
class Rigidbody;
class Transform;

namespace physics {

struct BodyActor;

// A world pose with the world scale, composed from the root down (skew ignored). The physics reads and
// records transforms with these two functions only, so a pose it wrote reads back bit for bit, and any
// other difference means code moved the object.
struct Placement {
  Pose pose;
  Vector3 scale{1};
};
inline Placement Compose(const Placement& parent, const Vector3& local_position,
                         const Quaternion& local_rotation, const Vector3& local_scale) {
  return {{parent.pose.position + Rotate(parent.pose.rotation, parent.scale * local_position),
           Normalize(Multiply(parent.pose.rotation, local_rotation))},
          parent.scale * local_scale};
}
Placement WorldPlacement(const Transform& t);

// The world placements, and the bodies that own them, of the transforms one pass of the physics reads
// (a sync, or writing poses back), each composed once from its parent's entry: the same values as
// WorldPlacement and PhysicsWorld::OwnerOf, bit for bit, without walking to the root for every collider
// and body. Poses and the hierarchy may change between passes, so each pass starts with Clear; the table
// keeps its storage, so a steady step allocates nothing.
class PlacementCache {
 public:
  void Clear();
  Placement Of(const Transform& t);
  // `t` now stands at `placement`. Entries of its descendants are not updated: a pass that moves
  // transforms moves parents before it reads their children.
  void Set(const Transform& t, const Placement& placement);
  // The nearest simulated body on the transform's object or above, as PhysicsWorld::OwnerOf.
  BodyActor* Owner(const Transform& t, const PhysicsWorld& world);

 private:
  struct Entry {
    const Transform* key = nullptr;
    std::uint32_t pass = 0;  // the entry is empty unless this is the current pass
    bool placed = false, owned = false;
    Placement placement;
    BodyActor* owner = nullptr;
  };
  Entry* Find(const Transform& t);
  Entry& Insert(const Transform& t);
  void Grow();

  std::vector<Entry> slots_;  // open addressing, a power of two
  std::size_t used_ = 0;
  std::uint32_t pass_ = 1;
};

// What the last syncs read for one registered collider, kept while the transforms it came from stay put
// (Transform's change stamps) and its fields stay the same. A stamp is Transform::changeCount() when a
// value was read; 0: never. What a sync reads of every record comes first.
struct ColliderRecord {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, which stays the same for its lifetime
  BodyActor* owner = nullptr;
  std::uint64_t grouped_at = 0;  // `owner` and `scale`
  std::uint64_t placed_at = 0;   // `placement`, for a collider outside a body
  std::uint64_t framed_at = 0;   // `frame`, for a collider in a body
  // Outside a body: the record the last sync left in the world for it, as of the layers epoch
  // `settled_epoch` and of these fields.
  const Actor* settled = nullptr;
  std::uint64_t settled_epoch = 0;
  float settled_friction = 0, settled_bounciness = 0;
  bool settled_trigger = false;
  bool in_body = false;    // this sync found it part of `owner`'s compound
  bool described = false;  // `shape` is what Describe gave for `inputs` at `scale`
  ShapeInputs inputs;
  ColliderShape shape;

  Vector3 scale{1};          // world scale
  Placement placement;       // world placement
  Vector3 framed_center{0};  // the shape's centre `frame` was worked out for
  Pose frame;                // where the shape sits in the body's frame

  // Whatever depends on which body the collider belongs to.
  void Regroup() {
    grouped_at = placed_at = framed_at = 0;
    settled = nullptr;
  }
};

struct Actor {
  enum class Kind { Body, Static, Trigger };
  explicit Actor(Kind k) : kind(k) {}
  virtual ~Actor() = default;

  Kind kind;
  // Body: the compound's parts in order (null where a collider left since the last sync); otherwise one.
  std::vector<Collider*> colliders;
  std::vector<ColliderShape> shapes;  // as built, one per collider
  std::vector<Pose> frames;           // Body: each collider's frame relative to the body, as built
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // Body: the compound's children
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;
  BodyActor* rider = nullptr;  // Trigger: the body it moves with
  Pose pose;                   // Static, Trigger: where the object was placed
  std::uint32_t layers = 0;    // bit per layer of its colliders
  std::uint32_t collides = 0;  // layers that collide with any of them
  bool mixed_layers = false;   // its colliders are on more than one layer
  bool in_world = false;

  Collider* ColliderAt(int part) const {
    if (colliders.empty()) return nullptr;
    if (kind != Kind::Body) return colliders[0];
    return part >= 0 && static_cast<size_t>(part) < colliders.size() ? colliders[static_cast<size_t>(part)]
                                                                     : nullptr;
  }
  // The body whose motion this actor has: itself, the one it rides, or none.
  BodyActor* Body();
};

struct BodySettings {
  float mass = -1;
  bool kinematic = false;
  bool gravity = false;
  Vector3 gravity_vector{0};
  float linear_damping = -1, angular_damping = -1;
  int constraints = -1;
  float friction = -1, bounciness = -1;
  bool operator==(const BodySettings&) const = default;
};

// What SyncBodySettings works a body's settings out from, as stored (bit for bit): the body's fields, its
// surface, the gravity and the step.
struct SettingsInputs {
  std::uint32_t words[11] = {};
  bool operator==(const SettingsInputs&) const = default;
};

struct BodyActor : Actor {
  explicit BodyActor(Rigidbody& b);
  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  // The object's pose as the simulation has it (the centre-of-mass frame undone).
  Pose SimulatedPose() const { return Pose::From(rigid()->getWorldTransform() * com_inverse); }
  // The centre-of-mass frame where the body is headed in this step: a kinematic body's target, or where
  // it is.
  btTransform Destination() const {
    return kinematic_target ? *kinematic_target : rigid()->getWorldTransform();
  }

  Rigidbody* body;
  Transform* transform;  // the body's, which stays the same for its lifetime
  int order = 0;         // registration sequence
  int generation = 0;    // bumps whenever the centre-of-mass frame or the Bullet body changes
  bool dirty = true;     // its colliders must be regrouped and rebuilt
  btTransform com = btTransform::getIdentity();  // object frame → centre-of-mass frame
  btTransform com_inverse = btTransform::getIdentity();
  Vector3 inertia{1};
  BodySettings applied;
  SettingsInputs applied_from;  // what `applied` was worked out from (while its mass is not -1)
  bool warned_mass = false;
  bool warned_mesh = false;
  // The transform's world pose right after the physics last wrote (or read) it: anything else means code
  // moved it. `seen_at`: Transform::changeCount() then.
  std::optional<Pose> seen;
  std::uint64_t seen_at = 0;
  BodyActor* above = nullptr;      // the nearest body over this one in the hierarchy (WritePoses' order)
  bool moved_by_code = false;      // WritePoses between steps: code moved it since the physics last did
  std::optional<Pose> step_start;  // kinematic: the pose at the end of the last step
  std::optional<btTransform> kinematic_target;  // kinematic: where this step's move ends
  // Kinematic: the last move worked out from its two ends (the pose at the start, the target), kept while
  // both stay the same bit for bit, as they do for a body standing still.
  struct Travel {
    bool known = false;
    Pose start;
    btTransform to;
    float dt = 0;
    int generation = 0;
    btTransform from;
    btVector3 linear, angular;
  } travel;
  std::optional<Vector3> move_position;
  std::optional<Quaternion> move_rotation;
  Pose previous, last;  // the poses after the step before the last and after the last (interpolation)
  // SimulatedPose worked out `last` from this centre-of-mass frame, at this generation (when `from_known`).
  bool from_known = false;
  int from_generation = 0;
  btTransform last_from;
  std::optional<Pose> written;  // the pose last written to the transform
  int written_pass = 0;         // the WritePoses pass that wrote it
  Placement placed;             // where that pass placed the transform
  int undo_pass = 0;            // the pass `undo` was worked out in (for the bodies below)
  Quaternion undo;              // the inverse of `placed`'s rotation
  bool read_below = false;      // a body below reads `placed` through the pass's cache
  // WritePoses: the placement of the parent transform when it is not a body written in the same pass, as
  // of Transform::changeCount() `parent_at_stamp`, and the inverse of its rotation.
  bool parent_known = false;
  std::uint64_t parent_at_stamp = 0;
  Placement parent_at;
  Quaternion parent_undo;
  float damping_for[3] = {-1, -1, -1};  // drag, angular drag and step the damping was worked out for
  btVector3 pre_solve_velocity{0, 0, 0};

  // The colliders that make up the body now, as a sync finds them, when they differ from what was built.
  struct Part {
    Collider* collider;
    ColliderShape shape;
    Pose frame;
  };
  std::vector<Part> next;
  // While a sync finds the same colliders as were built, in order (`built_so_far` of them so far), `next`
  // stays empty; at the first difference it is filled. Only for a body that `regather`s: one whose
  // colliders all stay as built (same shapes, same frames, no collider joining or leaving) is left as it is.
  bool regather = false;
  bool as_built = false;
  std::size_t built_so_far = 0;
  std::uint64_t layered_at = 0;  // PhysicsWorld's layers epoch `layers` and `collides` were read at
  void Take(Collider* collider, const ColliderShape& shape, const Pose& frame) {
    if (as_built) {
      const std::size_t i = built_so_far;
      if (i < colliders.size() && colliders[i] == collider && shapes[i] == shape && frames[i] == frame) {
        ++built_so_far;
        return;
      }
      SpellOut();
    }
    next.push_back({collider, shape, frame});
  }
  // `next` from the colliders taken so far.
  void SpellOut() {
    as_built = false;
    for (std::size_t i = 0; i < built_so_far; ++i)
      next.push_back({colliders[i], shapes[i], frames[i]});
  }
};

// What a joint's drive is worked out from besides the joint itself: the step, the target rotation as the
// constraint's Euler angles, and the two bodies' velocities as the sync found them (Bullet damps them
// before it solves).
struct DriveInputs {
  float h = 0;
  btVector3 target_angles{0, 0, 0};
  btVector3 linear_a{0, 0, 0}, angular_a{0, 0, 0}, linear_b{0, 0, 0}, angular_b{0, 0, 0};
};

// The constraint a joint is built as: Bullet's own, with a lighter look at its angles for the drives.
class JointConstraint : public btGeneric6DofSpring2Constraint {
 public:
  JointConstraint(const ConfigurableJoint& joint, btRigidBody& a, btRigidBody& b, const btTransform& frame_a,
                  const btTransform& frame_b)
      : btGeneric6DofSpring2Constraint(a, b, frame_a, frame_b, RO_XYZ), joint_(joint) {}
  // The frames, angles and axes at the bodies' poses (getCalculatedTransformA/B, getAngle, getAxis),
  // worked out as calculateTransforms does, without the linear offsets (getRelativePivotPosition stays as
  // it was).
  void CalculateAngles() {
    m_calculatedTransformA = m_rbA.getCenterOfMassTransform() * m_frameInA;
    m_calculatedTransformB = m_rbB.getCenterOfMassTransform() * m_frameInB;
    calculateAngleInfo();
  }
  // Sets the motors for the drives from the frames, angles and axes worked out last; true when a drive
  // pulls (its bodies are to stay awake).
  bool Drive(const DriveInputs& in);
  // Leaves the drive to the solver of this step: Bullet works out the frames and angles at the same poses
  // when it counts the joint's rows (getInfo1), so the drive is set there instead of working them out
  // twice. Only for a joint whose dynamic bodies are awake already: the solver meets exactly those, and
  // waking them then only restarts their sleep timers, as it would have before the step.
  void DriveInSolver(const DriveInputs& in) {
    pending_ = in;
    drive_pending_ = true;
  }
  void CancelDrive() { drive_pending_ = false; }
  void getInfo1(btConstraintInfo1* info) override;

 private:
  const ConfigurableJoint& joint_;
  bool drive_pending_ = false;
  DriveInputs pending_;
};

// A joint's built constraint, and what it was built from.
struct JointKey {
  const BodyActor* a = nullptr;
  int a_generation = 0;
  const BodyActor* b = nullptr;
  int b_generation = 0;
  bool connected = false;  // a connected body is set (it may not be simulated)
  Vector3 anchor{0}, connected_anchor{0}, axis{0}, secondary{0};
  bool auto_anchor = false, collide = false;
  int motions[6] = {};
  float limits[5] = {}, bounces[5] = {};
};

struct JointRecord {
  std::unique_ptr<JointConstraint> constraint;
  JointKey key;
  bool built = false;       // the key describes a constraint that exists (or one that cannot, e.g. no body)
  bool warned = false;      // reported a joint without a body
  bool motors = false;      // some motor may be on (drives were set in an earlier step)
  BodyActor* on = nullptr;  // the body on the joint's object, as of bodies version `on_version`
  std::uint64_t on_version = 0;
  // The drive's target rotation as the constraint's Euler angles, worked out once for each target.
  Quaternion target_rotation{0, 0, 0, 0};
  btVector3 target_angles{0, 0, 0};
  // The joint's key fields byte for byte as the key was made, when `fields_kept`: compared as one block.
  bool fields_kept = false;
  std::array<unsigned char, 160> fields{};
};

}  // namespace physics

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // --- registration, from the components ---
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(ConfigurableJoint& joint);
  void RemoveJoint(ConfigurableJoint& joint);

  // --- the step ---
  void Step(float dt);
  // Catches up with the scene; `dt` > 0 inside a step (kinematic bodies get the velocity of their move).
  void Sync(float dt);
  void Interpolate(float alpha);

  // --- queries ---
  std::vector<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float max_distance,
                                  int layer_mask, QueryTriggers triggers, bool all);

  // The body a collider belongs to: the nearest simulated Rigidbody on its object or above.
  physics::BodyActor* OwnerOf(const Collider& collider) const;
  physics::BodyActor* BodyOn(const GameObject& object) const;
  // Which layers collide with `layer` (bit per layer), from the project settings.
  static std::uint32_t CollisionRow(int layer);
  bool stepping() const { return stepping_; }

  btDiscreteDynamicsWorld& dynamics();
  btCollisionDispatcher& dispatcher();
  // Bullet's dispatcher calls this between finding the step's contacts and solving them.
  void AfterNarrowphase();

 private:
  PhysicsWorld();
  void CreateBullet();
  void DestroyBullet();

  // Sync, in order (WorldSync.cpp): colliders to records, then bodies, then joints (JointSync.cpp).
  void SyncColliders();
  // A collider outside any body, as its record has it; `moved`: the record's placement is new.
  void SyncLoose(physics::ColliderRecord& record, bool moved, physics::Actor::Kind kind);
  void RebuildBody(physics::BodyActor& actor);
  void SyncBodySettings(physics::BodyActor& actor, float dt);
  void SyncBodyPose(physics::BodyActor& actor, float dt);
  void SyncJoints(float dt);
  void BuildJoint(ConfigurableJoint& joint, physics::JointRecord& record, const physics::JointKey& key);
  void DriveJoint(ConfigurableJoint& joint, physics::JointRecord& record, float dt);
  void DetachJoints(const physics::BodyActor& actor);
  void DropLoose(physics::Actor& actor);
  void MaybeRenew();
  void AddToWorld(physics::Actor& actor);
  void RemoveFromWorld(physics::Actor& actor);
  void UpdateFilter(physics::Actor& actor);

  // After the step: poses to transforms, parents first.
  void WritePoses(float alpha, bool after_step);

  struct Bullet;
  std::unique_ptr<Bullet> bullet_;
  bool used_ = false;  // something entered this Bullet world since it was created
  bool stepping_ = false;
  int next_order_ = 0;
  int write_pass_ = 0;

  std::vector<std::unique_ptr<physics::BodyActor>> bodies_;  // registration order
  std::map<const GameObject*, physics::BodyActor*> body_on_;
  std::uint64_t bodies_version_ = 1;                          // rises with every body added or removed
  std::vector<physics::ColliderRecord> colliders_;            // registration order
  std::uint64_t grouped_hierarchy_ = 0, grouped_bodies_ = 0;  // what the colliders' owners were found for
  // Rises whenever the objects' layers or the collision matrix may have changed (`layers_at_`,
  // `settings_at_`: the versions it last looked at).
  std::uint64_t layers_epoch_ = 1, layers_at_ = 0, settings_at_ = 0;
  std::vector<std::unique_ptr<physics::Actor>> loose_;  // static and trigger records, creation order
  std::vector<ConfigurableJoint*> joints_;              // registration order
  ContactTracker contacts_;
  physics::PlacementCache placements_;  // of the current sync or write-back
  // WritePoses: the bodies parents first, kept while the hierarchy and the bodies stay the same.
  std::vector<physics::BodyActor*> write_order_;
  std::uint64_t ordered_hierarchy_ = 0, ordered_bodies_ = 0;
};

}  // namespace engine
