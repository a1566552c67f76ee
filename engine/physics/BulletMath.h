// Conversions between the engine's GLM types and Bullet's, for the physics module's own sources.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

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

// GLM's quaternion arithmetic written out operation for operation, in GLM's order, so the results are the
// same floats; the physics' per-step loops call these so that the compiler inlines them (GLM's own
// templates are left as calls there).
inline Quaternion Multiply(const Quaternion& p, const Quaternion& q) {  // p * q
  return Quaternion(
      p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
      p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x);
}
inline Vector3 Rotate(const Quaternion& q, const Vector3& v) {  // q * v
  const float uv_x = q.y * v.z - v.y * q.z, uv_y = q.z * v.x - v.z * q.x, uv_z = q.x * v.y - v.x * q.y;
  const float uuv_x = q.y * uv_z - uv_y * q.z, uuv_y = q.z * uv_x - uv_z * q.x,
              uuv_z = q.x * uv_y - uv_x * q.y;
  return Vector3(v.x + (uv_x * q.w + uuv_x) * 2.0f, v.y + (uv_y * q.w + uuv_y) * 2.0f,
                 v.z + (uv_z * q.w + uuv_z) * 2.0f);
}
inline float Dot(const Quaternion& q) {  // glm::dot(q, q)
  return (q.w * q.w + q.x * q.x) + (q.y * q.y + q.z * q.z);
}
inline Quaternion Normalize(const Quaternion& q) {  // glm::normalize
  const float length = std::sqrt(Dot(q));
  if (length <= 0) return IdentityRotation();
  const float scale = 1.0f / length;
  return Quaternion(q.w * scale, q.x * scale, q.y * scale, q.z * scale);
}
inline Quaternion Inverse(const Quaternion& q) {  // glm::inverse
  const float d = Dot(q);
  return Quaternion(q.w / d, -q.x / d, -q.y / d, -q.z / d);
}

// A pose of an object: where its transform is, without scale.
struct Pose {
  Vector3 position{0};
  Quaternion rotation = IdentityRotation();
  bool operator==(const Pose&) const = default;
  btTransform bt() const { return ToBt(position, rotation); }
  static Pose From(const btTransform& t) {
    return {FromBt(t.getOrigin()), Normalize(FromBt(t.getRotation()))};
  }
};

inline bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace engine::physics
