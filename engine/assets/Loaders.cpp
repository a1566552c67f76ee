/*
 * Builds the content folder's data assets, prefabs and texts from their files and registers a
 * loader for each. Prefabs and texts pass straight to their own readers, while a data asset is
 * created through the registry from the class its JSON names. Errors in its fields are raised as
 * ReadError and leave as ContentError with the file's path in front.
 */
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentContext.h"
#include "engine/assets/DataAssetLoader.h"
#include "engine/assets/Prefab.h"

namespace engine {

namespace {

std::unique_ptr<Object> LoadDataAsset(const std::filesystem::path& full, const std::string& path,
                                      const TypeInfo& wanted) {
  return DataAssetFromJson(Assets::ReadJson(full, path), path, wanted);
}

// The wanted type goes unused, as the result is a Prefab whatever was asked for.
std::unique_ptr<Object> LoadPrefab(const std::filesystem::path& full, const std::string& path,
                                   const TypeInfo&) {
  return Prefab::FromJson(Assets::ReadJson(full, path), path);
}

std::unique_ptr<Object> LoadText(const std::filesystem::path& full, const std::string& path,
                                 const TypeInfo&) {
  auto asset = std::make_unique<TextAsset>();
  asset->text = Assets::ReadText(full, path);
  return asset;
}

}  // namespace

std::unique_ptr<Object> DataAssetFromJson(const Json& json, const std::string& path, const TypeInfo& wanted) {
  try {
    // Object references are refused here, so nothing is queued and ResolvePending need not be
    // called.
    ContentContext ctx(false);
    if (!json.is_object()) ctx.Fail("expected a data asset object");
    if (!json.contains("type") || !json["type"].is_string()) {
      // The step puts "type" into the error's pointer, even when the key is absent.
      ReadContext::Step step(ctx, "type");
      ctx.Fail("a data asset names its class in \"type\"");
    }
    const std::string type_name = json["type"].get<std::string>();
    const TypeInfo* type = Registry::Find(type_name);
    // A class without `create` cannot be instantiated, so it is refused like an unknown one.
    if (!type || !type->IsA(DataAsset::StaticType()) || !type->create) {
      ReadContext::Step step(ctx, "type");
      ctx.Fail("\"" + type_name + "\" is not a data asset class");
    }
    if (!type->IsA(wanted)) {
      ReadContext::Step step(ctx, "type");
      ctx.Fail("a " + type_name + " is not a " + wanted.name);
    }
    std::unique_ptr<Object> asset = type->create();
    if (json.contains("name")) {
      ReadContext::Step step(ctx, "name");
      if (!json["name"].is_string() || json["name"].get<std::string>().empty()) ctx.Fail("expected a name");
      asset->set_name(json["name"].get<std::string>());
    }
    // "type" and "name" were handled above and would otherwise be looked up as fields of the
    // class.
    ctx.ReadFields(asset.get(), *type, json, {"type", "name"});
    return asset;
  } catch (const ReadError& e) {
    throw ContentError(path + ": " + e.Describe());
  }
}

void RegisterBuiltInLoaders() {
  // The initializer of a function-local static runs once, so later calls register nothing.
  static const bool registered = [] {
    Assets::RegisterLoader(DataAsset::StaticType(), {".json"}, LoadDataAsset);
    Assets::RegisterLoader(Prefab::StaticType(), {".json"}, LoadPrefab);
    // Three asset types share ".json", so the extension alone does not identify a loader.
    Assets::RegisterLoader(TextAsset::StaticType(), {".txt", ".json", ".html", ".md"}, LoadText);
    return true;
  }();
  (void)registered;
}

}  // namespace engine
