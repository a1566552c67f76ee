/*
 * Drives particle systems through whole frames of the manual 1/60 s clock, or directly through
 * Simulate, and checks how many particles were emitted, how many are alive and where they are.
 * Systems belong to objects in the world, which the fixture resets around each test. They play as
 * soon as they are added, so a test that needs a different start stops and clears the system
 * first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/ReadField.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using ParticleTest = RenderTest;

// Ten particles a second living half a second give the counts used below: about five alive once
// the flow is steady. The fields are set after the component is added, before any frame has run.
ParticleSystem& MakeSystem(const std::string& name, Transform* parent = nullptr) {
  GameObject& go = GameObject::Create(name);
  if (parent) go.transform().SetParent(parent);
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.emissionRate = 10;
  ps.startLifetime = 0.5f;
  return ps;
}

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAfterTheirLifetime) {
  ParticleSystem& ps = MakeSystem("Sparks");
  ps.burstCount = 0;
  EXPECT_TRUE(ps.isPlaying());  // plays on awake
  const struct {
    int frames;
    int64_t emitted;
    int alive;
  } steps[] = {
      {6, 1, 1},     // 0.1 s: one particle
      {30, 5, 5},    // 0.5 s: five, none old enough to die yet
      {60, 10, 5},   // 1.0 s: ten emitted, those older than 0.5 s gone
      {120, 20, 5},  // 2.0 s: steady state
  };
  // Frame numbers in the table are totals, so the second step runs only the 24 frames from 6 to
  // 30.
  int frame = 0;
  for (const auto& s : steps) {
    while (frame < s.frames) {
      RunFrame();
      ++frame;
    }
    SCOPED_TRACE(frame);
    EXPECT_EQ(ps.emittedCount(), s.emitted);
    // The count may be off by one, because a particle can reach its lifetime right on the frame
    // being checked.
    EXPECT_NEAR(ps.particleCount(), s.alive, 1);
  }
}

TEST_F(ParticleTest, BurstsLoopingAndTheEndOfANonLoopingCycle) {
  ParticleSystem& ps = MakeSystem("Burst");
  // The system is already playing with the settings of MakeSystem; stopping and clearing it lets
  // the burst start from nothing.
  ps.Stop();
  ps.Clear();
  ps.emissionRate = 0;
  ps.burstCount = 4;
  ps.duration = 0.5f;
  ps.looping = false;
  ps.Play();
  // The burst comes out within Play itself, before any time has passed.
  EXPECT_EQ(ps.particleCount(), 4);
  ps.Simulate(0.45f);
  EXPECT_TRUE(ps.isPlaying());
  ps.Simulate(0.1f);  // cycle over, particles (0.5 s) just died
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_EQ(ps.emittedCount(), 4);

  ps.looping = true;
  ps.startLifetime = 10;
  ps.Play();
  // With a duration of 0.5 s, 1.25 s passes the cycle starts at 0.5 and 1.0 s. The 12 are three
  // bursts of four.
  ps.Simulate(1.25f);  // two more cycle starts
  EXPECT_EQ(ps.emittedCount(), 12);
}

TEST_F(ParticleTest, UnscaledTimeKeepsPlayingAtTimeScaleZero) {
  ParticleSystem& scaled = MakeSystem("Scaled");
  ParticleSystem& unscaled = MakeSystem("Unscaled");
  unscaled.useUnscaledTime = true;
  // Set before the first frame, so neither system has advanced at normal speed. Sixty frames are
  // then one unscaled second, or ten particles.
  AnimationClock::SetManual(1.0f / 60.0f, 0.0f);
  for (int i = 0; i < 60; ++i)
    RunFrame();
  EXPECT_EQ(scaled.emittedCount(), 0);
  EXPECT_EQ(scaled.time(), 0.0f);
  EXPECT_EQ(unscaled.emittedCount(), 10);
  EXPECT_EQ(ReadField(unscaled, "useUnscaledTime"), true);
  EXPECT_EQ(ReadField(unscaled, "isPlaying"), true);
}

TEST_F(ParticleTest, PlayAndStopReachTheChildrenUnlessToldNot) {
  ParticleSystem& parent = MakeSystem("Effect");
  ParticleSystem& child = MakeSystem("Glow", &parent.transform());
  ParticleSystem& grandchild = MakeSystem("Spark", &child.transform());
  parent.Stop();
  EXPECT_FALSE(child.isPlaying());
  EXPECT_FALSE(grandchild.isPlaying());
  parent.Play(false);
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  parent.Play();
  EXPECT_TRUE(child.isPlaying());
  EXPECT_TRUE(grandchild.isPlaying());

  // After Stop, the particles already out fly on until they die.
  for (int i = 0; i < 12; ++i)
    RunFrame();
  // Twelve frames are 0.2 s, about two particles, all far from their 0.5 s lifetime, so they
  // outlast the frame run after Stop.
  ASSERT_GT(grandchild.particleCount(), 0);
  parent.Stop();
  EXPECT_FALSE(grandchild.isPlaying());
  const int64_t emitted = grandchild.emittedCount();
  RunFrame();
  EXPECT_GT(grandchild.particleCount(), 0);
  EXPECT_EQ(grandchild.emittedCount(), emitted);
}

TEST_F(ParticleTest, SimulationIsDeterministicAndFollowsGravity) {
  // Two copies of one authored effect: the same seed gives the same particles, frame for frame.
  auto prefab = Prefab::FromJson(Json::parse(R"({"name": "Fall", "components": [{"type": "ParticleSystem",
      "randomSeed": 7, "emissionRate": 0, "burstCount": 3, "startSpeed": 0, "shapeRadius": 0.5,
      "gravityModifier": 1, "startLifetime": 5}]})"),
                                 "fall.json");
  auto& a = *Instantiate(*prefab).GetComponent<ParticleSystem>();
  auto& b = *Instantiate(*prefab).GetComponent<ParticleSystem>();
  for (int i = 0; i < 30; ++i)
    RunFrame();
  ASSERT_EQ(a.particleCount(), 3);
  ASSERT_EQ(b.particleCount(), 3);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
  // With no start speed, only the shape's radius sets the particles apart. Were they all in one
  // place, the comparison above would prove little.
  EXPECT_NE(a.particles()[0].position, a.particles()[1].position);
  // Falling from rest for half a second.
  EXPECT_NEAR(a.particles()[0].velocity.y, -9.81f * 0.5f, 1e-3f);
  const Color mid = a.ColorAt(a.particles()[0]);
  EXPECT_NEAR(mid.a, 0.9f, 1e-3f);  // a tenth of its life: a tenth faded
}

}  // namespace
}  // namespace engine::render_test
