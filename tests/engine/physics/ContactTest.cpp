// Collision and trigger callbacks: the enter/stay/exit sequence with exact counts, who hears them, what
// they carry (other collider and body, relative velocity, contacts), and exits for things that go away.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/reflect/Class.h"

namespace physicstest {
namespace {

using engine::BoxCollider;
using engine::Rigidbody;

ContactRecorder& Listen(GameObject& object, const std::string& label) {
  auto& recorder = object.AddComponent<ContactRecorder>();
  recorder.label = label;
  return recorder;
}

class ContactTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    ContactRecorder::log.clear();
  }
};

TEST_F(ContactTest, CollisionEntersOnceStaysEveryStepAndExitsOnce) {
  GameObject& floor = Floor(0);
  ContactRecorder& floor_ears = Listen(floor, "floor");
  Rigidbody& ball = Ball({0, 1, 0});
  ContactRecorder& ball_ears = Listen(ball.gameObject(), "ball");

  int steps_to_land = 0;
  while (ball_ears.Count("CollisionEnter") == 0 && steps_to_land < 100) {
    Steps(1);
    ++steps_to_land;
  }
  ASSERT_EQ(ball_ears.Count("CollisionEnter"), 1);
  EXPECT_EQ(floor_ears.Count("CollisionEnter"), 1);
  EXPECT_EQ(ContactRecorder::log.front(), "floor.CollisionEnter:Ball");  // the floor was created first
  EXPECT_EQ(ContactRecorder::log[1], "ball.CollisionEnter:Floor");
  EXPECT_EQ(ball_ears.Count("CollisionStay"), 0);

  Steps(20);
  EXPECT_EQ(ball_ears.Count("CollisionEnter"), 1);
  EXPECT_EQ(ball_ears.Count("CollisionStay"), 20);
  EXPECT_EQ(floor_ears.Count("CollisionStay"), 20);
  EXPECT_EQ(ball_ears.Count("CollisionExit"), 0);

  ball.transform().set_position({0, 5, 0});  // lifted away by code
  Steps(1);
  EXPECT_EQ(ball_ears.Count("CollisionExit"), 1);
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 1);
  EXPECT_EQ(ball_ears.Count("CollisionStay"), 20);
  Steps(5);
  EXPECT_EQ(ball_ears.Count("CollisionExit"), 1);
  EXPECT_EQ(ball_ears.Count("CollisionEnter"), 1);
}

TEST_F(ContactTest, ACollisionCarriesTheOtherSideTheImpactSpeedAndContacts) {
  GameObject& floor = Floor(0);
  ContactRecorder& floor_ears = Listen(floor, "floor");
  const float drop = 2;  // from the ball's bottom to the floor
  Rigidbody& ball = Ball({0, drop + 0.5f, 0});
  ball.mass = 3;
  ContactRecorder& ball_ears = Listen(ball.gameObject(), "ball");
  Steps(60);
  ASSERT_FALSE(ball_ears.collisions.empty());
  ASSERT_FALSE(floor_ears.collisions.empty());

  const engine::Collision& hit = ball_ears.collisions.front();
  EXPECT_EQ(hit.collider(), floor.GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.gameObject(), &floor);
  // The speed of the impact, not the rest after it: sqrt(2 g h), the floor's velocity minus the ball's.
  const float impact = std::sqrt(2 * 9.81f * drop);
  EXPECT_NEAR(glm::length(hit.relativeVelocity()), impact, 0.05f * impact);
  EXPECT_GT(hit.relativeVelocity().y, 0);
  ASSERT_GT(hit.contactCount(), 0);
  for (const engine::ContactPoint& p : hit.contacts()) {
    EXPECT_NEAR(p.normal.y, 1, 1e-3f);        // out of the floor, towards the ball
    EXPECT_NEAR(p.point.y, 0, impact * kDt);  // within one step's travel of the surface
    EXPECT_EQ(p.thisCollider.get(), ball.GetComponent<engine::SphereCollider>());
    EXPECT_EQ(p.otherCollider.get(), floor.GetComponent<BoxCollider>());
  }

  const engine::Collision& seen_by_floor = floor_ears.collisions.front();
  EXPECT_EQ(seen_by_floor.rigidbody(), &ball);
  EXPECT_EQ(seen_by_floor.gameObject(), &ball.gameObject());
  EXPECT_NEAR(seen_by_floor.relativeVelocity().y, -hit.relativeVelocity().y, 1e-5f);
  EXPECT_NEAR(seen_by_floor.contacts().front().normal.y, -1, 1e-3f);
}

