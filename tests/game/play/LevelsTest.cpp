// Every level of the level list, played from the solution kept beside it: it loads cleanly (the sleeper
// settled where it lays him, every handle tied to its body part, no complaint in the log), its winning
// strokes reach the exit with the noise meter under 0.9 throughout, its losing strokes lose, and from
// level 4 on the handles stroked straight towards the exit do not win (a prop wakes him, he falls into
// the water, or the room's walls and furniture keep him from the door). Left alone, every level comes to
// rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameMgr.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/play/LevelReplay.h"
#include "play/Drag.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

// Each case starts the game afresh: a replay depends on what the physics world went through before it.
class LevelsTest : public LevelReplayTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    LevelReplayTest::SetUp();
    StartGame();
  }
};

TEST(LevelListTest, EveryLevelOfTheListHasASolutionAndEverySolutionALevel) {
  int solutions = 0;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Assets::Root() / "levels"))
    solutions += entry.path().filename().string().ends_with(".solution.json");
  EXPECT_EQ(solutions, LevelCount());
  EXPECT_GE(LevelCount(), 30);
}

// Left alone, every level comes to rest: each prop with a body stays where the level places it (none is
// placed inside another part of the room, or above what carries it) and falls asleep within three
// seconds (Bullet lets a body sleep after two quiet ones), so an untouched room costs no simulation and
// never moves by itself. The sleeper is left out: his bones' drives hold his pose and keep him awake by
// design. The physics alone, stepped as the game steps it, before play (the props' contact handlers do
// nothing).
TEST(LevelRestTest, EveryPropFallsAsleepWhereTheLevelPlacesIt) {
  constexpr float kSeconds = 3;
  constexpr float kMovedAtMost = 0.005f;
  engine::World::Reset();
  engine::Loop::RemoveAllHooks();
  engine::ProjectSettings::Set(nullptr);
  const float dt = engine::ProjectSettings::Get().fixedTimestep;
  engine::Physics::Install();
  const bool was_over = std::exchange(GameMgr::Instance().IsGameOver, true);
  const long steps = std::lround(kSeconds / dt);
  const int levels = LevelCount();
  for (int number = 1; number <= levels; ++number) {
    char path[32];
    std::snprintf(path, sizeof path, "levels/level%02d.json", number);
    SCOPED_TRACE(path);
    // Brought to life without him: his bodies never enter the world.
    std::unique_ptr<engine::GameObject> level =
        engine::CloneHierarchy(engine::Assets::Load<engine::Prefab>(path)->root());
    level->transform().Find("Sleeper")->gameObject().SetActive(false);
    engine::GameObject& root = engine::World::Get().Spawn(std::move(level));
    struct Placed {
      engine::Rigidbody* body;
      engine::Vector3 at;
    };
    std::vector<Placed> props;
    for (engine::Rigidbody* body : root.GetComponentsInChildren<engine::Rigidbody>())
      props.push_back({body, body->transform().position()});
    // Once all sleep, nothing is left that could wake them.
    auto asleep = [&props] {
      return std::all_of(props.begin(), props.end(), [](const Placed& p) { return p.body->IsSleeping(); });
    };
    for (long step = 0; step < steps && !asleep(); ++step)
      engine::Physics::Step(dt);
    for (const Placed& p : props) {
      EXPECT_TRUE(p.body->IsSleeping()) << p.body->gameObject().name() << " never comes to rest";
      EXPECT_LT(glm::distance(p.body->transform().position(), p.at), kMovedAtMost)
          << p.body->gameObject().name() << " moves away from where the level places it";
    }
    engine::World::DestroyImmediate(&root);
  }
  engine::World::Reset();
  engine::Physics::Uninstall();
  GameMgr::Instance().IsGameOver = was_over;
}

TEST_P(LevelsTest, LoadsAndIsWonByItsSolution) {
  const int number = GetParam();
  ClearLog();
  EnterLevel(number);
  EXPECT_EQ(Complaints(), std::vector<std::string>{});
  EXPECT_EQ(game().drags.size(), 5u);
  for (const auto& drag : game().drags) {
    ASSERT_TRUE(drag);
    EXPECT_TRUE(drag->joint) << drag->gameObject().name();
    EXPECT_TRUE(drag->target) << drag->gameObject().name();
  }
  // Settled on the floor where the level lays him, and nothing has made a sound.
  const engine::Vector3 start = Find("Sleeper").transform().position();
  EXPECT_NEAR(Find("Hips").transform().position().y, 0.12, 0.05);
  EXPECT_NEAR(Hips().x, start.x, 0.1);
  EXPECT_NEAR(Hips().z, start.z, 0.1);
  EXPECT_FLOAT_EQ(Meter(), 0.0f);

  const ReplayResult win = Replay(Solution(number)["win"]);
  EXPECT_TRUE(win.won) << "the sleeper never reached the exit" << (win.lost ? " (lost on the way)" : "")
                       << "; hips at " << Hips().x << ", " << Hips().z;
  EXPECT_LT(win.peak, 0.9f);
  Seconds(1.2);
  EXPECT_TRUE(UIMgr::Instance().GameVictoryPanel->isOpen);
}

TEST_P(LevelsTest, IsLostByItsLosingStrokes) {
  EnterLevel(GetParam());
  const ReplayResult lose = Replay(Solution(GetParam())["lose"]);
  EXPECT_TRUE(lose.lost) << "the losing strokes did not lose; meter peak " << lose.peak;
  Seconds(1.2);
  EXPECT_TRUE(UIMgr::Instance().GameOverPanel->isOpen);
}

// The first levels teach: going straight is how they are won. From level 4 on it is not.
class PuzzleTest : public LevelsTest {};

TEST_P(PuzzleTest, IsNotWonByGoingStraightForTheExit) {
  const engine::Json solution = Solution(GetParam());
  ASSERT_TRUE(solution.contains("straight"));
  EnterLevel(GetParam());
  const ReplayResult straight = Replay(solution["straight"]);
  EXPECT_FALSE(straight.won) << "going straight for the exit wins";
}

// The same strokes win on a 9:19.5 phone: they are aimed at the floor through the camera, which frames the
// room for the taller screen.
class TallScreenTest : public LevelReplayTest {
 protected:
  void SetUp() override {
    LevelReplayTest::SetUp();
    engine::Screen::SetVirtualSize(540, 1170);
    StartGame();
  }
  void TearDown() override {
    engine::Screen::SetVirtualSize(540, 960);
    LevelReplayTest::TearDown();
  }
};

TEST_F(TallScreenTest, LevelOneIsWonByItsSolution) {
  EnterLevel(1);
  const ReplayResult win = Replay(Solution(1)["win"]);
  EXPECT_TRUE(win.won) << "the sleeper never reached the exit" << (win.lost ? " (lost on the way)" : "");
  EXPECT_LT(win.peak, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelsTest, ::testing::Range(1, LevelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(FromLevel4, PuzzleTest, ::testing::Range(4, LevelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace play_test
