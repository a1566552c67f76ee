// Sync: the simulation catches up with the scene — which colliders make up which body, shapes, layers,
// settings, and transforms moved by code. Joints follow in JointSync.cpp.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

using physics::Actor;
using physics::BodyActor;
using physics::FromBt;
using physics::Pose;
using physics::ToBt;

float Volume(const ColliderShape& s) {
  constexpr float pi = std::numbers::pi_v<float>;
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return 8 * s.extents.x * s.extents.y * s.extents.z;
    case ColliderShape::Kind::Sphere:
      return 4.0f / 3.0f * pi * s.extents.x * s.extents.x * s.extents.x;
    case ColliderShape::Kind::Capsule: {
      const float r = s.extents.x;
      return pi * r * r * 2 * s.extents.y + 4.0f / 3.0f * pi * r * r * r;
    }
    default:
      return 0;
  }
}

// Where a collider's shape sits in its body's frame (the body object's pose, unscaled). Composed from the
// local transforms between the two objects rather than from world poses, so it stays bit-for-bit the same
// while the body moves, and a rebuild happens only when something really changed.
Pose FrameInBody(const BodyActor& body, const Vector3& body_scale, const Collider& collider,
                 const ColliderShape& shape) {
  const Transform& body_t = body.body->transform();
  Vector3 p = shape.center;
  Quaternion q = IdentityRotation();
  for (const Transform* t = &collider.transform(); t && t != &body_t; t = t->parent()) {
    p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    q = t->localRotation() * q;
  }
  return {body_scale * p, glm::normalize(q)};
}

// Bullet's damping is a fraction of the velocity lost per second, applied as (1 - d)^dt each step; this
// gives the d that divides the velocity by (1 + drag dt) instead.
float BulletDamping(float drag, float dt) {
  if (!(drag > 0) || !(dt > 0)) return 0;
  if (!std::isfinite(drag)) return 1;
  return 1 - std::pow(1 + drag * dt, -1 / dt);
}

template <class T>
std::uint32_t Bits(T v) {
  return std::bit_cast<std::uint32_t>(v);
}

bool SameBits(btScalar a, btScalar b) {
  return Bits(a) == Bits(b);
}

float Sanitized(float v, float fallback) {
  return std::isfinite(v) && v >= 0 ? v : fallback;
}

}  // namespace

namespace physics {

Placement WorldPlacement(const Transform& t) {
  const Transform* parent = t.parent();
  return Compose(parent ? WorldPlacement(*parent) : Placement{}, t.localPosition(), t.localRotation(),
                 t.localScale());
}

void PlacementCache::Clear() {
  used_ = 0;
  if (++pass_ == 0) {  // wrapped: entries of an old pass could read as current
    std::fill(slots_.begin(), slots_.end(), Entry{});
    pass_ = 1;
  }
}

PlacementCache::Entry* PlacementCache::Find(const Transform& t) {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = std::hash<const Transform*>{}(&t) * 0x9E3779B97F4A7C15ull >> 20 & mask;;
       i = (i + 1) & mask) {
    Entry& e = slots_[i];
    if (e.pass != pass_) return nullptr;
    if (e.key == &t) return &e;
  }
}

PlacementCache::Entry& PlacementCache::Insert(const Transform& t) {
  if (Entry* e = Find(t)) return *e;
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = std::hash<const Transform*>{}(&t) * 0x9E3779B97F4A7C15ull >> 20 & mask;
  while (slots_[i].pass == pass_)
    i = (i + 1) & mask;
  ++used_;
  slots_[i] = Entry{};
  slots_[i].key = &t;
  slots_[i].pass = pass_;
  return slots_[i];
}

void PlacementCache::Grow() {
  std::vector<Entry> old = std::move(slots_);
  slots_.assign(std::max<std::size_t>(64, old.size() * 2), Entry{});
  const std::uint32_t pass = pass_;
  used_ = 0;
  for (const Entry& e : old) {
    if (e.pass != pass) continue;
    Entry& moved = Insert(*e.key);
    moved = e;
  }
}

