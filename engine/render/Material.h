// Material: how a renderer colours its mesh — a colour with alpha, an optional picture (multiplied by the
// colour), lit or unlit shading, and whether it blends (transparent) or not.
//
// Content authors materials as data assets ({"type": "Material", "name": "Red", "color": [1, 0, 0, 1],
// "texture": {"asset": "textures/wood.png"}, "lit": true}) and renderers name them by asset path. A
// renderer's `material()` is its own copy, made from the shared one on first use, so changing it (a
// handle's alpha, say) changes that renderer only; `sharedMaterial` is the shared original.
//
// A material is transparent when `transparent` is set or its colour's alpha is below 1: transparent
// objects are drawn after the opaque ones, back to front, blended by alpha, without writing depth.
// Lighting is one directional light plus ambient (see Light.h); there are no shader variants beyond lit
// and unlit.
#pragma once

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/base/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Material : public DataAsset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  // Copies of shared materials are not assets: they belong to their renderer.
  bool IsAsset() const override { return !is_copy_; }

  Color color{1, 1, 1, 1};
  Ref<Sprite> texture;
  bool lit = true;
  bool transparent = false;
  // Within the transparent (or opaque) group, lower queues draw first; ties keep the depth order.
  int renderQueue = 0;

  bool isTransparent() const { return transparent || color.a < 1.0f; }

  // A renderer's own copy, named "<name> (Instance)".
  std::unique_ptr<Material> Copy() const;
  // The material used when a renderer has none: white, lit.
  static Material& Default();

 private:
  bool is_copy_ = false;
};

}  // namespace engine
