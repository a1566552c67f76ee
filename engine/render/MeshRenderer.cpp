#include "engine/render/MeshRenderer.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(MeshRenderer, Renderer) {
  t.property("primitive", &MeshRenderer::primitive, &MeshRenderer::SetPrimitive);
  t.property("mesh", &MeshRenderer::mesh, &MeshRenderer::SetMesh);
  t.readonly("vertexCount", [](const MeshRenderer& r) { return r.mesh() ? r.mesh()->vertexCount() : 0; });
}

void MeshRenderer::SetPrimitive(PrimitiveType type) {
  primitive_ = type;
  mesh_ = Primitives::Get(type);
}

void MeshRenderer::SetMesh(std::shared_ptr<Mesh> mesh) {
  if (mesh != Primitives::Get(primitive_)) primitive_ = PrimitiveType::None;
  mesh_ = std::move(mesh);
}

}  // namespace engine