TEST_F(ContactTest, TriggerReportsWhatEntersAndLeavesBothWays) {
  GameObject& water = GameObject::Create("Water");
  water.transform().set_position({0, 0, 0});
  auto& volume = water.AddComponent<BoxCollider>();
  volume.size = {2, 2, 2};
  volume.isTrigger = true;
  ContactRecorder& water_ears = Listen(water, "water");

  Rigidbody& ball = Ball({-3, 0, 0}, 0.25f);
  ball.useGravity = false;
  ContactRecorder& ball_ears = Listen(ball.gameObject(), "ball");
  Steps(1);
  ball.set_velocity({5, 0, 0});  // through the 2 m volume in well under a second
  Steps(60);
  EXPECT_EQ(water_ears.Count("TriggerEnter"), 1);
  EXPECT_EQ(water_ears.Count("TriggerExit"), 1);
  EXPECT_EQ(ball_ears.Count("TriggerEnter"), 1);
  EXPECT_EQ(ball_ears.Count("TriggerExit"), 1);
  EXPECT_EQ(water_ears.Count("CollisionEnter"), 0);
  // Inside for (2 + 2 × 0.25) m at 0.1 m per step: about 25 steps of staying.
  EXPECT_NEAR(water_ears.Count("TriggerStay"), 24, 2);
  EXPECT_EQ(std::count(ContactRecorder::log.begin(), ContactRecorder::log.end(), "water.TriggerEnter:Ball"),
            1);
  // Nothing stopped it.
  EXPECT_NEAR(ball.velocity().x, 5, 1e-4f);

  // A static collider never triggers a static trigger; a kinematic body does.
  GameObject& rock = GameObject::Create("Rock");
  rock.AddComponent<engine::SphereCollider>().radius = 0.2f;
  Steps(2);
  EXPECT_EQ(water_ears.Count("TriggerEnter"), 1);
  rock.AddComponent<Rigidbody>().isKinematic = true;
  Steps(1);
  EXPECT_EQ(water_ears.Count("TriggerEnter"), 2);
}

TEST_F(ContactTest, ATriggerOnABodyRidesWithItAndSensesStaticGround) {
  GameObject& floor = Floor(0);
  ContactRecorder& floor_ears = Listen(floor, "floor");
  Rigidbody& ball = Ball({0, 3, 0}, 0.25f);
  ContactRecorder& ball_ears = Listen(ball.gameObject(), "ball");
  GameObject& sensor = GameObject::Create("Sensor");
  sensor.transform().SetParent(&ball.transform(), false);
  auto& field = sensor.AddComponent<engine::SphereCollider>();
  field.radius = 1;
  field.isTrigger = true;
  Steps(100);
  // The sensor reached the floor first and never held the ball up; it never senses its own body.
  EXPECT_NEAR(ball.position().y, 0.25f, 0.02f);
  EXPECT_EQ(floor_ears.Count("TriggerEnter"), 1);
  EXPECT_EQ(ball_ears.Count("TriggerEnter"), 1);  // through the body's object
  EXPECT_EQ(ball_ears.Count("CollisionEnter"), 1);
  const auto enter =
      std::find(ContactRecorder::log.begin(), ContactRecorder::log.end(), "floor.TriggerEnter:Sensor");
  const auto touch =
      std::find(ContactRecorder::log.begin(), ContactRecorder::log.end(), "floor.CollisionEnter:Ball");
  EXPECT_LT(enter, touch);
  EXPECT_EQ(field.attachedRigidbody(), &ball);
  auto hit = engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &field);
  EXPECT_EQ(hit->rigidbody, &ball);
}

