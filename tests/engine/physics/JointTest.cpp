// ConfigurableJoint: locked axes hold bodies together, limits hold, drives pull to their targets (within
// their force), the connected body changes at run time.
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::JointDrive;
using engine::Rigidbody;

constexpr auto kLocked = ConfigurableJointMotion::Locked;
constexpr auto kLimited = ConfigurableJointMotion::Limited;

void LockLinear(ConfigurableJoint& j) {
  j.xMotion = j.yMotion = j.zMotion = kLocked;
}
void DriveLinear(ConfigurableJoint& j, const JointDrive& d) {
  j.xDrive = j.yDrive = j.zDrive = d;
}

TEST_F(PhysicsTest, LockedLinearAxesKeepTwoBodiesTogether) {
  Rigidbody& upper = Crate({0, 5, 0}, {0.5f, 0.5f, 0.5f}, "Upper");
  Rigidbody& lower = Crate({0, 4, 0}, {0.5f, 0.5f, 0.5f}, "Lower");
  auto& joint = lower.gameObject().AddComponent<ConfigurableJoint>();
  joint.connectedBody = &upper;
  LockLinear(joint);
  Steps(1);
  // The connected anchor was set up where the anchor was: one metre below the upper body's origin.
  EXPECT_NEAR(joint.connectedAnchor.y, -1, 1e-4f);
  upper.set_velocity({3, 2, 0});
  lower.set_velocity({-2, 0, 1});
  upper.set_angularVelocity({0, 0, 4});
  float worst = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    const Vector3 held = upper.transform().TransformPoint(joint.connectedAnchor);
    worst = std::max(worst, glm::length(lower.position() - held));
  }
  EXPECT_LT(worst, 0.03f);
  EXPECT_LT(glm::length(joint.currentPosition()), 0.03f);
  // Together they fell, as one.
  EXPECT_LT(upper.position().y, 0);
}

TEST_F(PhysicsTest, AngularLimitStopsAPendulum) {
  // A rod hanging from a pivot fixed in the world, half a metre above its centre.
  Rigidbody& rod = Crate({0, 0, 0}, {0.1f, 1, 0.1f}, "Rod");
  auto& hinge = rod.gameObject().AddComponent<ConfigurableJoint>();
  hinge.anchor = {0, 0.5f, 0};
  LockLinear(hinge);
  hinge.angularYMotion = hinge.angularZMotion = kLocked;
  hinge.angularXMotion = kLimited;
  hinge.lowAngularXLimit.limit = -30;
  hinge.highAngularXLimit.limit = 30;
  Steps(1);
  rod.set_angularVelocity({15, 0, 0});  // hard enough to swing far past 30 degrees
  float widest = 0, widest_angle = 0;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    const Vector3 arm = rod.position() - Vector3(0, 0.5f, 0);
    EXPECT_NEAR(glm::length(arm), 0.5f, 0.02f);
    widest = std::max(widest, glm::degrees(std::atan2(std::abs(arm.z), -arm.y)));
    widest_angle = std::max(widest_angle, glm::degrees(std::abs(hinge.currentAngles().x)));
  }
  EXPECT_GT(widest, 28);
  EXPECT_LT(widest, 32);
  EXPECT_NEAR(widest_angle, widest, 0.5f);
  EXPECT_NEAR(rod.position().x, 0, 1e-3f);
}

