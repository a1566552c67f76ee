/*
 * Checks that a look-at tween turns an object towards a world position, optionally with one axis
 * held. Each test places a Transform, starts the tween, steps to its end (or halfway) and compares
 * the resulting axes with hand-computed directions. The tween reads the Transform's position to
 * find the direction, so the object must be placed before stepping.
 */
#include <optional>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/time/TimeFixture.h"

namespace engine::time_test {
namespace {

using TweenLookAtTest = TimeTest;

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

// The object stands at (1, 2, 3); the target is at an offset from it. The constraint takes the direction's
// component along its axis away, so the axis itself stays where it was: X keeps the right axis, Y the up
// axis. The end rotation is the look rotation of that direction, whatever the start.
TEST_F(TweenLookAtTest, TurnsToTheConstrainedDirection) {
  struct Case {
    std::string name;
    Vector3 start_euler;
    Vector3 offset;
    AxisConstraint axis;
    Vector3 up;
    Vector3 forward;
    // Set in the cases where the resulting right or up axis is known; the others skip that check.
    std::optional<Vector3> right, up_axis;
  };
  const Vector3 o(3, 4, 5);
  // With the offset (3, 4, 5), X leaves (0, 4, 5), Y leaves (3, 0, 5) and Z leaves (3, 4, 0). The
  // turned start ends upright, so its tilt is not carried over. In the last case X removes all of
  // (5, 0, 0), and the object keeps its starting 30 degree turn.
  const Case cases[] = {
      {"free", {0, 0, 0}, o, AxisConstraint::None, kWorldUp, glm::normalize(o), std::nullopt, std::nullopt},
      {"about x",
       {0, 0, 0},
       o,
       AxisConstraint::X,
       kWorldUp,
       glm::normalize(Vector3(0, 4, 5)),
       kRight,
       std::nullopt},
      {"about y",
       {0, 0, 0},
       o,
       AxisConstraint::Y,
       kWorldUp,
       glm::normalize(Vector3(3, 0, 5)),
       std::nullopt,
       kWorldUp},
      {"about y from a turned start",
       {20, 90, 10},
       o,
       AxisConstraint::Y,
       kWorldUp,
       glm::normalize(Vector3(3, 0, 5)),
       std::nullopt,
       kWorldUp},
      {"in the xy plane",
       {0, 0, 0},
       o,
       AxisConstraint::Z,
       kWorldUp,
       glm::normalize(Vector3(3, 4, 0)),
       std::nullopt,
       std::nullopt},
      {"own up vector", {0, 0, 0}, {0, 0, 5}, AxisConstraint::None, kRight, kForward, std::nullopt, kRight},
      {"nothing left to look at",
       {0, 30, 0},
       {5, 0, 0},
       AxisConstraint::X,
       kWorldUp,
       EulerDegrees({0, 30, 0}) * kForward,
       std::nullopt,
       kWorldUp},
  };
  for (const Case& c : cases) {
    ResetAll();
    Transform& t = GameObject::Create("Marker").transform();
    t.set_localPosition({1, 2, 3});
    t.set_localEulerAngles(c.start_euler);
    int completed = 0;
    // The target is the object's position plus the offset, so using the target itself as the
    // direction would fail. 0.1 s is the six frames stepped below.
    Tween::LookAt(t, Vector3(1, 2, 3) + c.offset, 0.1f, c.axis, c.up).OnComplete([&] { ++completed; });
    Step(6);
    EXPECT_EQ(completed, 1) << c.name;
    ExpectNear(t.forward(), c.forward, c.name + ": forward");
    if (c.right) ExpectNear(t.right(), *c.right, c.name + ": right");
    if (c.up_axis) ExpectNear(t.up(), *c.up_axis, c.name + ": up");
    EXPECT_EQ(t.localPosition(), Vector3(1, 2, 3)) << c.name;
  }
}

TEST_F(TweenLookAtTest, TurnsAlongTheShortestArcWithTheEase) {
  Transform& t = GameObject::Create("Marker").transform();
  // Linear makes halfway in time halfway in angle: 6 of 12 frames give 45 degrees. The default
  // OutQuad would already be at 67.5.
  Tween::LookAt(t, {10, 0, 0}, 0.2f, AxisConstraint::Y).SetEase(Ease::Linear);  // a quarter turn about y
  Step(6);
  EXPECT_NEAR(glm::degrees(glm::angle(t.rotation())), 45, 1e-3f);
  ExpectNear(t.up(), kWorldUp, "halfway");
  Step(6);
  ExpectNear(t.forward(), kRight, "end");
}

TEST_F(TweenLookAtTest, ParentedObjectsTurnInWorldSpace) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().set_localEulerAngles({0, 90, 0});
  parent.transform().set_localPosition({5, 0, 0});
  GameObject& child = GameObject::Create("Child");
  // The child keeps its local position of zero and so stands at the parent's (5, 0, 0), which
  // makes the direction to the target (0, 0, -10).
  child.transform().SetParent(&parent.transform(), /*world_position_stays=*/false);
  Tween::LookAt(child.transform(), {5, 0, -10}, 0.1f, AxisConstraint::Y);
  Step(6);
  // Had the look rotation been written as the local one, the parent's 90 degrees would be added to
  // it.
  ExpectNear(child.transform().forward(), -kForward, "world forward");
}

}  // namespace
}  // namespace engine::time_test
