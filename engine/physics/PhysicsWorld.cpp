#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace physics {

BodyActor::BodyActor(Rigidbody& b) : Actor(Kind::Body), body(&b), transform(&b.transform()) {}

BodyActor* Actor::Body() {
  return kind == Kind::Body ? static_cast<BodyActor*>(this) : rider;
}

}  // namespace physics

namespace {

using physics::Actor;
using physics::BodyActor;
using physics::Pose;
using physics::ToBt;

// A contact's friction and bounciness: the mean of the two surfaces (Bullet multiplies by default, which
// makes two ordinary surfaces slide like ice).
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) / 2;
}
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) / 2;
}

bool IsDynamic(Actor& a) {
  return a.kind == Actor::Kind::Body && !static_cast<BodyActor&>(a).rigid()->isStaticOrKinematicObject();
}

}  // namespace

// The parts of the Bullet world that PhysicsWorld::Bullet holds: named, as the members of a class with
// linkage cannot have file-local types.
namespace physics {

// Which records may touch at all, decided once per pair when their bounds first overlap: the collision
// matrix must allow some layer of one with some layer of the other; a trigger needs a body on either
// side (kinematic counts) and never meets the body it rides on; solid shapes need a dynamic body, since
// nothing else responds to a contact.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* a = static_cast<Actor*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<Actor*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b || (a->layers & b->collides) == 0) return false;
    BodyActor* body_a = a->Body();
    BodyActor* body_b = b->Body();
    if (body_a && body_a == body_b) return false;
    if (a->kind == Actor::Kind::Trigger || b->kind == Actor::Kind::Trigger) return body_a || body_b;
    return IsDynamic(*a) || IsDynamic(*b);
  }
};

// Runs a hook between finding this step's contacts and solving them.
class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, PhysicsWorld* world)
      : btCollisionDispatcher(config), world_(world) {}
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  PhysicsWorld* world_;
};

// Bullet derives a kinematic body's velocity from its last two poses at the start of each step; Sync sets
// it from the body's move through the step instead.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar) override {}
};

}  // namespace physics

namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent())
    ++depth;
  return depth;
}

// Has the transform moved since the physics last wrote or read its pose?
bool MovedSinceSeen(const BodyActor& body) {
  return !body.seen || body.transform->MovedSince(body.seen_at);
}

}  // namespace

struct PhysicsWorld::Bullet {
  explicit Bullet(PhysicsWorld* owner) : dispatcher(&config, owner) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping and static records keep their bounds; whatever moves is updated where it is moved.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own gravity (or none)
  }
  btDefaultCollisionConfiguration config;
  physics::Dispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  physics::DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics::PairFilter filter;
};

void physics::Dispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                    const btDispatcherInfo& info, btDispatcher* dispatcher) {
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
  world_->AfterNarrowphase();
}

// Bullet's world is made when something first needs it: a run that shows only pictures and text (the
// title) never makes one.
btDiscreteDynamicsWorld& PhysicsWorld::dynamics() {
  if (!bullet_) CreateBullet();
  return bullet_->world;
}

btCollisionDispatcher& PhysicsWorld::dispatcher() {
  if (!bullet_) CreateBullet();
  return bullet_->dispatcher;
}

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: components may unregister during static destruction.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() {
  gCalculateCombinedFrictionCallback = &MeanFriction;
  gCalculateCombinedRestitutionCallback = &MeanRestitution;
}

void PhysicsWorld::CreateBullet() {
  bullet_ = std::make_unique<Bullet>(this);
  used_ = false;
}

void PhysicsWorld::DestroyBullet() {
  bullet_.reset();
}

// Bullet's broadphase and pair cache keep counters and orderings from everything that was ever in them;
// a world that starts empty again is rebuilt, so a scene behaves the same whatever ran before it.
void PhysicsWorld::MaybeRenew() {
  if (!used_ || !bodies_.empty() || !loose_.empty()) return;
  for (ConfigurableJoint* joint : joints_) {
    if (joint->record_->constraint) return;  // cannot happen without bodies; kept safe
  }
  DestroyBullet();  // the next use makes a new one
  contacts_.Clear();
}

