#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/engine/render/ReadField.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine::render_test {
namespace {

using SkinnedMeshTest = RenderTest;

// A triangle whose shape 0 lifts every vertex by 1 and whose shape 1 moves it 2 along x.
std::shared_ptr<Mesh> Morphable() {
  auto mesh = std::make_shared<Mesh>("Tri");
  mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh->triangles = {0, 1, 2};
  mesh->RecalculateNormals();
  EXPECT_TRUE(mesh->AddBlendShape("Lift", {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}}));
  EXPECT_TRUE(mesh->AddBlendShape("Slide", {{2, 0, 0}, {2, 0, 0}, {2, 0, 0}}));
  EXPECT_FALSE(mesh->AddBlendShape("Short", {{1, 1, 1}}));  // one delta per vertex, or none added
  return mesh;
}

TEST_F(SkinnedMeshTest, WeightsAreClampedToZeroToHundred) {
  auto& skinned = GameObject::Create("Face").AddComponent<SkinnedMeshRenderer>();
  skinned.SetMesh(Morphable());
  ASSERT_EQ(skinned.blendShapeWeights.size(), 2u);
  const struct {
    float set, stored;
  } cases[] = {{50, 50}, {-10, 0}, {150, 100}, {100, 100}, {0, 0}, {NAN, 0}, {INFINITY, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    skinned.SetBlendShapeWeight(1, c.set);
    EXPECT_EQ(skinned.GetBlendShapeWeight(1), c.stored);
  }
  // An index the mesh does not have is refused without touching the weights.
  skinned.SetBlendShapeWeight(0, 30);
  skinned.SetBlendShapeWeight(5, 80);
  skinned.SetBlendShapeWeight(-1, 80);
  EXPECT_EQ(skinned.blendShapeWeights, (std::vector<float>{30, 0}));
  EXPECT_EQ(skinned.GetBlendShapeWeight(7), 0.0f);
}

TEST_F(SkinnedMeshTest, WeightsMorphTheDrawnMesh) {
  auto& skinned = GameObject::Create("Face").AddComponent<SkinnedMeshRenderer>();
  auto source = Morphable();
  skinned.SetMesh(source);
  EXPECT_EQ(skinned.drawMesh(), source.get());  // all weights 0: the source itself

  skinned.SetBlendShapeWeight(0, 50);
  skinned.SetBlendShapeWeight(1, 25);
  const Mesh* morphed = skinned.drawMesh();
  ASSERT_NE(morphed, source.get());
  EXPECT_EQ(morphed->vertices[1], Vector3(1.5f, 0.5f, 0));  // (1,0,0) + 0.5·lift + 0.25·slide
  EXPECT_EQ(morphed->bounds().max.y, 0.5f);
  EXPECT_EQ(source->vertices[1], Vector3(1, 0, 0));  // the source is untouched

  // A weight written straight into the registered array still reaches the mesh, clamped.
  const uint64_t revision = morphed->revision();
  skinned.blendShapeWeights[0] = 400;
  morphed = skinned.drawMesh();
  EXPECT_GT(morphed->revision(), revision);  // the GPU copy is refreshed
  EXPECT_EQ(morphed->vertices[0], Vector3(0.5f, 1, 0));
}

TEST_F(SkinnedMeshTest, AuthoredShapesLoadFromContentAndReadAsAnArray) {
  const Json file = Json::parse(R"({"name": "Baby", "components": [
      {"type": "SkinnedMeshRenderer", "primitive": "Sphere",
       "blendShapes": [{"name": "EyesClosed", "scale": [1, 0.1, 1]}, {"name": "Up", "offset": [0, 1, 0]}],
       "blendShapeWeights": [100, 0]}]})");
  auto prefab = Prefab::FromJson(file, "baby.json");
  GameObject& baby = Instantiate(*prefab);
  auto* skinned = baby.GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  EXPECT_EQ(ReadField(*skinned, "blendShapeWeights"), Json::parse("[100.0, 0.0]"));
  ASSERT_NE(skinned->sharedMesh(), nullptr);
  EXPECT_EQ(skinned->sharedMesh()->blendShapeCount(), 2);
  // Fully squashed: the sphere of height 1 is a tenth as high, and its sides' normals turn up and down.
  const Bounds squashed = skinned->drawMesh()->bounds();
  EXPECT_NEAR(squashed.max.y - squashed.min.y, 0.1f, 1e-4f);
  EXPECT_NEAR(squashed.max.x - squashed.min.x, 1.0f, 1e-4f);

  skinned->SetBlendShapeWeight(0, 0);
  skinned->SetBlendShapeWeight(1, 100);
  EXPECT_NEAR(skinned->drawMesh()->bounds().min.y, 0.5f, 1e-4f);
  EXPECT_EQ(ReadField(*skinned, "blendShapeWeights"), Json::parse("[0.0, 100.0]"));

  EXPECT_THROW(Prefab::FromJson(Json::parse(R"({"name": "X", "components": [
      {"type": "SkinnedMeshRenderer", "primitive": "Teapot"}]})"),
                                "bad.json"),
               std::exception);
}

}  // namespace
}  // namespace engine::render_test
