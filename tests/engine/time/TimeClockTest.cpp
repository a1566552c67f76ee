/*
 * Checks the frame clock: scaled and real time, the split of game time into fixed steps, and the
 * same values read and written through reflection. BeginFrame() sets the deltas for a frame and
 * adds to the accumulated time; TakeFixedSteps() or RunFixedSteps() then uses up that time in
 * whole steps and leaves the remainder for the next frame. All of this is static state, so tests
 * and table cases must reset it before they count anything.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/reflect/Context.h"
#include "engine/reflect/Type.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::time_test {
namespace {

using TimeClockTest = TimeTest;

TEST_F(TimeClockTest, ScaledAndRealClocksAdvanceTogether) {
  EXPECT_EQ(Time::frameCount(), 0);
  Time::BeginFrame(0.1);
  Time::SetTimeScale(0.5f);  // from the next frame on
  // The delta was fixed by BeginFrame(), so the new scale does not change the frame in progress.
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
  Time::BeginFrame(0.1);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  Time::SetTimeScale(0);
  Time::BeginFrame(0.1);
  EXPECT_EQ(Time::deltaTime(), 0);
  // Game time is 0.1 + 0.05 + 0 over the three frames, real time 3 * 0.1.
  EXPECT_FLOAT_EQ(Time::time(), 0.15f);
  EXPECT_FLOAT_EQ(Time::unscaledTime(), 0.3f);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_DOUBLE_EQ(Time::gameClock(), 0.15);
}

TEST_F(TimeClockTest, BadInputIsRefusedOrIgnored) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (float scale : {-1.0f, nan, inf})
    EXPECT_THROW(Time::SetTimeScale(scale), std::invalid_argument) << scale;
  // Zero is refused here, unlike for the time scale, where it means frozen.
  for (float step : {0.0f, -0.02f, nan, inf}) {
    EXPECT_THROW(Time::SetFixedDeltaTime(step), std::invalid_argument) << step;
  }
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(Time::fixedDeltaTime(), Time::kDefaultFixedDeltaTime);
  // A clock that went backwards or a garbage delta is an empty frame, not time travel.
  for (double dt : {-1.0, std::nan(""), std::numeric_limits<double>::infinity()})
    Time::BeginFrame(dt);
  // The bad frames are still counted, but add no time and so yield no fixed steps.
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_EQ(Time::unscaledTime(), 0);
  EXPECT_EQ(Time::TakeFixedSteps(), 0);
}

// At 60 frames per second and a 0.02 s step, six frames (0.1 s) hold exactly five steps; accumulated
// rounding must not lose or add one.
TEST_F(TimeClockTest, FixedStepsFollowTheAccumulatedGameTime) {
  struct Case {
    double dt;
    float scale;
    int frames;
    int expected_steps;
  };
  // Expected steps are dt * scale * frames / 0.02: two frames of 0.05 s hold 0.1 s, so 5, the
  // second frame using the 0.01 s left by the first. The last case holds 25 steps' worth in one
  // frame, so the cap decides.
  const Case cases[] = {
      {1.0 / 60, 1, 6, 5},
      {1.0 / 60, 1, 600, 500},
      {0.02, 1, 10, 10},
      {0.05, 1, 2, 5},
      {1.0 / 60, 0, 600, 0},
      {1.0 / 60, 2, 6, 10},
      {0.5, 1, 1, Time::kMaxFixedStepsPerFrame},
  };
  for (const Case& c : cases) {
    // Drops the remainder of the previous case, which could otherwise add a step to this one.
    Time::Reset();
    Time::SetTimeScale(c.scale);
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
      Time::BeginFrame(c.dt);
      steps += Time::TakeFixedSteps();
    }
    EXPECT_EQ(steps, c.expected_steps) << "dt " << c.dt << " scale " << c.scale << " frames " << c.frames;
  }
}

TEST_F(TimeClockTest, AStallIsCappedAndItsSurplusDropped) {
  Time::BeginFrame(1.0);  // 50 steps' worth
  EXPECT_EQ(Time::TakeFixedSteps(), Time::kMaxFixedStepsPerFrame);
  // Had the surplus of the long frame been kept, this frame would owe more than its single step.
  Time::BeginFrame(0.02);
  EXPECT_EQ(Time::TakeFixedSteps(), 1);  // back to normal at once: no catching up
}

TEST_F(TimeClockTest, InsideAFixedStepDeltaAndTimeAreTheFixedOnes) {
  Time::BeginFrame(0.05);
  std::vector<float> deltas, times;
  const int steps = Time::RunFixedSteps([&] {
    EXPECT_TRUE(Time::inFixedTimeStep());
    deltas.push_back(Time::deltaTime());
    times.push_back(Time::time());
  });
  // 0.05 s holds two steps of 0.02 s; the remaining 0.01 s stays for the next frame.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(deltas, (std::vector<float>{0.02f, 0.02f}));
  ASSERT_EQ(times.size(), 2u);
  EXPECT_FLOAT_EQ(times[0], 0.02f);
  EXPECT_FLOAT_EQ(times[1], 0.04f);
  EXPECT_FALSE(Time::inFixedTimeStep());
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::time(), 0.05f);
  EXPECT_FLOAT_EQ(Time::fixedTime(), 0.04f);

  // A step that throws still leaves the fixed step.
  Time::BeginFrame(0.02);
  EXPECT_THROW(Time::RunFixedSteps([] { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_FALSE(Time::inFixedTimeStep());
}

TEST_F(TimeClockTest, RegisteredStaticsReadTheClockAndCheckWrites) {
  const TypeInfo* type = Registry::Find("Time");
  ASSERT_NE(type, nullptr);
  // Step() takes no fixed steps, which is why fixedTime is still 0 below. The scale is halved
  // after these frames, so time stays at 3/60 = 0.05.
  Step(3);
  Time::SetTimeScale(0.5f);
  // Statics are read with a null object. A missing field is reported and yields a null Json, as a
  // fatal ASSERT cannot be used in a lambda that returns a value.
  auto get = [&](const char* name) {
    const FieldInfo* f = type->FindStaticField(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->get(nullptr) : Json();
  };
  EXPECT_EQ(get("frameCount"), 3);
  EXPECT_FLOAT_EQ(get("timeScale").get<float>(), 0.5f);
  EXPECT_NEAR(get("time").get<double>(), 0.05, 1e-9);
  EXPECT_NEAR(get("unscaledTime").get<double>(), 0.05, 1e-9);
  EXPECT_NEAR(get("deltaTime").get<double>(), 1.0 / 60, 1e-7);
  EXPECT_NEAR(get("unscaledDeltaTime").get<double>(), 1.0 / 60, 1e-7);
  EXPECT_FLOAT_EQ(get("fixedDeltaTime").get<float>(), 0.02f);
  EXPECT_EQ(get("fixedTime"), 0.0);

  struct Write {
    const char* field;
    Json value;
    bool accepted;
  };
  // Accepted rows take effect in order and stay: the last ones leave a scale of 2.5 and a step of
  // 0.25, both exact in float, so they can be compared with ==. Clock readings such as frameCount
  // refuse any of the writes tried here.
  const Write writes[] = {
      {"timeScale", 0, true},         {"timeScale", 2.5, true},
      {"timeScale", -1, false},       {"timeScale", "fast", false},
      {"fixedDeltaTime", 0.25, true}, {"fixedDeltaTime", 0, false},
      {"frameCount", 100, false},     {"time", 10, false},
      {"deltaTime", 1, false},
  };
  for (const Write& w : writes) {
    const FieldInfo* f = type->FindStaticField(w.field);
    ASSERT_NE(f, nullptr) << w.field;
    ImmediateContext ctx;
    // Read anew for each row, because earlier accepted rows have changed the values.
    const Json before = f->get(nullptr);
    if (w.accepted) {
      EXPECT_NO_THROW(f->set(nullptr, w.value, ctx)) << w.field << " = " << w.value;
      EXPECT_EQ(f->get(nullptr), w.value) << w.field;
    } else {
      EXPECT_THROW(f->set(nullptr, w.value, ctx), ReadError) << w.field << " = " << w.value;
      EXPECT_EQ(f->get(nullptr), before) << w.field;
    }
  }
  EXPECT_EQ(Time::timeScale(), 2.5f);
  EXPECT_EQ(Time::fixedDeltaTime(), 0.25f);
  EXPECT_EQ(Time::frameCount(), 3);
}

}  // namespace
}  // namespace engine::time_test