// --- registration ---

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body.actor_) return;
  const GameObject& object = body.gameObject();
  if (body_on_.count(&object)) {
    Debug::LogWarning("Rigidbody on \"" + object.name() +
                      "\": the object already has a body; this one is ignored");
    return;
  }
  auto actor = std::make_unique<BodyActor>(body);
  actor->order = next_order_++;
  actor->shape = std::make_unique<btCompoundShape>();
  const Pose pose = physics::WorldPlacement(body.transform()).pose;
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, actor->shape.get(), btVector3(1, 1, 1));
  info.m_startWorldTransform = pose.bt();
  info.m_linearSleepingThreshold = 0.1f;
  info.m_angularSleepingThreshold = 0.1f;
  actor->object = std::make_unique<btRigidBody>(info);
  btRigidBody* rigid = actor->rigid();
  rigid->setUserPointer(actor.get());
  rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rigid->setLinearVelocity(ToBt(body.pending_velocity_));
  rigid->setAngularVelocity(ToBt(body.pending_angular_velocity_));
  actor->seen = pose;
  actor->seen_at = Transform::changeCount();
  actor->previous = actor->last = pose;
  actor->inertia = Vector3(0.1f);  // until colliders say otherwise: a ball of about a metre
  body.actor_ = actor.get();
  body_on_[&object] = actor.get();
  ++bodies_version_;
  SyncBodySettings(*actor, 0);
  AddToWorld(*actor);
  bodies_.push_back(std::move(actor));
  used_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  BodyActor* actor = body.actor_;
  if (!actor) return;
  DetachJoints(*actor);
  for (Collider* c : actor->colliders) {
    if (c && c->actor_ == actor) c->actor_ = nullptr;
  }
  // Triggers riding on it pair differently now: they are rebuilt at the next sync.
  std::vector<Actor*> riders;
  for (const auto& loose : loose_) {
    if (loose->rider == actor) riders.push_back(loose.get());
  }
  for (Actor* rider : riders)
    DropLoose(*rider);
  RemoveFromWorld(*actor);
  body_on_.erase(&body.gameObject());
  ++bodies_version_;
  body.actor_ = nullptr;
  body.pending_velocity_ = Vector3(0);
  body.pending_angular_velocity_ = Vector3(0);
  std::erase_if(bodies_, [actor](const auto& b) { return b.get() == actor; });
  MaybeRenew();
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.registered_) return;
  collider.registered_ = true;
  physics::ColliderRecord& record = colliders_.emplace_back();
  record.collider = &collider;
  record.transform = &collider.transform();
  used_ = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (!collider.registered_) return;
  collider.registered_ = false;
  std::erase_if(colliders_,
                [&collider](const physics::ColliderRecord& r) { return r.collider == &collider; });
  if (Actor* actor = collider.actor_) {
    if (actor->kind == Actor::Kind::Body) {
      auto* body = static_cast<BodyActor*>(actor);
      for (Collider*& c : body->colliders) {
        if (c == &collider) c = nullptr;
      }
      body->dirty = true;
    } else {
      DropLoose(*actor);
    }
  }
  collider.actor_ = nullptr;
  contacts_.RecordsChanged();
  MaybeRenew();
}

void PhysicsWorld::AddJoint(ConfigurableJoint& joint) {
  if (joint.record_) return;
  joint.record_ = std::make_unique<physics::JointRecord>();
  joints_.push_back(&joint);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& joint) {
  if (!joint.record_) return;
  if (joint.record_->constraint) dynamics().removeConstraint(joint.record_->constraint.get());
  joint.record_.reset();
  std::erase(joints_, &joint);
}

void PhysicsWorld::DetachJoints(const BodyActor& actor) {
  for (ConfigurableJoint* joint : joints_) {
    physics::JointRecord& r = *joint->record_;
    if (r.key.a != &actor && r.key.b != &actor) continue;
    if (r.constraint) dynamics().removeConstraint(r.constraint.get());
    r.constraint.reset();
    r.built = false;
    r.key = {};
  }
}

void PhysicsWorld::DropLoose(Actor& actor) {
  RemoveFromWorld(actor);
  for (Collider* c : actor.colliders) {
    if (c && c->actor_ == &actor) c->actor_ = nullptr;
  }
  std::erase_if(loose_, [&actor](const auto& a) { return a.get() == &actor; });
}

void PhysicsWorld::AddToWorld(Actor& actor) {
  if (actor.in_world) return;
  const int all = btBroadphaseProxy::AllFilter;
  if (actor.kind == Actor::Kind::Body) {
    dynamics().addRigidBody(static_cast<BodyActor&>(actor).rigid(), all, all);
  } else {
    dynamics().addCollisionObject(actor.object.get(), all, all);
  }
  actor.in_world = true;
  contacts_.RecordsChanged();
}