TEST_F(ContactTest, CallbacksReachTheColliderObjectAndTheBodyObject) {
  Floor(0);
  GameObject& body = GameObject::Create("Body");
  body.transform().set_position({0, 1, 0});
  ContactRecorder& body_ears = Listen(body, "body");
  Rigidbody& rb = body.AddComponent<Rigidbody>();
  GameObject& foot = GameObject::Create("Foot");
  foot.transform().SetParent(&body.transform(), false);
  foot.transform().set_localPosition({0, -0.5f, 0});
  foot.AddComponent<engine::SphereCollider>().radius = 0.25f;
  ContactRecorder& foot_ears = Listen(foot, "foot");
  ContactRecorder& deaf = Listen(foot, "deaf");
  deaf.set_enabled(false);
  Steps(60);
  EXPECT_EQ(foot_ears.Count("CollisionEnter"), 1);
  EXPECT_EQ(body_ears.Count("CollisionEnter"), 1);
  EXPECT_EQ(deaf.Count("CollisionEnter"), 0);
  EXPECT_EQ(foot.GetComponent<engine::SphereCollider>()->attachedRigidbody(), &rb);
  // The foot rests on the floor, which puts the body a quarter metre above it.
  EXPECT_NEAR(rb.position().y, 0.75f, 0.02f);
}

// Who listens is found once per pair and kept while the objects' components stay the same: a listener added
// during a contact hears its next step, one removed hears no more.
TEST_F(ContactTest, ListenersAddedOrRemovedDuringAContactAreHeardFromTheNextStep) {
  Floor(0);
  Rigidbody& ball = Ball({0, 1, 0});
  ContactRecorder& first = Listen(ball.gameObject(), "first");
  for (int i = 0; i < 100 && first.Count("CollisionEnter") == 0; ++i)
    Steps(1);
  Steps(2);
  ASSERT_EQ(first.Count("CollisionEnter"), 1);
  const int stays = first.Count("CollisionStay");
  ASSERT_GT(stays, 0);

  ContactRecorder& late = Listen(ball.gameObject(), "late");
  Steps(3);
  EXPECT_EQ(late.Count("CollisionEnter"), 0);  // the pair had entered before it came
  EXPECT_EQ(late.Count("CollisionStay"), 3);
  EXPECT_EQ(first.Count("CollisionStay"), stays + 3);

  engine::World::DestroyImmediate(&first);
  Steps(3);
  EXPECT_EQ(late.Count("CollisionStay"), 6);
}

// Sides that nobody listens to are passed over: a listener that comes later to such a side hears from the
// next step on, and so does one on another object of the same scene.
TEST_F(ContactTest, AListenerAddedWhereNoneWasHearsFromTheNextStep) {
  GameObject& floor = Floor(0);
  Rigidbody& ball = Ball({0, 0.5f, 0});
  Steps(5);
  ball.set_velocity({0.5f, 0, 0});  // keeps the pair staying
  Steps(1);
  EXPECT_TRUE(ContactRecorder::log.empty());

  ContactRecorder& floor_ears = Listen(floor, "floor");
  Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionStay"), 1);
  ContactRecorder& ball_ears = Listen(ball.gameObject(), "ball");
  Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionStay"), 2);
  EXPECT_EQ(ball_ears.Count("CollisionStay"), 1);
  EXPECT_EQ(floor_ears.Count("CollisionEnter"), 0);
}

TEST_F(ContactTest, DestroyingOneSideSendsTheOtherAnExit) {
  GameObject& floor = Floor(0);
  ContactRecorder& floor_ears = Listen(floor, "floor");
  Rigidbody& ball = Ball({0, 0.5f, 0});
  Rigidbody& crate = Crate({3, 0.5f, 0});
  Steps(5);
  EXPECT_EQ(floor_ears.Count("CollisionEnter"), 2);
  engine::World::DestroyImmediate(&ball.gameObject());
  Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 1);
  // Switching a collider off counts as leaving too.
  crate.GetComponent<BoxCollider>()->set_enabled(false);
  Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 2);
  EXPECT_EQ(ContactRecorder::log.back(), "floor.CollisionExit:Crate");
  engine::World::Get().EndOfFrame();
  Steps(3);  // nothing refers to the destroyed ball any more
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 2);
}

