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
  ++layout_;
}

ContactTracker::Pair& ContactTracker::PairFor(const Key& key, Collider* collider_a, BodyActor* body_a,
                                              Collider* collider_b, BodyActor* body_b) {
  auto side = [](Side& s, Collider* c, BodyActor* body) {
    s = Side{};
    s.collider = c;
    s.object = &c->gameObject();
    s.objects[0] = &c->gameObject();
    if (body) {
      s.body = body->body;
      s.actor = body;
      s.actor_order = body->order;
      if (&body->body->gameObject() != &c->gameObject()) {
        s.body_object = &body->body->gameObject();
        s.objects[1] = &body->body->gameObject();
      }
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
  // The same registration of a body: actors are never reused for another, and their order never repeats.
  auto same_body = [](const Side& s, const BodyActor* body) {
    return s.actor == body && (!body || s.actor_order == body->order);
  };

  // A pair that touched in the last step is taken up where it is, keeping its references (no counting up
  // and down of the shared lifetimes every step) as long as it still belongs to the same bodies. The
  // manifolds come in much the same order every step, so the pair this lookup found last time is tried
  // first. The colliders need no check: the key holds their ids, which are never reused, and both are
  // alive now.
  const std::size_t lookup = lookups_++;
  const bool hinted =
      lookup < trail_.size() && trail_[lookup] < previous_.size() && previous_[trail_[lookup]].key == key;
  auto old = hinted ? previous_.begin() + static_cast<std::ptrdiff_t>(trail_[lookup])
                    : std::lower_bound(previous_.begin(), previous_.end(), key,
                                       [](const Pair& p, const Key& k) { return p.key < k; });
  if (old != previous_.end() && old->key == key) {
    if (!hinted) Remember(lookup, static_cast<std::uint32_t>(old - previous_.begin()));
    Pair& pair = *old;
    if (pair.seen == collects_) return pair;
    const bool continued = same_body(pair.a, body_a) && same_body(pair.b, body_b);
    if (!continued) {
      side(pair.a, collider_a, body_a);
      side(pair.b, collider_b, body_b);
    }
    update(pair, continued);
    return pair;
  }
  Remember(lookup, kNoHint);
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

void ContactTracker::Parts(Memo& memo, int part0, int part1) {
  if (memo.parts_known && memo.parts[0] == part0 && memo.parts[1] == part1) return;
  memo.parts_known = true;
  memo.parts[0] = part0;
  memo.parts[1] = part1;
  Collider* c0 = memo.actors[0]->ColliderAt(part0);
  Collider* c1 = memo.actors[1]->ColliderAt(part1);
  memo.colliders[0] = memo.colliders[1] = nullptr;
  if (!c0 || !c1 || c0 == c1) return;
  memo.colliders[0] = c0;
  memo.colliders[1] = c1;
  const int id0 = c0->GetInstanceID(), id1 = c1->GetInstanceID();
  memo.key = Key{memo.trigger ? 0 : 1, std::min(id0, id1), std::max(id0, id1)};
  memo.flip = id0 > id1;
}

void ContactTracker::Remember(std::size_t lookup, std::uint32_t index) {
  if (lookup < trail_.size()) {
    trail_[lookup] = index;
  } else {
    trail_.push_back(index);
  }
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
  // Listener lists of a world that was cleared go now, outside any callback that may be reading them.
  if (ears_cleared_ != clears_) {
    ears_.clear();
    ears_cleared_ = clears_;
  }
  ++collects_;
  lookups_ = 0;
  fresh_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  if (memos_.size() < static_cast<std::size_t>(manifolds)) memos_.resize(static_cast<std::size_t>(manifolds));
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    // Most manifolds of a step hold no point near enough to count: they are passed over before anything
    // of theirs is looked up (no reach below is wider than kContactOffset).
    const int count = m->getNumContacts();
    int first = 0;
    while (first < count && m->getContactPoint(first).getDistance() > Physics::kContactOffset)
      ++first;
    if (first == count) continue;
    // What the last step found for this slot's two objects stands while no record has changed since.
    Memo& memo = memos_[static_cast<std::size_t>(i)];
    if (memo.layout != layout_ || memo.objects[0] != m->getBody0() || memo.objects[1] != m->getBody1()) {
      memo = Memo{};
      memo.layout = layout_;
      memo.objects[0] = m->getBody0();
      memo.objects[1] = m->getBody1();
      for (int k = 0; k < 2; ++k) {
        memo.actors[k] = static_cast<Actor*>(memo.objects[k]->getUserPointer());
        if (memo.actors[k]) memo.bodies[k] = memo.actors[k]->Body();
      }
      memo.trigger =
          memo.actors[0] && memo.actors[1] &&
          (memo.actors[0]->kind == Actor::Kind::Trigger || memo.actors[1]->kind == Actor::Kind::Trigger);
    }
    if (!memo.actors[0] || !memo.actors[1]) continue;
    const bool trigger = memo.trigger;
    // Triggers report real overlap; solid shapes also the near misses that their contacts already hold.
    const float reach = trigger ? 0 : Physics::kContactOffset;
    // Points of one pair come together (a manifold per pair of shapes): the pair of the last point is the
    // usual answer, and a point on the same two parts as the last one belongs to the same pair (or to
    // none) without looking its colliders up again.
    Pair* pair = nullptr;
    Pair* parts_pair = nullptr;  // of the parts of the last point, null when they are no pair
    bool looked = false;         // parts_pair is this step's
    for (int j = first; j < count; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > reach) continue;
      if (!looked || p.m_index0 != memo.parts[0] || p.m_index1 != memo.parts[1]) {
        looked = true;
        Parts(memo, p.m_index0, p.m_index1);
        parts_pair = nullptr;
        if (!memo.colliders[0]) continue;
        if (!pair || !(pair->key == memo.key)) {
          const int a = memo.flip ? 1 : 0;
          pair = &PairFor(memo.key, memo.colliders[a], memo.bodies[a], memo.colliders[1 - a],
                          memo.bodies[1 - a]);
        }
        parts_pair = pair;
      }
      if (!parts_pair) continue;
      if (!trigger && parts_pair->wants_points) {
        // Bullet's normal points from the second object to the first.
        const Vector3 normal = physics::FromBt(p.m_normalWorldOnB);
        parts_pair->points.push_back(Point{physics::FromBt((p.m_positionWorldOnA + p.m_positionWorldOnB) / 2),
                                           memo.flip ? -normal : normal, p.getDistance()});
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
  if (!(e.known && e.version == object->componentsVersion())) {
    e.ears.clear();
    object->ForEachComponent([&e, object](Component* component) {
      if (auto* listener = dynamic_cast<CollisionListener*>(component))
        e.ears.push_back({component, listener, object});
    });
    e.known = true;
    e.version = object->componentsVersion();
  }
  side.quiet[which] = e.ears.empty();
  side.quiet_version[which] = e.version;
  return e.ears;
}

bool ContactTracker::Quiet(Side& side) {
  // No object anywhere has gained or lost a component since the side was last found quiet.
  const std::uint64_t now = GameObject::allComponentsVersion();
  if (side.quiet_at == now) return true;
  for (int which = 0; which < 2; ++which) {
    const GameObject* object = side.objects[which];
    if (object && !(side.quiet[which] && side.quiet_version[which] == object->componentsVersion()))
      return false;
  }
  side.quiet_at = now;
  return true;
}

void ContactTracker::DeliverSide(Phase phase, bool trigger, Pair& pair, bool side_a) {
  Side& self = side_a ? pair.a : pair.b;
  const Side& other = side_a ? pair.b : pair.a;
  // Most sides have no listener: while their objects' components stay the same, that takes no lookup.
  // A pair that parted was not found by this step's Collect, so its objects may be gone: it asks the
  // long way.
  if (phase != Phase::Exit && Quiet(self)) return;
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
