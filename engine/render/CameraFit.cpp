#include "engine/render/CameraFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// A point in the camera's own axes: across (right), up, and along the view (forward).
struct Local {
  float x, y, z;
};

// The camera's distance along forward for which every point lies within the half-view tangent `t` on one
// axis, as near as possible, and the sideways offset that goes with it. Each point bounds the distance by
// the two planes of the frustum on that axis: z_cam <= z - |x - x_cam| / t.
struct AxisFit {
  float z;       // the camera's coordinate along forward
  float offset;  // its coordinate on the axis
};

AxisFit FitAxis(const std::vector<Local>& points, float Local::*axis, float t) {
  float a = std::numeric_limits<float>::infinity(), b = a;
  for (const Local& p : points) {
    a = std::min(a, p.z - p.*axis / t);
    b = std::min(b, p.z + p.*axis / t);
  }
  return {(a + b) * 0.5f, t * (b - a) * 0.5f};
}

// Where the points fall on one axis of the screen (-1…1) with the camera at `offset` on that axis and at
// `z` along forward: the lowest and the highest.
std::pair<float, float> Spread(const std::vector<Local>& points, float Local::*axis, float z, float t,
                               float offset) {
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (const Local& p : points) {
    const float s = (p.*axis - offset) / (std::max(p.z - z, 1e-6f) * t);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  return {lo, hi};
}

// The offset on one axis for which `f(offset)` (decreasing in the offset) reaches `target`.
template <class F>
float Solve(F f, float target, float near, float far) {
  float lo = near, hi = far;
  for (int i = 0; i < 60; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (f(mid) > target ? lo : hi) = mid;
  }
  return (lo + hi) * 0.5f;
}

}  // namespace

Vector3 FitPosition(const Camera& camera, std::span<const Vector3> world_points, const FitOptions& options) {
  const Transform& t = camera.transform();
  if (world_points.empty()) return t.position();
  const Vector3 right = t.right(), up = t.up(), forward = t.forward();
  std::vector<Local> points;
  points.reserve(world_points.size());
  float extent = 0;
  for (const Vector3& p : world_points) {
    points.push_back({glm::dot(p, right), glm::dot(p, up), glm::dot(p, forward)});
    extent = std::max({extent, std::abs(points.back().x), std::abs(points.back().y)});
  }
  const float inside = 1.0f - std::clamp(options.margin, 0.0f, 0.9f);
  const float tv = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float th = tv * camera.aspect();
  if (camera.orthographic || !(tv > 0) || !(th > 0)) {
    float x = 0, y = 0;
    for (const Local& p : points) {
      x += p.x;
      y += p.y;
    }
    const float n = static_cast<float>(points.size());
    return right * (x / n) + up * (y / n) + forward * glm::dot(t.position(), forward);
  }

  const AxisFit across = FitAxis(points, &Local::x, th * inside);
  const AxisFit upward = FitAxis(points, &Local::y, tv * inside);
  // Every point also beyond the near plane.
  float z = std::min(across.z, upward.z);
  for (const Local& p : points)
    z = std::min(z, p.z - camera.nearClipPlane * 1.01f);

  // Centring: the offset whose spread's middle is at the target. Moving the camera to +offset moves every
  // point towards -1, so the middle falls as the offset grows.
  const float reach = extent + std::abs(across.offset) + std::abs(upward.offset) + 1.0f;
  const auto middle = [&](float Local::*axis, float tan) {
    return [&points, axis, z, tan](float offset) {
      const auto [lo, hi] = Spread(points, axis, z, tan, offset);
      return (lo + hi) * 0.5f;
    };
  };
  const float x = Solve(middle(&Local::x, th), 0.0f, -reach, reach);
  // Up: centred between the bands, then kept where the whole screen still holds every point.
  const float bottom = std::clamp(options.bottom, 0.0f, 0.45f) * 2.0f - 1.0f;
  const float top = 1.0f - std::clamp(options.top, 0.0f, 0.45f) * 2.0f;
  float y = Solve(middle(&Local::y, tv), (bottom + top) * 0.5f, -reach, reach);
  const auto highest = [&](float offset) { return Spread(points, &Local::y, z, tv, offset).second; };
  const auto lowest = [&](float offset) { return Spread(points, &Local::y, z, tv, offset).first; };
  const float y_min = Solve(highest, inside, -reach, reach);  // below this the top point leaves the view
  const float y_max = Solve(lowest, -inside, -reach, reach);  // above this the bottom one does
  if (y_min <= y_max) y = std::clamp(y, y_min, y_max);
  return right * x + up * y + forward * z;
}

}  // namespace engine
