/*
 * Describes each concrete collider at a world scale and builds the triangle mesh shape. Describe
 * checks the fields, reports bad ones and returns Kind::None, or clears the report and returns
 * world lengths. Inputs packs the same fields into raw words, so a caller can compare them and
 * tell that a new Describe would give nothing different. For meshes a version counter stands in
 * for the triangles in both, which is why each setter must raise it.
 */
#include "engine/physics/Colliders.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/BulletMath.h"
#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(BoxCollider, Collider) {
  t.field("center", &BoxCollider::center);
  t.field("size", &BoxCollider::size);
}

TIPTOE_REFLECT(SphereCollider, Collider) {
  t.field("center", &SphereCollider::center);
  t.field("radius", &SphereCollider::radius);
}

TIPTOE_REFLECT(CapsuleCollider, Collider) {
  t.field("center", &CapsuleCollider::center);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

TIPTOE_REFLECT(MeshCollider, Collider) {
  // Goes through the setters so that a write by reflection raises version_ too.
  t.property("vertices", &MeshCollider::vertices, &MeshCollider::set_vertices);
  t.property("triangles", &MeshCollider::triangles, &MeshCollider::set_triangles);
}

namespace {

using physics::Finite;

Vector3 Abs(const Vector3& v) {
  return glm::abs(v);
}

// The fields' bytes end to end.
template <class... T>
ShapeInputs Pack(const T&... fields) {
  // The six words hold 24 bytes, which a box (two vectors) and a capsule (a vector and three
  // 4-byte fields) fill exactly. Another field in either needs a larger array.
  static_assert((sizeof(T) + ...) <= sizeof(ShapeInputs::words));
  ShapeInputs inputs;
  // Words past the last field keep their zeros, so equality depends on the fields alone. Comparing
  // bytes also lets an unchanged NaN count as unchanged, which a float comparison would not.
  auto* at = reinterpret_cast<unsigned char*>(inputs.words);
  ((std::memcpy(at, &fields, sizeof(T)), at += sizeof(T)), ...);
  return inputs;
}

}  // namespace

ShapeInputs BoxCollider::Inputs() const {
  return Pack(center, size);
}

ColliderShape BoxCollider::Describe(const Vector3& world_scale) const {
  if (!Finite(center) || !Finite(size) || !Finite(world_scale)) {
    ReportInvalid("center and size must be finite numbers");
    return {};
  }
  ClearInvalid();
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  // The absolute value comes after scaling, so a negative size or scale has no effect: size y 0.2
  // at scale -2 gives a half extent of 0.2.
  s.extents = Abs(size * world_scale) * 0.5f;
  return s;
}

ShapeInputs SphereCollider::Inputs() const {
  return Pack(center, radius);
}

ColliderShape SphereCollider::Describe(const Vector3& world_scale) const {
  if (!Finite(center) || !std::isfinite(radius) || !Finite(world_scale)) {
    ReportInvalid("center and radius must be finite numbers");
    return {};
  }
  ClearInvalid();
  const Vector3 s = Abs(world_scale);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Sphere;
  shape.center = center;
  // A sphere cannot stretch, so radius 0.5 at scale (1, -3, 2) becomes 1.5 in every direction.
  shape.extents = Vector3(std::abs(radius) * std::max({s.x, s.y, s.z}), 0, 0);
  return shape;
}

ShapeInputs CapsuleCollider::Inputs() const {
  return Pack(center, radius, height, direction);
}

ColliderShape CapsuleCollider::Describe(const Vector3& world_scale) const {
  if (!Finite(center) || !std::isfinite(radius) || !std::isfinite(height) || !Finite(world_scale)) {
    ReportInvalid("center, radius and height must be finite numbers");
    return {};
  }
  // Must come before direction is used as an index into the scale below.
  if (direction < 0 || direction > 2) {
    ReportInvalid("direction must be 0 (x), 1 (y) or 2 (z)");
    return {};
  }
  ClearInvalid();
  const Vector3 s = Abs(world_scale);
  const float along = s[direction];
  // The modulo picks the two axes other than direction: for 2 they are 0 and 1.
  const float across = std::max(s[(direction + 1) % 3], s[(direction + 2) % 3]);
  const float r = std::abs(radius) * across;
  // Radius 0.5 and height 2 along y at scale (1, 3, 2) give r = 2 * 0.5 = 1, length 6 and a half
  // straight part of 2. The lower bound of 2 * r keeps that part from going negative; a capsule
  // that short becomes a sphere.
  const float length = std::max(std::abs(height) * along, 2 * r);
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Capsule;
  shape.center = center;
  shape.extents = Vector3(r, (length - 2 * r) / 2, 0);
  shape.axis = direction;
  return shape;
}

void MeshCollider::set_vertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  ++version_;
}

