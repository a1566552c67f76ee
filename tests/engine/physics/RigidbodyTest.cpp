// Bodies: falling and resting, the settings (mass, drag, gravity, constraints), kinematic motion,
// teleports, centre of mass, interpolation and sleep.
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::ForceMode;
using engine::Physics;
using engine::Rigidbody;
using engine::RigidbodyConstraints;

TEST_F(PhysicsTest, FallingSphereComesToRestOnTheFloor) {
  Floor(0);
  Rigidbody& ball = Ball({0, 3, 0}, 0.5f);
  Steps(150);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(ball.velocity()), 0.05f);
  // At rest long enough, it falls asleep; a push wakes it.
  Steps(150);
  EXPECT_TRUE(ball.IsSleeping());
  ball.AddForce({0, 3, 0}, ForceMode::Impulse);
  EXPECT_FALSE(ball.IsSleeping());
  Steps(1);
  EXPECT_GT(ball.position().y, 0.5f);
}

// The velocity after five seconds of falling (no floor), for a range of settings.
TEST_F(PhysicsTest, MassDragAndGravityShapeTheFall) {
  constexpr float g = 9.81f;
  struct Case {
    float mass, drag;
    bool gravity;
    float velocity;  // y after 5 s
    float tolerance;
  };
  const Case cases[] = {
      {1, 0, true, -5 * g, 0.01f},
      {50, 0, true, -5 * g, 0.01f},  // heavy things fall as fast
      {1, 0, false, 0, 0},
      // Drag d: the speed levels off at g / d (give or take the gravity of one step), whatever the mass.
      {1, 1, true, -g / 1, g * kDt + 0.01f * g},
      {3, 4, true, -g / 4, g * kDt + 0.01f * g},
      {0.2f, 4, true, -g / 4, g * kDt + 0.01f * g},
  };
  for (const Case& c : cases) {
    engine::World::Reset();
    Rigidbody& body = Ball({0, 1000, 0});
    body.mass = c.mass;
    body.drag = c.drag;
    body.useGravity = c.gravity;
    Steps(250);
    EXPECT_NEAR(body.velocity().y, c.velocity, c.tolerance) << "mass " << c.mass << " drag " << c.drag;
  }
}

