// Fuzz target: a content file — a prefab or scene ({"name", "components", "children"}), or a data asset
// ({"type": "LevelData", …}) — read as the loader reads files of the content folder, nested prefabs and
// asset references resolved against the real content. The only way a file may fail is ContentError.
#include <cstdint>
#include <string_view>

#include "engine/assets/Assets.h"
#include "engine/assets/DataAssetLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/base/Log.h"
#include "engine/reflect/JsonText.h"
#include "engine/scene/GameObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const engine::Json json = engine::Assets::ParseContent(text, "fuzz.json");
    if (json.is_object() && json.contains("type")) {
      engine::DataAssetFromJson(json, "fuzz.json", engine::DataAsset::StaticType());
    } else {
      const auto prefab = engine::Prefab::FromJson(json, "fuzz.json");
      engine::CloneHierarchy(prefab->root());
    }
  } catch (const engine::ContentError&) {
  }
  return 0;
}
