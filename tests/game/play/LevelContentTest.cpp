// The three level templates, loaded through the real content loader into the real game scene.
#include <gtest/gtest.h>

#include "core/LevelMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "play/PropBase.h"

namespace play_test {
namespace {

class LevelContentTest : public PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelContentTest, LoadsAndPlaysWithoutComplaint) {
  StartGame();
  ClearLog();
  EnterLevel(GetParam());
  Seconds(2);
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_EQ(game().drags.size(), 5u);
  for (const auto& drag : game().drags) {
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->joint) << drag->gameObject().name();
    EXPECT_TRUE(drag->target) << drag->gameObject().name();
  }
  // The sleeper lies still on the floor where it was placed.
  const engine::Vector3 hips = Find("Hips").transform().position();
  EXPECT_NEAR(hips.y, 0.12, 0.05);
  EXPECT_NEAR(hips.z, -0.7, 0.1);
  EXPECT_FLOAT_EQ(Meter(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace play_test
