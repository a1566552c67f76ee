// MeshRenderer: draws one mesh — a built-in primitive named in content ("primitive": "Cube"), a model
// file ("model": {"asset": "models/cup.glb"}, Model.h) or a mesh made in code (SetMesh) — with the
// renderer's material. See Renderer.h.
#pragma once

#include <memory>

#include "engine/render/Model.h"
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

  const Ref<Model>& model() const { return model_; }
  // Draws the model's mesh (null: nothing, until another mesh is set).
  void SetModel(Ref<Model> model);

  const Mesh* drawMesh() const override { return mesh_.get(); }

 protected:
  const Sprite* modelTexture() const override { return model_ ? model_->texture() : nullptr; }

 private:
  Ref<Model> model_;
  PrimitiveType primitive_ = PrimitiveType::None;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
