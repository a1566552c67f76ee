#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/Animator.h"
#include "tests/engine/render/ReadField.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

class AnimatorTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Assets::SetRoot(TIPTOE_TESTS_DIR "/engine/render/content");
    Assets::UnloadAll();
  }

  Animator& MakeProp(const std::string& name = "Cat", AnimatorUpdateMode mode = AnimatorUpdateMode::Normal) {
    GameObject& go = GameObject::Create(name);
    GameObject::Create("Head").transform().SetParent(&go.transform());
    auto& anim = go.AddComponent<Animator>();
    anim.controller = Assets::Load<AnimatorController>("anim/prop.json");
    anim.updateMode = mode;
    return anim;
  }

  static std::string State(const Animator& a, int layer = 0) {
    return a.GetCurrentAnimatorStateInfo(layer).name;
  }
  static float Normalized(const Animator& a, int layer = 0) {
    return a.GetCurrentAnimatorStateInfo(layer).normalizedTime;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i)
      RunFrame(0);
  }
};

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsRemembered) {
  Animator& anim = MakeProp();
  Transform& head = *anim.transform().Find("Head");
  EXPECT_EQ(ReadField(anim, "lastTrigger"), nullptr);
  EXPECT_EQ(State(anim), "Idle");

  anim.SetTrigger("IsTouch");
  EXPECT_EQ(ReadField(anim, "lastTrigger"), "IsTouch");
  EXPECT_EQ(State(anim), "Idle");  // transitions happen at the next step
  Frames(1);
  EXPECT_EQ(State(anim), "Jump");
  EXPECT_FALSE(anim.IsTriggerSet("IsTouch"));  // used up

  // A trigger with no transition from the current state waits until one leaves from a state it reaches.
  anim.SetTrigger("IsTouch");
  Frames(14);  // 0.25 s into the jump: the head's scale is half way
  EXPECT_NEAR(head.localScale().x, 1.5f, 0.02f);
  EXPECT_TRUE(anim.IsTriggerSet("IsTouch"));
  Frames(16);  // the jump ends (exit time 1) and Idle's trigger transition takes the waiting trigger
  Frames(2);
  EXPECT_EQ(State(anim), "Jump");
  EXPECT_FALSE(anim.IsTriggerSet("IsTouch"));

  // An unknown trigger is logged and still remembered as the last one set.
  anim.SetTrigger("Nope");
  EXPECT_EQ(ReadField(anim, "lastTrigger"), "Nope");
  EXPECT_FALSE(anim.IsTriggerSet("Nope"));
}

TEST_F(AnimatorTest, BoolConditionsAndClipsPoseTheObject) {
  Animator& anim = MakeProp();
  Frames(30);  // half of Idle's looping rise
  EXPECT_NEAR(anim.transform().localPosition().y, 0.5f, 0.02f);
  Frames(45);
  EXPECT_NEAR(anim.transform().localPosition().y, 0.25f, 0.02f);  // looped round

  anim.SetBool("Awake", true);
  EXPECT_TRUE(anim.GetBool("Awake"));
  Frames(1);
  EXPECT_EQ(State(anim), "Wake");
  Frames(60);
  // The any-state transition does not restart its own target while the bool stays true.
  EXPECT_NEAR(Normalized(anim), 61.0f / 60 / 2, 1e-3f);
}

TEST_F(AnimatorTest, PlayOnAllLayersKeepsOrSetsTheNormalisedTime) {
  Animator& anim = MakeProp();
  ASSERT_EQ(anim.layerCount(), 2);
  Frames(15);  // 0.25 s: Idle (1 s long) and Blink (1 s long) at a quarter
  EXPECT_NEAR(Normalized(anim, 0), 0.25f, 1e-4f);
  EXPECT_NEAR(Normalized(anim, 1), 0.25f, 1e-4f);

  anim.Play(0, -1, Animator::kKeepTime);  // the current states, time kept
  EXPECT_EQ(State(anim, 0), "Idle");
  EXPECT_EQ(State(anim, 1), "Blink");
  EXPECT_NEAR(Normalized(anim, 0), 0.25f, 1e-4f);
  EXPECT_NEAR(Normalized(anim, 1), 0.25f, 1e-4f);

  anim.Play("Jump");  // every layer that has it, from its start
  EXPECT_EQ(State(anim, 0), "Jump");
  EXPECT_EQ(State(anim, 1), "Jump");
  EXPECT_EQ(Normalized(anim, 0), 0.0f);

  anim.Play("Idle", -1, 0.5f);  // only the base layer has Idle
  EXPECT_EQ(State(anim, 0), "Idle");
  EXPECT_NEAR(Normalized(anim, 0), 0.5f, 1e-5f);
  EXPECT_EQ(State(anim, 1), "Jump");

  anim.Play("Nowhere");  // logged, nothing changes
  anim.Play(0, 3, 0.0f);
  EXPECT_EQ(State(anim, 0), "Idle");
  EXPECT_NEAR(Normalized(anim, 0), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, UpdateModesChooseTheClock) {
  Animator& normal = MakeProp("Normal", AnimatorUpdateMode::Normal);
  Animator& physics = MakeProp("Physics", AnimatorUpdateMode::AnimatePhysics);
  Animator& unscaled = MakeProp("Unscaled", AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(ReadField(unscaled, "updateMode"), 2);

  RunFrame(2);  // a frame of 1/60 s with two fixed steps of 0.02 s
  EXPECT_NEAR(Normalized(normal), 1.0f / 60, 1e-5f);
  EXPECT_NEAR(Normalized(physics), 0.04f, 1e-5f);
  EXPECT_NEAR(Normalized(unscaled), 1.0f / 60, 1e-5f);

  // Time scale 0: game time and fixed steps stop; real time goes on.
  AnimationClock::SetManual(1.0f / 60, 0.0f);
  for (int i = 0; i < 30; ++i)
    RunFrame(0);
  EXPECT_NEAR(Normalized(normal), 1.0f / 60, 1e-5f);
  EXPECT_NEAR(Normalized(physics), 0.04f, 1e-5f);
  EXPECT_NEAR(Normalized(unscaled), 31.0f / 60, 1e-4f);
}

TEST_F(AnimatorTest, InconsistentControllerFailsToLoadNamingTheFault) {
  try {
    Assets::Load<AnimatorController>("anim/broken.json");
    FAIL() << "loaded";
  } catch (const ContentError& e) {
    EXPECT_STREQ(e.what(), "anim/broken.json: /layers/0/transitions/0: no state \"B\" to enter");
  }
}

}  // namespace
}  // namespace engine::render_test