// A collider replaced on a body is another pair, though the body, its Bullet object and the shape's place
// in it stay the same: the old collider leaves, the new one enters and is the one reported from then on.
TEST_F(ContactTest, AColliderReplacedOnABodyLeavesAndItsSuccessorEnters) {
  GameObject& floor = Floor(0);
  ContactRecorder& floor_ears = Listen(floor, "floor");
  Rigidbody& crate = Crate({0, 0.5f, 0});
  Steps(5);
  ASSERT_EQ(floor_ears.Count("CollisionEnter"), 1);
  engine::World::DestroyImmediate(crate.GetComponent<BoxCollider>());
  BoxCollider& successor = crate.gameObject().AddComponent<BoxCollider>();
  floor_ears.collisions.clear();
  Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 1);
  for (int i = 0; i < 10 && floor_ears.Count("CollisionEnter") < 2; ++i)
    Steps(1);
  EXPECT_EQ(floor_ears.Count("CollisionEnter"), 2);
  Steps(3);
  EXPECT_EQ(floor_ears.Count("CollisionExit"), 1);
  ASSERT_FALSE(floor_ears.collisions.empty());
  EXPECT_EQ(floor_ears.collisions.front().collider(), &successor);
  EXPECT_EQ(floor_ears.collisions.back().collider(), &successor);
}

// A listener that removes what it touches, from inside the callback.
class Breaker : public engine::Behaviour, public engine::CollisionListener {
  TIPTOE_CLASS(Breaker)

 public:
  int hits = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    ++hits;
    if (c.gameObject()) engine::World::DestroyImmediate(c.gameObject());
  }
};
TIPTOE_REFLECT(Breaker, engine::Behaviour) {}

TEST_F(ContactTest, CallbacksMayDestroyWhatTheyTouch) {
  GameObject& floor = Floor(0);
  Breaker& breaker = floor.AddComponent<Breaker>();
  for (int i = 0; i < 4; ++i)
    Ball({2.0f * static_cast<float>(i), 0.6f, 0}, 0.5f, "Ball" + std::to_string(i));
  Steps(10);
  EXPECT_EQ(breaker.hits, 4);
  EXPECT_EQ(engine::World::Get().Find("Ball0"), nullptr);
  Steps(10);
  EXPECT_EQ(breaker.hits, 4);
}

// A listener that empties the world from inside its callback: the physics starts afresh while the
// contacts are being delivered, and the next scene's contacts are heard as new.
class Sweeper : public engine::Behaviour, public engine::CollisionListener {
  TIPTOE_CLASS(Sweeper)

 public:
  static inline int hits = 0;
  void OnCollisionEnter(const engine::Collision&) override {
    ++hits;
    for (const char* name : {"Ball", "Other"}) {
      if (GameObject* object = engine::World::Get().Find(name)) engine::World::DestroyImmediate(object);
    }
    engine::World::DestroyImmediate(&gameObject());  // the last thing it does
  }
};
TIPTOE_REFLECT(Sweeper, engine::Behaviour) {}

TEST_F(ContactTest, ACallbackMayEmptyTheWorldAndTheNextOneHearsAfresh) {
  Sweeper::hits = 0;
  for (int round = 1; round <= 2; ++round) {
    Floor(0).AddComponent<Sweeper>();
    Listen(Ball({0, 0.6f, 0}).gameObject(), "ball");
    Ball({3, 0.6f, 0}, 0.5f, "Other");
    for (int i = 0; i < 50 && Sweeper::hits < round; ++i)
      Steps(1);
    EXPECT_EQ(Sweeper::hits, round);
    EXPECT_EQ(engine::World::Get().Find("Other"), nullptr);
    Steps(3);  // an empty world, its contacts forgotten
  }
}

}  // namespace
}  // namespace physicstest
