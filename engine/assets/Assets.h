// Loading content by path: the content folder (assets/), its resources folder (the game's "zk/…" paths)
// and the streaming-assets folder, with one cache so every path loads once.
//
//   LevelData* level = Assets::Load<LevelData>("data/levels/Level01.json");   // throws ContentError
//   Prefab* privacy = Resources::Load<Prefab>("zk/prefab/privacy");           // null + a log line if missing
//
// Content errors name the file and the JSON pointer of the bad value, in one line:
//   "prefabs/cat.json: /components/1/mass: expected a number, got a string".
// Loaders for kinds of assets register with Assets::RegisterLoader (the type and its file extensions);
// data assets, prefabs and text files are built in.
//
// Every read of a content file goes through Assets::ReadBytes or ReadText (and Exists), over SDL's file
// streams: on the desktop they read the content folder, on Android a relative path reads the APK's
// assets. Loaders parse the bytes from memory; tools/check_content_reads.py (a CTest) finds any other
// code that opens files of the content folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/reflect/Type.h"

namespace engine {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Assets {
 public:
  // The content folder, FindRoot's answer unless set. Empty on Android: paths are the APK's assets.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& Root();
  // Where the program finds its content at run time: `env` ($TIPTOE_ASSETS) when set; else the first
  // folder holding project.json of `program_folder`/assets (a build unpacked beside its binary) and
  // `program_folder`/../share/tiptoe/assets (an installed build); else the source tree's assets/ the
  // program was built from (TIPTOE_ASSETS_DIR), which is how the build tree's programs find it.
  static std::filesystem::path FindRoot(const char* env, const std::filesystem::path& program_folder);

  // The whole file at `full_path` (Root() / a content path; any other file the same way) as text, read
  // through SDL's file streams like ReadBytes. Throws ContentError "<path>: cannot be read".
  static std::string ReadText(const std::filesystem::path& full_path, const std::string& path);
  // Whether a file can be opened at `full_path` (a folder cannot).
  static bool Exists(const std::filesystem::path& full_path);

  // Loads (once) the asset at `path` (relative to the content folder) as `type`. Throws ContentError.
  static Object* Load(const std::string& path, const TypeInfo& type);
  template <class T>
  static T* Load(const std::string& path) {
    return static_cast<T*>(Load(path, T::StaticType()));
  }
  // An already loaded asset by its name and type (the automation driver names data assets so).
  static Object* FindLoaded(const std::string& name, const TypeInfo& type);
  // Forgets every loaded asset (tests; the objects themselves are released too).
  static void UnloadAll();

  // A loader makes an asset of `type` (or a subclass the file names) from the file at `full_path`.
  using Loader = std::function<std::unique_ptr<Object>(const std::filesystem::path& full_path,
                                                       const std::string& path, const TypeInfo& type)>;
  static void RegisterLoader(const TypeInfo& type, std::vector<std::string> extensions, Loader loader);
  // The extensions tried for a path without one (Resources), for a type.
  static std::vector<std::string> ExtensionsFor(const TypeInfo& type);

  // Reads a file of the content folder whole. Throws ContentError naming the file.
  static std::vector<uint8_t> ReadBytes(const std::filesystem::path& full_path, const std::string& path);
  // Reads and parses a JSON file of the content folder. Throws ContentError naming the file.
  static Json ReadJson(const std::filesystem::path& full_path, const std::string& path);
  // Parses the text of a content file shown as `path`. Throws ContentError naming it.
  static Json ParseContent(std::string_view text, const std::string& path);
};

// The game's resources by path without extension, under the content folder's resources/.
class Resources {
 public:
  // Null, with a warning in the engine log, when nothing of that type is at the path or it fails to load.
  static Object* Load(const std::string& path, const TypeInfo& type);
  template <class T>
  static T* Load(const std::string& path) {
    return static_cast<T*>(Load(path, T::StaticType()));
  }
};

// The streaming-assets folder: files shipped as they are, read by path.
std::filesystem::path StreamingAssetsPath();

}  // namespace engine
