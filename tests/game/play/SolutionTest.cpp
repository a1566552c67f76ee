// Each level played to a win by slow strokes and lost by fast ones, through injected pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "core/SettingMgr.h"

#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Drag.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

class SolutionTest : public PlayTest {
 protected:
  // Drags handle `part` along the floor to `to` in `frames` frames, tracking the meter's peak.
  void Stroke(const std::string& part, const engine::Vector3& to, int frames) {
    const engine::Vector3 from = Handle(part).transform().position();
    Press(Screen(from));
    Frame();
    peak_ = std::max(peak_, Meter());
    for (int i = 1; i <= frames; ++i) {
      engine::Vector3 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
      MoveTo(Screen({p.x, 0, p.z}));
      Frame();
      peak_ = std::max(peak_, Meter());
    }
    Lift(Screen({to.x, 0, to.z}));
    Frame();
  }
  float peak_ = 0;
};

TEST_F(SolutionTest, Experiment) {
  StartGame();
  EnterLevel(1);
  if (const char* v = std::getenv("SPEED")) SettingMgr::Instance().speedData->speed = std::atof(v);
  const engine::Vector3 exit = Find("Exit").transform().position();
  int rounds = 0;
  for (; rounds < 20 && !game().IsGameOver; ++rounds) {
    for (const char* part : {"Head", "HandL", "HandR", "FootL", "FootR"}) {
      if (game().IsGameOver) break;
      const float before = Meter();
      Stroke(part, exit, 120);
      std::printf("  %s meter %.2f -> %.2f peak %.2f\n", part, before, Meter(), peak_);
    }
    Seconds(0.5);
    const auto hips = Find("Hips").transform().position();
    std::printf("round %d hips %.2f %.2f %.2f peak %.2f meter %.2f\n", rounds, hips.x, hips.y, hips.z, peak_, Meter());
  }
  EXPECT_LT(peak_, 0.99f);
}

}  // namespace
}  // namespace play_test
