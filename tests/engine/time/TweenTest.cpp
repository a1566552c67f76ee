/*
 * Checks easing curves and the life of a tween: where it starts, how it ends, and what kills it. A
 * tween is started on a Transform or on a getter and setter pair, then configured through its
 * handle; the ticks in Step() write its value until the duration is over, call OnComplete and drop
 * it. Durations are chosen as whole numbers of frames at 60 per second, so the tests can look at
 * the frame before the end and at the end itself. activeCount() shows whether anything is left.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::time_test {
namespace {

using TweenTest = TimeTest;

// Kept by hand: a curve missing from this list is not checked by the test below.
constexpr Ease kAllEases[] = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                              Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                              Ease::OutSine,  Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                              Ease::InOutBack};

// Needs no fixture, since EaseValue depends on its arguments alone. The ends are compared exactly,
// because a finished tween must land on its end value, and progress outside 0 to 1 is clamped.
TEST(EaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
  for (Ease e : kAllEases) {
    EXPECT_EQ(EaseValue(e, 0), 0) << static_cast<int>(e);
    EXPECT_EQ(EaseValue(e, 1), 1) << static_cast<int>(e);
    EXPECT_EQ(EaseValue(e, -0.5f), 0) << static_cast<int>(e);
    EXPECT_EQ(EaseValue(e, 7), 1) << static_cast<int>(e);
  }
  struct Sample {
    Ease ease;
    float progress;
    float value;
  };
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, and 0.75 mirrors it to 0.875. The Back curves
  // leave the range 0 to 1, so only progress may be clamped, not the result.
  const Sample samples[] = {
      {Ease::Linear, 0.3f, 0.3f},       {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Sample& s : samples) {
    EXPECT_NEAR(EaseValue(s.ease, s.progress), s.value, 1e-5f)
        << static_cast<int>(s.ease) << " at " << s.progress;
  }
}

// start must create a tween of 0.3 s, as the test counts on 18 frames. end is the whole vector,
// including the components the tween must leave alone.
struct EndCase {
  std::string name;
  std::function<TweenHandle(Transform&)> start;
  std::function<Vector3(const Transform&)> read;
  Vector3 end;
};

// Every kind of tween, over 0.3 s at 60 frames per second: short of the end on frame 17, exactly at it on
// frame 18 whatever the curve (OutBack overshoots on the way), OnComplete once, nothing after.
TEST_F(TweenTest, EveryKindReachesItsEndExactlyAtItsDuration) {
  auto position = [](const Transform& t) { return t.localPosition(); };
  auto scale = [](const Transform& t) { return t.localScale(); };
  const std::vector<EndCase> cases = {
      {"LocalMoveX", [](Transform& t) { return Tween::LocalMoveX(t, 0.7f, 0.3f); }, position, {0.7f, 2, 3}},
      {"LocalMoveY", [](Transform& t) { return Tween::LocalMoveY(t, 0.3f, 0.3f); }, position, {1, 0.3f, 3}},
      {"LocalMoveZ", [](Transform& t) { return Tween::LocalMoveZ(t, -3.1f, 0.3f); }, position, {1, 2, -3.1f}},
      {"LocalMove",
       [](Transform& t) {
         return Tween::LocalMove(t, {0.1f, 0.2f, 0.3f}, 0.3f);
       },
       position,
       {0.1f, 0.2f, 0.3f}},
      {"Scale",
       [](Transform& t) {
         return Tween::Scale(t, {1.1f, 0.9f, 1.3f}, 0.3f);
       },
       scale,
       {1.1f, 0.9f, 1.3f}},
      {"Scale uniform", [](Transform& t) { return Tween::Scale(t, 0.33f, 0.3f); }, scale, Vector3(0.33f)},
      {"To float",
       [](Transform& t) {
         // To() is given just a getter and a setter, so SetTarget() is what ties the tween to the
         // object. The lambdas refer to the Transform itself, which outlives the call to start.
         return Tween::To([&t] { return t.localScale().x; },
                          [&t](float v) {
                            t.set_localScale({v, 1, 1});
                          },
                          2.9f, 0.3f)
             .SetTarget(t);
       },
       scale,
       {2.9f, 1, 1}},
      {"To Vector2",
       [](Transform& t) {
         return Tween::To([&t] { return Vector2(t.localScale()); },
                          [&t](Vector2 v) {
                            t.set_localScale({v.x, v.y, 1});
                          },
                          Vector2(0.3f, 0.7f), 0.3f)
             .SetTarget(t);
       },
       scale,
       {0.3f, 0.7f, 1}},
      {"To Vector3",
       [](Transform& t) {
         return Tween::To([&t] { return t.localPosition(); }, [&t](Vector3 v) { t.set_localPosition(v); },
                          Vector3(9.1f, 8.2f, 7.3f), 0.3f)
             .SetTarget(t);
       },
       position,
       {9.1f, 8.2f, 7.3f}},
  };
  for (const EndCase& c : cases) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InOutQuad, Ease::OutBack, Ease::InOutSine}) {
      ResetAll();
      Transform& t = GameObject::Create("T").transform();
      t.set_localPosition({1, 2, 3});
      int completed = 0;
      TweenHandle h = c.start(t).SetEase(ease).OnComplete([&] { ++completed; });
      const std::string label = c.name + " ease " + std::to_string(static_cast<int>(ease));
      // 17/60 s is about 0.283 s, still short of 0.3 s.
      Step(17);
      EXPECT_NE(c.read(t), c.end) << label;
      EXPECT_TRUE(h.IsActive()) << label;
      Step(1);
      // Compared exactly: the last tick must store the given end value, not an interpolated one
      // that may be a rounding error away.
      EXPECT_EQ(c.read(t), c.end) << label;
      EXPECT_EQ(completed, 1) << label;
      EXPECT_FALSE(h.IsActive()) << label;
      Step(20);
      EXPECT_EQ(completed, 1) << label;
      EXPECT_EQ(Tween::activeCount(), 0u) << label;
    }
  }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndStartIsReadWhenTheTweenStarts) {
  Transform& t = GameObject::Create("T").transform();
  Tween::LocalMoveY(t, 1, 1);
  t.set_localPosition({0, 0.5f, 0});  // before the first tick: that is where it starts from
  Step(30);
  // 30 of 60 frames is progress 0.5, where OutQuad gives 0.75: from 0.5 the value is 0.875. A
  // start read at creation would give 0.75.
  EXPECT_NEAR(t.localPosition().y, 0.5f + 0.5f * 0.75f, 1e-5f);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherCoordinatesToOthers) {
  Transform& t = GameObject::Create("Handle").transform();
  Tween::LocalMoveY(t, 0.3f, 0.3f);
  for (int i = 1; i <= 30; ++i) {
    // Writing back the current y keeps the drag from disturbing the tween. Were the tween to store
    // a whole position, it would pull x and z back during its 18 frames.
    t.set_localPosition({0.1f * i, t.localPosition().y, -0.1f * i});  // a drag moving x and z meanwhile
    Step(1);
  }
  EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
  EXPECT_EQ(t.localPosition().y, 0.3f);
  EXPECT_FLOAT_EQ(t.localPosition().z, -3.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletes) {
  Transform& a = GameObject::Create("A").transform();
  Transform& b = GameObject::Create("B").transform();
  int completed_a = 0, completed_b = 0;
  TweenHandle ha = Tween::LocalMoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed_a; });
  TweenHandle hb = Tween::LocalMoveX(b, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed_b; });
  Step(30);
  // A plain kill leaves the value at half of 10 and skips OnComplete; with complete set, the value
  // jumps to the end and OnComplete runs within the call.
  ha.Kill();
  hb.Kill(/*complete=*/true);
  EXPECT_NEAR(a.localPosition().x, 5, 1e-4f);
  EXPECT_EQ(b.localPosition().x, 10);
  EXPECT_EQ(completed_a, 0);
  EXPECT_EQ(completed_b, 1);
  hb.Kill(true);  // a dead handle does nothing
  EXPECT_EQ(completed_b, 1);
  EXPECT_FALSE(ha.IsActive());
  Step(60);
  EXPECT_NEAR(a.localPosition().x, 5, 1e-4f);
  EXPECT_EQ(completed_a, 0);
}

