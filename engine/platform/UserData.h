// UserData: the folder where the program keeps what belongs to the player — the preference store, the
// engine log file, recorded analytics.
//
// The folder is SDL's per-user pref path for "tiptoe" (on Linux ~/.local/share/tiptoe/tiptoe, on a phone
// the app's internal storage), unless SetOverride names another one: that is the `--data-dir` flag, and
// tests pass a temporary folder. Call SetOverride, if at all, before anything reads the folder.
//
//   if (!engine::UserData::SetOverride(args.data_dir)) return 1;   // reason is in the engine log
//   std::filesystem::path prefs = engine::UserData::Folder() / "prefs.sqlite";
//
// It does not migrate data between folders, and nothing here deletes files.
#pragma once

#include <filesystem>

namespace engine {

class UserData {
 public:
  // Uses `folder` (made absolute, created with its parents if missing) from now on. On failure (it exists
  // and is not a folder, or cannot be created) the previous choice stays, an error is logged, and the
  // result is false.
  static bool SetOverride(const std::filesystem::path& folder);

  // The folder: the override, or else SDL's pref path (looked up, and created by SDL, on the first call).
  // Empty when there is no override and SDL cannot name one; the reason is logged.
  static std::filesystem::path Folder();

  // The folder if it is already decided (an override was set or Folder() has succeeded), else empty.
  // Never asks SDL, so it creates no folder as a side effect. Whenever the folder is decided, the engine
  // log is told (Log::SetFolder) and writes its file there.
  static std::filesystem::path KnownFolder();
};

}  // namespace engine