Placement PlacementCache::Of(const Transform& t) {
  if (const Entry* e = Find(t); e && e->placed) return e->placement;
  const Transform* parent = t.parent();
  const Placement placement =
      Compose(parent ? Of(*parent) : Placement{}, t.localPosition(), t.localRotation(), t.localScale());
  Set(t, placement);
  return placement;
}

void PlacementCache::Set(const Transform& t, const Placement& placement) {
  Entry& e = Insert(t);
  e.placement = placement;
  e.placed = true;
}

BodyActor* PlacementCache::Owner(const Transform& t, const PhysicsWorld& world) {
  if (const Entry* e = Find(t); e && e->owned) return e->owner;
  BodyActor* owner = world.BodyOn(t.gameObject());
  if (!owner) {
    const Transform* parent = t.parent();
    owner = parent ? Owner(*parent, world) : nullptr;
  }
  Entry& e = Insert(t);
  e.owner = owner;
  e.owned = true;
  return owner;
}

}  // namespace physics

void PhysicsWorld::Sync(float dt) {
  placements_.Clear();
  SyncColliders();
  for (const auto& body : bodies_) {
    SyncBodySettings(*body, dt);
    SyncBodyPose(*body, dt);
  }
  SyncJoints(dt);
}

void PhysicsWorld::SyncColliders() {
  const bool regroup =
      grouped_hierarchy_ != Transform::hierarchyVersion() || grouped_bodies_ != bodies_version_;
  grouped_hierarchy_ = Transform::hierarchyVersion();
  grouped_bodies_ = bodies_version_;
  bool regather = false;  // some body regathers
  for (const auto& body : bodies_) {
    body->next.clear();
    body->regather = body->dirty || regroup;
    body->as_built = !body->dirty;
    body->built_so_far = 0;
    regather = regather || body->regather;
  }
  if (layers_at_ != GameObject::layersVersion() || settings_at_ != ProjectSettings::version()) {
    layers_at_ = GameObject::layersVersion();
    settings_at_ = ProjectSettings::version();
    ++layers_epoch_;
  }

  // What was read of a collider is kept until a transform it depends on changes: which body it belongs
  // to (the hierarchy, the bodies), its world scale (the scales above it), its place in its body (the
  // transforms between the two) or in the world; and its shape until its fields or its scale change.
  const std::uint64_t now = Transform::changeCount();
  for (physics::ColliderRecord& r : colliders_) {
    Collider* c = r.collider;
    const Transform& t = *r.transform;
    if (regroup) r.Regroup();
    if (t.RescaledSince(r.grouped_at)) {
      r.owner = placements_.Owner(t, *this);
      r.scale = placements_.Of(t).scale;
      r.grouped_at = now;
      r.described = false;
    }
    const ShapeInputs inputs = c->Inputs();
    const bool same_shape = r.described && inputs == r.inputs;
    if (!same_shape) {
      r.shape = c->Describe(r.scale);
      r.inputs = inputs;
      r.described = true;
    }
    const ColliderShape& shape = r.shape;
    BodyActor* owner = r.owner;
    bool skip = shape.kind == ColliderShape::Kind::None;
    r.in_body = false;
    if (!skip && owner && !c->isTrigger) {
      if (shape.kind == ColliderShape::Kind::Mesh) {
        if (!owner->warned_mesh) {
          Debug::LogWarning("MeshCollider on \"" + c->gameObject().name() +
                            "\": a mesh collider is static geometry and is left out of the body on \"" +
                            owner->body->gameObject().name() + "\"");
          owner->warned_mesh = true;
        }
        skip = true;
      } else {
        r.in_body = true;
      }
    }
    // What the collider is built into: its body, a record of its own (SyncLoose) or nothing. A body it
    // leaves goes through its colliders again; a record of its own goes when it has none.
    Actor* const built = c->actor_;
    const Actor* const expected = r.in_body ? owner : skip ? nullptr : r.settled;
    if (built && built != expected) {
      if (built->kind == Actor::Kind::Body) {
        static_cast<BodyActor*>(built)->regather = true;
        regather = true;
      } else if (skip || r.in_body) {
        DropLoose(*built);
      }
    }
    if (skip || r.in_body) {
      r.settled = nullptr;
      if (skip) continue;
      const Transform& body_t = *owner->transform;
      bool same_frame = true;
      if (t.MovedSince(r.framed_at, &body_t) || body_t.RescaledSince(r.framed_at) ||
          (!same_shape && shape.center != r.framed_center)) {
        r.frame = FrameInBody(*owner, placements_.Of(body_t).scale, *c, shape);
        r.framed_center = shape.center;
        r.framed_at = now;
        same_frame = false;
      }
      // A collider built into its body stands as it was built while its shape and frame stay the same:
      // every sync leaves a collider built into its owner with the record's shape and frame, or not built
      // into any body (RebuildBody).
      if (!(same_shape && same_frame && built == owner)) {
        owner->regather = true;
        regather = true;
      }
      continue;
    }
    const bool moved = t.MovedSince(r.placed_at);
    if (moved) {
      r.placement = placements_.Of(t);
      r.placed_at = now;
    }
    // Nothing that SyncLoose reads has changed since it last left this collider's record in the world.
    if (!moved && same_shape && r.settled && r.settled == built && r.settled_epoch == layers_epoch_ &&
        r.settled_trigger == c->isTrigger && SameBits(r.settled_friction, c->friction) &&
        SameBits(r.settled_bounciness, c->bounciness)) {
      continue;
    }
    SyncLoose(r, moved, c->isTrigger ? Actor::Kind::Trigger : Actor::Kind::Static);
  }
  // The bodies that changed go through their colliders in order, as built or not.
  if (regather) {
    for (const physics::ColliderRecord& r : colliders_) {
      if (r.in_body && r.owner->regather) r.owner->Take(r.collider, r.shape, r.frame);
    }
  }

  const ProjectSettings& settings = ProjectSettings::Get();
  for (const auto& body : bodies_) {
    BodyActor& b = *body;
    if (b.regather && !(b.as_built && b.built_so_far == b.colliders.size())) {
      if (b.as_built) b.SpellOut();
      RebuildBody(b);
    } else if (b.layered_at == layers_epoch_) {
      continue;  // the same colliders on the same layers
    }

    std::uint32_t layers = 0, collides = 0;
    for (Collider* c : b.colliders) {
      const int layer = c->gameObject().layer();
      layers |= 1u << (layer & 31);
      collides |= settings.CollisionRow(layer);
    }
    const bool mixed = layers != 0 && (layers & (layers - 1)) != 0;
    if (layers != b.layers || collides != b.collides) {
      b.layers = layers;
      b.collides = collides;
      UpdateFilter(b);
    }
    b.mixed_layers = mixed;
    b.layered_at = layers_epoch_;
  }
}

