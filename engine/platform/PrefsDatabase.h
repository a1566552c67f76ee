// PrefsDatabase: the file side of the preference store — opening "prefs.sqlite" in a folder, judging
// whether it is a usable store, setting aside one that is not, and making a new one. PlayerPrefs is its
// only user; the key/value operations live there.
//
//   std::vector<std::string> errors;
//   sqlite3* db = engine::OpenPrefsDatabase(folder, errors);   // null when no store could be opened
//
// A file is judged before anything writes to it (through a read-only connection), so a file that fails is
// set aside byte for byte: "prefs.sqlite.corrupt-<n>" for the first free n, its -wal/-shm/-journal files
// renamed alongside. Damage SQLite would pass over in silence counts too: an empty main file where a store
// has been, and a write-ahead log that fails its checksums (SQLite would drop the commits from there on).
// A file that merely cannot be opened (I/O error, locked, a folder in its place) is left alone.
//
// After every open the whole store is copied to "prefs.sqlite.last-good" (SQLite's online backup, put in
// place atomically). A store that is set aside is replaced by that copy when the copy is sound, or else
// by a new, empty store; `damage` tells the caller which, so the player can be told.
//
// The connection it returns has synchronous=FULL, WAL journaling where the file system allows it, and the
// table `prefs (key TEXT PRIMARY KEY, type TEXT, value)`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

inline constexpr char kPrefsFileName[] = "prefs.sqlite";
inline constexpr char kLastGoodSuffix[] = ".last-good";

enum class PrefsDamage {
  kNone,
  kRestored,  // a damaged store was set aside and the last good copy put in its place
  kLost,      // a damaged store was set aside and, with no sound copy, a new, empty store begun
};

// Appends one line to `errors` for each thing worth telling the player's log (a set-aside file, a failure).
sqlite3* OpenPrefsDatabase(const std::filesystem::path& folder, std::vector<std::string>& errors,
                           PrefsDamage* damage);

// Moves every commit from the write-ahead log into the main file and empties the log, so the main file
// alone holds the store (before the app is closed or sent to the background).
bool CheckpointPrefsDatabase(sqlite3* db, std::string* error);

// SQLite's own message when it describes `rc` (it names the cause), else the generic text of the code.
std::string SqliteMessage(sqlite3* db, int rc);

// A key or a path as the store's messages show it: in double quotes.
std::string PrefsQuote(const std::string& text);

}  // namespace engine
