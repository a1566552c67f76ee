// The built-in loaders of the content folder: data assets, prefabs and texts.
#pragma once

#include <memory>
#include <string>

#include "engine/reflect/Type.h"

namespace engine {

class Object;

// A data asset from its file's JSON ({"type": "LevelData", "name": "Level01", …fields}), `path` as the
// file is shown in errors; the class the file names must be `wanted` or derive from it. Throws
// ContentError.
std::unique_ptr<Object> DataAssetFromJson(const Json& json, const std::string& path, const TypeInfo& wanted);

// Registers them once; Assets calls it before the first load.
void RegisterBuiltInLoaders();

}  // namespace engine
