// StaticBatch: the renderers of a level that never move, hide or change their look, merged into one mesh
// per kind of material, so the whole still room (floor, walls, furniture, the door) costs a few draws.
//
//   engine::StaticBatch::Combine(level);   // once, after the level is made
//
// Combine takes every MeshRenderer under the root that is enabled, marked `isStatic` and opaque, bakes
// its world placement into the vertices and its material's colour into the vertex colours, and adds one
// mesh for each (picture, lit, render queue, shadow casting, layer). The merged renderers stay in place
// — their bounds, colliders and fields read as before — but Graphics draws them only through the batch.
// Moving, hiding or recolouring a merged renderer afterwards does not change the picture; the batch goes
// with the root's object.
#pragma once

#include <memory>
#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class StaticBatch : public Behaviour {
  TIPTOE_CLASS(StaticBatch)
 public:
  struct Part {
    std::shared_ptr<Mesh> mesh;          // in world space
    std::unique_ptr<Material> material;  // white: the colours are in the vertices
    // The material's or the model's picture: content, which outlives the levels.
    const Sprite* texture = nullptr;
    bool castShadows = true;
    int layer = 0;
  };

  // Merges the static renderers under root (the root's own included) and returns the batch on the root.
  static StaticBatch& Combine(GameObject& root);

  const std::vector<Part>& parts() const { return parts_; }
  // How many renderers the batch draws.
  int merged() const { return merged_; }

 private:
  std::vector<Part> parts_;
  int merged_ = 0;
};

}  // namespace engine
