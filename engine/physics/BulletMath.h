// Conversions between the engine's GLM types and Bullet's, for the physics module's own sources.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/base/Math.h"

namespace engine::physics {

inline btVector3 ToBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBt(rotation), ToBt(position));
}

// A pose of an object: where its transform is, without scale.
struct Pose {
  Vector3 position{0};
  Quaternion rotation = IdentityRotation();
  bool operator==(const Pose&) const = default;
  btTransform bt() const { return ToBt(position, rotation); }
  static Pose From(const btTransform& t) {
    return {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
  }
};

inline bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine::physics
