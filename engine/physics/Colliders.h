// The collider shapes: box, sphere, capsule (any of them on bodies or static), and mesh (static geometry
// only). Each is sized in its object's frame and follows the object's world scale; see Collider.h for what
// they share.
//
//   auto& floor = ground.AddComponent<engine::BoxCollider>();
//   floor.size = {20, 0.2f, 20};
//   floor.center = {0, -0.1f, 0};        // top face at the object's origin
//
// Negative sizes count as their absolute value. A mesh collider takes triangles as a vertex list and an
// index list (three indices per triangle, counter-clockwise seen from the front); ray casts hit a triangle
// only from its front. A mesh collider on a body is left out of the body (with a warning): bodies are made
// of the primitive shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  TIPTOE_CLASS(BoxCollider)

 public:
  Vector3 center{0};
  Vector3 size{1, 1, 1};

  ColliderShape Describe(const Vector3& world_scale) const override;
  ShapeInputs Inputs() const override;
};

class SphereCollider : public Collider {
  TIPTOE_CLASS(SphereCollider)

 public:
  Vector3 center{0};
  float radius = 0.5f;

  // The radius follows the largest of the three scale factors.
  ColliderShape Describe(const Vector3& world_scale) const override;
  ShapeInputs Inputs() const override;
};

class CapsuleCollider : public Collider {
  TIPTOE_CLASS(CapsuleCollider)

 public:
  Vector3 center{0};
  float radius = 0.5f;
  // End to end, the two caps included; never less than the diameter.
  float height = 2;
  // The axis it lies along: 0 x, 1 y, 2 z.
  int direction = 1;

  // The height follows the scale along the axis, the radius the larger of the other two.
  ColliderShape Describe(const Vector3& world_scale) const override;
  ShapeInputs Inputs() const override;
};

class MeshCollider : public Collider {
  TIPTOE_CLASS(MeshCollider)

 public:
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<int>& triangles() const { return triangles_; }
  void set_vertices(std::vector<Vector3> vertices);
  void set_triangles(std::vector<int> triangles);
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);

  // Kind::None (with an error) when the index list is not whole triangles or points past the vertices.
  ColliderShape Describe(const Vector3& world_scale) const override;
  ShapeInputs Inputs() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& shape) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  std::uint64_t version_ = 1;
};

}  // namespace engine
