// Mesh: triangles with per-vertex positions, normals and texture coordinates, and optional blend shapes
// (morph targets: per-vertex offsets that a SkinnedMeshRenderer mixes in by weight).
//
//   auto mesh = std::make_shared<Mesh>("Ramp");
//   mesh->vertices = {...}; mesh->uv = {...}; mesh->triangles = {0, 1, 2, ...};
//   mesh->RecalculateNormals();        // also recalculates the bounds and marks the mesh changed
//
// Meshes are shared by the renderers that draw them (std::shared_ptr); the built-in primitives are in
// Primitives.h. After changing the arrays by hand, call MarkChanged() so the GPU copy is refreshed.
// Front faces wind counter-clockwise when seen from outside, normals point out.
//
// Meshes come from code, from the built-in primitives, or from model files (Model.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/reflect/CodecDecl.h"

namespace engine {

struct Bounds {
  Vector3 min{0, 0, 0};
  Vector3 max{0, 0, 0};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 extents() const { return (max - min) * 0.5f; }
};

struct BlendShape {
  std::string name;
  std::vector<Vector3> delta_vertices;  // one per vertex, added at weight 100
  std::vector<Vector3> delta_normals;   // empty, or one per vertex
};

class Mesh : public Object {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}
  ~Mesh() override;

  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;  // empty: RecalculateNormals makes them
  std::vector<Vector2> uv;       // empty: all (0, 0)
  std::vector<Color> colors;     // empty: all white; multiplies the material's colour
  std::vector<uint32_t> triangles;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  const Bounds& bounds() const { return bounds_; }

  // Smooth normals from the triangles (area-weighted), then RecalculateBounds.
  void RecalculateNormals();
  void RecalculateBounds();
  // Call after editing the arrays: bumps the revision the GPU copy is checked against.
  void MarkChanged() { ++revision_; }
  uint64_t revision() const { return revision_; }

  // --- blend shapes ---
  int blendShapeCount() const { return static_cast<int>(blend_shapes_.size()); }
  const BlendShape& blendShape(int index) const { return blend_shapes_[static_cast<size_t>(index)]; }
  // -1 when there is none of that name.
  int GetBlendShapeIndex(const std::string& name) const;
  // The deltas must have one entry per vertex (normals may be empty). False, and nothing added, if not.
  bool AddBlendShape(std::string name, std::vector<Vector3> delta_vertices,
                     std::vector<Vector3> delta_normals = {});
  void ClearBlendShapes() { blend_shapes_.clear(); }

  // Checks the arrays agree (sizes, indices in range, whole triangles). Empty when fine, else the fault.
  std::string Validate() const;

  // A copy with its own arrays (the morph target of a skinned renderer writes into one).
  std::shared_ptr<Mesh> Clone() const;

 private:
  std::vector<BlendShape> blend_shapes_;
  Bounds bounds_;
  uint64_t revision_ = 1;
};

// A shared mesh as a field: readable (and navigable) by the automation driver, shared by clones, never
// set from content (content names a primitive instead).
template <>
struct Codec<std::shared_ptr<Mesh>> : detail::PlainCopy<std::shared_ptr<Mesh>> {
  static const TypeInfo& Type();
  static Json Write(const std::shared_ptr<Mesh>& v);
  static void Read(std::shared_ptr<Mesh>& v, const Json& j, ReadContext& ctx);
};

}  // namespace engine
