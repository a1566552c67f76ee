/*
 * Describes the asset types to reflection, exposing name, path and text for reading only.
 */
#include "engine/assets/Asset.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(Asset, void) {
  t.readonly("name", [](const Asset& a) { return a.name(); });
  t.readonly("path", &Asset::path);
}

TIPTOE_REFLECT(DataAsset, Asset) {}

TIPTOE_REFLECT(TextAsset, Asset) {
  t.readonly("text", [](const TextAsset& a) { return a.text; });
}

}  // namespace engine
