// Ray casts against the simulation's records, filtered by layer per collider (a body's colliders may sit
// on different layers) and by whether triggers count.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

Transform* RaycastHit::transform() const {
  return collider ? &collider->transform() : nullptr;
}

namespace {

using physics::Actor;

// Past this, a ray's end point loses too much precision in single-precision floats to be worth casting.
constexpr float kLongestRay = 1e5f;

struct RayCallback : btCollisionWorld::RayResultCallback {
  RayCallback(int mask, bool hit_triggers, bool all, float length)
      : mask_(static_cast<std::uint32_t>(mask)), hit_triggers_(hit_triggers), all_(all), length_(length) {
    // Mesh triangles are one-sided for rays, as their normals say.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* actor =
        static_cast<const Actor*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    if (!actor || (!hit_triggers_ && actor->kind == Actor::Kind::Trigger)) return false;
    return (actor->layers & mask_) != 0;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    auto* actor = static_cast<Actor*>(r.m_collisionObject->getUserPointer());
    // A compound's child reports its index as the "triangle"; other shapes have one collider.
    const int part =
        actor->kind == Actor::Kind::Body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
    Collider* collider = actor->ColliderAt(part);
    if (!collider || !((1u << (collider->gameObject().layer() & 31)) & mask_)) return m_closestHitFraction;
    const btVector3 normal = normal_in_world
                                 ? r.m_hitNormalLocal
                                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.normal = physics::FromBt(normal.fuzzyZero() ? normal : normal.normalized());
    hit.distance = r.m_hitFraction * length_;
    hit.collider = collider;
    if (physics::BodyActor* body = actor->Body()) hit.rigidbody = body->body;
    hits.push_back(hit);
    if (all_) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    return r.m_hitFraction;
  }

  std::vector<RaycastHit> hits;

 private:
  std::uint32_t mask_;
  bool hit_triggers_;
  bool all_;
  float length_;
};

}  // namespace

std::vector<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                              float max_distance, int layer_mask, QueryTriggers triggers,
                                              bool all) {
  const float length = glm::length(direction);
  if (!physics::Finite(origin) || !(length > 0) || !std::isfinite(length) || !(max_distance > 0)) return {};
  Sync(0);
  const Vector3 dir = direction / length;
  const float reach = std::min(max_distance, kLongestRay);
  const btVector3 from = physics::ToBt(origin);
  const btVector3 to = physics::ToBt(origin + dir * reach);
  RayCallback callback(layer_mask, triggers == QueryTriggers::Collide, all, reach);
  dynamics().rayTest(from, to, callback);

  std::vector<RaycastHit>& hits = callback.hits;
  for (RaycastHit& hit : hits)
    hit.point = origin + dir * hit.distance;
  // Nearest first, one per collider; equal distances keep Bullet's (deterministic) order.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
  std::vector<RaycastHit> unique;
  for (const RaycastHit& hit : hits) {
    const bool seen = std::any_of(unique.begin(), unique.end(),
                                  [&](const RaycastHit& u) { return u.collider == hit.collider; });
    if (!seen) unique.push_back(hit);
  }
  if (!all && unique.size() > 1) unique.resize(1);
  return unique;
}

}  // namespace engine
