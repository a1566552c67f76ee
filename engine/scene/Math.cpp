#include "engine/scene/Math.h"

#include <cmath>

namespace engine {

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const float length = glm::length(forward);
  if (length < 1e-6f) return IdentityRotation();
  const Vector3 f = forward / length;
  Vector3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: any right axis perpendicular to forward will do.
    r = glm::cross(std::abs(f.y) < 0.999f ? kWorldUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: x = right, y = up, z = forward
  return glm::normalize(glm::quat_cast(basis));
}

Quaternion EulerDegrees(const Vector3& degrees) {
  const Vector3 rad = glm::radians(degrees);
  const Quaternion qx = glm::angleAxis(rad.x, Vector3(1, 0, 0));
  const Quaternion qy = glm::angleAxis(rad.y, Vector3(0, 1, 0));
  const Quaternion qz = glm::angleAxis(rad.z, Vector3(0, 0, 1));
  return qy * qx * qz;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
  // Inverse of EulerDegrees (y * x * z): read the angles off the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(q);
  const float sx = -m[2][1];  // row 1, column 2
  float x, y, z;
  if (std::abs(sx) < 0.9999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  Vector3 deg = glm::degrees(Vector3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

}  // namespace engine