void PhysicsWorld::RemoveFromWorld(Actor& actor) {
  if (!actor.in_world) return;
  if (actor.kind == Actor::Kind::Body) {
    dynamics().removeRigidBody(static_cast<BodyActor&>(actor).rigid());
  } else {
    dynamics().removeCollisionObject(actor.object.get());
  }
  actor.in_world = false;
  contacts_.RecordsChanged();
}

// Pairs are decided when they form: taking the record out and putting it back has them decided again.
void PhysicsWorld::UpdateFilter(Actor& actor) {
  if (!actor.in_world) return;
  RemoveFromWorld(actor);
  AddToWorld(actor);
}

// --- lookups ---

BodyActor* PhysicsWorld::BodyOn(const GameObject& object) const {
  auto it = body_on_.find(&object);
  return it == body_on_.end() ? nullptr : it->second;
}

BodyActor* PhysicsWorld::OwnerOf(const Collider& collider) const {
  for (const GameObject* go = &collider.gameObject(); go; go = go->parent()) {
    if (BodyActor* body = BodyOn(*go)) return body;
  }
  return nullptr;
}

std::uint32_t PhysicsWorld::CollisionRow(int layer) {
  return ProjectSettings::Get().CollisionRow(layer);
}

// --- the step ---

void PhysicsWorld::Step(float dt) {
  if (stepping_) throw std::logic_error("Physics::Step: called from inside a physics step or its callbacks");
  if (!(std::isfinite(dt) && dt > 0)) {
    throw std::invalid_argument("Physics::Step: the step must be a positive number of seconds");
  }
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(stepping_);

  Sync(dt);
  if (!bullet_ && bodies_.empty()) return;  // nothing has ever entered the world
  dynamics().stepSimulation(dt, 0, dt);
  for (const auto& body : bodies_) {
    btRigidBody* rigid = body->rigid();
    if (body->kinematic_target) {
      rigid->setWorldTransform(*body->kinematic_target);
      rigid->setInterpolationWorldTransform(*body->kinematic_target);
      dynamics().updateSingleAabb(rigid);
      body->kinematic_target.reset();
    }
    if (rigid->isStaticOrKinematicObject()) continue;
    const float max_spin = std::max(0.0f, body->body->maxAngularVelocity);
    const btVector3 w = rigid->getAngularVelocity();
    if (w.length2() > max_spin * max_spin) rigid->setAngularVelocity(w * (max_spin / w.length()));
  }
  WritePoses(1, true);
  contacts_.Collect(dispatcher());
  contacts_.Dispatch();
}

void PhysicsWorld::AfterNarrowphase() {
  for (const auto& body : bodies_)
    body->pre_solve_velocity = body->rigid()->getLinearVelocity();

  // A body whose colliders sit on several layers was paired for the union of them; contacts between
  // colliders whose own layers do not collide are dropped here, before they are solved.
  btDispatcher& dispatcher = this->dispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* a = static_cast<Actor*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Actor*>(m->getBody1()->getUserPointer());
    if (!a || !b || (!a->mixed_layers && !b->mixed_layers)) continue;
    for (int j = m->getNumContacts() - 1; j >= 0; --j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      const Collider* ca = a->ColliderAt(p.m_index0);
      const Collider* cb = b->ColliderAt(p.m_index1);
      if (!ca || !cb || !(CollisionRow(ca->gameObject().layer()) & (1u << cb->gameObject().layer()))) {
        m->removeContactPoint(j);
      }
    }
  }
}

