/*
 * Describes the material's fields to reflection and makes the two kinds of material built in code:
 * a renderer's copy and the shared fallback.
 */
#include "engine/render/Material.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(Material, DataAsset) {
  t.field("color", &Material::color);
  t.field("texture", &Material::texture);
  t.field("lit", &Material::lit);
  t.field("transparent", &Material::transparent);
  t.field("renderQueue", &Material::renderQueue);
}

// Fields are copied one by one, so a new field needs a line here too.
std::unique_ptr<Material> Material::Copy() const {
  auto copy = std::make_unique<Material>();
  copy->set_name(name().empty() ? "Material (Instance)" : name() + " (Instance)");
  copy->color = color;
  copy->texture = texture;
  copy->lit = lit;
  copy->transparent = transparent;
  copy->renderQueue = renderQueue;
  copy->is_copy_ = true;
  return copy;
}

// Built on first use and never deleted.
Material& Material::Default() {
  static Material* material = [] {
    auto* m = new Material();
    m->set_name("Default-Material");
    return m;
  }();
  return *material;
}

}  // namespace engine
