/*
 * Checks the built-in shapes and hand-made meshes by their geometry, not against stored vertex
 * lists. Each shape's size, centre, normals and triangle winding are tested from one table,
 * followed by the lookups by type and by name. A mesh filled in by hand then shows what Validate
 * accepts and how it words its refusals.
 */
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

TEST(PrimitivesTest, EveryPrimitiveIsWellFormedWoundOutwardAndOfItsUsualSize) {
  const struct {
    PrimitiveType type;
    Vector3 size;
    bool closed;     // normals point away from the centre
    Vector3 facing;  // for flat ones: the one normal
  } cases[] = {
      {PrimitiveType::Cube, {1, 1, 1}, true, {}},
      {PrimitiveType::Sphere, {1, 1, 1}, true, {}},
      {PrimitiveType::Capsule, {1, 2, 1}, true, {}},
      {PrimitiveType::Cylinder, {1, 2, 1}, true, {}},
      {PrimitiveType::Plane, {10, 0, 10}, false, {0, 1, 0}},
      {PrimitiveType::Quad, {1, 1, 0}, false, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Primitives::Name(c.type));
    const std::shared_ptr<Mesh> mesh = Primitives::Get(c.type);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Validate(), "");
    EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    const Bounds& b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.max[axis] - b.min[axis], c.size[axis], 1e-4f);
      // The centre must be the origin for the outward test below, which takes a triangle's
      // centroid as the direction away from the middle.
      EXPECT_NEAR(b.center()[axis], 0.0f, 1e-4f);
    }
    const auto& v = mesh->vertices;
    const auto& t = mesh->triangles;
    for (size_t i = 0; i < t.size(); i += 3) {
      // The winding's normal agrees with the vertex normals, and faces out of the shape.
      const Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
      const Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
      const Vector3 normals = mesh->normals[t[i]] + mesh->normals[t[i + 1]] + mesh->normals[t[i + 2]];
      // Only the sign matters, so neither vector is normalised. A triangle without area gives 0
      // and fails too.
      ASSERT_GT(glm::dot(face, normals), 0) << "triangle " << i / 3;
      if (c.closed) {
        ASSERT_GT(glm::dot(face, centroid), 0) << "triangle " << i / 3;
      } else {
        // A flat shape lies in a plane through the origin, so its centroids say nothing about its
        // side; the expected normal is given instead.
        ASSERT_GT(glm::dot(glm::normalize(face), c.facing), 0.999f) << "triangle " << i / 3;
      }
    }
  }
  EXPECT_EQ(Primitives::Get(PrimitiveType::Cube), Primitives::Get(PrimitiveType::Cube));  // shared
  // Make builds a new mesh at each call, apart from the shared one.
  EXPECT_NE(Primitives::Make(PrimitiveType::Cube), Primitives::Get(PrimitiveType::Cube));
  EXPECT_EQ(Primitives::Get(PrimitiveType::None), nullptr);
  EXPECT_EQ(Primitives::FromName("Capsule"), PrimitiveType::Capsule);
  // Names are matched with their case.
  EXPECT_EQ(Primitives::FromName("cube"), std::nullopt);
}

TEST(PrimitivesTest, ProceduralMeshesAreCheckedAndGetNormals) {
  Mesh ramp("Ramp");
  ramp.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 1, 0}};
  ramp.triangles = {0, 1, 2};
  // The edges (0,0,1) and (1,1,0) have the cross product (-1, 1, 0), which is about (-0.707,
  // 0.707, 0) at length 1.
  ramp.RecalculateNormals();
  EXPECT_EQ(ramp.Validate(), "");
  EXPECT_NEAR(glm::length(ramp.normals[0]), 1.0f, 1e-6f);
  EXPECT_NEAR(ramp.normals[0].x, -ramp.normals[0].y, 1e-6f);  // perpendicular to the slope
  EXPECT_EQ(ramp.bounds().max, Vector3(1, 1, 1));
  // Three vertices allow the indices 0 to 2, so 3 is the first one out of range.
  ramp.triangles = {0, 1, 3};
  EXPECT_EQ(ramp.Validate(), "a triangle names vertex 3 of 3");
  ramp.triangles = {0, 1};
  EXPECT_EQ(ramp.Validate(), "the triangle list is not a multiple of 3");
}

}  // namespace
}  // namespace engine
