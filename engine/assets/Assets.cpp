/*
 * Turns content paths into shared, cached objects. Load normalises the path, answers from the
 * cache if it can, and otherwise picks a loader by type and file extension, runs it and keeps the
 * result. Loaders may load further assets, so a stack of files in progress catches circular
 * references. Resources adds a folder and tries extensions on top of this, and turns content
 * errors into log lines and null.
 */
#include "engine/assets/Assets.h"

#include <SDL.h>

#include <cstdlib>
#include <map>

#include "engine/assets/DataAssetLoader.h"
#include "engine/base/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {

namespace {

struct LoaderEntry {
  const TypeInfo* type;
  std::vector<std::string> extensions;
  Assets::Loader loader;
};

struct AssetsState {
  std::filesystem::path root;
  // The cache owns the assets; callers of Load get plain pointers into it.
  std::map<std::string, std::unique_ptr<Object>> loaded;  // by normalised relative path
  std::vector<LoaderEntry> loaders;
  std::vector<std::string> loading;  // the files being loaded, outermost first
};

AssetsState& GetAssetsState() {
  // Allocated once and never deleted, so assets stay valid while other static objects are
  // destroyed at exit.
  static AssetsState* state = [] {
    auto* s = new AssetsState();
#ifndef __ANDROID__
    // SDL may return null here, and the string it does return has to be released with SDL_free.
    char* base = SDL_GetBasePath();
    s->root = Assets::FindRoot(std::getenv("TIPTOE_ASSETS"), base ? std::filesystem::path(base) : "");
    SDL_free(base);
#endif
    return s;
  }();
  return *state;
}

// Content paths stay inside the content folder: relative, no "..", normalised.
std::string Normalise(const std::string& path) {
  const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  // After normalising, a relative path can hold ".." only at its front, so testing the first part
  // is enough: "data/../x.json" becomes "x.json" and passes, "data/../../x.json" becomes
  // "../x.json" and throws.
  if (path.empty() || p.is_absolute() || p.empty() || *p.begin() == "..") {
    throw ContentError("\"" + path + "\" is not a path inside the content folder");
  }
  return p.generic_string();
}

const LoaderEntry* FindLoader(const TypeInfo& type, const std::string& extension) {
  // Walks from the type to its bases, so the closest registration wins: a LevelData without a
  // loader of its own gets the one for DataAsset. Within one type, the earlier registration wins.
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const LoaderEntry& e : GetAssetsState().loaders) {
      if (e.type != t) continue;
      for (const std::string& ext : e.extensions) {
        if (ext == extension) return &e;
      }
    }
  }
  return nullptr;
}

}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
  GetAssetsState().root = std::move(root);
}
const std::filesystem::path& Assets::Root() {
  return GetAssetsState().root;
}

Object* Assets::Load(const std::string& path, const TypeInfo& type) {
  RegisterBuiltInLoaders();
  const std::string key = Normalise(path);
  AssetsState& s = GetAssetsState();
  if (auto it = s.loaded.find(key); it != s.loaded.end()) {
    if (!it->second->GetType().IsA(type)) {
      throw ContentError(key + ": is a " + it->second->GetType().name + ", not a " + type.name);
    }
    return it->second.get();
  }
  // A key still on the stack means the file refers back to itself through others. If a.json loads
  // b.json, which loads a.json, the message lists a.json → b.json → a.json.
  for (const std::string& outer : s.loading) {
    if (outer == key) {
      std::string chain;
      for (const std::string& f : s.loading)
        chain += f + " → ";
      throw ContentError(key + ": circular reference: " + chain + key);
    }
  }
  const std::filesystem::path full = s.root / key;
  const std::string extension = std::filesystem::path(key).extension().string();
  const LoaderEntry* entry = FindLoader(type, extension);
  if (!entry)
    throw ContentError(key + ": no way to load a " + type.name + " from a \"" + extension + "\" file");
  if (!Exists(full)) throw ContentError(key + ": no such file");

  s.loading.push_back(key);
  std::unique_ptr<Object> asset;
  try {
    asset = entry->loader(full, key, type);
  } catch (...) {
    // The key has to come off on failure too, or the next attempt at this file would be reported
    // as a circular reference.
    s.loading.pop_back();
    throw;
  }
  s.loading.pop_back();
  // Checked again because a file may name its own class. A mismatch throws before the asset is
  // cached, so it is freed here.
  if (!asset->GetType().IsA(type)) {
    throw ContentError(key + ": is a " + asset->GetType().name + ", not a " + type.name);
  }
  if (auto* a = dynamic_cast<Asset*>(asset.get())) {
    a->set_path(key);
    // A name set by the loader stays; otherwise "data/levels/Level01.json" gives "Level01".
    if (a->name().empty()) a->set_name(std::filesystem::path(key).stem().string());
  }
  Object* raw = asset.get();
  s.loaded.emplace(key, std::move(asset));
  return raw;
}

Object* Assets::FindLoaded(const std::string& name, const TypeInfo& type) {
  // Never loads anything. The map is ordered by path, so of two matching assets with the same name
  // the one whose path sorts first is returned.
  for (const auto& [path, asset] : GetAssetsState().loaded) {
    if (asset->name() == name && asset->GetType().IsA(type)) return asset.get();
  }
  return nullptr;
}

void Assets::UnloadAll() {
  // Pointers handed out by Load dangle after this; the root and the registered loaders stay.
  GetAssetsState().loaded.clear();
}

void Assets::RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader) {
  // Keeps the address of the type, which FindLoader compares, so the TypeInfo must outlive the
  // registration.
  GetAssetsState().loaders.push_back({&type, std::move(extensions), std::move(loader)});
}

std::vector<std::string> Assets::ExtensionsFor(const TypeInfo& type) {
  RegisterBuiltInLoaders();
  std::vector<std::string> out;
  // The type's own extensions come before those of its bases, and this is the order in which
  // Resources tries them.
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const LoaderEntry& e : GetAssetsState().loaders) {
      if (e.type == t) out.insert(out.end(), e.extensions.begin(), e.extensions.end());
    }
  }
  return out;
}

Json Assets::ReadJson(const std::filesystem::path& full_path, const std::string& path) {
  return ParseContent(ReadText(full_path, path), path);
}

Json Assets::ParseContent(std::string_view text, const std::string& path) {
  try {
    return ParseJson(text);
  } catch (const ReadError& e) {
    // Puts the file's path in front of the parser's message, since the parser sees only text.
    throw ContentError(path + ": " + e.what());
  }
}

Object* Resources::Load(const std::string& path, const TypeInfo& type) {
  try {
    for (const std::string& ext : Assets::ExtensionsFor(type)) {
      const std::string candidate = "resources/" + path + ext;
      // The first file that exists decides: if it fails to load, the remaining extensions are not
      // tried and the result is null with an error line.
      if (Assets::Exists(Assets::Root() / candidate)) return Assets::Load(candidate, type);
    }
  } catch (const ContentError& e) {
    Debug::LogError(e.what());
    return nullptr;
  }
  Debug::LogWarning("Resources: no " + type.name + " at \"" + path + "\"");
  return nullptr;
}

std::filesystem::path StreamingAssetsPath() {
  return Assets::Root() / "streaming";
}

}  // namespace engine
