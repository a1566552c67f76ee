#include "engine/physics/ContactTracker.h"

#include <exception>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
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
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  current_.clear();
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
      const bool first_is_a = c0->GetInstanceID() < c1->GetInstanceID();
      const Key key{trigger ? 0 : 1, std::min(c0->GetInstanceID(), c1->GetInstanceID()),
                    std::max(c0->GetInstanceID(), c1->GetInstanceID())};
      auto [it, fresh] = current_.try_emplace(key);
      Pair& pair = it->second;
      if (fresh) {
        auto side = [](Collider* c, Actor* actor) {
          Side s;
          s.collider = c;
          s.object = &c->gameObject();
          if (BodyActor* body = actor->Body()) {
            s.body = body->body;
            if (&body->body->gameObject() != &c->gameObject()) s.body_object = &body->body->gameObject();
            s.velocity = physics::FromBt(body->pre_solve_velocity);
          }
          return s;
        };
        pair.a = first_is_a ? side(c0, actor0) : side(c1, actor1);
        pair.b = first_is_a ? side(c1, actor1) : side(c0, actor0);
        pair.awake = Awake(actor0->Body()) || Awake(actor1->Body());
      }
      if (!trigger) {
        // Bullet's normal points from the second object to the first.
        const Vector3 normal = physics::FromBt(p.m_normalWorldOnB);
        pair.points.push_back(Point{physics::FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) / 2),
                                    first_is_a ? normal : -normal, p.getDistance()});
      }
    }
  }
}

void ContactTracker::Dispatch() {
  struct Event {
    Phase phase;
    Key key;
    Pair pair;
  };
  std::vector<Event> events;
  auto prev = previous_.begin();
  auto cur = current_.begin();
  while (prev != previous_.end() || cur != current_.end()) {
    if (cur == current_.end() || (prev != previous_.end() && prev->first < cur->first)) {
      Pair gone = prev->second;
      gone.points.clear();
      events.push_back({Phase::Exit, prev->first, std::move(gone)});
      ++prev;
    } else if (prev == previous_.end() || cur->first < prev->first) {
      events.push_back({Phase::Enter, cur->first, cur->second});
      ++cur;
    } else {
      if (cur->second.awake) events.push_back({Phase::Stay, cur->first, cur->second});
      ++prev;
      ++cur;
    }
  }
  previous_ = std::move(current_);
  current_.clear();
  // The callbacks may change anything, this tracker included: they run from the copies made above.
  for (const Event& e : events)
    Deliver(e.phase, e.key, e.pair);
}

void ContactTracker::Deliver(Phase phase, const Key& key, const Pair& pair) {
  DeliverSide(phase, key.kind == 0, pair, true);
  DeliverSide(phase, key.kind == 0, pair, false);
}

void ContactTracker::DeliverSide(Phase phase, bool trigger, const Pair& pair, bool side_a) {
  const Side& self = side_a ? pair.a : pair.b;
  const Side& other = side_a ? pair.b : pair.a;
  if (trigger && !other.collider) return;

  Collision collision;
  if (!trigger) {
    collision.collider_ = other.collider;
    collision.rigidbody_ = other.body;
    collision.relative_velocity_ = other.velocity - self.velocity;
    collision.contacts_.reserve(pair.points.size());
    for (const Point& p : pair.points) {
      collision.contacts_.push_back(
          ContactPoint{p.point, side_a ? p.normal : -p.normal, p.separation, self.collider, other.collider});
    }
  }

  for (const Ref<GameObject>& target : {self.object, self.body_object}) {
    GameObject* object = target.get();
    if (!object) continue;
    for (Component* component : object->components()) {
      if (!component->IsAlive() || !component->isActiveAndEnabled()) continue;
      auto* listener = dynamic_cast<CollisionListener*>(component);
      if (!listener) continue;
      Collider* other_collider = other.collider.get();
      if (trigger && !other_collider) return;  // destroyed by an earlier callback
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
        Debug::LogException(std::string("collision callback on \"") + object->name() + "\": " + e.what());
      }
    }
  }
}

}  // namespace engine
