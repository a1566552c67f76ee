// Moving water: the waves move the surface's light and crests over time on a copy of the mesh, and leave
// the shared mesh and the sides as they were.
#include <gtest/gtest.h>

#include "engine/render/Ripple.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using RippleTest = RenderTest;

TEST_F(RippleTest, WavesMoveTheTopOverTimeOnACopyOfTheMesh) {
  MeshRenderer& pool = MakeShape("pool", PrimitiveType::Cube, {0, 0, 0});
  pool.transform().set_localScale({1.2f, 0.04f, 2.0f});
  const std::shared_ptr<Mesh> shared = pool.mesh();
  const std::vector<Vector3> normals = shared->normals;
  Ripple& ripple = pool.gameObject().AddComponent<Ripple>();

  ripple.Wave(0.0f);
  ASSERT_NE(pool.mesh(), shared);
  EXPECT_EQ(shared->normals, normals) << "the shared mesh stays as loaded";
  const std::vector<Vector3> first = pool.mesh()->normals;
  const std::vector<Color> first_colors = pool.mesh()->colors;
  const uint64_t revision = pool.mesh()->revision();
  ripple.Wave(0.4f);
  EXPECT_GT(pool.mesh()->revision(), revision) << "the GPU copy is refreshed";

  int moved = 0;
  for (size_t i = 0; i < normals.size(); ++i) {
    const Vector3& n = pool.mesh()->normals[i];
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    if (normals[i].y < 0.5f) {
      EXPECT_EQ(n, normals[i]) << "a side or the bottom keeps still: " << i;
      continue;
    }
    EXPECT_GT(n.y, 0.0f) << i;
    if (n != first[i] || !(pool.mesh()->colors[i] == first_colors[i])) ++moved;
  }
  EXPECT_GT(moved, 0);
}

}  // namespace
}  // namespace engine::render_test