TEST_F(TweenTest, KillByTargetTouchesOnlyThatTarget) {
  Transform& a = GameObject::Create("A").transform();
  Transform& b = GameObject::Create("B").transform();
  Tween::LocalMoveX(a, 1, 1);
  Tween::Scale(a, 2, 1);
  TweenHandle other = Tween::LocalMoveX(b, 1, 1);
  EXPECT_EQ(Tween::Kill(a.gameObject()), 0);  // the object is not the target; its transform is
  // Returns the number of tweens killed: the move and the scale on A.
  EXPECT_EQ(Tween::Kill(a, /*complete=*/true), 2);
  EXPECT_EQ(a.localPosition().x, 1);
  EXPECT_EQ(a.localScale(), Vector3(2));
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(Tween::activeCount(), 1u);
}

TEST_F(TweenTest, GameTimeTweensFreezeAtTimeScaleZeroUnscaledOnesRun) {
  Transform& t = GameObject::Create("T").transform();
  TweenHandle game = Tween::LocalMoveX(t, 1, 0.5f);
  TweenHandle real = Tween::LocalMoveY(t, 1, 0.5f).SetUpdate(true);
  Time::SetTimeScale(0);
  // 60 frames are twice the 0.5 s of the unscaled tween, while the other makes no progress and
  // stays active.
  Step(60);
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_EQ(t.localPosition().y, 1);
  EXPECT_TRUE(game.IsActive());
  EXPECT_FALSE(real.IsActive());
  Time::SetTimeScale(1);
  // Exactly its full 0.5 s: the frozen frames did not count towards the duration.
  Step(30);
  EXPECT_EQ(t.localPosition().x, 1);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatTime) {
  Transform& t = GameObject::Create("T").transform();
  int completed = 0;
  Tween::LocalMoveX(t, 1, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Step(29);
  EXPECT_EQ(t.localPosition().x, 0);
  // Set in frame 29, one frame before the delay of 30 frames ends, so the move must start from
  // here and not from 0.
  t.set_localPosition({0.5f, 0, 0});
  Step(16);  // 0.25 s into the move, from 0.5
  // 15 of the 16 frames belong to the move, half of its 30: 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-4f);
  Step(14);
  EXPECT_EQ(completed, 0);
  Step(1);
  EXPECT_EQ(t.localPosition().x, 1);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ADestroyedTargetStopsItsTweensSilently) {
  GameObject& go = GameObject::Create("Gone");
  int sets = 0, completed = 0;
  float value = 0;
  // Here the target is the GameObject, given by SetTarget(), while the move below targets its
  // Transform; destroying the object must end both.
  Tween::To([&] { return value; },
            [&](float v) {
              value = v;
              ++sets;
            },
            1, 0.5f)
      .SetTarget(go)
      .OnComplete([&] { ++completed; });
  TweenHandle move = Tween::LocalMoveX(go.transform(), 1, 0.5f).OnComplete([&] { ++completed; });
  Step(10);
  // Taken just before the object goes, so a single later call of the setter would show.
  const int sets_before = sets;
  World::DestroyImmediate(&go);
  EXPECT_FALSE(move.IsActive());
  Step(60);
  EXPECT_EQ(sets, sets_before);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tween::activeCount(), 0u);
  move.SetEase(Ease::Linear).Kill(true);  // harmless on a dead tween
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  Transform& t = GameObject::Create("T").transform();
  Transform& u = GameObject::Create("U").transform();
  // A grow-then-shrink: the second tween starts from OnComplete of the first, from the end value.
  Tween::Scale(t, 2, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
    // Runs inside the tick that completes the first tween, so a tween is added while the tweens
    // are being ticked.
    Tween::Scale(t, 1, 0.1f).SetEase(Ease::Linear);
  });
  Step(6);
  EXPECT_EQ(t.localScale(), Vector3(2));  // the new tween made no progress in the tick that started it
  // Three of six frames back from 2 to 1.
  Step(3);
  EXPECT_NEAR(t.localScale().x, 1.5f, 1e-4f);
  Step(3);
  EXPECT_EQ(t.localScale(), Vector3(1));

  // KillAll from one tween's update stops the others before their turn in the same tick.
  Tween::LocalMoveX(u, 1, 1).OnUpdate([] { Tween::KillAll(); });
  TweenHandle later = Tween::LocalMoveY(u, 1, 1);
  Step(2);
  // The first tween's OnUpdate runs in the first tick and kills this one before it has written
  // anything, so y never leaves 0.
  EXPECT_EQ(u.localPosition().y, 0);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(Tween::activeCount(), 0u);
}

TEST_F(TweenTest, BadArgumentsAreRefused) {
  Transform& t = GameObject::Create("T").transform();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(Tween::LocalMoveX(t, 1, nan), std::invalid_argument);
  // An empty getter is refused when the tween is created, not when the first tick would call it.
  EXPECT_THROW(Tween::To(
                   std::function<float()>(), [](float) {}, 1, 1),
               std::invalid_argument);
  EXPECT_THROW(Tween::LocalMoveX(t, 1, 1).SetDelay(nan), std::invalid_argument);
  // SetDelay threw after LocalMoveX had already created its tween. It is cleared here so that it
  // cannot write x alongside the next one.
  Tween::KillAll();
  // A negative duration is no duration: the tween ends on its first tick.
  Tween::LocalMoveX(t, 4, -1);
  Step(1);
  EXPECT_EQ(t.localPosition().x, 4);
}

}  // namespace
}  // namespace engine::time_test
