// PlayerPrefs: the preference store — small typed values under text keys that outlive the process (level
// unlocks, consent flags).
//
// The store is one SQLite table (key, type, value) in "prefs.sqlite" in the user data folder. Every write
// is its own durable transaction, committed before the call returns, so a value written just before the
// process is killed or the device loses power is there at the next launch; Save() has nothing left to do.
// The database runs in WAL mode with synchronous=FULL: a commit costs one fsync of the write-ahead log
// (a rollback journal would need several per commit), and a crash mid-write leaves the last commit intact.
//
//   engine::PlayerPrefs::SetInt("Level02", 1);
//   if (engine::PlayerPrefs::HasKey("Level02")) ...
//   std::string name = engine::PlayerPrefs::GetString("player_name", "guest");
//
// The store opens on first use in UserData::Folder(); Open(folder) picks a folder explicitly and Close()
// lets the next use (or Open) read the file again as a relaunch would. Each key holds one type: a Set of
// another type replaces value and type, and a Get of another type than the stored one returns the
// caller's default (GetInt of a float key included); HasKey is true whatever the type.
//
// A file that is not a usable store (not a database, failing the integrity check, another schema, empty,
// a damaged write-ahead log) is never emptied or deleted: it is renamed "prefs.sqlite.corrupt-<n>" (with
// its -wal/-shm/-journal files), an error line names both files, and the last good copy — taken after
// every open — comes back in its place, or a new empty store begins when there is none
// (PrefsDatabase.h). If no store can be opened at all (no
// folder, I/O error, locked by another process), every operation logs an error and the store reads as
// empty and keeps nothing; the file, if any, is left as it is. Safe to call from any thread.
//
// It does not encrypt, does not sync between devices, and keeps no cache: every Get reads the database.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PrefsDatabase.h"

namespace engine {

enum class PrefType { Int, Float, String };

class PlayerPrefs {
 public:
  // Closes the current store, if any, and opens (creating it if needed) the store in `folder`. False when
  // no store could be opened; the store then reads as empty until the next Open or Close.
  static bool Open(const std::filesystem::path& folder);
  // Checkpoints and closes the store (on quitting, and when the app goes to the background); the next use
  // opens it again.
  static void Close();

  // Whether an open since the last call found the store damaged (and what came in its place), so the
  // player is told once; kNone otherwise. Opens the store if it is closed.
  static PrefsDamage TakeDamageNotice();

  // Each Set commits durably; false (with an error in the log) when the value could not be kept.
  static bool SetInt(const std::string& key, int value);
  static bool SetFloat(const std::string& key, float value);
  static bool SetString(const std::string& key, const std::string& value);

  static int GetInt(const std::string& key, int default_value = 0);
  static float GetFloat(const std::string& key, float default_value = 0.0f);
  static std::string GetString(const std::string& key, const std::string& default_value = "");

  static bool HasKey(const std::string& key);
  // The stored type of `key`, or nullopt when the key is absent.
  static std::optional<PrefType> TypeOf(const std::string& key);
  // False only when the store failed; deleting an absent key succeeds.
  static bool DeleteKey(const std::string& key);
  static bool DeleteAll();
  // Every key, in byte order of the UTF-8 text.
  static std::vector<std::string> Keys();

  // Every write has already committed.
  static void Save() {}
};

}  // namespace engine