void PhysicsWorld::WritePoses(float alpha, bool after_step) {
  // Parents first: a child's local pose is derived from its parent's final world pose. Bodies of one depth
  // keep their registration order.
  placements_.Clear();
  if (ordered_hierarchy_ != Transform::hierarchyVersion() || ordered_bodies_ != bodies_version_) {
    std::vector<std::pair<int, BodyActor*>> order;
    for (const auto& body : bodies_) {
      const Transform* parent = body->body->transform().parent();
      body->above = parent ? placements_.Owner(*parent, *this) : nullptr;
      body->read_below = false;
      body->parent_known = false;
      order.emplace_back(Depth(body->body->transform()), body.get());
    }
    for (const auto& body : bodies_) {
      if (body->above && body->above->transform != body->transform->parent()) body->above->read_below = true;
    }
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
      return x.first != y.first ? x.first < y.first : x.second->order < y.second->order;
    });
    write_order_.clear();
    for (const auto& entry : order)
      write_order_.push_back(entry.second);
    ordered_hierarchy_ = Transform::hierarchyVersion();
    ordered_bodies_ = bodies_version_;
  }

  // Between steps, code (a contact callback) may have moved a body: that is for the next step to take up,
  // so this pass leaves it where code put it. Which bodies those are is settled before any is written:
  // writing a body moves the bodies below it, which is not a move by code.
  if (!after_step) {
    for (BodyActor* body : write_order_) {
      body->moved_by_code =
          MovedSinceSeen(*body) && (!body->seen || !(placements_.Of(*body->transform).pose == *body->seen));
    }
    placements_.Clear();  // what was read above goes stale as the bodies are written
  }

  // Parents first also keeps the cache true: a transform is read only once every body above it is written.
  const int pass = ++write_pass_;
  for (BodyActor* body : write_order_) {
    if (after_step) {
      // A sleeping body has not moved (a teleport while asleep wakes it), and a body whose frame is the
      // one its last pose was worked out from (a kinematic body standing still) keeps that pose.
      const btRigidBody* rigid = body->rigid();
      Pose simulated = body->last;
      if ((rigid->isActive() || rigid->isKinematicObject()) &&
          !(body->from_known && body->from_generation == body->generation &&
            std::memcmp(&body->last_from, &rigid->getWorldTransform(), sizeof(btTransform)) == 0)) {
        simulated = body->SimulatedPose();
        body->from_known = true;
        body->from_generation = body->generation;
        body->last_from = rigid->getWorldTransform();
      }
      body->previous = body->last;
      body->last = simulated;
      body->step_start = simulated;
    }
    if (!after_step && body->moved_by_code) continue;
    Transform& t = *body->transform;
    Pose drawn = body->last;
    if (!after_step && body->body->interpolation == RigidbodyInterpolation::Interpolate) {
      drawn.position = glm::mix(body->previous.position, body->last.position, alpha);
      drawn.rotation = glm::normalize(glm::slerp(body->previous.rotation, body->last.rotation, alpha));
    }
    // Nothing to do for a body that has not moved, unless a body above it was just written (which moved
    // this one along).
    bool carried = false;
    for (const BodyActor* above = body->above; above && !carried; above = above->above)
      carried = above->written_pass == pass;
    if (!carried && body->written && drawn == *body->written) continue;

    // A parent that is a body written in this pass stands where it was just placed, and the inverse of
    // its rotation serves all its children. Any other parent stands where it stood when its placement was
    // last worked out, unless some transform from it up to the root changed since.
    const Transform* parent = t.parent();
    BodyActor* above = body->above;
    const physics::Placement* at = &body->parent_at;
    Quaternion undo;
    if (!parent) {
      body->parent_at = {};
      undo = physics::Inverse(body->parent_at.pose.rotation);  // the identity, with GLM's signed zeros
    } else if (above && above->transform == parent && above->written_pass == pass) {
      at = &above->placed;
      if (above->undo_pass != pass) {
        above->undo = physics::Inverse(above->placed.pose.rotation);
        above->undo_pass = pass;
      }
      undo = above->undo;
    } else {
      if (!body->parent_known || parent->MovedSince(body->parent_at_stamp)) {
        body->parent_at = placements_.Of(*parent);
        body->parent_undo = physics::Inverse(body->parent_at.pose.rotation);
        body->parent_at_stamp = Transform::changeCount();
        body->parent_known = true;
      }
      undo = body->parent_undo;
    }
    const Vector3 offset = physics::Rotate(undo, drawn.position - at->pose.position);
    // Dividing by a scale of exactly 1 gives the same floats.
    const Vector3& s = at->scale;
    if (s.x == 1 && s.y == 1 && s.z == 1) {
      t.set_localPosition(offset);
    } else {
      auto divide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : 0.0f; };
      t.set_localPosition({divide(offset.x, s.x), divide(offset.y, s.y), divide(offset.z, s.z)});
    }
    t.set_localRotation(physics::Multiply(undo, drawn.rotation));
    body->placed = physics::Compose(*at, t.localPosition(), t.localRotation(), t.localScale());
    // Only a body below whose parent is not this body reads this transform through the cache, and only
    // once this body is written: nothing in the pass reads it before.
    if (body->read_below) placements_.Set(t, body->placed);
    body->seen = body->placed.pose;
    body->seen_at = Transform::changeCount();
    body->written = drawn;
    body->written_pass = pass;
  }
}

void PhysicsWorld::Interpolate(float alpha) {
  if (!std::isfinite(alpha)) return;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  const bool any = std::any_of(bodies_.begin(), bodies_.end(), [](const auto& b) {
    return b->body->interpolation == RigidbodyInterpolation::Interpolate;
  });
  if (any) WritePoses(alpha, false);
}

}  // namespace engine
