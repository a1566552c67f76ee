// Each level played from the solution kept beside it, as a person plays it: pointer strokes on the handles.
// The winning strokes reach the exit with the noise meter low throughout; the losing ones lose, by noise
// or by the water.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Type.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Json;
using engine::Vector3;

class SolutionTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }

  static Json Solution(int level) {
    const std::string path = "levels/level0" + std::to_string(level) + ".solution.json";
    return engine::Assets::ReadJson(engine::Assets::Root() / path, path);
  }

  // Plays the steps until they run out or play ends; the meter's peak is kept.
  void Replay(const Json& steps) {
    for (const Json& step : steps) {
      if (game().IsGameOver) return;
      if (step.contains("wait")) {
        Seconds(step["wait"].get<double>());
        continue;
      }
      Vector3 at = Handle(step["handle"].get<std::string>()).transform().position();
      Press(Screen(at));
      Step();
      const int frames = step["frames"].get<int>();
      for (const Json& point : step["path"]) {
        const Vector3 to(point[0].get<float>(), 0, point[1].get<float>());
        for (int i = 1; i <= frames; ++i) {
          const Vector3 p = at + (to - at) * (static_cast<float>(i) / static_cast<float>(frames));
          MoveTo(Screen({p.x, 0, p.z}));
          Step();
        }
        at = to;
      }
      Lift(Screen(at));
      Step();
    }
  }
  void Step() {
    Frame();
    peak_ = std::max(peak_, Meter());
  }

  float peak_ = 0;
};

TEST_F(SolutionTest, EveryLevelIsWonByItsSolution) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    peak_ = 0;
    EnterLevel(level);
    Replay(Solution(level)["win"]);
    EXPECT_TRUE(game().IsGameOver) << "the sleeper never reached the exit";
    EXPECT_EQ(game().LoseTime, 0) << "lost on the way";
    EXPECT_LT(peak_, 0.99f);
    Seconds(1.2);
    EXPECT_TRUE(UIMgr::Instance().GameVictoryPanel->isOpen);
  }
}

// The same strokes win on a 9:19.5 phone: they are aimed at the floor through the camera, which frames the
// room for the taller screen.
TEST_F(SolutionTest, LevelOneIsWonOnATallerScreen) {
  engine::Screen::SetVirtualSize(540, 1170);
  EnterLevel(1);
  Replay(Solution(1)["win"]);
  EXPECT_TRUE(game().IsGameOver) << "the sleeper never reached the exit";
  EXPECT_EQ(game().LoseTime, 0) << "lost on the way";
  EXPECT_LT(peak_, 0.99f);
}

TEST_F(SolutionTest, EveryLevelIsLostByItsLosingStrokes) {
  struct Case {
    int level;
    bool by_noise;  // otherwise by the water
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    peak_ = 0;
    EnterLevel(c.level);
    Replay(Solution(c.level)["lose"]);
    EXPECT_TRUE(game().IsGameOver);
    EXPECT_EQ(game().LoseTime, 1);
    // A frame that fills the meter (0.99) also damps it, so a loss by noise reads a little below the mark.
    EXPECT_EQ(peak_ > 0.98f, c.by_noise) << "meter peak " << peak_;
    Seconds(1.2);
    EXPECT_TRUE(UIMgr::Instance().GameOverPanel->isOpen);
  }
}

}  // namespace
}  // namespace play_test
