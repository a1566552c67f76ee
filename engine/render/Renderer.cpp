/*
 * Decides which material, picture and bounds a renderer draws with. The own copy wins over the
 * shared material, and that over the default; drawMaterial applies this order, and drawTexture
 * builds on it.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"

namespace engine {

TIPTOE_REFLECT(Renderer, Behaviour) {
  t.field("sharedMaterial", &Renderer::sharedMaterial);
  t.field("castShadows", &Renderer::castShadows);
  t.field("isStatic", &Renderer::isStatic);
  t.readonly("batched", &Renderer::batched);
  // The automation driver reads and writes the drawn colour through here (a handle's alpha).
  t.property(
      "color", [](const Renderer& r) { return r.drawMaterial().color; },
      [](Renderer& r, const Color& c) { r.material().color = c; }, false);
}

// Calling this makes the copy even if nothing is changed afterwards, and later changes to the
// shared material no longer show. Code that only reads should use drawMaterial, as the "color"
// getter does.
Material& Renderer::material() {
  if (!own_material_) {
    own_material_ = sharedMaterial ? sharedMaterial->Copy() : Material::Default().Copy();
  }
  return *own_material_;
}

void Renderer::SetMaterial(std::unique_ptr<Material> own) {
  own_material_ = std::move(own);
}

const Sprite* Renderer::drawTexture() const {
  if (const Material& m = drawMaterial(); m.texture) return m.texture.get();
  return modelTexture();
}

const Material& Renderer::drawMaterial() const {
  if (own_material_) return *own_material_;
  if (sharedMaterial) return *sharedMaterial;
  return Material::Default();
}

Bounds Renderer::worldBounds() const {
  const Mesh* mesh = drawMesh();
  // Without a mesh the box shrinks to a point at the object's position.
  if (!mesh) return {transform().position(), transform().position()};
  const glm::mat4 m = transform().localToWorldMatrix();
  const Bounds& local = mesh->bounds();
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 (binary 101) is max x, min y, max z. All eight are needed,
    // since a rotation can make any of them the outermost.
    const Vector3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                         (i & 4) ? local.max.z : local.min.z);
    const Vector3 w = Vector3(m * glm::vec4(corner, 1.0f));
    out.min = i == 0 ? w : glm::min(out.min, w);
    out.max = i == 0 ? w : glm::max(out.max, w);
  }
  return out;
}

}  // namespace engine
