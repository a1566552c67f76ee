// A camera placed by FitPosition sees a room's box whole and tight, for any angle down onto it and any
// screen shape: the points reach the margin on the side that decides, and lie centred across.
#include "engine/render/CameraFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/scene/Transform.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using CameraFitTest = RenderTest;

// A room 5 wide and 7 deep with walls 0.6 high, the shape of the game's rooms.
std::vector<Vector3> RoomCorners() {
  std::vector<Vector3> out;
  for (int i = 0; i < 8; ++i)
    out.emplace_back(i & 1 ? 2.5f : -2.5f, i & 2 ? 0.6f : 0.0f, i & 4 ? 5.1f : -2.1f);
  return out;
}

TEST_F(CameraFitTest, SeesTheRoomWholeAndTightForEveryAngleAndShape) {
  constexpr float kMargin = 0.03f;
  const std::vector<Vector3> corners = RoomCorners();
  for (const float down : {50.0f, 65.0f, 84.0f, 90.0f}) {
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{540, 1260}}) {
      SCOPED_TRACE(std::to_string(down) + " degrees down at " + std::to_string(w) + "x" + std::to_string(h));
      Screen::SetVirtualSize(w, h);
      Camera& camera = MakeCamera({0, 10, 0}, {0, 0, 0});
      camera.transform().set_rotation(glm::angleAxis(glm::radians(down), Vector3(1, 0, 0)));
      camera.transform().set_position(FitPosition(camera, corners, {.margin = kMargin}));
      float left = 1, right = 0, bottom = 1, top = 0;
      for (const Vector3& c : corners) {
        const Vector3 v = camera.WorldToViewportPoint(c);
        EXPECT_GT(v.z, camera.nearClipPlane);
        left = std::min(left, v.x), right = std::max(right, v.x);
        bottom = std::min(bottom, v.y), top = std::max(top, v.y);
      }
      const float edge = kMargin / 2;  // the margin of a half-view, in viewport units
      EXPECT_GE(left, edge - 1e-3f);
      EXPECT_LE(right, 1 - edge + 1e-3f);
      EXPECT_GE(bottom, edge - 1e-3f);
      EXPECT_LE(top, 1 - edge + 1e-3f);
      EXPECT_NEAR(left, 1 - right, 1e-3f) << "centred across";
      EXPECT_NEAR(bottom, 1 - top, 1e-3f) << "centred up and down without bands";
      // Tight: the side that decides reaches the margin.
      EXPECT_TRUE(std::abs(left - edge) < 2e-3f || std::abs(bottom - edge) < 2e-3f) << left << " " << bottom;
      World::Reset();
    }
  }
  Screen::SetVirtualSize(540, 960);
}

// Bands kept for the interface move the room between them where the screen has the height, and never
// push it off the screen where it has not.
TEST_F(CameraFitTest, CentresBetweenBandsOnlyAsFarAsTheScreenAllows) {
  const std::vector<Vector3> corners = RoomCorners();
  for (const auto& [h, inside_bands] : {std::pair{1260, true}, std::pair{960, false}}) {
    SCOPED_TRACE(h);
    Screen::SetVirtualSize(540, h);
    Camera& camera = MakeCamera({0, 10, 0}, {0, 0, 0});
    camera.transform().set_rotation(glm::angleAxis(glm::radians(65.0f), Vector3(1, 0, 0)));
    const FitOptions bands{.margin = 0.03f, .bottom = 0.2f, .top = 0.1f};
    camera.transform().set_position(FitPosition(camera, corners, bands));
    float bottom = 1, top = 0;
    for (const Vector3& c : corners) {
      const float y = camera.WorldToViewportPoint(c).y;
      bottom = std::min(bottom, y), top = std::max(top, y);
    }
    EXPECT_GE(bottom, 0.015f - 1e-3f);
    EXPECT_LE(top, 0.985f + 1e-3f);
    if (inside_bands) {
      EXPECT_GE(bottom, 0.2f);
      EXPECT_LE(top, 0.9f);
      EXPECT_NEAR(bottom - 0.2f, 0.9f - top, 1e-3f);
    } else {
      EXPECT_GT(bottom, 1 - top) << "moved up towards the bands' middle";
    }
    World::Reset();
  }
  Screen::SetVirtualSize(540, 960);
}

}  // namespace
}  // namespace engine::render_test
