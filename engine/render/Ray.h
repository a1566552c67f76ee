// Ray: a half-line from an origin along a unit direction — what a camera casts through a screen point and
// what physics ray casts take.
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"

namespace engine {

struct Ray {
  TIPTOE_RECORD(Ray)
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised (a zero direction stays +z).
  Ray(const Vector3& from, const Vector3& along);
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
