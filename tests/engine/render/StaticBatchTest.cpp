// Merging a level's still renderers: what is merged, what is left to draw on its own, and that the merged
// mesh draws the same triangles at the same places in the same colours.
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/StaticBatch.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using StaticBatchTest = RenderTest;

MeshRenderer& Still(GameObject& root, const std::string& name, const Vector3& at, const Color& color) {
  MeshRenderer& r = MakeShape(name, PrimitiveType::Cube, at, color);
  r.transform().SetParent(&root.transform());
  r.isStatic = true;
  return r;
}

TEST_F(StaticBatchTest, MergesStillOpaqueRenderersByKindAndDrawsThemOnce) {
  MakeCamera({0, 10, -10}, {0, 0, 0});
  Light& lamp = GameObject::Create("Lamp").AddComponent<Light>();
  lamp.shadows = LightShadows::Hard;
  GameObject& room = GameObject::Create("Room");
  MeshRenderer& red = Still(room, "red", {-2, 0, 0}, {1, 0, 0, 1});
  MeshRenderer& blue = Still(room, "blue", {2, 0, 0}, {0, 0, 1, 1});
  blue.transform().set_localScale({-1, 2, 1});  // mirrored: the winding must turn with it
  MeshRenderer& flat = Still(room, "flat", {0, 0, 3}, {0, 1, 0, 1});
  flat.castShadows = false;  // a kind of its own: it casts nothing
  MeshRenderer& glass = Still(room, "glass", {0, 0, -3}, {1, 1, 1, 0.5f});
  MeshRenderer& hidden = Still(room, "hidden", {0, 5, 0}, {1, 1, 1, 1});
  hidden.set_enabled(false);
  MeshRenderer& moving = MakeShape("moving", PrimitiveType::Cube, {0, 1, 0});
  moving.transform().SetParent(&room.transform());

  const StaticBatch& batch = StaticBatch::Combine(room);
  EXPECT_EQ(batch.merged(), 3);
  ASSERT_EQ(batch.parts().size(), 2u);
  for (const MeshRenderer* r : {&red, &blue, &flat})
    EXPECT_TRUE(r->batched()) << r->gameObject().name();
  for (const MeshRenderer* r : {&glass, &hidden, &moving})
    EXPECT_FALSE(r->batched()) << r->gameObject().name();

  const Mesh& merged = *batch.parts()[0].mesh;
  const Mesh& cube = *red.mesh();
  ASSERT_EQ(merged.vertexCount(), 2 * cube.vertexCount());
  EXPECT_EQ(merged.Validate(), "");
  EXPECT_EQ(merged.vertices[0], cube.vertices[0] + Vector3(-2, 0, 0));
  EXPECT_EQ(merged.colors[0], (Color{1, 0, 0, 1}));
  const size_t v = static_cast<size_t>(cube.vertexCount());
  EXPECT_EQ(merged.vertices[v], cube.vertices[0] * Vector3(-1, 2, 1) + Vector3(2, 0, 0));
  EXPECT_EQ(merged.colors[v], (Color{0, 0, 1, 1}));
  // Each triangle of the mirrored cube still faces out: its normal agrees with its vertices' normals.
  const size_t t = cube.triangles.size();
  for (size_t i = t; i < 2 * t; i += 3) {
    const Vector3 a = merged.vertices[merged.triangles[i]], b = merged.vertices[merged.triangles[i + 1]],
                  c = merged.vertices[merged.triangles[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), merged.normals[merged.triangles[i]]), 0) << i;
  }
  EXPECT_EQ(merged.bounds().min, Vector3(-2.5f, -1, -0.5f));
  EXPECT_EQ(merged.bounds().max, Vector3(2.5f, 1, 0.5f));

  // Two batch meshes, the glass and the moving cube; one caster for the batch, one for the moving cube.
  Frame frame;
  Graphics::BuildFrame(frame);
  ASSERT_EQ(frame.cameras.size(), 1u);
  EXPECT_EQ(frame.cameras[0].draws.size(), 4u);
  EXPECT_EQ(frame.shadow_casters.size(), 2u);
  for (const MeshDraw& d : frame.cameras[0].draws) {
    if (d.object_id == room.GetInstanceID()) {
      EXPECT_EQ(d.color, (Color{1, 1, 1, 1}));
    }
  }

  // A second call takes only what the first left; nothing is merged twice.
  EXPECT_EQ(StaticBatch::Combine(room).merged(), 3);
}

}  // namespace
}  // namespace engine::render_test
