// Math types of the engine: GLM vectors and quaternions, and an RGBA colour.
//
// Conventions: right-handed world, y up, a transform's forward axis is +z (as in the game's authored
// content, where LookRotation(forward, up) points +z along forward). Angles in the API are degrees.
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // glm stores w first; JSON and the protocol use [x, y, z, w]

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vector3 kWorldUp{0, 1, 0};
inline constexpr Vector3 kForward{0, 0, 1};
inline constexpr Vector3 kRight{1, 0, 0};

inline Quaternion IdentityRotation() {
  return Quaternion(1, 0, 0, 0);
}

// The rotation whose forward (+z) axis points along `forward` and whose up axis is as close to `up` as
// possible. A zero forward gives the identity; a forward along `up` still points forward, with some up
// perpendicular to it.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = kWorldUp);

// Rotation from Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
Quaternion EulerDegrees(const Vector3& degrees);
Vector3 ToEulerDegrees(const Quaternion& rotation);

}  // namespace engine
