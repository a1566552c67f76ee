#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

GameObject* Collision::gameObject() const {
  if (Rigidbody* body = rigidbody_.get()) return &body->gameObject();
  if (Collider* collider = collider_.get()) return &collider->gameObject();
  return nullptr;
}

Transform* Collision::transform() const {
  GameObject* object = gameObject();
  return object ? &object->transform() : nullptr;
}

namespace {

using physics::Actor;
using physics::BodyActor;

// Asleep bodies, and kinematic ones standing still, do not keep a pair "staying".
bool Awake(BodyActor* body) {
  if (!body) return false;
  const btRigidBody* r = body->rigid();
  if (r->isKinematicObject())
    return r->getLinearVelocity().length2() > 0 || r->getAngularVelocity().length2() > 0;
  return r->isActive();
}

}  // namespace

void ContactTracker::Clear() {
  previous_.clear();
  fresh_.clear();
  ++clears_;
}

ContactTracker::Pair& ContactTracker::PairFor(const Key& key, Collider* first, Actor* first_actor,
                                              Collider* second, Actor* second_actor) {
  const bool first_is_a = first->GetInstanceID() < second->GetInstanceID();
  BodyActor* body_a = (first_is_a ? first_actor : second_actor)->Body();
  BodyActor* body_b = (first_is_a ? second_actor : first_actor)->Body();
  Collider* collider_a = first_is_a ? first : second;
  Collider* collider_b = first_is_a ? second : first;
  auto side = [](Side& s, Collider* c, BodyActor* body) {
    s = Side{};
    s.collider = c;
    s.object = &c->gameObject();
    if (body) {
      s.body = body->body;
      if (&body->body->gameObject() != &c->gameObject()) s.body_object = &body->body->gameObject();
    }
  };
  auto update = [&](Pair& pair, bool continued) {
    pair.seen = collects_;
    pair.points.clear();
    pair.a.velocity = body_a ? physics::FromBt(body_a->pre_solve_velocity) : Vector3(0);
    pair.b.velocity = body_b ? physics::FromBt(body_b->pre_solve_velocity) : Vector3(0);
    pair.awake = Awake(body_a) || Awake(body_b);
    pair.wants_points = !continued || pair.awake;
  };

  // A pair that touched in the last step is taken up where it is, keeping its references (no counting up
  // and down of the shared lifetimes every step) as long as it still belongs to the same bodies.
  auto old = std::lower_bound(previous_.begin(), previous_.end(), key,
                              [](const Pair& p, const Key& k) { return p.key < k; });
  if (old != previous_.end() && old->key == key) {
    Pair& pair = *old;
    if (pair.seen == collects_) return pair;
    const bool continued = pair.a.collider.get() == collider_a && pair.b.collider.get() == collider_b &&
                           pair.a.body.get() == (body_a ? body_a->body : nullptr) &&
                           pair.b.body.get() == (body_b ? body_b->body : nullptr);
    if (!continued) {
      side(pair.a, collider_a, body_a);
      side(pair.b, collider_b, body_b);
    }
    update(pair, continued);
    return pair;
  }
  for (Pair& p : fresh_) {
    if (p.key == key) return p;
  }
  Pair& pair = fresh_.emplace_back();
  pair.key = key;
  side(pair.a, collider_a, body_a);
  side(pair.b, collider_b, body_b);
  if (!spare_points_.empty()) {
    pair.points = std::move(spare_points_.back());
    spare_points_.pop_back();
  } else {
    pair.points.reserve(4);  // a manifold's most
  }
  update(pair, false);
  return pair;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  // Listener lists of a world that was cleared go now, outside any callback that may be reading them.
  if (ears_cleared_ != clears_) {
    ears_.clear();
    ears_cleared_ = clears_;
  }
  ++collects_;
  fresh_.clear();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* actor0 = static_cast<Actor*>(m->getBody0()->getUserPointer());
    auto* actor1 = static_cast<Actor*>(m->getBody1()->getUserPointer());
    if (!actor0 || !actor1) continue;
    const bool trigger = actor0->kind == Actor::Kind::Trigger || actor1->kind == Actor::Kind::Trigger;
    // Triggers report real overlap; solid shapes also the near misses that their contacts already hold.
    const float reach = trigger ? 0 : Physics::kContactOffset;
    // Points of one pair come together (a manifold per pair of shapes): the pair of the last point is the
    // usual answer.
    Pair* pair = nullptr;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > reach) continue;
      Collider* c0 = actor0->ColliderAt(p.m_index0);
      Collider* c1 = actor1->ColliderAt(p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const int id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
      const Key key{trigger ? 0 : 1, std::min(id0, id1), std::max(id0, id1)};
      if (!pair || !(pair->key == key)) pair = &PairFor(key, c0, actor0, c1, actor1);
      if (!trigger && pair->wants_points) {
        // Bullet's normal points from the second object to the first.
        const Vector3 normal = physics::FromBt(p.m_normalWorldOnB);
        pair->points.push_back(Point{physics::FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) / 2),
                                     id0 < id1 ? normal : -normal, p.getDistance()});
      }
    }
  }
  std::sort(fresh_.begin(), fresh_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void ContactTracker::Dispatch() {
  // The callbacks may change anything, this tracker included (a renewed world clears it): they run from
  // lists taken out of it.
  std::vector<Pair> before = std::move(previous_);
  std::vector<Pair> fresh = std::move(fresh_);
  std::vector<Pair> next = std::move(next_);
  previous_.clear();
  fresh_.clear();
  next.clear();
  const std::uint64_t clears = clears_;
  const std::uint64_t collect = collects_;
  // In a steady step every pair of the last step touches again and none is new: the list stays as it is.
  const bool same = fresh.empty() && std::all_of(before.begin(), before.end(),
                                                 [collect](const Pair& p) { return p.seen == collect; });
  spare_points_.reserve(spare_points_.size() + before.size());

  auto prev = before.begin();
  auto cur = fresh.begin();
  while (prev != before.end() || cur != fresh.end()) {
    if (cur == fresh.end() || (prev != before.end() && prev->key < cur->key)) {
      if (prev->seen == collect) {
        if (prev->awake) Deliver(Phase::Stay, *prev);
        if (!same) next.push_back(std::move(*prev));
      } else {
        Deliver(Phase::Exit, *prev);
        spare_points_.push_back(std::move(prev->points));
      }
      ++prev;
    } else {
      Deliver(Phase::Enter, *cur);
      next.push_back(std::move(*cur++));
    }
  }
  if (clears == clears_) {
    // The storage of each list serves the next step.
    if (same) {
      previous_ = std::move(before);
      next_ = std::move(next);
    } else {
      previous_ = std::move(next);
      before.clear();
      next_ = std::move(before);
    }
    fresh.clear();
    fresh_ = std::move(fresh);
  }
}

void ContactTracker::Deliver(Phase phase, Pair& pair) {
  DeliverSide(phase, pair.key.kind == 0, pair, true);
  DeliverSide(phase, pair.key.kind == 0, pair, false);
}

const std::vector<ContactTracker::Ear>& ContactTracker::EarsOf(Side& side, int which) {
  static const std::vector<Ear> none;
  GameObject* object = (which == 0 ? side.object : side.body_object).get();
  if (!object) return none;
  if (!side.ears[which]) side.ears[which] = &ears_[object->GetInstanceID()];
  ObjectEars& e = *side.ears[which];
  if (e.known && e.version == object->componentsVersion()) return e.ears;
  e.ears.clear();
  object->ForEachComponent([&e, object](Component* component) {
    if (auto* listener = dynamic_cast<CollisionListener*>(component))
      e.ears.push_back({component, listener, object});
  });
  e.known = true;
  e.version = object->componentsVersion();
  return e.ears;
}

void ContactTracker::DeliverSide(Phase phase, bool trigger, Pair& pair, bool side_a) {
  Side& self = side_a ? pair.a : pair.b;
  const Side& other = side_a ? pair.b : pair.a;
  if (trigger && !other.collider) return;

  // Most colliders have no listener: find them before building anything to hand over. The lists are what
  // the step found: a listener added by a callback hears from the next delivery on.
  const std::vector<Ear>* lists[2] = {&EarsOf(self, 0), &EarsOf(self, 1)};
  if (lists[0]->empty() && lists[1]->empty()) return;

  Collision& collision = collision_;
  collision.contacts_.clear();
  if (!trigger) {
    // An exit reports where things stood when they last touched, but no contacts.
    collision.collider_ = other.collider;
    collision.rigidbody_ = other.body;
    collision.relative_velocity_ = other.velocity - self.velocity;
    if (phase != Phase::Exit) {
      for (const Point& p : pair.points) {
        collision.contacts_.push_back(ContactPoint{p.point, side_a ? p.normal : -p.normal, p.separation,
                                                   self.collider, other.collider});
      }
    }
  }

  for (const std::vector<Ear>* list : lists) {
    for (const Ear& ear : *list) {
      // Earlier callbacks may have switched this one off, or destroyed it or the other collider.
      Component* component = ear.component.get();
      if (!component || !component->isActiveAndEnabled()) continue;
      Collider* other_collider = other.collider.get();
      if (trigger && !other_collider) return;
      CollisionListener* listener = ear.listener;
      try {
        switch (phase) {
          case Phase::Enter:
            trigger ? listener->OnTriggerEnter(*other_collider) : listener->OnCollisionEnter(collision);
            break;
          case Phase::Stay:
            trigger ? listener->OnTriggerStay(*other_collider) : listener->OnCollisionStay(collision);
            break;
          case Phase::Exit:
            trigger ? listener->OnTriggerExit(*other_collider) : listener->OnCollisionExit(collision);
            break;
        }
      } catch (const std::exception& e) {
        Debug::LogException(std::string("collision callback on \"") + ear.object->name() + "\": " + e.what());
      }
    }
  }
}

}  // namespace engine
