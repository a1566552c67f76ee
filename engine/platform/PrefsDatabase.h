// PrefsDatabase: the file side of the preference store — opening "prefs.sqlite" in a folder, judging
// whether it is a usable store, setting aside one that is not, and making a new one. PlayerPrefs is its
// only user; the key/value operations live there.
//
//   std::vector<std::string> errors;
//   sqlite3* db = engine::OpenPrefsDatabase(folder, errors);   // null when no store could be opened
//
// A file is judged before anything writes to it (through a read-only connection), so a file that fails is
// set aside byte for byte: "prefs.sqlite.corrupt-<n>" for the first free n, its -wal/-shm/-journal files
// renamed alongside. A file that merely cannot be opened (I/O error, locked, a folder in its place) is
// left alone. The connection it returns has synchronous=FULL, WAL journaling where the file system allows
// it, and the table `prefs (key TEXT PRIMARY KEY, type TEXT, value)`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

inline constexpr char kPrefsFileName[] = "prefs.sqlite";

// Appends one line to `errors` for each thing worth telling the player's log (a set-aside file, a failure).
sqlite3* OpenPrefsDatabase(const std::filesystem::path& folder, std::vector<std::string>& errors);

// SQLite's own message when it describes `rc` (it names the cause), else the generic text of the code.
std::string SqliteMessage(sqlite3* db, int rc);

}  // namespace engine
