// Renderer: the base of the components that draw a mesh with a material at their object's place —
// MeshRenderer (a fixed mesh) and SkinnedMeshRenderer (a mesh with blend shapes).
//
//   auto& r = object.AddComponent<MeshRenderer>();
//   r.SetPrimitive(PrimitiveType::Cube);
//   r.material().color.a = 0.5f;          // this renderer's own copy; the shared material is untouched
//
// A renderer draws while it is enabled and its object is active in the hierarchy, for every camera
// whose culling mask holds the object's layer. It does not cull by view or sort itself: Graphics builds
// the frame's draw list (opaque first, then transparent back to front).
#pragma once

#include <memory>

#include "engine/reflect/Declare.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class Renderer : public Behaviour {
  TIPTOE_CLASS(Renderer)
 public:
  // The shared material (an asset, or one set in code). Null draws with Material::Default().
  Ref<Material> sharedMaterial;
  // Whether the mesh darkens what lies behind it from the light (opaque, lit materials only).
  bool castShadows = true;
  // Never moves, hides or changes its look once made: StaticBatch::Combine may merge it with the other
  // static renderers of its level (StaticBatch.h).
  bool isStatic = false;
  // Drawn through a StaticBatch rather than on its own.
  bool batched() const { return batched_; }

  // The renderer's own copy of the shared material (or of the default one), made on first use.
  Material& material();
  // Replaces the own copy (null: draw the shared material again).
  void SetMaterial(std::unique_ptr<Material> own);
  bool hasOwnMaterial() const { return own_material_ != nullptr; }
  // What the renderer draws with: its own copy, else the shared material, else the default.
  const Material& drawMaterial() const;

  // The mesh to draw this frame (morphed, for a skinned renderer); null draws nothing.
  virtual const Mesh* drawMesh() const = 0;
  // The picture drawn on the mesh: the material's, else the model's (Model.h), else null.
  const Sprite* drawTexture() const;

 protected:
  virtual const Sprite* modelTexture() const { return nullptr; }

 public:
  // The mesh's bounds placed in the world (the box around the transformed local box).
  Bounds worldBounds() const;

 private:
  friend class StaticBatch;
  std::unique_ptr<Material> own_material_;
  bool batched_ = false;
};

}  // namespace engine
