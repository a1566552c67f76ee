// The physics' written-out quaternion arithmetic (BulletMath.h) must give GLM's floats bit for bit: poses
// written back and read again are compared exactly, so one operation out of GLM's order shows up as a
// teleport or a changed simulation.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/BulletMath.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

template <typename T>
bool BitEqual(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(PoseMathTest, WrittenOutQuaternionArithmeticGivesGlmsFloats) {
  std::vector<Quaternion> quaternions = {
      {1, 0, 0, 0},
      {-0.0f, 0, -0.0f, 1},
      {0, 0, 0, 0},
      {0.5f, -0.5f, 0.5f, -0.5f},
      {2, 3, -4, 5},
      {1e-20f, 1e-20f, 0, 0},
      {0.7071068f, 0, 0.7071068f, 0},
  };
  std::vector<Vector3> vectors = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {1, -2, 3}, {1e-30f, 1e30f, -7}};
  std::mt19937 random(7);
  std::uniform_real_distribution<float> spread(-2, 2);
  for (int i = 0; i < 200; ++i) {
    const Quaternion q(spread(random), spread(random), spread(random), spread(random));
    quaternions.push_back(i % 2 ? glm::normalize(q) : q);
    vectors.emplace_back(spread(random), spread(random), spread(random));
  }
  for (size_t i = 0; i < quaternions.size(); ++i) {
    const Quaternion& p = quaternions[i];
    const Quaternion& q = quaternions[(i * 7 + 3) % quaternions.size()];
    const Vector3& v = vectors[i % vectors.size()];
    SCOPED_TRACE(i);
    EXPECT_TRUE(BitEqual(engine::physics::Multiply(p, q), p * q));
    EXPECT_TRUE(BitEqual(engine::physics::Rotate(p, v), p * v));
    EXPECT_TRUE(BitEqual(engine::physics::Normalize(p), glm::normalize(p)));
    EXPECT_TRUE(BitEqual(engine::physics::Dot(p), glm::dot(p, p)));
    if (glm::dot(p, p) != 0) {
      EXPECT_TRUE(BitEqual(engine::physics::Inverse(p), glm::inverse(p)));
    }
  }
}

}  // namespace
