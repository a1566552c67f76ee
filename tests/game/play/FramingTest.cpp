// The main camera frames each level's room on every phone shape from 9:16 to 9:21: every corner of the
// room's colliders (walls, floor and furniture) and every prop projects inside the view, the camera
// follows a resize at once, and a press on the floor still finds the floor under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/LevelMgr.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/PropBase.h"

namespace play_test {
namespace {

using engine::Vector3;

struct Shape {
  int width, height;
};
constexpr Shape kShapes[] = {{540, 960}, {540, 1170}, {540, 1260}};

class FramingTest : public PlayTest {
 protected:
  // What of the level lies outside the main camera's view, one line each; empty when it all lies inside.
  static std::string Outside() {
    const engine::Camera& camera = *engine::Camera::main();
    std::string out;
    const auto check = [&](const Vector3& world, const std::string& what) {
      const Vector3 v = camera.WorldToViewportPoint(world);
      if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1)
        out += what + " at viewport (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")\n";
    };
    for (const engine::BoxCollider* box : level().GetComponentsInChildren<engine::BoxCollider>(false)) {
      for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1 ? 0.5f : -0.5f), (i & 2 ? 0.5f : -0.5f), (i & 4 ? 0.5f : -0.5f));
        check(box->transform().TransformPoint(box->center + corner * box->size),
              box->gameObject().name() + " corner " + std::to_string(i));
      }
    }
    for (const PropBase* prop : level().GetComponentsInChildren<PropBase>(false))
      check(prop->transform().position(), "prop " + prop->gameObject().name());
    return out;
  }
};

TEST_F(FramingTest, EveryLevelsRoomAndPropsAreInViewOnEveryShape) {
  StartGame();
  const int levels = static_cast<int>(LevelMgr::Instance().levelDatas.size());
  ASSERT_GT(levels, 0);
  for (const Shape& shape : kShapes) {
    engine::Screen::SetVirtualSize(shape.width, shape.height);
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " level " +
                   std::to_string(level));
      EnterLevel(level, false);
      EXPECT_EQ(Outside(), "");
    }
  }
}

// The room fills the width: on a taller screen its side walls (their widest reach on screen) come close to
// the screen's edges rather than staying as small as at 9:16; a resize is followed on the next frame; the
// floor under a point of the screen is what a press there finds.
TEST_F(FramingTest, FollowsAResizeAndKeepsPressesOnTheFloor) {
  StartGame();
  EnterLevel(1, false);
  for (const Shape& shape : {kShapes[2], kShapes[0], kShapes[1]}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    engine::Screen::SetVirtualSize(shape.width, shape.height);
    Frame();
    EXPECT_EQ(Outside(), "");
    const engine::Camera& camera = *engine::Camera::main();
    float left = 1, right = 0;
    const engine::Transform& room = Find("Room").transform();
    for (size_t i = 0; i < room.childCount(); ++i) {
      const engine::Transform& piece = *room.GetChild(i);
      if (!piece.gameObject().name().starts_with("Wall")) continue;
      // The wall's widest reach on screen: seen from above at an angle, its near end spreads widest.
      for (const engine::Renderer* look :
           piece.gameObject().GetComponentsInChildren<engine::Renderer>(false)) {
        const engine::Bounds box = look->worldBounds();
        for (int i = 0; i < 8; ++i) {
          const Vector3 corner(i & 1 ? box.max.x : box.min.x, i & 2 ? box.max.y : box.min.y,
                               i & 4 ? box.max.z : box.min.z);
          const float x = camera.WorldToViewportPoint(corner).x;
          left = std::min(left, x);
          right = std::max(right, x);
        }
      }
    }
    EXPECT_LT(left, 0.1f);
    EXPECT_GT(right, 0.9f);
    const Vector3 spot(-1.2f, 0, 3.0f);
    const engine::Ray ray = camera.ScreenPointToRay(Screen(spot));
    const auto hit = engine::Physics::Raycast(ray.origin, ray.direction, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, spot.x, 0.05f);
    EXPECT_NEAR(hit->point.z, spot.z, 0.05f);
  }
}

}  // namespace
}  // namespace play_test
