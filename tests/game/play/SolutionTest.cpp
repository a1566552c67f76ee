// Each level played as a person plays it, through pointer events on the handles: slow strokes towards the
// exit win it with the noise meter low throughout; fast strokes, or a stroke into the water, lose it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Vector3;

const char* const kParts[] = {"Head", "HandL", "HandR", "FootL", "FootR"};

class SolutionTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }
  // Drags a handle from where it is along the floor to `to` in `frames` frames, watching the meter.
  void Stroke(const std::string& part, const Vector3& to, int frames) {
    const Vector3 from = Handle(part).transform().position();
    Press(Screen(from));
    Frame();
    for (int i = 1; i <= frames; ++i) {
      const Vector3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      MoveTo(Screen({p.x, 0, p.z}));
      Frame();
      peak_ = std::max(peak_, Meter());
    }
    Lift(Screen({to.x, 0, to.z}));
    Frame();
  }
  // Rounds of slow strokes of every handle towards `to` (two seconds each), until play ends.
  void StrokeAllTowards(const Vector3& to, int rounds) {
    for (int r = 0; r < rounds && !game().IsGameOver; ++r) {
      for (const char* part : kParts) {
        if (game().IsGameOver) return;
        Stroke(part, to, 120);
      }
      Seconds(0.5);
    }
  }
  float peak_ = 0;
};

TEST_F(SolutionTest, EveryLevelIsWonBySlowStrokesTowardsTheExit) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    peak_ = 0;
    const int losses = game().LoseTime;
    EnterLevel(level);
    StrokeAllTowards(Find("Exit").transform().position(), 20);
    EXPECT_TRUE(game().IsGameOver) << "the sleeper never reached the exit";
    EXPECT_EQ(game().LoseTime, losses) << "lost on the way";
    EXPECT_LT(peak_, 0.99f);
    Seconds(1.2);
    EXPECT_TRUE(UIMgr::Instance().GameVictoryPanel->isOpen);
  }
}

TEST_F(SolutionTest, FastStrokesFillTheMeterAndLose) {
  EnterLevel(1);
  for (int i = 0; i < 10 && !game().IsGameOver; ++i) {
    Stroke("Head", {2, 0, 1}, 3);
    Stroke("Head", {-2, 0, 1}, 3);
  }
  EXPECT_TRUE(game().IsGameOver);
  EXPECT_EQ(game().LoseTime, 1);
  Seconds(1.2);
  EXPECT_TRUE(UIMgr::Instance().GameOverPanel->isOpen);
}

TEST_F(SolutionTest, DraggingTheSleeperIntoTheWaterLoses) {
  EnterLevel(3);
  const Vector3 pool = Find("Water").transform().position();
  for (int r = 0; r < 6 && !game().IsGameOver; ++r) {
    for (const char* part : {"Head", "HandL", "HandR"}) {
      if (!game().IsGameOver) Stroke(part, pool, 120);
    }
  }
  EXPECT_TRUE(game().IsGameOver);
  EXPECT_EQ(game().LoseTime, 1);
  EXPECT_LT(peak_, 0.99f) << "lost by the water, not by noise";
}

}  // namespace
}  // namespace play_test
