#include "engine/platform/UserData.h"

#include <SDL.h>

#include <mutex>
#include <string>
#include <system_error>

#include "engine/base/Log.h"

namespace engine {

namespace {

std::mutex g_folder_mutex;
std::filesystem::path g_folder;  // empty until decided

}  // namespace

bool UserData::SetOverride(const std::filesystem::path& folder) {
  // Errors are logged after the lock is released: a subscriber to the log may ask for the folder.
  std::string error;
  std::error_code ec;
  const std::filesystem::path absolute = folder.empty() ? folder : std::filesystem::absolute(folder, ec);
  if (absolute.empty() || ec) {
    error = "the data folder \"" + folder.string() + "\" is not a usable path";
  } else if (std::filesystem::create_directories(absolute, ec); ec) {
    error = "cannot create the data folder \"" + absolute.string() + "\": " + ec.message();
  } else if (!std::filesystem::is_directory(absolute, ec)) {
    error = "the data folder \"" + absolute.string() + "\" exists and is not a folder";
  } else {
    std::filesystem::path normal = absolute.lexically_normal();
    if (!normal.has_filename()) normal = normal.parent_path();  // "a/b/" names the same folder as "a/b"
    {
      const std::lock_guard lock(g_folder_mutex);
      g_folder = normal;
    }
    Log::SetFolder(normal);
    return true;
  }
  Debug::LogError(error);
  return false;
}

std::filesystem::path UserData::Folder() {
  {
    const std::lock_guard lock(g_folder_mutex);
    if (!g_folder.empty()) return g_folder;
  }
  char* pref = SDL_GetPrefPath("tiptoe", "tiptoe");
  if (pref == nullptr) {
    Debug::LogError(std::string("no user data folder: SDL_GetPrefPath failed: ") + SDL_GetError());
    return {};
  }
  std::string text(pref);
  SDL_free(pref);
  // SDL ends the path with a separator; without it, `folder / "file"` and comparisons read naturally.
  while (text.size() > 1 && text.back() == '/')
    text.pop_back();
  std::filesystem::path folder;
  {
    const std::lock_guard lock(g_folder_mutex);
    if (g_folder.empty()) g_folder = text;  // an override set meanwhile wins
    folder = g_folder;
  }
  Log::SetFolder(folder);
  return folder;
}

std::filesystem::path UserData::KnownFolder() {
  const std::lock_guard lock(g_folder_mutex);
  return g_folder;
}

}  // namespace engine
