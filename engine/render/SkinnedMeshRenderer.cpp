/*
 * Draws a mesh whose shape is mixed from blend shapes by weight. The setters store what the mesh
 * is made from, and SetPrimitive and SetBlendShapes only raise source_dirty_; EnsureSource builds
 * source_ when a reader first needs it. drawMesh then returns source_ itself while every weight is
 * zero, or baked_, a morphed copy kept until the weights or the source's revision change. The
 * caches are mutable because the const readers fill them.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"

namespace engine {

TIPTOE_REFLECT(SkinnedMeshRenderer::BlendShape, void) {
  t.field("name", &SkinnedMeshRenderer::BlendShape::name);
  t.field("scale", &SkinnedMeshRenderer::BlendShape::scale);
  t.field("offset", &SkinnedMeshRenderer::BlendShape::offset);
}

TIPTOE_REFLECT(SkinnedMeshRenderer, Renderer) {
  // Registered as properties, not fields, so that a write runs the setter, which replaces the mesh
  // or marks it for rebuilding.
  t.property("model", &SkinnedMeshRenderer::model, &SkinnedMeshRenderer::SetModel);
  t.property("primitive", &SkinnedMeshRenderer::primitive, &SkinnedMeshRenderer::SetPrimitive);
  t.property("blendShapes", &SkinnedMeshRenderer::blendShapes, &SkinnedMeshRenderer::SetBlendShapes);
  t.property("sharedMesh", &SkinnedMeshRenderer::sharedMesh, &SkinnedMeshRenderer::SetMesh);
  t.field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
  t.method("SetBlendShapeWeight", &SkinnedMeshRenderer::SetBlendShapeWeight);
  t.method("GetBlendShapeWeight", &SkinnedMeshRenderer::GetBlendShapeWeight);
}

namespace {
// NaN and both infinities become 0, so +infinity gives 0 and not 100. A NaN let through would
// spread into the vertices, and since NaN never equals itself, drawMesh would find its cached
// weights different on every call.
float Clamp(float w) {
  return std::isfinite(w) ? std::clamp(w, 0.0f, 100.0f) : 0.0f;
}
}  // namespace

void SkinnedMeshRenderer::SetPrimitive(PrimitiveType type) {
  primitive_ = type;
  source_dirty_ = true;
}

void SkinnedMeshRenderer::SetModel(Ref<Model> model) {
  model_ = std::move(model);
  if (model_) SetMesh(model_->mesh());
}

// Weights already set for the indices that remain are kept; added shapes start at 0.
void SkinnedMeshRenderer::SetBlendShapes(std::vector<BlendShape> shapes) {
  shapes_ = std::move(shapes);
  source_dirty_ = true;
  blendShapeWeights.resize(shapes_.size(), 0.0f);
}

void SkinnedMeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh == source_) return;
  // Replaces whatever the primitive and the authored shapes made (a clone receives its template's mesh
  // this way, sharing it).
  source_ = std::move(mesh);
  // Cancels a pending rebuild, which would otherwise overwrite the mesh just given.
  source_dirty_ = false;
  baked_.reset();
  // Fits the weights to the new mesh: going from 3 shapes to 2 drops the last weight, going to 4
  // appends a 0.
  if (source_) blendShapeWeights.resize(static_cast<size_t>(source_->blendShapeCount()), 0.0f);
}

const std::shared_ptr<Mesh>& SkinnedMeshRenderer::sharedMesh() const {
  EnsureSource();
  return source_;
}

void SkinnedMeshRenderer::EnsureSource() const {
  if (!source_dirty_) return;
  source_dirty_ = false;
  // The baked copy was cloned from the old source, so its triangles may not fit the new one.
  baked_.reset();
  if (model_) {  // a model's mesh wins over a primitive
    source_ = model_->mesh();
    return;
  }
  source_ = Primitives::Make(primitive_);
  if (!source_) return;
  for (const BlendShape& shape : shapes_) {
    const size_t n = source_->vertices.size();
    std::vector<Vector3> deltas(n), normal_deltas(n);
    // Normals of a scaled surface scale by the inverse (a squashed sphere's sides turn up).
    const Vector3 inverse =
        1.0f / glm::max(glm::abs(shape.scale), Vector3(1e-4f)) * glm::sign(shape.scale + 1e-9f);
    for (size_t i = 0; i < n; ++i) {
      const Vector3& v = source_->vertices[i];
      // Stored as a difference so that shapes can be added together: y = 0.5 with scale 0.1 gives
      // 0.05 - 0.5 = -0.45, and weight 50 later moves it to 0.275.
      deltas[i] = v * shape.scale + shape.offset - v;
      if (i < source_->normals.size()) {
        const Vector3& nrm = source_->normals[i];
        normal_deltas[i] = glm::normalize(nrm * inverse) - nrm;
      }
    }
    if (source_->normals.size() != n) normal_deltas.clear();
    source_->AddBlendShape(shape.name, std::move(deltas), std::move(normal_deltas));
  }
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  EnsureSource();
  const int count = source_ ? source_->blendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Debug::LogWarning("SkinnedMeshRenderer on \"" + gameObject().name() + "\": no blend shape " +
                      std::to_string(index) + " (the mesh has " + std::to_string(count) + ")");
    return;
  }
  // The array is public and may have been left shorter than the mesh's shape count.
  if (blendShapeWeights.size() < static_cast<size_t>(count))
    blendShapeWeights.resize(static_cast<size_t>(count), 0.0f);
  blendShapeWeights[static_cast<size_t>(index)] = Clamp(weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= blendShapeWeights.size()) return 0.0f;
  return Clamp(blendShapeWeights[static_cast<size_t>(index)]);
}

const Mesh* SkinnedMeshRenderer::drawMesh() const {
  EnsureSource();
  if (!source_) return nullptr;
  const size_t count = static_cast<size_t>(source_->blendShapeCount());
  // Sized by the mesh, not by the public array: missing weights count as 0 and surplus ones are
  // ignored.
  std::vector<float> weights(count, 0.0f);
  for (size_t i = 0; i < count && i < blendShapeWeights.size(); ++i)
    weights[i] = Clamp(blendShapeWeights[i]);
  if (std::all_of(weights.begin(), weights.end(), [](float w) { return w == 0.0f; })) return source_.get();
  if (baked_ && weights == baked_weights_ && baked_revision_ == source_->revision()) return baked_.get();

  if (!baked_) baked_ = source_->Clone();
  Mesh& out = *baked_;
  // Starts again from the unmorphed source; adding to the previous bake would pile up the deltas.
  out.vertices = source_->vertices;
  out.normals = source_->normals;
  const bool has_normals = out.normals.size() == out.vertices.size();
  for (size_t s = 0; s < count; ++s) {
    if (weights[s] == 0.0f) continue;
    const float k = weights[s] / 100.0f;
    const engine::BlendShape& shape = source_->blendShape(static_cast<int>(s));
    for (size_t i = 0; i < out.vertices.size(); ++i)
      out.vertices[i] += shape.delta_vertices[i] * k;
    if (has_normals && !shape.delta_normals.empty()) {
      for (size_t i = 0; i < out.normals.size(); ++i)
        out.normals[i] += shape.delta_normals[i] * k;
    }
  }
  // Summed normals lose their unit length: halfway from (0, 1, 0) to (1, 0, 0) is (0.5, 0.5, 0),
  // 0.71 long. One that cancels to almost nothing is left as it is, to avoid dividing by zero.
  if (has_normals) {
    for (Vector3& n : out.normals) {
      const float len = glm::length(n);
      if (len > 1e-12f) n /= len;
    }
  }
  out.RecalculateBounds();
  baked_weights_ = std::move(weights);
  baked_revision_ = source_->revision();
  return baked_.get();
}

}  // namespace engine
