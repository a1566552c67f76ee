// Bodies nested in the hierarchy (a rag-doll's bone chain) each keep their own world pose, and a run from
// the same scene gives bit-identical poses.
#include <cstring>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace physicstest {
namespace {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::Rigidbody;

// A bone: a capsule along y, `length` long, as a child of `parent` (or a root), with its own body.
Rigidbody& Bone(const std::string& name, engine::Transform* parent, const Vector3& local, float length = 1) {
  GameObject& bone = GameObject::Create(name);
  if (parent) bone.transform().SetParent(parent, false);
  bone.transform().set_localPosition(local);
  auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
  capsule.radius = 0.1f;
  capsule.height = length;
  return bone.AddComponent<Rigidbody>();
}

// Joins `child` to `parent` at the child's top end, linear axes locked.
ConfigurableJoint& Link(Rigidbody& child, Rigidbody& parent, float length = 1) {
  auto& joint = child.gameObject().AddComponent<ConfigurableJoint>();
  joint.connectedBody = &parent;
  joint.anchor = {0, length / 2, 0};
  joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
  return joint;
}

TEST_F(PhysicsTest, NestedBodiesMoveOnTheirOwn) {
  // A falling parent does not carry its children: one floats (no gravity), one is thrown sideways.
  Rigidbody& parent = Bone("Parent", nullptr, {0, 10, 0});
  Rigidbody& floating = Bone("Floating", &parent.transform(), {2, 0, 0});
  floating.useGravity = false;
  Rigidbody& thrown = Bone("Thrown", &floating.transform(), {2, 0, 0});
  thrown.useGravity = false;
  Steps(1);
  thrown.set_velocity({0, 0, 1});
  Steps(50);
  EXPECT_LT(parent.transform().position().y, 6);
  EXPECT_NEAR(floating.transform().position().y, 10, 1e-4f);
  EXPECT_NEAR(floating.transform().position().x, 2, 1e-4f);
  EXPECT_NEAR(thrown.transform().position().x, 4, 1e-4f);
  EXPECT_NEAR(thrown.transform().position().y, 10, 1e-4f);
  EXPECT_NEAR(thrown.transform().position().z, 1, 1e-3f);
  // Still children, with local poses derived from their world poses.
  EXPECT_EQ(thrown.transform().parent(), &floating.transform());
  EXPECT_NEAR(floating.transform().localPosition().y, 10 - parent.transform().position().y, 1e-3f);
}

TEST_F(PhysicsTest, ABoneChainKeepsEachWorldPoseWhileTheRootMoves) {
  Rigidbody& root = Bone("Root", nullptr, {0, 5, 0});
  root.isKinematic = true;
  Rigidbody& upper = Bone("Upper", &root.transform(), {0, -1, 0});
  Rigidbody& middle = Bone("Middle", &upper.transform(), {0, -1, 0});
  Rigidbody& lower = Bone("Lower", &middle.transform(), {0, -1, 0});
  Link(upper, root);
  Link(middle, upper);
  Link(lower, middle);
  Rigidbody* chain[] = {&root, &upper, &middle, &lower};
  Steps(1);
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    // The root swings back and forth along x; the chain trails behind it. (Moving the root's transform
    // instead would carry the bones below it along, as moving any parent does.)
    const float x = 1.5f * std::sin(static_cast<float>(i) * 0.05f);
    root.MovePosition({x, 5, 0});
    Steps(1);
    for (Rigidbody* bone : chain) {
      ASSERT_LT(glm::length(bone->transform().position() - bone->position()), 1e-4f)
          << bone->gameObject().name();
      ASSERT_LT(glm::angle(glm::inverse(bone->transform().rotation()) * bone->rotation()), 1e-3f);
    }
    for (int b = 1; b < 4; ++b) {
      // Each bone's top end stays on its parent's bottom end.
      const Vector3 top = chain[b]->transform().TransformPoint({0, 0.5f, 0});
      const Vector3 bottom = chain[b - 1]->transform().TransformPoint({0, -0.5f, 0});
      worst = std::max(worst, glm::length(top - bottom));
    }
  }
  EXPECT_LT(worst, 0.05f);  // the worst moment: the first step, when the root sets off at 3.75 m/s
  for (int b = 1; b < 4; ++b) {
    const Vector3 top = chain[b]->transform().TransformPoint({0, 0.5f, 0});
    const Vector3 bottom = chain[b - 1]->transform().TransformPoint({0, -0.5f, 0});
    EXPECT_LT(glm::length(top - bottom), 0.01f) << "bone " << b;
  }
  // It trailed: the bones are not rigidly where the root's motion alone would have put them.
  EXPECT_GT(std::abs(lower.transform().position().x - root.transform().position().x), 0.05f);
}

