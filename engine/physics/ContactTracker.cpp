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
  current_.clear();
  ++clears_;
}

ContactTracker::Pair& ContactTracker::PairFor(const Key& key, Collider* first, Actor* first_actor,
                                              Collider* second, Actor* second_actor) {
  // Points of one pair come together (a manifold per pair of shapes), so the last pair is the usual
  // answer; a pair's first point searches.
  if (!current_.empty() && current_.back().key == key) return current_.back();
  for (Pair& p : current_) {
    if (p.key == key) return p;
  }
  Pair& pair = current_.emplace_back();
  pair.key = key;
  BodyActor* body_a = (first->GetInstanceID() < second->GetInstanceID() ? first_actor : second_actor)->Body();
  BodyActor* body_b = (first->GetInstanceID() < second->GetInstanceID() ? second_actor : first_actor)->Body();
  Collider* collider_a = first->GetInstanceID() < second->GetInstanceID() ? first : second;
  Collider* collider_b = collider_a == first ? second : first;

  // A pair that touched in the last step keeps its references (no counting up and down of the shared
  // lifetimes every step), as long as it still belongs to the same bodies.
  auto old = std::lower_bound(previous_.begin(), previous_.end(), key,
                              [](const Pair& p, const Key& k) { return p.key < k; });
  const bool continued = old != previous_.end() && old->key == key && old->a.collider.get() == collider_a &&
                         old->b.collider.get() == collider_b &&
                         old->a.body.get() == (body_a ? body_a->body : nullptr) &&
                         old->b.body.get() == (body_b ? body_b->body : nullptr);
  auto side = [](Side& s, Collider* c, BodyActor* body) {
    s.collider = c;
    s.object = &c->gameObject();
    if (body) {
      s.body = body->body;
      if (&body->body->gameObject() != &c->gameObject()) s.body_object = &body->body->gameObject();
    }
  };
  if (continued) {
    pair.a = std::move(old->a);
    pair.b = std::move(old->b);
    pair.points = std::move(old->points);
    pair.points.clear();
  } else {
    side(pair.a, collider_a, body_a);
    side(pair.b, collider_b, body_b);
    if (!spare_points_.empty()) {
      pair.points = std::move(spare_points_.back());
      spare_points_.pop_back();
      pair.points.clear();
    } else {
      pair.points.reserve(4);  // a manifold's most
    }
  }
  pair.a.velocity = body_a ? physics::FromBt(body_a->pre_solve_velocity) : Vector3(0);
  pair.b.velocity = body_b ? physics::FromBt(body_b->pre_solve_velocity) : Vector3(0);
  pair.awake = Awake(body_a) || Awake(body_b);
  pair.wants_points = !continued || pair.awake;
  return pair;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  // Listener lists of a world that was cleared go now, outside any callback that may be reading them.
  if (ears_cleared_ != clears_) {
    ears_.clear();
    ears_cleared_ = clears_;
  }
  current_.clear();
  current_.reserve(previous_.size() + 16);
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    auto* actor0 = static_cast<Actor*>(m->getBody0()->getUserPointer());
    auto* actor1 = static_cast<Actor*>(m->getBody1()->getUserPointer());
    if (!actor0 || !actor1) continue;
    const bool trigger = actor0->kind == Actor::Kind::Trigger || actor1->kind == Actor::Kind::Trigger;
    // Triggers report real overlap; solid shapes also the near misses that their contacts already hold.
    const float reach = trigger ? 0 : Physics::kContactOffset;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > reach) continue;
      Collider* c0 = actor0->ColliderAt(p.m_index0);
      Collider* c1 = actor1->ColliderAt(p.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const int id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
      const Key key{trigger ? 0 : 1, std::min(id0, id1), std::max(id0, id1)};
      Pair& pair = PairFor(key, c0, actor0, c1, actor1);
      if (!trigger && pair.wants_points) {
        // Bullet's normal points from the second object to the first.
        const Vector3 normal = physics::FromBt(p.m_normalWorldOnB);
        pair.points.push_back(Point{physics::FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) / 2),
                                    id0 < id1 ? normal : -normal, p.getDistance()});
      }
    }
  }
  // Sorted through an index: a pair is large, so each moves once.
  order_.resize(current_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i)
    order_[i] = i;
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t x, std::uint32_t y) { return current_[x].key < current_[y].key; });
  sorted_.clear();
  for (std::uint32_t i : order_)
    sorted_.push_back(std::move(current_[i]));
  current_.swap(sorted_);
}

void ContactTracker::Dispatch() {
  // The callbacks may change anything, this tracker included (a renewed world clears it): they run from
  // lists taken out of it.
  std::vector<Pair> before = std::move(previous_);
  std::vector<Pair> now = std::move(current_);
  previous_.clear();
  current_.clear();
  const std::uint64_t clears = clears_;
  spare_points_.reserve(spare_points_.size() + before.size());

  auto prev = before.begin();
  auto cur = now.begin();
  while (prev != before.end() || cur != now.end()) {
    if (cur == now.end() || (prev != before.end() && prev->key < cur->key)) {
      Deliver(Phase::Exit, *prev);
      spare_points_.push_back(std::move(prev->points));
      ++prev;
    } else if (prev == before.end() || cur->key < prev->key) {
      Deliver(Phase::Enter, *cur++);
    } else {
      if (cur->awake) Deliver(Phase::Stay, *cur);
      ++prev;
      ++cur;
    }
  }
  if (clears == clears_) {
    previous_ = std::move(now);
    before.clear();
    current_ = std::move(before);  // its storage serves the next step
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
