// MeshRenderer: draws one mesh — a built-in primitive named in content ("primitive": "Cube") or a mesh
// made in code (SetMesh) — with the renderer's material. See Renderer.h.
#pragma once

#include <memory>

#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
  TIPTOE_CLASS(MeshRenderer)
 public:
  PrimitiveType primitive() const { return primitive_; }
  // Draws the shared primitive mesh (None: nothing, until SetMesh).
  void SetPrimitive(PrimitiveType type);

  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  // A mesh made in code; the renderer shares it with whoever else holds it.
  void SetMesh(std::shared_ptr<Mesh> mesh);

  const Mesh* drawMesh() const override { return mesh_.get(); }

 private:
  PrimitiveType primitive_ = PrimitiveType::None;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
