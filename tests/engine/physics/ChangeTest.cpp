// Changes made between steps to what the physics has already built (static colliders' fields, layers, the
// collision matrix, a body's colliders) take effect at the next step, however long things stood still
// before.
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::BoxCollider;
using engine::Physics;
using engine::Rigidbody;

// A ball comes to rest on a static floor and stays there for a while; then one change to the floor or the
// layers must let it fall through.
TEST_F(PhysicsTest, AChangeToWhatHoldsABallUpLetsItFallAtTheNextStep) {
  struct Case {
    std::string name;
    std::function<void(GameObject& floor)> change;
  };
  const std::vector<Case> cases = {
      {"the floor becomes a trigger", [](GameObject& f) { f.GetComponent<BoxCollider>()->isTrigger = true; }},
      {"the floor's box moves aside",
       [](GameObject& f) {
         f.GetComponent<BoxCollider>()->center = {30, 0, 0};
       }},
      {"the floor is switched off", [](GameObject& f) { f.GetComponent<BoxCollider>()->set_enabled(false); }},
      {"the floor moves to a layer the ball ignores", [](GameObject& f) { f.set_layer(kGround); }},
      {"the collision matrix stops the ball's layer meeting the floor's",
       [](GameObject&) {
         engine::ProjectSettings settings;
         settings.layers = {{kPlayer, "Player"}, {kGhost, "Ghost"}};
         settings.ignoredCollisions = {{"Ghost", "Player"}};
         engine::ProjectSettings::Set(&settings);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // an empty world and the fixture's settings again
    GameObject& floor = Floor(0, kPlayer);
    Rigidbody& ball = Ball({0, 0.6f, 0});
    ball.gameObject().set_layer(kGhost);
    Steps(50);
    ASSERT_NEAR(ball.position().y, 0.5f, 0.02f);
    c.change(floor);
    Steps(30);
    EXPECT_LT(ball.position().y, -0.5f);
  }
}

TEST_F(PhysicsTest, AStaticSurfaceChangedAtRunTimeIsTheOneABodySlidesOn) {
  GameObject& floor = Floor();
  Rigidbody& crate = Crate({0, 0.5f, 0});
  Steps(30);
  // Without friction on either side a push keeps going; with the floor's friction left as it was, the mean
  // of the two would have slowed it to a quarter in this half second.
  floor.GetComponent<BoxCollider>()->friction = 0;
  crate.GetComponent<BoxCollider>()->friction = 0;
  crate.set_velocity({2, 0, 0});
  Steps(25);
  EXPECT_GT(crate.position().x, 0.95f);
  EXPECT_GT(crate.velocity().x, 1.9f);
}

TEST_F(PhysicsTest, ACollidersTriggerFlagMovesItOutOfItsBodyAndBack) {
  GameObject& object = GameObject::Create("Dumbbell");
  object.AddComponent<BoxCollider>();  // 1 m³ at the origin
  GameObject& weight = GameObject::Create("Weight");
  weight.transform().SetParent(&object.transform(), false);
  weight.transform().set_localPosition({3, 0, 0});
  BoxCollider& box = weight.AddComponent<BoxCollider>();  // 1 m³ at x = 3
  Rigidbody& body = object.AddComponent<Rigidbody>();
  body.useGravity = false;
  Steps(10);
  EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-4f);
  box.isTrigger = true;  // a trigger riding on the body, no part of its mass
  Steps(10);
  EXPECT_NEAR(body.centerOfMass().x, 0, 1e-4f);
  box.isTrigger = false;
  Steps(10);
  EXPECT_NEAR(body.centerOfMass().x, 1.5f, 1e-4f);
}

}  // namespace
}  // namespace physicstest
