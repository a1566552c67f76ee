/*
 * Derives normals and bounds from a mesh's arrays, checks that the arrays agree, and lets
 * reflection read a shared mesh but not set it from content. Recalculating ends in MarkChanged,
 * which bumps the revision that the GPU copy is compared with.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

#include "engine/reflect/Class.h"
#include "engine/render/GpuResources.h"

namespace engine {

TIPTOE_REFLECT(Mesh, void) {
  t.readonly("vertexCount", &Mesh::vertexCount);
  t.readonly("blendShapeCount", &Mesh::blendShapeCount);
}

Mesh::~Mesh() {
  gpu::Forget(this);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0, 0, 0));
  // An incomplete last triangle is left out: of 7 indices, those at 0 to 5 are used and the
  // seventh is ignored.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    // A bad index drops its triangle here without a report; Validate is what names it.
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product's length is twice the area: big triangles weigh more.
    const Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vector3& n : normals) {
    const float len = glm::length(n);
    // A vertex that no triangle uses, or whose triangles have no area, sums to about zero.
    // Dividing by that length would give NaN, so it points up instead.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
  } else {
    // Starting from a vertex rather than from zero keeps the origin out of the box when the mesh
    // lies away from it.
    bounds_.min = bounds_.max = vertices[0];
    for (const Vector3& v : vertices) {
      bounds_.min = glm::min(bounds_.min, v);
      bounds_.max = glm::max(bounds_.max, v);
    }
  }
  MarkChanged();
}

int Mesh::GetBlendShapeIndex(const std::string& name) const {
  for (size_t i = 0; i < blend_shapes_.size(); ++i) {
    if (blend_shapes_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool Mesh::AddBlendShape(std::string name, std::vector<Vector3> delta_vertices,
                         std::vector<Vector3> delta_normals) {
  // Both sizes are checked before anything is added, so set the vertices first.
  if (delta_vertices.size() != vertices.size()) return false;
  if (!delta_normals.empty() && delta_normals.size() != vertices.size()) return false;
  blend_shapes_.push_back({std::move(name), std::move(delta_vertices), std::move(delta_normals)});
  return true;
}

std::string Mesh::Validate() const {
  const size_t n = vertices.size();
  if (!normals.empty() && normals.size() != n) return "normals and vertices differ in count";
  if (!uv.empty() && uv.size() != n) return "texture coordinates and vertices differ in count";
  if (!colors.empty() && colors.size() != n) return "colours and vertices differ in count";
  if (triangles.size() % 3 != 0) return "the triangle list is not a multiple of 3";
  for (uint32_t i : triangles) {
    // Indices count from 0, so with 4 vertices index 4 is already out of range.
    if (i >= n) return "a triangle names vertex " + std::to_string(i) + " of " + std::to_string(n);
  }
  return {};
}

// The revision is not copied: the clone starts again at 1.
std::shared_ptr<Mesh> Mesh::Clone() const {
  auto copy = std::make_shared<Mesh>(name());
  copy->vertices = vertices;
  copy->normals = normals;
  copy->uv = uv;
  copy->colors = colors;
  copy->triangles = triangles;
  copy->blend_shapes_ = blend_shapes_;
  copy->bounds_ = bounds_;
  return copy;
}

const TypeInfo& Codec<std::shared_ptr<Mesh>>::Type() {
  static const TypeInfo t = [] {
    TypeInfo info = detail::MakeValueType<std::shared_ptr<Mesh>>("Ref<Mesh>", ValueKind::Reference);
    info.deref = [](const void* v) -> Object* { return static_cast<const std::shared_ptr<Mesh>*>(v)->get(); };
    info.element = &Mesh::StaticType();
    return info;
  }();
  return t;
}

Json Codec<std::shared_ptr<Mesh>>::Write(const std::shared_ptr<Mesh>& v) {
  return detail::WriteReference(v.get());
}

void Codec<std::shared_ptr<Mesh>>::Read(std::shared_ptr<Mesh>&, const Json&, ReadContext& ctx) {
  ctx.Fail("a mesh is made in code; content names a \"primitive\" instead");
}

}  // namespace engine