void PhysicsWorld::SyncLoose(physics::ColliderRecord& record, bool moved, Actor::Kind kind) {
  Collider& collider = *record.collider;
  const ColliderShape& shape = record.shape;
  const physics::Placement& placement = record.placement;
  record.settled = nullptr;
  Actor* actor = collider.actor_ && collider.actor_->kind != Actor::Kind::Body ? collider.actor_ : nullptr;
  if (actor && (actor->kind != kind || actor->shapes[0] != shape)) {
    DropLoose(*actor);
    actor = nullptr;
  }
  // The object's pose follows from the placement and the shape's centre: with neither changed it is where
  // it was put.
  auto placed = [&placement, &shape] {
    return Pose{placement.pose.position + placement.pose.rotation * (placement.scale * shape.center),
                placement.pose.rotation};
  };
  if (!actor) {
    const Pose pose = placed();
    std::unique_ptr<btCollisionShape> built = collider.BuildShape(shape);
    if (!built) return;
    auto made = std::make_unique<Actor>(kind);
    made->colliders = {&collider};
    made->shapes = {shape};
    made->shape = std::move(built);
    made->object = std::make_unique<btCollisionObject>();
    btCollisionObject* object = made->object.get();
    object->setCollisionShape(made->shape.get());
    object->setUserPointer(made.get());
    object->setWorldTransform(pose.bt());
    if (kind == Actor::Kind::Trigger) {
      // Always awake, so its overlaps are tested even against sleeping bodies; never a contact response.
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
      object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
      object->forceActivationState(ISLAND_SLEEPING);
    }
    made->pose = pose;
    collider.actor_ = made.get();
    collider.part_ = 0;
    actor = made.get();
    loose_.push_back(std::move(made));
  } else if (moved) {
    if (const Pose pose = placed(); !(pose == actor->pose)) {
      actor->object->setWorldTransform(pose.bt());
      actor->pose = pose;
      if (actor->in_world) dynamics().updateSingleAabb(actor->object.get());
    }
  }
  // Written only when they change (bit for bit): the object is otherwise only read.
  btCollisionObject& object = *actor->object;
  const btScalar friction = Sanitized(collider.friction, 0);
  const btScalar bounciness = std::clamp(Sanitized(collider.bounciness, 0), 0.0f, 1.0f);
  if (!SameBits(object.getFriction(), friction)) object.setFriction(friction);
  if (!SameBits(object.getRestitution(), bounciness)) object.setRestitution(bounciness);

  const int layer = collider.gameObject().layer();
  const std::uint32_t layers = 1u << (layer & 31);
  const std::uint32_t collides = CollisionRow(layer);
  BodyActor* rider = record.owner;
  const bool repair = layers != actor->layers || collides != actor->collides || rider != actor->rider;
  actor->layers = layers;
  actor->collides = collides;
  actor->rider = rider;
  if (!actor->in_world) {
    AddToWorld(*actor);
  } else if (repair) {
    UpdateFilter(*actor);
  }

  // A later sync that finds all of the above the same has nothing to do (SyncColliders).
  record.settled = actor;
  record.settled_epoch = layers_epoch_;
  record.settled_trigger = collider.isTrigger;
  record.settled_friction = collider.friction;
  record.settled_bounciness = collider.bounciness;
}