void MeshCollider::set_triangles(std::vector<int> triangles) {
  triangles_ = std::move(triangles);
  ++version_;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  // One step for both lists. With the separate setters, a Describe between the two calls can find
  // indices that do not fit the vertices.
  ++version_;
}

// The triangles change only through the setters, which count versions.
ShapeInputs MeshCollider::Inputs() const {
  return Pack(version_);
}

ColliderShape MeshCollider::Describe(const Vector3& world_scale) const {
  if (triangles_.empty() || triangles_.size() % 3 != 0) {
    ReportInvalid("the triangle list must hold three indices per triangle, and at least one triangle");
    return {};
  }
  const int count = static_cast<int>(vertices_.size());
  // BuildShape indexes the vertices without a check of its own and relies on this one.
  if (std::any_of(triangles_.begin(), triangles_.end(), [count](int i) { return i < 0 || i >= count; })) {
    ReportInvalid("a triangle index points past the " + std::to_string(count) + " vertices");
    return {};
  }
  if (!std::all_of(vertices_.begin(), vertices_.end(), [](const Vector3& v) { return Finite(v); }) ||
      !Finite(world_scale)) {
    ReportInvalid("vertices must be finite numbers");
    return {};
  }
  ClearInvalid();
  ColliderShape shape;
  shape.kind = ColliderShape::Kind::Mesh;
  // Keeps its sign, unlike the scale in the other shapes, because BuildShape needs it to detect
  // mirroring.
  shape.scale = world_scale;
  shape.geometry = version_;
  return shape;
}

namespace {

// Bullet's mesh shape reads its triangles from an interface it does not own; this shape owns it.
struct MeshStorage {
  std::unique_ptr<btTriangleMesh> mesh;
};

// MeshStorage has to stay the first base: bases are constructed in order, so the mesh exists when
// Bullet's constructor reads it to build its tree, and it is released only after the Bullet shape
// is gone.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
 public:
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshStorage{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const ColliderShape& shape) const {
  if (shape.kind != ColliderShape::Kind::Mesh) return nullptr;
  // 32-bit indices, and vertices of three components instead of four.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  const btVector3 scale = physics::ToBt(shape.scale);
  // A mirroring scale turns the triangles over; swapping two corners keeps their fronts facing out.
  const bool mirrored = shape.scale.x * shape.scale.y * shape.scale.z < 0;
  // Reads the collider's current lists, not a copy in `shape`, so the lists must not change
  // between Describe and this call. The product with scale is per component.
  auto corner = [&](size_t i) {
    return physics::ToBt(vertices_[static_cast<size_t>(triangles_[i])]) * scale;
  };
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    if (mirrored) {
      // Scale (-1, 1, 1) has a negative product and swaps; (-1, -1, 1) is a half turn, has a
      // positive one and keeps the order.
      mesh->addTriangle(corner(i), corner(i + 2), corner(i + 1));
    } else {
      mesh->addTriangle(corner(i), corner(i + 1), corner(i + 2));
    }
  }
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
