/*
 * Keeps three fields in step: mesh_ is what gets drawn, while primitive_ and model_ record where
 * it came from. Setting one source clears the other.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(MeshRenderer, Renderer) {
  t.property("primitive", &MeshRenderer::primitive, &MeshRenderer::SetPrimitive);
  t.property("model", &MeshRenderer::model, &MeshRenderer::SetModel);
  t.property("mesh", &MeshRenderer::mesh, &MeshRenderer::SetMesh);
  t.readonly("vertexCount", [](const MeshRenderer& r) { return r.mesh() ? r.mesh()->vertexCount() : 0; });
}

void MeshRenderer::SetPrimitive(PrimitiveType type) {
  primitive_ = type;
  model_ = nullptr;
  mesh_ = Primitives::Get(type);
}

void MeshRenderer::SetModel(Ref<Model> model) {
  if (!model && !model_) return;  // nothing to take away (a copy of a primitive's renderer)
  model_ = std::move(model);
  primitive_ = PrimitiveType::None;
  mesh_ = model_ ? model_->mesh() : nullptr;
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  // Setting the mesh that the current primitive or model already supplies keeps that source on
  // record; a different mesh clears it.
  if (mesh != Primitives::Get(primitive_)) primitive_ = PrimitiveType::None;
  if (!model_ || mesh != model_->mesh()) model_ = nullptr;
  mesh_ = std::move(mesh);
}

}  // namespace engine