TEST_F(PhysicsTest, ForceModesScaleByMassAsNamed) {
  struct Case {
    ForceMode mode;
    float mass;
    float velocity;  // x after one step of AddForce({10, 0, 0})
  };
  const Case cases[] = {
      {ForceMode::Impulse, 2, 5},
      {ForceMode::VelocityChange, 2, 10},
      {ForceMode::Force, 2, 10 * kDt / 2},
      {ForceMode::Acceleration, 2, 10 * kDt},
  };
  for (const Case& c : cases) {
    engine::World::Reset();
    Rigidbody& body = Ball({0, 0, 0});
    body.useGravity = false;
    body.angularDrag = 0;
    body.mass = c.mass;
    Steps(1);  // the mass applies from a step
    body.AddForce({10, 0, 0}, c.mode);
    Steps(1);
    EXPECT_NEAR(body.velocity().x, c.velocity, 1e-4f) << static_cast<int>(c.mode);
  }
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
  struct Case {
    RigidbodyConstraints freeze;
    Vector3 still;  // 1 for the axes that must not move
  };
  const Case cases[] = {
      {RigidbodyConstraints::FreezePositionY, {0, 1, 0}},
      {RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ, {1, 0, 1}},
      {RigidbodyConstraints::FreezePosition, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    engine::World::Reset();
    Rigidbody& body = Ball({1, 2, 3});
    body.constraints = c.freeze;
    Steps(1);
    body.set_velocity({2, 2, 2});
    Steps(25);
    const Vector3 moved = body.position() - Vector3(1, 2, 3);
    for (int axis = 0; axis < 3; ++axis) {
      if (c.still[axis] > 0) {
        EXPECT_NEAR(moved[axis], 0, 1e-5f) << "axis " << axis;
      } else {
        EXPECT_GT(std::abs(moved[axis]), 0.1f) << "axis " << axis;
      }
    }
  }

  engine::World::Reset();
  Rigidbody& spinner = Ball({0, 0, 0});
  spinner.useGravity = false;
  spinner.constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  Steps(1);
  spinner.AddTorque({5, 5, 5}, ForceMode::Impulse);
  Steps(10);
  EXPECT_NEAR(spinner.angularVelocity().x, 0, 1e-6f);
  EXPECT_NEAR(spinner.angularVelocity().z, 0, 1e-6f);
  EXPECT_GT(spinner.angularVelocity().y, 0.5f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  Floor(0);
  Rigidbody& pusher = Crate({-2, 0.5f, 0}, {1, 1, 1}, "Pusher");
  pusher.isKinematic = true;
  Rigidbody& crate = Crate({0, 0.5f, 0}, {1, 1, 1}, "Crate");
  Steps(10);
  for (int i = 0; i < 100; ++i) {
    pusher.transform().set_position(pusher.transform().position() + Vector3(0.02f, 0, 0));
    Steps(1);
  }
  // The pusher went where its transform went, untouched by gravity or the crate; the crate was shoved
  // ahead of it.
  EXPECT_NEAR(pusher.position().x, 0, 1e-4f);
  EXPECT_NEAR(pusher.position().y, 0.5f, 1e-5f);
  EXPECT_GT(crate.position().x, 0.9f);
  EXPECT_NEAR(crate.position().z, 0, 0.1f);
  // Its motion was a velocity of 1 m/s while it moved, none while it stands, and 1 m/s again when it moves
  // on.
  EXPECT_NEAR(pusher.velocity().x, 1, 1e-3f);
  Steps(3);
  EXPECT_NEAR(glm::length(pusher.velocity()), 0, 1e-4f);
  pusher.transform().set_position(pusher.transform().position() + Vector3(0.02f, 0, 0));
  Steps(1);
  EXPECT_NEAR(pusher.velocity().x, 1, 1e-3f);
  EXPECT_NEAR(pusher.position().x, 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, MovePositionTakesAKinematicBodyThereInTheNextStep) {
  Rigidbody& body = Crate({0, 0, 0});
  body.isKinematic = true;
  Steps(1);
  body.MovePosition({0.5f, 0, 0});
  body.MoveRotation(engine::EulerDegrees({0, 90, 0}));
  EXPECT_NEAR(body.transform().position().x, 0, 1e-6f);  // not before the step
  Steps(1);
  EXPECT_NEAR(body.transform().position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(body.transform().eulerAngles().y, 90, 1e-2f);
  EXPECT_NEAR(body.velocity().x, 0.5f / kDt, 1e-2f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  Rigidbody& body = Ball({0, 10, 0});
  body.useGravity = false;
  Steps(1);
  body.set_velocity({1, 0, 0});
  body.transform().set_position({5, 5, 5});
  Steps(1);
  EXPECT_NEAR(body.position().x, 5 + kDt, 1e-5f);
  EXPECT_NEAR(body.position().y, 5, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, CentreOfMassFollowsTheVolumeOfTheColliders) {
  GameObject& object = GameObject::Create("Dumbbell");
  object.transform().set_position({10, 0, 0});
  object.AddComponent<engine::BoxCollider>().size = {1, 1, 1};  // 1 m³ at the origin
  GameObject& weight = GameObject::Create("Weight");
  weight.transform().SetParent(&object.transform(), false);
  weight.transform().set_localPosition({3, 0, 0});
  weight.transform().set_localScale({2, 2, 2});
  weight.AddComponent<engine::BoxCollider>();  // 8 m³ at x = 3
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.useGravity = false;
  Steps(1);
  EXPECT_NEAR(body.centerOfMass().x, 3.0f * 8 / 9, 1e-4f);
  EXPECT_NEAR(body.worldCenterOfMass().x, 10 + 3.0f * 8 / 9, 1e-4f);
  // The body spins about that point: a torque impulse leaves it where it is.
  body.AddTorque({0, 10, 0}, ForceMode::Impulse);
  Steps(20);
  EXPECT_NEAR(body.worldCenterOfMass().x, 10 + 3.0f * 8 / 9, 1e-3f);
  EXPECT_NEAR(body.worldCenterOfMass().z, 0, 1e-3f);
  EXPECT_GT(std::abs(body.transform().eulerAngles().y), 1);

  // Colliders resized, added or switched off at run time: the next step builds the body from what it holds.
  weight.GetComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};  // now 1 m³
  Steps(1);
  EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-4f);
  GameObject& counter = GameObject::Create("Counterweight");
  counter.transform().SetParent(&object.transform(), false);
  counter.transform().set_localPosition({-3, 0, 0});
  counter.AddComponent<engine::BoxCollider>();  // 1 m³ at x = -3
  Steps(1);
  EXPECT_NEAR(body.centerOfMass().x, 0, 1e-4f);
  object.GetComponent<engine::BoxCollider>()->set_enabled(false);
  Steps(1);
  EXPECT_NEAR(body.centerOfMass().x, 0, 1e-4f);
  weight.GetComponent<engine::BoxCollider>()->set_enabled(false);
  Steps(1);
  EXPECT_NEAR(body.centerOfMass().x, -3, 1e-4f);
}

TEST_F(PhysicsTest, InterpolationDrawsBetweenTheLastTwoSteps) {
  Rigidbody& body = Ball({0, 0, 0});
  body.useGravity = false;
  body.interpolation = engine::RigidbodyInterpolation::Interpolate;
  Steps(1);
  body.set_velocity({1, 0, 0});
  Steps(2);  // x = 0.02 after the first, 0.04 after the second
  Physics::Interpolate(0.5f);
  EXPECT_NEAR(body.transform().position().x, 0.03f, 1e-5f);
  EXPECT_NEAR(body.position().x, 0.04f, 1e-5f);
  // The drawn pose is not mistaken for a teleport: the next step goes on from the simulated one.
  Steps(1);
  EXPECT_NEAR(body.position().x, 0.06f, 1e-5f);
  EXPECT_NEAR(body.transform().position().x, 0.06f, 1e-5f);

  // A body moved by code between steps stays where the code put it: the next step takes it from there.
  Steps(1);
  body.transform().set_position({10, 0, 0});
  Physics::Interpolate(0.5f);
  EXPECT_NEAR(body.transform().position().x, 10, 1e-5f);
  Steps(1);
  EXPECT_NEAR(body.position().x, 10.02f, 1e-5f);

  // A body without interpolation is always drawn where it is.
  body.interpolation = engine::RigidbodyInterpolation::None;
  Physics::Interpolate(0.5f);
  EXPECT_NEAR(body.transform().position().x, 10.02f, 1e-5f);
}

TEST_F(PhysicsTest, InstalledPhysicsStepsOnTheFixedStepsOfTheFrameLoop) {
  Physics::Install();
  Physics::Install();  // again: still one step per fixed step
  Rigidbody& body = Ball({0, 0, 0});
  body.useGravity = false;
  body.set_velocity({1, 0, 0});
  for (int i = 0; i < 60; ++i)
    engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  // One second of frames is 50 fixed steps of 0.02 s.
  EXPECT_NEAR(body.position().x, 1, 1e-4f);
}

TEST_F(PhysicsTest, BadSettingsAreReplacedNotTrusted) {
  Rigidbody& body = Ball({0, 10, 0});
  body.mass = -3;
  body.drag = std::nanf("");
  Steps(5);
  EXPECT_TRUE(std::isfinite(body.position().y));
  EXPECT_LT(body.position().y, 10);
  body.set_velocity({std::nanf(""), 0, 0});  // ignored
  EXPECT_TRUE(std::isfinite(body.velocity().x));
  EXPECT_THROW(Physics::Step(0), std::invalid_argument);
  EXPECT_THROW(Physics::Step(std::nanf("")), std::invalid_argument);
}

}  // namespace
}  // namespace physicstest