void PhysicsWorld::RebuildBody(BodyActor& actor) {
  DetachJoints(actor);
  const Pose pose = actor.SimulatedPose();
  RemoveFromWorld(actor);

  for (Collider* c : actor.colliders) {
    if (c && c->actor_ == &actor) c->actor_ = nullptr;
  }
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  actor.colliders.clear();
  actor.shapes.clear();
  actor.frames.clear();
  for (const BodyActor::Part& part : actor.next) {
    std::unique_ptr<btCollisionShape> shape = part.collider->BuildShape(part.shape);
    if (!shape) continue;
    part.collider->actor_ = &actor;
    part.collider->part_ = static_cast<int>(actor.colliders.size());
    actor.colliders.push_back(part.collider);
    actor.shapes.push_back(part.shape);
    actor.frames.push_back(part.frame);
    parts.push_back(std::move(shape));
  }

  // The mass spreads over the colliders by volume (a uniform density); the principal axes of the result
  // give the centre-of-mass frame, and the inertia per kilogram.
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  auto compound = std::make_unique<btCompoundShape>();
  if (!parts.empty()) {
    btCompoundShape placed(false);
    std::vector<btScalar> shares;
    float total = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
      placed.addChildShape(actor.frames[i].bt(), parts[i].get());
      shares.push_back(Volume(actor.shapes[i]));
      total += shares.back();
    }
    for (btScalar& s : shares)
      s = total > 0 ? s / total : btScalar(1) / static_cast<btScalar>(shares.size());
    placed.calculatePrincipalAxisTransform(shares.data(), principal, inertia);
    const btTransform undo = principal.inverse();
    for (size_t i = 0; i < parts.size(); ++i)
      compound->addChildShape(undo * actor.frames[i].bt(), parts[i].get());
  }
  for (int axis = 0; axis < 3; ++axis)
    inertia[axis] = std::max(inertia[axis], btScalar(1e-6f));

  btRigidBody* rigid = actor.rigid();
  rigid->setCollisionShape(compound.get());
  actor.shape = std::move(compound);  // the old compound goes only now that the body no longer uses it
  actor.parts = std::move(parts);
  actor.com = principal;
  actor.com_inverse = principal.inverse();
  actor.inertia = FromBt(inertia);
  const btTransform placed_at = pose.bt() * principal;
  rigid->setWorldTransform(placed_at);
  rigid->setInterpolationWorldTransform(placed_at);
  actor.applied.mass = -1;  // mass properties again, with the new inertia
  ++actor.generation;
  actor.dirty = false;
  SyncBodySettings(actor, 0);
  AddToWorld(actor);
  rigid->activate(true);
}

