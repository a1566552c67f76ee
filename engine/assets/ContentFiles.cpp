// The one place that opens content files: SDL's file streams, so the same code reads the content folder
// on the desktop and the APK's assets on Android (where SDL_RWFromFile takes a relative path as an asset
// name), and the run-time search for the content folder.
#include <SDL.h>

#include <limits>

#include "engine/assets/Assets.h"

namespace engine {

namespace {

bool HoldsContent(const std::filesystem::path& folder) {
  return Assets::Exists(folder / "project.json");
}

// The one read of a whole file through SDL's file streams, into a string or a byte vector.
template <class Bytes>
Bytes ReadWhole(const std::filesystem::path& full_path, const std::string& path) {
  SDL_RWops* file = SDL_RWFromFile(full_path.string().c_str(), "rb");
  if (!file) throw ContentError(path + ": cannot be read");
  // The size when the stream knows it (files, APK assets); otherwise read to the end.
  const Sint64 size = SDL_RWsize(file);
  Bytes bytes;
  bool ok = true;
  if (size >= 0 && static_cast<uint64_t>(size) < std::numeric_limits<size_t>::max() / 2) {
    bytes.resize(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
      const size_t got = SDL_RWread(file, bytes.data() + done, 1, bytes.size() - done);
      if (got == 0) break;
      done += got;
    }
    ok = done == bytes.size();
  } else {
    char chunk[16384];
    for (size_t got; (got = SDL_RWread(file, chunk, 1, sizeof chunk)) > 0;)
      bytes.insert(bytes.end(), chunk, chunk + got);
  }
  SDL_RWclose(file);
  if (!ok) throw ContentError(path + ": cannot be read");
  return bytes;
}

}  // namespace

std::filesystem::path Assets::FindRoot(const char* env, const std::filesystem::path& program_folder) {
  if (env && *env) return env;
  if (!program_folder.empty()) {
    for (const std::filesystem::path& candidate :
         {program_folder / "assets", program_folder / ".." / "share" / "tiptoe" / "assets"}) {
      if (HoldsContent(candidate)) return candidate.lexically_normal();
    }
  }
  return TIPTOE_ASSETS_DIR;
}

std::vector<uint8_t> Assets::ReadBytes(const std::filesystem::path& full_path, const std::string& path) {
  return ReadWhole<std::vector<uint8_t>>(full_path, path);
}

std::string Assets::ReadText(const std::filesystem::path& full_path, const std::string& path) {
  return ReadWhole<std::string>(full_path, path);
}

bool Assets::Exists(const std::filesystem::path& full_path) {
#ifndef __ANDROID__
  // A folder opens as a stream on Linux; it is not a file.
  std::error_code ec;
  if (std::filesystem::is_directory(full_path, ec)) return false;
#endif
  SDL_RWops* file = SDL_RWFromFile(full_path.string().c_str(), "rb");
  if (!file) return false;
  SDL_RWclose(file);
  return true;
}

}  // namespace engine
