// The render system installed in the real frame loop, headless: input applied at step 2, particles and
// animators stepping on the Time module's clocks.
#include <gtest/gtest.h>

#include "engine/reflect/Class.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Time.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {

// Records what Update (step 6) sees of pointer 0.
class PointerProbe : public Behaviour {
  TIPTOE_CLASS(PointerProbe)
 public:
  // One character for each Update, so a character's position is its frame.
  std::string seen;
  void Update() override {
    // Down is asked first, so a frame that reports a pointer as both down and held is written as
    // D.
    seen += Input::GetPointerDown(0)   ? 'D'
            : Input::GetPointerHeld(0) ? 'H'
            : Input::GetPointerUp(0)   ? 'U'
                                       : '-';
  }
};

TIPTOE_REFLECT(PointerProbe, Behaviour) {}

namespace {

class FrameLoopTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AnimationClock::UseTime();
    Time::Reset();
    Input::Reset();
    RenderSystemOptions options;
    options.headless = true;
    EXPECT_FALSE(InstallRenderSystem(options));
  }
  void TearDown() override {
    // Undone before the base fixture, the reverse of the order in SetUp.
    RenderSystem::Shutdown();
    Time::Reset();
    Input::Reset();
    RenderTest::TearDown();
  }
  // Each frame is handed 1/60 s, so 60 frames make one second of unscaled time whatever the
  // machine's speed.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i)
      Loop::RunFrame(1.0 / 60);
  }
};

TEST_F(FrameLoopTest, InjectedPointerIsSeenByUpdateFromTheNextFrame) {
  auto& probe = GameObject::Create("Probe").AddComponent<PointerProbe>();
  Frames(1);
  Input::InjectPointer(0, PointerAction::Down, 100, 200);
  Input::InjectPointer(0, PointerAction::Up, 100, 200);  // a tap between two frames
  Frames(3);
  // The first frame ran before the tap. Both events were waiting when the second began, yet they
  // are spread over two frames, D then U, so that Update can't miss a short tap; the fourth sees
  // nothing.
  EXPECT_EQ(probe.seen, "-DU-");
}

TEST_F(FrameLoopTest, TimeScaleZeroFreezesGameTimeButNotUnscaledEffects) {
  auto& scaled = GameObject::Create("Scaled").AddComponent<ParticleSystem>();
  auto& unscaled = GameObject::Create("Unscaled").AddComponent<ParticleSystem>();
  unscaled.useUnscaledTime = true;
  auto& physics = GameObject::Create("Physics").AddComponent<Animator>();
  physics.updateMode = AnimatorUpdateMode::AnimatePhysics;
  AnimatorController controller;
  AnimatorState spin;
  spin.name = "Spin";
  // Ten seconds long, so one second of play moves normalizedTime by 0.1.
  spin.clip.length = 10;
  controller.layers.emplace_back().states.push_back(spin);
  physics.controller = &controller;
  auto& real = GameObject::Create("Real").AddComponent<Animator>();
  real.updateMode = AnimatorUpdateMode::UnscaledTime;
  real.controller = &controller;

  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(scaled.emittedCount(), 0);
  // One unscaled second has passed at the default emission rate, which gives 10 particles.
  EXPECT_EQ(unscaled.emittedCount(), 10);
  EXPECT_EQ(physics.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);  // no fixed steps at all
  EXPECT_NEAR(real.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);

  Time::SetTimeScale(1);
  Frames(60);
  // Counts add up over both halves: the scaled system emitted only in this second, the unscaled
  // one 10 in each.
  EXPECT_EQ(scaled.emittedCount(), 10);
  EXPECT_EQ(unscaled.emittedCount(), 20);
  // A fixed step moves normalizedTime by 0.02 / 10 = 0.002, so the tolerance allows for one step
  // more or less at the edge of the second.
  EXPECT_NEAR(physics.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 0.0021f);  // 50 steps of 0.02 s
}

}  // namespace
}  // namespace engine::render_test
