#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::time_test {
namespace {

using TimersTest = TimeTest;

TEST_F(TimersTest, FireOnTheFrameTheirDelayEnds) {
  struct Case {
    bool looping;
    float seconds;
    int frames;
    std::vector<int> fired_on;
  };
  // 0.3f is a little above 0.3 s: still the 18th frame. A negative delay counts as none.
  const Case cases[] = {
      {false, 1.0f, 120, {60}},
      {false, 0.3f, 60, {18}},
      {false, 0.0f, 5, {1}},
      {false, -2.0f, 5, {1}},
      {true, 0.1f, 30, {6, 12, 18, 24, 30}},
      {true, 0.5f, 60, {30, 60}},
  };
  for (const Case& c : cases) {
    ResetAll();
    std::vector<int> fired_on;
    auto record = [&] { fired_on.push_back(Time::frameCount()); };
    const TimerId id = c.looping ? Timers::Every(c.seconds, record) : Timers::Once(c.seconds, record);
    Step(c.frames);
    EXPECT_EQ(fired_on, c.fired_on) << (c.looping ? "Every " : "Once ") << c.seconds;
    EXPECT_EQ(Timers::IsPending(id), c.looping);
  }
}

TEST_F(TimersTest, TimeScaleZeroFreezesGameTimersOnly) {
  int game = 0, real = 0;
  Timers::Once(1, [&] { ++game; });
  Timers::Once(
      1, [&] { ++real; }, nullptr, /*real_time=*/true);
  Time::SetTimeScale(0);
  Step(120);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  Time::SetTimeScale(1);
  Step(59);
  EXPECT_EQ(game, 0);
  Step(1);
  EXPECT_EQ(game, 1);
}

// One long frame: everything due fires, ordered by due time, then by creation; the looping timer fires
// once per interval passed, each at its own place (at 0.5 s after A, which is older).
TEST_F(TimersTest, DueTimersFireInDueThenCreationOrder) {
  std::string order;
  Timers::Once(0.5f, [&] { order += "A"; });
  Timers::Once(0.25f, [&] { order += "B"; });
  Timers::Once(0.25f, [&] { order += "C"; });
  Timers::Every(0.25f, [&] { order += "d"; });
  Timers::Once(2.0f, [&] { order += "Z"; });
  Step(1, 1.0);
  EXPECT_EQ(order, "BCdAddd");
}

TEST_F(TimersTest, LoopingCatchUpIsBounded) {
  int fired = 0;
  Timers::Every(0.001f, [&] { ++fired; });
  Step(1, 5.0);
  EXPECT_EQ(fired, Timers::kMaxCatchUp);
  fired = 0;
  Step(1, 0.0105);  // rescheduled from the end of the long frame, not from where it fell behind
  EXPECT_EQ(fired, 10);
}

TEST_F(TimersTest, CancelOneOrAll) {
  int a = 0, b = 0;
  const TimerId ta = Timers::Once(0.1f, [&] { ++a; });
  const TimerId tb = Timers::Every(0.1f, [&] { ++b; });
  EXPECT_EQ(Timers::pendingCount(), 2u);
  EXPECT_TRUE(Timers::Cancel(ta));
  EXPECT_FALSE(Timers::Cancel(ta));
  EXPECT_FALSE(Timers::Cancel(TimerId{}));
  Step(12);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  Timers::CancelAll();
  EXPECT_FALSE(Timers::IsPending(tb));
  Step(12);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(Timers::pendingCount(), 0u);
}

// Three timers due in the same tick. The first one's action changes the set of timers.
TEST_F(TimersTest, ActionsMayCancelAndCreateTimersDuringTheTick) {
  std::string log;
  TimerId second;
  Timers::Once(0.1f, [&] {
    log += "1";
    Timers::Cancel(second);
    Timers::Once(0, [&] { log += "n"; });  // created during the tick: the next tick runs it
  });
  second = Timers::Once(0.1f, [&] { log += "2"; });
  Timers::Once(0.1f, [&] { log += "3"; });
  Step(6);
  EXPECT_EQ(log, "13");
  Step(1);
  EXPECT_EQ(log, "13n");
}

TEST_F(TimersTest, CancelAllInsideAnActionStopsTheRestOfTheTick) {
  std::string log;
  Timers::Once(0.1f, [&] {
    log += "1";
    Timers::Once(0, [&] { log += "before"; });
    Timers::CancelAll();
    Timers::Once(0, [&] { log += "after"; });
  });
  Timers::Once(0.1f, [&] { log += "2"; });
  Timers::Every(0.05f, [&] { log += "e"; });
  Step(6);
  // The looping timer fired at 0.05 s; at 0.1 s it comes after "1" (created later) and is cancelled.
  EXPECT_EQ(log, "e1");
  Step(1);
  EXPECT_EQ(log, "e1after");
  EXPECT_EQ(Timers::pendingCount(), 0u);
}

TEST_F(TimersTest, ALoopingTimerCanCancelItself) {
  int fired = 0;
  TimerId self;
  self = Timers::Every(0.1f, [&] {
    if (++fired == 3) Timers::Cancel(self);
  });
  Step(1, 1.0);  // ten intervals due at once
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(Timers::IsPending(self));
}

TEST_F(TimersTest, ADestroyedOwnerDropsItsTimers) {
  GameObject& door = GameObject::Create("Door");
  GameObject& lamp = GameObject::Create("Lamp");
  int door_fired = 0, lamp_fired = 0, free_fired = 0;
  Timers::Once(
      0.1f, [&] { ++door_fired; }, &door);
  Timers::Every(
      0.1f, [&] { ++lamp_fired; }, &lamp.transform());  // a component can own one too
  Timers::Once(0.1f, [&] { ++free_fired; });
  World::DestroyImmediate(&door);
  EXPECT_EQ(Timers::pendingCount(), 2u);
  Step(6);
  EXPECT_EQ(door_fired, 0);
  EXPECT_EQ(lamp_fired, 1);
  EXPECT_EQ(free_fired, 1);
  Timers::CancelOwner(nullptr);  // names no owner: cancels nothing
  EXPECT_EQ(Timers::pendingCount(), 1u);
  Timers::CancelOwner(&lamp.transform());
  EXPECT_EQ(Timers::pendingCount(), 0u);
}

TEST_F(TimersTest, AnOwnerDestroyedByAnEarlierActionInTheSameTick) {
  GameObject& door = GameObject::Create("Door");
  bool fired = false;
  Timers::Once(0.1f, [&] { World::DestroyImmediate(&door); });
  Timers::Once(
      0.1f, [&] { fired = true; }, &door);
  Step(6);
  EXPECT_FALSE(fired);
}

TEST_F(TimersTest, BadArgumentsAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(Timers::Once(1, nullptr), std::invalid_argument);
  EXPECT_THROW(Timers::Once(nan, [] {}), std::invalid_argument);
  for (float interval : {0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()}) {
    EXPECT_THROW(Timers::Every(interval, [] {}), std::invalid_argument) << interval;
  }
  EXPECT_EQ(Timers::pendingCount(), 0u);
}

TEST_F(TimersTest, AThrowingActionLeavesTheServiceUsable) {
  int later = 0;
  Timers::Once(0.1f, [] { throw std::runtime_error("boom"); });
  Timers::Once(0.1f, [&] { ++later; });
  EXPECT_THROW(Step(6), std::runtime_error);
  EXPECT_EQ(later, 0);
  Step(1);  // still due: runs on the next tick
  EXPECT_EQ(later, 1);
  EXPECT_EQ(Timers::pendingCount(), 0u);
}

}  // namespace
}  // namespace engine::time_test
