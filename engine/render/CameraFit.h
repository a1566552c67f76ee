// CameraFit: where a perspective camera must stand to see a set of points whole, keeping its orientation,
// field of view and aspect — the framing of a room for any screen shape and any viewing angle.
//
//   const Vector3 corners[8] = ...;                            // a box's corners in the world
//   camera.transform().set_position(FitPosition(camera, corners, {.margin = 0.03f}));
//
// The camera moves only: along its forward (as near as the points allow), and sideways and up in its own
// plane. The nearest place is found in closed form (each point bounds the distance through the planes of
// the frustum), then the points are centred on the screen — across, and between `bottom` and `top`
// (fractions of the screen's height kept for bands of the interface) when they fit there, else as near
// to that as the whole screen allows. `margin` keeps them that fraction of the half-view inside the
// edges. An orthographic camera is only centred.
#pragma once

#include <span>

#include "engine/base/Math.h"

namespace engine {

class Camera;

struct FitOptions {
  float margin = 0.0f;  // of the half-view, on every side
  float bottom = 0.0f;  // fractions of the screen's height kept free at the bottom and the top, for centring
  float top = 0.0f;
};

Vector3 FitPosition(const Camera& camera, std::span<const Vector3> points, const FitOptions& options = {});

}  // namespace engine
