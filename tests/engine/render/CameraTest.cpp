/*
 * Exercises a camera's mapping between world and screen, and the choice of the main camera. Points
 * go from world to screen pixels and back, both by depth and along a ray, and the results are
 * compared with values worked out from the camera's transform, viewport and field of view. The
 * fixed pixel numbers rest on a 540×960 screen with its origin at the bottom left.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using CameraTest = RenderTest;

// Takes away the part of v that runs along the ray and measures what is left, which is right only
// for a unit direction. With direction (0, 0, 1) and v = (3, 4, 5), (3, 4, 0) remains and the
// distance is 5. The line counts as endless both ways, so a point behind the origin needs a check
// of its own.
float DistanceToRay(const Ray& ray, const Vector3& p) {
  const Vector3 v = p - ray.origin;
  return glm::length(v - ray.direction * glm::dot(v, ray.direction));
}

struct ProjectionCase {
  const char* name;
  bool orthographic;
  Vector3 camera_position;
  Vector3 look_at;
  Vector4 viewport;
  Vector3 point;
};

TEST_F(CameraTest, WorldToScreenAndBackAlongTheRayRoundTrips) {
  const ProjectionCase cases[] = {
      {"perspective, straight ahead", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {1.5f, -2, 3}},
      {"perspective, looking down at the floor", false, {0, 8, -6}, {0, 0, 0}, {0, 0, 1, 1}, {-2, 0, 1.25f}},
      {"perspective, half viewport", false, {3, 2, 5}, {0, 0, 0}, {0.5f, 0, 0.5f, 1}, {0.2f, 0.4f, -0.3f}},
      {"orthographic, straight ahead", true, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}, {2, 3, 4}},
      {"orthographic, from above", true, {0, 10, 0.01f}, {0, 0, 0}, {0, 0, 1, 1}, {-1, 0, 2}},
  };
  for (const ProjectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    World::Reset();
    Camera& cam = MakeCamera(c.camera_position, c.look_at);
    cam.orthographic = c.orthographic;
    cam.rect = c.viewport;

    const Vector3 screen = cam.WorldToScreenPoint(c.point);
    // x, y, width and height in screen pixels. The half viewport covers x from 270 to 540, so
    // screen points are measured from the screen's corner, not the viewport's.
    const Vector4 px = cam.pixelRect();
    EXPECT_GT(screen.x, px.x);
    EXPECT_LT(screen.x, px.x + px.z);
    EXPECT_GT(screen.y, px.y);
    EXPECT_LT(screen.y, px.y + px.w);
    // z is the depth along the camera's forward axis.
    EXPECT_NEAR(screen.z, glm::dot(c.point - c.camera_position, cam.transform().forward()), 1e-3f);

    // The depth kept in screen.z picks out one world point. The ray below gets only x and y, so it
    // can just be asked to pass through the point.
    const Vector3 back = cam.ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, c.point), 0.0f, 1e-3f);

    const Ray ray = cam.ScreenPointToRay(Vector2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(DistanceToRay(ray, c.point), 0.0f, 1e-3f);
    EXPECT_GT(glm::dot(c.point - ray.origin, ray.direction), 0.0f);  // in front, not behind
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(ray.origin - c.camera_position, cam.transform().forward()), cam.nearClipPlane,
                1e-3f);
  }
}

TEST_F(CameraTest, ScreenAxesFollowTheCameraAndOriginIsBottomLeft) {
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  const Vector3 centre = cam.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
  // Unit directions used as world points: the camera looks at the world origin, so both lie one
  // unit from the centre, at the same depth of 10.
  const Vector3 right = cam.WorldToScreenPoint(cam.transform().right());
  const Vector3 up = cam.WorldToScreenPoint(cam.transform().up());
  EXPECT_GT(right.x, centre.x);
  EXPECT_NEAR(right.y, centre.y, 1e-3f);
  EXPECT_GT(up.y, centre.y);
  // A 60° vertical field of view: the top edge at depth d is d·tan(30°) above the centre.
  const float edge = 10.0f * std::tan(glm::radians(30.0f));
  EXPECT_NEAR(cam.WorldToScreenPoint({0, edge, 0}).y, 960.0f, 0.05f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& untagged = MakeCamera({0, 0, -5}, {0, 0, 0}, false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& disabled = MakeCamera({0, 0, -5}, {0, 0, 0});
  disabled.set_enabled(false);
  Camera& inactive = MakeCamera({0, 0, -5}, {0, 0, 0});
  inactive.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& main = MakeCamera({0, 0, -5}, {0, 0, 0});
  EXPECT_EQ(Camera::main(), &main);
  // Made before `main`, so it takes over once its object is active. The camera made earlier still
  // is disabled and stays passed over.
  inactive.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &inactive);  // first in hierarchy order
  (void)untagged;
}

TEST_F(CameraTest, ProjectionFollowsTheScreenSize) {
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  const Vector3 p{1, 1, 0};
  const Vector3 before = cam.WorldToScreenPoint(p);
  // Doubling both sides keeps the 9:16 aspect, so the same camera must give exactly doubled pixel
  // coordinates.
  Screen::SetVirtualSize(1080, 1920);
  const Vector3 after = cam.WorldToScreenPoint(p);
  EXPECT_NEAR(after.x, before.x * 2, 1e-2f);
  EXPECT_NEAR(after.y, before.y * 2, 1e-2f);
  EXPECT_NEAR(cam.aspect(), 9.0f / 16.0f, 1e-6f);
}

}  // namespace
}  // namespace engine::render_test
