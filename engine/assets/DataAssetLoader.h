// The built-in loaders of the content folder: data assets, prefabs and texts.
#pragma once

namespace engine {

// Registers them once; Assets calls it before the first load.
void RegisterBuiltInLoaders();

}  // namespace engine