void PhysicsWorld::SyncBodySettings(BodyActor& actor, float dt) {
  Rigidbody& body = *actor.body;
  const Collider* surface = actor.colliders.empty() ? nullptr : actor.colliders[0];
  const Vector3 gravity = Physics::gravity();
  const std::uint32_t flags =
      (body.useGravity ? 1u : 0u) | (body.isKinematic ? 2u : 0u) | (surface ? 4u : 0u);
  const physics::SettingsInputs inputs{{Bits(body.mass), Bits(body.drag), Bits(body.angularDrag), flags,
                                        Bits(body.constraints), Bits(surface ? surface->friction : 0.0f),
                                        Bits(surface ? surface->bounciness : 0.0f), Bits(gravity.x),
                                        Bits(gravity.y), Bits(gravity.z), Bits(dt)}};
  // The same inputs give the settings that were applied last, with the damping worked out for them.
  if (actor.applied.mass >= 0 && inputs == actor.applied_from) return;
  actor.applied_from = inputs;

  btRigidBody* rigid = actor.rigid();
  physics::BodySettings s;
  s.mass = body.mass;
  if (!(std::isfinite(s.mass) && s.mass > 0)) {
    if (!actor.warned_mass) {
      Debug::LogWarning("Rigidbody on \"" + body.gameObject().name() +
                        "\": mass must be above 0; using 1e-07");
      actor.warned_mass = true;
    }
    s.mass = 1e-7f;
  }
  s.mass = std::min(s.mass, 1e9f);
  s.kinematic = body.isKinematic;
  s.gravity = body.useGravity && !body.isKinematic;
  s.gravity_vector = gravity;
  if (dt > 0 && (body.drag != actor.damping_for[0] || body.angularDrag != actor.damping_for[1] ||
                 dt != actor.damping_for[2])) {
    s.linear_damping = BulletDamping(body.drag, dt);
    s.angular_damping = BulletDamping(body.angularDrag, dt);
    actor.damping_for[0] = body.drag;
    actor.damping_for[1] = body.angularDrag;
    actor.damping_for[2] = dt;
  } else {
    s.linear_damping = actor.applied.linear_damping;
    s.angular_damping = actor.applied.angular_damping;
  }
  s.constraints = static_cast<int>(body.constraints);
  s.friction = surface ? Sanitized(surface->friction, 0) : 0.6f;
  s.bounciness = surface ? std::clamp(Sanitized(surface->bounciness, 0), 0.0f, 1.0f) : 0.0f;
  const physics::BodySettings& a = actor.applied;
  if (s == a) return;

  const bool switch_kind = s.kinematic != a.kinematic || a.mass < 0;
  const bool readd = switch_kind && actor.in_world;
  if (readd) RemoveFromWorld(actor);
  if (s.mass != a.mass || switch_kind) {
    if (s.kinematic) {
      rigid->setMassProps(0, btVector3(0, 0, 0));
      // setMassProps marks a massless body static; a kinematic one is moved, so it is not.
      rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      rigid->setCollisionFlags(rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      rigid->setMassProps(s.mass, ToBt(actor.inertia * s.mass));
      if (switch_kind) rigid->forceActivationState(ACTIVE_TAG);
    }
    rigid->updateInertiaTensor();
    rigid->activate(true);
  }
  if (s.gravity != a.gravity || s.gravity_vector != a.gravity_vector || s.mass != a.mass || switch_kind) {
    rigid->setGravity(s.gravity ? ToBt(s.gravity_vector) : btVector3(0, 0, 0));
    if (s.gravity && s.gravity_vector != a.gravity_vector) rigid->activate(true);
  }
  if (s.linear_damping >= 0 &&
      (s.linear_damping != a.linear_damping || s.angular_damping != a.angular_damping)) {
    rigid->setDamping(s.linear_damping, std::max(0.0f, s.angular_damping));
  }
  if (s.constraints != a.constraints) {
    const RigidbodyConstraints c = body.constraints;
    using C = RigidbodyConstraints;
    rigid->setLinearFactor(btVector3(HasFlag(c, C::FreezePositionX) ? 0 : 1,
                                     HasFlag(c, C::FreezePositionY) ? 0 : 1,
                                     HasFlag(c, C::FreezePositionZ) ? 0 : 1));
    rigid->setAngularFactor(btVector3(HasFlag(c, C::FreezeRotationX) ? 0 : 1,
                                      HasFlag(c, C::FreezeRotationY) ? 0 : 1,
                                      HasFlag(c, C::FreezeRotationZ) ? 0 : 1));
    rigid->setLinearVelocity(rigid->getLinearVelocity() * rigid->getLinearFactor());
    rigid->setAngularVelocity(rigid->getAngularVelocity() * rigid->getAngularFactor());
  }
  rigid->setFriction(s.friction);
  rigid->setRestitution(s.bounciness);
  actor.applied = s;
  if (readd) AddToWorld(actor);
}

void PhysicsWorld::SyncBodyPose(BodyActor& actor, float dt) {
  const Transform& t = *actor.transform;
  const Pose now = actor.seen && !t.MovedSince(actor.seen_at) ? *actor.seen : placements_.Of(t).pose;
  std::optional<Pose> target;
  if (!actor.seen || !(now == *actor.seen)) target = now;
  if (actor.move_position || actor.move_rotation) {
    Pose moved = target.value_or(actor.SimulatedPose());
    if (actor.move_position) moved.position = *actor.move_position;
    if (actor.move_rotation) moved.rotation = *actor.move_rotation;
    actor.move_position.reset();
    actor.move_rotation.reset();
    target = moved;
  }
  actor.seen = now;
  actor.seen_at = Transform::changeCount();

  btRigidBody* rigid = actor.rigid();
  const bool kinematic = rigid->isKinematicObject();
  if (target) {
    const btTransform placed = target->bt() * actor.com;
    rigid->setWorldTransform(placed);
    if (!kinematic) {
      rigid->setInterpolationWorldTransform(placed);
      actor.previous = actor.last = *target;
      actor.from_known = false;
      rigid->activate(true);
    }
    if (actor.in_world) dynamics().updateSingleAabb(rigid);
  }
  if (kinematic && dt > 0) {
    // A kinematic body travels during the step, from where the last step left it to its target, as a
    // velocity (which is what pushes bodies and drives joints); Bullet leaves kinematic bodies where they
    // are, so the step starts it at the beginning of its move and puts it at the end afterwards (Step).
    const btTransform to = rigid->getWorldTransform();
    BodyActor::Travel& travel = actor.travel;
    const bool same = travel.known && actor.step_start && travel.dt == dt &&
                      travel.generation == actor.generation &&
                      std::memcmp(&travel.start, &*actor.step_start, sizeof(Pose)) == 0 &&
                      std::memcmp(&travel.to, &to, sizeof(btTransform)) == 0;
    if (!same) {
      travel.from = actor.step_start ? actor.step_start->bt() * actor.com : to;
      btTransformUtil::calculateVelocity(travel.from, to, dt, travel.linear, travel.angular);
      travel.known = actor.step_start.has_value();
      if (travel.known) travel.start = *actor.step_start;
      travel.to = to;
      travel.dt = dt;
      travel.generation = actor.generation;
    }
    rigid->setLinearVelocity(travel.linear);
    rigid->setAngularVelocity(travel.angular);
    rigid->setWorldTransform(travel.from);
    rigid->setInterpolationWorldTransform(travel.from);
    actor.kinematic_target = to;
  }
}

}  // namespace engine