// Drawing between steps is only drawing: a bone chain stepped with an interpolated frame after every step
// simulates bit for bit as one stepped without frames, and each bone is drawn between its own last two
// poses, not carried along by its parent's drawn pose.
TEST_F(PhysicsTest, InterpolatedFramesLeaveNestedBodiesAsSimulated) {
  auto run = [](bool draw) {
    engine::World::Reset();
    Rigidbody* parent = &Bone("Bone0", nullptr, {0, 9, 0});
    std::vector<Rigidbody*> chain{parent};
    for (int i = 1; i < 4; ++i) {
      Rigidbody& bone = Bone("Bone" + std::to_string(i), &parent->transform(), {0, -1, 0});
      Link(bone, *parent);
      chain.push_back(&bone);
      parent = &bone;
    }
    for (Rigidbody* bone : chain)
      bone->interpolation = engine::RigidbodyInterpolation::Interpolate;
    chain[0]->set_velocity({2, 0, 0});
    chain[3]->set_angularVelocity({1, 2, 3});
    std::vector<float> poses;
    for (int i = 0; i < 40; ++i) {
      std::vector<Vector3> before;
      for (Rigidbody* bone : chain)
        before.push_back(bone->position());
      Steps(1);
      if (!draw) continue;
      engine::Physics::Interpolate(0.25f);
      for (size_t b = 0; b < chain.size(); ++b) {
        const Vector3 expected = glm::mix(before[b], chain[b]->position(), 0.25f);
        EXPECT_LT(glm::length(chain[b]->transform().position() - expected), 1e-4f) << "bone " << b;
      }
    }
    for (Rigidbody* bone : chain) {
      const Vector3 p = bone->position();
      const engine::Quaternion q = bone->rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return poses;
  };
  const std::vector<float> plain = run(false);
  const std::vector<float> drawn = run(true);
  ASSERT_EQ(plain.size(), drawn.size());
  EXPECT_EQ(std::memcmp(plain.data(), drawn.data(), plain.size() * sizeof(float)), 0);
}

// A pile: a floor, a few crates and a chain of bones dropped onto them; every pose after two seconds.
std::vector<float> RunPile() {
  engine::World::Reset();
  GameObject& floor = GameObject::Create("Floor");
  floor.transform().set_position({0, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>().size = {20, 1, 20};
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 6; ++i) {
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().set_position(
        {0.3f * static_cast<float>(i % 3), 0.5f + 1.1f * static_cast<float>(i), 0.2f});
    crate.transform().set_eulerAngles({0, 17.0f * static_cast<float>(i), 0});
    crate.AddComponent<engine::BoxCollider>();
    bodies.push_back(&crate.AddComponent<Rigidbody>());
  }
  Rigidbody* parent = &Bone("Bone0", nullptr, {0.5f, 9, 0});
  bodies.push_back(parent);
  for (int i = 1; i < 5; ++i) {
    Rigidbody& bone = Bone("Bone" + std::to_string(i), &parent->transform(), {0, -1, 0});
    Link(bone, *parent);
    bodies.push_back(&bone);
    parent = &bone;
  }
  parent->set_angularVelocity({1, 2, 3});
  for (int i = 0; i < 100; ++i)
    engine::Physics::Step(kDt);
  std::vector<float> poses;
  for (Rigidbody* body : bodies) {
    const Vector3 p = body->transform().position();
    const engine::Quaternion q = body->transform().rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

TEST_F(PhysicsTest, TwoRunsFromTheSameSceneGiveBitIdenticalPoses) {
  const std::vector<float> first = RunPile();
  // Something else in between, so the second run starts from a used world.
  Ball({3, 3, 3});
  Steps(7);
  const std::vector<float> second = RunPile();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // And the pile did move (the comparison is not of two untouched scenes).
  EXPECT_NE(first[1], 0.5f);
}

}  // namespace
}  // namespace physicstest
