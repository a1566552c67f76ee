#include "engine/base/Math.h"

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
  // Inverse of EulerDegrees, R = Ry * Rx * Rz. R's third column is (sy cx, -sx, cy cx): it gives the
  // heading y. Undoing the heading leaves Ry^T R = Rx * Rz, whose entries give x and z without dividing
  // by cos x, so the angles stay accurate right up to straight up or down. There (cos x = 0) only y - z
  // (or y + z) is defined: the roll is folded into the heading and z reads 0.
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  const float r02 = m[2][0], r12 = m[2][1], r22 = m[2][2];
  const float cos_x = std::sqrt(r02 * r02 + r22 * r22);
  const float y = cos_x > 1e-5f ? std::atan2(r02, r22) : std::atan2(-m[0][2], m[0][0]);
  const float cy = std::cos(y), sy = std::sin(y);
  const float a00 = cy * m[0][0] - sy * m[0][2];  // (Ry^T R) row 0, column 0: cos z
  const float a01 = cy * m[1][0] - sy * m[1][2];  // row 0, column 1: -sin z
  const float a22 = sy * r02 + cy * r22;          // row 2, column 2: cos x
  const float x = std::atan2(-r12, a22);
  const float z = std::atan2(-a01, a00);
  Vector3 deg = glm::degrees(Vector3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

}  // namespace engine
