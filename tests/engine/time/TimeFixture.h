// A clean clock, no timers, tweens or routines, and an empty world for each test; Step() runs frames the
// way the loop does for these services: the clock, then step 7 (timers, tweens, routines).
#pragma once

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"  // World.h alone does not compile (its unique_ptr<GameObject>)
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"

namespace engine::time_test {

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    Routines::StopAll();
    Tween::KillAll();
    Timers::CancelAll();
    World::Reset();
    Time::Reset();
  }

  // Runs `frames` frames of `dt` real seconds each.
  static void Step(int frames = 1, double dt = Time::kFixedFrameDelta) {
    for (int i = 0; i < frames; ++i) {
      Time::BeginFrame(dt);
      Timers::Tick();
      Tween::TickAll();
      Routines::TickAll();
      World::Get().EndOfFrame();
    }
  }
};

}  // namespace engine::time_test
