// SkinnedMeshRenderer: a renderer whose mesh has blend shapes (morph targets), mixed in by weights from
// 0 to 100 — a face closing its eyes, say.
//
//   skinned.SetBlendShapeWeight(0, 100);     // shape 0 fully on
//   float w = skinned.GetBlendShapeWeight(1);
//
// The mesh comes from code (SetMesh, with its blend shapes), from a model file whose morph targets are
// the blend shapes ("model": {"asset": "models/face.glb"}), or from content: a primitive plus simple
// authored shapes, each a scale and an offset applied to every vertex at weight 100:
//   {"type": "SkinnedMeshRenderer", "primitive": "Sphere",
//    "blendShapes": [{"name": "Closed", "scale": [1, 0.1, 1]}], "blendShapeWeights": [0]}
// The weights are stored clamped to 0..100, one per blend shape of the mesh. The drawn mesh is a copy of
// the source with every shape added in (position and normal deltas × weight / 100); it is remade only
// when a weight or the mesh changed. There is no bone skinning: the name is the one content expects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Model.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
  TIPTOE_CLASS(SkinnedMeshRenderer)
 public:
  // An authored blend shape: every vertex moves to vertex × scale + offset at weight 100. The source mesh
  // holds what it makes as an engine::BlendShape (per-vertex deltas).
  struct BlendShape {
    TIPTOE_RECORD(BlendShape)
    std::string name;
    Vector3 scale{1, 1, 1};
    Vector3 offset{0, 0, 0};
  };

  // Weights, clamped and sized to the mesh's blend shapes when the mesh is built. Registered as the
  // array "blendShapeWeights"; values written there directly are clamped when drawn.
  std::vector<float> blendShapeWeights;

  void SetBlendShapeWeight(int index, float weight);
  // 0 for an index that names no blend shape.
  float GetBlendShapeWeight(int index) const;

  // The source mesh with its blend shapes (not morphed).
  const std::shared_ptr<Mesh>& sharedMesh() const;
  void SetMesh(std::shared_ptr<Mesh> mesh);

  // A model file's mesh with its morph targets as the blend shapes (Model.h).
  const Ref<Model>& model() const { return model_; }
  void SetModel(Ref<Model> model);

  PrimitiveType primitive() const { return primitive_; }
  void SetPrimitive(PrimitiveType type);
  const std::vector<BlendShape>& blendShapes() const { return shapes_; }
  void SetBlendShapes(std::vector<BlendShape> shapes);

  // The morphed mesh for the current weights.
  const Mesh* drawMesh() const override;

 protected:
  const Sprite* modelTexture() const override { return model_ ? model_->texture() : nullptr; }

 private:
  Ref<Model> model_;
  // Builds the source mesh from the primitive and the authored shapes, when they changed.
  void EnsureSource() const;

  PrimitiveType primitive_ = PrimitiveType::None;
  std::vector<BlendShape> shapes_;
  mutable bool source_dirty_ = false;
  mutable std::shared_ptr<Mesh> source_;
  mutable std::shared_ptr<Mesh> baked_;
  mutable std::vector<float> baked_weights_;
  mutable uint64_t baked_revision_ = 0;
};

}  // namespace engine
