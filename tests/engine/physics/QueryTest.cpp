// Ray casts and the collision matrix: distances, masks, lengths, triggers, mesh colliders, and layers
// that pass through each other.
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::BoxCollider;
using engine::Physics;
using engine::QueryTriggers;
using engine::Rigidbody;

// A 1 m box on `layer` whose near face (towards -z) is at z = `face`.
GameObject& Wall(const std::string& name, float face, int layer, bool trigger = false) {
  GameObject& wall = GameObject::Create(name);
  wall.set_layer(layer);
  wall.transform().set_position({0, 0, face + 0.5f});
  wall.AddComponent<BoxCollider>().isTrigger = trigger;
  return wall;
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderInTheMaskWithinTheLength) {
  Wall("Near", 2, kPlayer);
  Wall("Trigger", 3, kGhost, true);
  Wall("Far", 5, kGround);
  Wall("Hidden", 1, Physics::kIgnoreRaycastLayer);
  const Vector3 origin{0, 0, 0}, forward{0, 0, 1};

  struct Case {
    const char* what;
    float length;
    int mask;
    QueryTriggers triggers;
    const char* hit;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {"nearest in the default mask", 100, Physics::kDefaultRaycastLayers, QueryTriggers::Collide, "Near", 2},
      {"everything, ignore-raycast too", 100, Physics::kAllLayers, QueryTriggers::Collide, "Hidden", 1},
      {"the ground only", 100, 1 << kGround, QueryTriggers::Collide, "Far", 5},
      {"the trigger counts", 100, 1 << kGhost | 1 << kGround, QueryTriggers::Collide, "Trigger", 3},
      {"triggers ignored", 100, 1 << kGhost | 1 << kGround, QueryTriggers::Ignore, "Far", 5},
      {"too short", 1.9f, 1 << kPlayer, QueryTriggers::Collide, nullptr, 0},
      {"just long enough", 2.01f, 1 << kPlayer, QueryTriggers::Collide, "Near", 2},
      {"nothing in the mask", 100, 1 << 20, QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto hit = Physics::Raycast(origin, forward, c.length, c.mask, c.triggers);
    if (!c.hit) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(hit->point.z, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f) << c.what;
    EXPECT_EQ(hit->rigidbody, nullptr) << c.what;
  }

  // All of them, nearest first; a direction of any length but zero.
  const auto all = Physics::RaycastAll(origin, {0, 0, 7}, 100, Physics::kAllLayers);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "Hidden");
  EXPECT_EQ(all[1].collider->gameObject().name(), "Near");
  EXPECT_EQ(all[2].collider->gameObject().name(), "Trigger");
  EXPECT_EQ(all[3].collider->gameObject().name(), "Far");
  EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 0}, 100, Physics::kAllLayers));
  EXPECT_FALSE(Physics::Raycast(origin, forward, -1, Physics::kAllLayers));
  EXPECT_FALSE(Physics::Raycast(origin, forward, std::nanf(""), Physics::kAllLayers));
}

TEST_F(PhysicsTest, RaycastSeesWhatWasCreatedThisFrameAndNotFromInside) {
  // No step has run: the ray cast catches up with the scene itself (a prop looking for the floor in
  // Start).
  Floor(0);
  Rigidbody& crate = Crate({0, 3, 0}, {1, 1, 1});
  auto down = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->rigidbody, &crate);
  EXPECT_NEAR(down->distance, 6.5f, 1e-4f);
  EXPECT_EQ(down->transform(), &crate.transform());
  // From the crate's centre down: the crate itself is not hit, the floor is.
  auto from_inside = Physics::Raycast({0, 3, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(from_inside);
  EXPECT_EQ(from_inside->collider->gameObject().name(), "Floor");
  EXPECT_NEAR(from_inside->distance, 3, 1e-4f);
  // A collider moved by code is found where it is now.
  crate.transform().set_position({5, 3, 0});
  EXPECT_EQ(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20)->collider->gameObject().name(), "Floor");
}

TEST_F(PhysicsTest, RaycastMasksEachColliderOfABodyByItsOwnLayer) {
  Rigidbody& body = Crate({0, 0, 5}, {1, 1, 1}, "Body");
  body.gameObject().set_layer(kPlayer);
  body.useGravity = false;
  GameObject& part = GameObject::Create("Part");
  part.set_layer(kGround);
  part.transform().SetParent(&body.transform(), false);
  part.transform().set_localPosition({0, 0, -2});
  part.AddComponent<BoxCollider>();
  auto ground = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << kGround);
  ASSERT_TRUE(ground);
  EXPECT_EQ(&ground->collider->gameObject(), &part);
  EXPECT_EQ(ground->rigidbody, &body);
  EXPECT_NEAR(ground->distance, 2.5f, 1e-4f);
  auto player = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, 1 << kPlayer);
  ASSERT_TRUE(player);
  EXPECT_EQ(&player->collider->gameObject(), &body.gameObject());
  EXPECT_NEAR(player->distance, 4.5f, 1e-4f);
}

TEST_F(PhysicsTest, LayersThatDoNotCollidePassThroughEachOther) {
  Floor(0, kGround);
  Rigidbody& solid = Ball({-2, 2, 0}, 0.5f, "Solid");
  solid.gameObject().set_layer(kPlayer);
  Rigidbody& ghost = Ball({2, 2, 0}, 0.5f, "Ghost");
  ghost.gameObject().set_layer(kGhost);
  Steps(60);
  EXPECT_NEAR(solid.position().y, 0.5f, 0.02f);
  EXPECT_LT(ghost.position().y, -1);

  // Changing the layer at run time re-decides the pair: the ghost, back on the player layer and lifted
  // above the floor, lands.
  ghost.gameObject().set_layer(kPlayer);
  ghost.transform().set_position({2, 2, 0});
  ghost.set_velocity({0, 0, 0});
  Steps(60);
  EXPECT_NEAR(ghost.position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, MeshColliderIsStaticGroundAndOneSidedForRays) {
  GameObject& ground = GameObject::Create("Mesh");
  ground.transform().set_localScale({2, 1, 2});  // the quad spans ±10
  // A quad facing up (counter-clockwise seen from above).
  ground.AddComponent<engine::MeshCollider>().SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                      {0, 2, 1, 0, 3, 2});
  Rigidbody& ball = Ball({8, 2, 8});
  Steps(80);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.03f);
  EXPECT_TRUE(Physics::Raycast({9, 5, 9}, {0, -1, 0}, 10, Physics::kAllLayers, QueryTriggers::Ignore));
  EXPECT_FALSE(Physics::Raycast({0, -5, 0}, {0, 1, 0}, 10, Physics::kAllLayers));   // from below
  EXPECT_FALSE(Physics::Raycast({11, 5, 0}, {0, -1, 0}, 10, Physics::kAllLayers));  // past the edge

  // Bad triangles: an error, and no shape, never a crash.
  GameObject& broken = GameObject::Create("Broken");
  broken.AddComponent<engine::MeshCollider>().SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  Steps(1);
  EXPECT_NEAR(ball.position().y, 0.5f, 0.03f);
}

}  // namespace
}  // namespace physicstest