// A joint is rebuilt, at the pose its bodies are in (its angles start from zero again), when a field it is
// built from changes, even to a value that holds nothing new; a drive, or a value equal to the old one in
// other bits, keeps it as it is.
TEST_F(PhysicsTest, AJointIsRebuiltWhenAFieldItIsBuiltFromChanges) {
  struct Case {
    const char* change;
    void (*apply)(ConfigurableJoint&);
    bool rebuilt;
  };
  const Case cases[] = {
      {"the locked linear axes' bounciness", [](ConfigurableJoint& j) { j.linearLimit.bounciness = 0.5f; },
       true},
      {"a locked axis's limit", [](ConfigurableJoint& j) { j.angularYLimit.limit = 10; }, true},
      {"a motion", [](ConfigurableJoint& j) { j.angularZMotion = kLimited; }, true},
      {"collision with the world", [](ConfigurableJoint& j) { j.enableCollision = true; }, true},
      {"the anchor", [](ConfigurableJoint& j) { j.anchor.y = 0.4f; }, true},
      {"a limit of 0 set to -0", [](ConfigurableJoint& j) { j.angularZLimit.limit = -0.0f; }, false},
      {"a drive",
       [](ConfigurableJoint& j) {
         j.angularXDrive = {10, 1, 100};
       },
       false},
      {"nothing", [](ConfigurableJoint&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Reset();
    engine::Physics::set_gravity({0, 0, 0});
    // A rod turning freely about a pivot fixed in the world, half a metre above its centre.
    Rigidbody& rod = Crate({0, 0, 0}, {0.1f, 1, 0.1f}, "Rod");
    auto& hinge = rod.gameObject().AddComponent<ConfigurableJoint>();
    hinge.anchor = {0, 0.5f, 0};
    LockLinear(hinge);
    hinge.angularYMotion = hinge.angularZMotion = kLocked;
    Steps(1);
    rod.set_angularVelocity({10, 0, 0});
    Steps(30);
    ASSERT_GT(std::abs(hinge.currentAngles().x), 0.5f);
    c.apply(hinge);
    Steps(1);
    if (c.rebuilt) {
      EXPECT_LT(std::abs(hinge.currentAngles().x), 0.2f);
    } else {
      EXPECT_GT(std::abs(hinge.currentAngles().x), 0.5f);
    }
  }
}

TEST_F(PhysicsTest, LinearDrivesPullToTheTargetWithinTheirForce) {
  struct Case {
    const char* what;
    JointDrive drive;
    Vector3 target;
    int steps;
    float distance_left;  // from the target, at most
  };
  const Case cases[] = {
      {"critically damped spring", {100, 20, 1e30f}, {0, 0, 0}, 100, 0.01f},
      {"towards an offset target", {100, 20, 1e30f}, {0.5f, 0, -0.25f}, 100, 0.01f},
      {"stiff beyond what a step resolves, still stable", {1e7f, 0, 1e30f}, {0, 0, 0}, 20, 0.005f},
  };
  for (const Case& c : cases) {
    engine::World::Reset();
    Rigidbody& body = Ball({1, 0, 0});
    body.useGravity = false;
    auto& joint = body.gameObject().AddComponent<ConfigurableJoint>();
    joint.autoConfigureConnectedAnchor = false;
    joint.connectedAnchor = {0, 0, 0};  // a point of the world
    DriveLinear(joint, c.drive);
    joint.targetPosition = c.target;
    Steps(c.steps);
    EXPECT_LT(glm::length(body.position() - c.target), c.distance_left) << c.what;
    EXPECT_TRUE(std::isfinite(body.position().x)) << c.what;
  }

  // A force limit caps the pull: at most 1 N on 1 kg moves it at most a t² / 2 in t seconds.
  engine::World::Reset();
  Rigidbody& body = Ball({1, 0, 0});
  body.useGravity = false;
  auto& joint = body.gameObject().AddComponent<ConfigurableJoint>();
  joint.autoConfigureConnectedAnchor = false;
  DriveLinear(joint, {1e4f, 100, 1});
  Steps(25);
  const float moved = 1 - body.position().x;
  EXPECT_GT(moved, 0.1f);
  EXPECT_LT(moved, 0.5f * 0.5f * 0.5f + 0.01f);
}

TEST_F(PhysicsTest, AngularDriveTurnsToTheTargetRotation) {
  for (const Vector3 degrees : {Vector3(0, 0, 30), Vector3(-20, 0, 0), Vector3(0, 40, 0)}) {
    engine::World::Reset();
    Rigidbody& body = Crate({0, 0, 0}, {1, 0.5f, 0.25f});
    body.useGravity = false;
    auto& joint = body.gameObject().AddComponent<ConfigurableJoint>();
    LockLinear(joint);
    joint.rotationDriveMode = engine::RotationDriveMode::Slerp;
    joint.slerpDrive = {50, 5, 1e30f};
    joint.targetRotation = engine::EulerDegrees(degrees);
    Steps(150);
    const engine::Quaternion turned = body.rotation();
    const float off = glm::degrees(glm::angle(glm::inverse(engine::EulerDegrees(degrees)) * turned));
    EXPECT_LT(std::min(off, 360 - off), 1) << degrees.x << " " << degrees.y << " " << degrees.z;
  }
}

// A drive on a sleeping body is worked out before the step, since it may wake the body; on an awake body
// it is worked out inside Bullet's solver. Both must pull alike, from the first step on.
TEST_F(PhysicsTest, DriveWakesASleepingBodyAndPullsAsOnAnAwakeOne) {
  struct Run {
    bool woke = false;
    engine::Quaternion after_one, after_thirty;
  };
  auto run = [](bool asleep) {
    engine::World::Reset();
    Rigidbody& body = Crate({0, 0, 0}, {1, 0.5f, 0.25f});
    body.useGravity = false;
    auto& joint = body.gameObject().AddComponent<ConfigurableJoint>();
    LockLinear(joint);
    joint.angularXDrive = {40, 4, 1e30f};
    joint.angularYZDrive = {60, 6, 1e30f};
    Steps(2);  // built, and at rest on its target
    if (asleep) body.Sleep();
    joint.targetRotation = engine::EulerDegrees({10, -20, 30});
    Run r;
    Steps(1);
    r.woke = !body.IsSleeping();
    r.after_one = body.rotation();
    Steps(29);
    r.after_thirty = body.rotation();
    return r;
  };
  const Run awake = run(false);
  const Run woken = run(true);
  EXPECT_TRUE(woken.woke);
  EXPECT_GT(glm::angle(awake.after_one), 1e-4f);  // it turned in the first step
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(woken.after_one[i], awake.after_one[i]) << i;
    EXPECT_EQ(woken.after_thirty[i], awake.after_thirty[i]) << i;
  }
}

TEST_F(PhysicsTest, ConnectedBodySetAndClearedAtRunTime) {
  Floor(0);
  Rigidbody& handle = Crate({0, 0.25f, 0}, {0.2f, 0.2f, 0.2f}, "Handle");
  handle.isKinematic = true;
  handle.GetComponent<engine::BoxCollider>()->isTrigger = true;  // it pulls, it never pushes
  auto& joint = handle.gameObject().AddComponent<ConfigurableJoint>();
  DriveLinear(joint, {400, 40, 1e30f});
  Rigidbody& part = Crate({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f}, "Part");
  part.gameObject().set_layer(kPlayer);

  auto slide = [&](float dx, int steps) {
    for (int i = 0; i < steps; ++i) {
      handle.transform().set_position(handle.transform().position() +
                                      Vector3(dx / static_cast<float>(steps), 0, 0));
      Steps(1);
    }
  };
  slide(1, 25);  // not connected: the part stays
  EXPECT_NEAR(part.position().x, 0, 0.01f);

  handle.transform().set_position({0, 0.25f, 0});
  joint.connectedBody = &part;
  Steps(1);
  EXPECT_NEAR(glm::length(joint.connectedAnchor), 0, 1e-4f);
  slide(2, 100);
  Steps(50);
  EXPECT_NEAR(part.position().x, 2, 0.05f);

  joint.connectedBody = nullptr;  // let go
  slide(-2, 50);
  Steps(25);
  EXPECT_NEAR(part.position().x, 2, 0.05f);
  EXPECT_NEAR(handle.position().x, 0, 1e-4f);

  joint.connectedBody = &part;  // and again, from where both are now
  Steps(1);
  EXPECT_NEAR(joint.connectedAnchor.x, -2, 0.05f);
  slide(1, 50);
  Steps(50);
  EXPECT_NEAR(part.position().x, 3, 0.05f);
}

TEST_F(PhysicsTest, JointWithoutABodyHoldsNothingAndSaysSo) {
  GameObject& lonely = GameObject::Create("Lonely");
  lonely.AddComponent<ConfigurableJoint>();
  Rigidbody& ball = Ball({0, 5, 0});
  lonely.GetComponent<ConfigurableJoint>()->connectedBody = &ball;
  Steps(10);
  EXPECT_LT(ball.position().y, 5);  // it falls freely
  EXPECT_EQ(lonely.GetComponent<ConfigurableJoint>()->body(), nullptr);
}

}  // namespace
}  // namespace physicstest
