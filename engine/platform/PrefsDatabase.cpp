#include "engine/platform/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

namespace engine {

namespace {

// Bumped when the table changes; a file of another version is treated like a foreign file.
constexpr int kSchemaVersion = 1;
// The value column has no declared type, so each value keeps its own storage class (INTEGER, REAL, TEXT).
std::string CreateSql() {
  return "BEGIN IMMEDIATE;"
         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
         " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')), value);"
         "PRAGMA user_version = " +
         std::to_string(kSchemaVersion) + ";COMMIT;";
}
// How long to wait for another process that holds the file before giving up on it.
constexpr int kBusyTimeoutMs = 2000;

std::string Quote(const std::string& text) {
  return "\"" + text + "\"";
}

// Makes a created or renamed file's directory entry durable too, not only its contents.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

enum class Outcome { kOk, kCorrupt, kFailed };

struct Attempt {
  Outcome outcome = Outcome::kOk;
  std::string reason;
};

Attempt Fail(sqlite3* db, int rc) {
  const bool corrupt = (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
  return Attempt{corrupt ? Outcome::kCorrupt : Outcome::kFailed, SqliteMessage(db, rc)};
}

// Runs a statement that yields at most one row and returns its first column as text ("" for no row).
int QueryText(sqlite3* db, const char* sql, std::string* result) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *result = text != nullptr ? reinterpret_cast<const char*>(text) : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      result->clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(statement);
  return rc;
}

// Whether the file holds our table: columns (key, type, value) in that order, at the current version.
int CheckSchema(sqlite3* db, bool* matches) {
  std::string version;
  int rc = QueryText(db, "PRAGMA user_version", &version);
  if (rc != SQLITE_OK) return rc;
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &statement,
                          nullptr);
  std::vector<std::string> columns;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    }
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return rc;
  *matches = version == std::to_string(kSchemaVersion) &&
             columns == std::vector<std::string>{"key", "type", "value"};
  return SQLITE_OK;
}

// SQLite's integrity check, then our table. `empty` tells a file with no tables at all (a new store), which
// passes. The integrity check is the first read, so a foreign file fails it as "not a database".
Attempt Check(sqlite3* db, bool* empty) {
  std::string text;
  int rc = QueryText(db, "PRAGMA integrity_check", &text);
  if (rc != SQLITE_OK) return Fail(db, rc);
  if (text != "ok") {
    for (char& c : text) {
      if (c == '\n') c = ' ';  // the report comes one problem per line
    }
    return Attempt{Outcome::kCorrupt, "integrity check: " + text};
  }
  if ((rc = QueryText(db, "SELECT count(*) FROM sqlite_master", &text)) != SQLITE_OK) return Fail(db, rc);
  *empty = text == "0";
  if (*empty) return Attempt{};
  bool matches = false;
  if ((rc = CheckSchema(db, &matches)) != SQLITE_OK) return Fail(db, rc);
  if (!matches) return Attempt{Outcome::kCorrupt, "it holds other tables or another version of the table"};
  return Attempt{};
}

// A writable connection would change the file before it is judged: it replays a -wal file and removes it
// on closing, and switching to WAL rewrites the header. So an existing file is judged read-only first.
Attempt CheckReadOnly(const std::filesystem::path& path, bool* empty) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  Attempt attempt;
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    attempt = Check(db, empty);
  } else {
    attempt = Fail(db, rc);
  }
  sqlite3_close(db);
  return attempt;
}

// Opens and checks the file at `path`; on success `*out` is the ready connection. On failure nothing stays
// open, so the caller may rename the file.
Attempt TryOpen(const std::filesystem::path& path, sqlite3** out) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  bool checked = false;
  bool empty = true;
  if (!ec && size > 0) {
    const Attempt attempt = CheckReadOnly(path, &empty);
    if (attempt.outcome == Outcome::kCorrupt) return attempt;
    // Otherwise the writable connection checks again: it can do what a reader cannot, such as rolling
    // back a transaction that a killed writer left in a rollback journal.
    checked = attempt.outcome == Outcome::kOk;
  }

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  const auto fail = [&](const Attempt& attempt) {
    sqlite3_close(db);
    return attempt;
  };
  if (rc != SQLITE_OK) return fail(Fail(db, rc));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
    return fail(Fail(db, rc));
  }
  if (!checked) {
    if (const Attempt attempt = Check(db, &empty); attempt.outcome != Outcome::kOk) return fail(attempt);
  }
  if (empty) {
    // Made in rollback-journal mode, so the table is in the main file before any WAL exists: SQLite
    // discards a WAL that sits beside an empty main file.
    if ((rc = sqlite3_exec(db, CreateSql().c_str(), nullptr, nullptr, nullptr)) != SQLITE_OK) {
      return fail(Fail(db, rc));
    }
    SyncFolder(path.parent_path());
  }
  // Where the file system cannot share memory for WAL, SQLite keeps its rollback journal, which is as
  // durable with synchronous=FULL, only slower; so the mode it reports is not checked.
  std::string mode;
  if ((rc = QueryText(db, "PRAGMA journal_mode = WAL", &mode)) != SQLITE_OK) return fail(Fail(db, rc));
  *out = db;
  return Attempt{};
}

// Renames the file and its companions to the first free "<file>.corrupt-<n>". Keeping the -wal with the
// file matters twice: it may hold the newest commits, and left in place it would be replayed into the
// new, empty store.
bool SetAside(const std::filesystem::path& path, std::filesystem::path* aside, std::string* error) {
  std::error_code ignored;
  for (int n = 1;; ++n) {
    *aside = path;
    *aside += ".corrupt-" + std::to_string(n);
    if (!std::filesystem::exists(*aside, ignored)) break;
    if (n == 10000) {
      *error = "too many earlier copies";
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(path, *aside, ec);
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (ec) break;
    std::filesystem::path from = path, to = *aside;
    from += suffix;
    to += suffix;
    if (std::filesystem::exists(from, ignored)) std::filesystem::rename(from, to, ec);
  }
  if (ec) {
    *error = ec.message();
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

}  // namespace

std::string SqliteMessage(sqlite3* db, int rc) {
  return db != nullptr && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

sqlite3* OpenPrefsDatabase(const std::filesystem::path& folder, std::vector<std::string>& errors) {
  const std::string consequence = "; preferences read as empty and changes are not kept";
  std::error_code ec;
  if (folder.empty()) {
    errors.push_back("PlayerPrefs: there is no user data folder" + consequence);
    return nullptr;
  }
  if (std::filesystem::create_directories(folder, ec); ec) {
    errors.push_back("PlayerPrefs: cannot create the folder " + Quote(folder.string()) + ": " + ec.message() +
                     consequence);
    return nullptr;
  }
  const std::filesystem::path path = folder / kPrefsFileName;
  sqlite3* db = nullptr;
  Attempt attempt = TryOpen(path, &db);
  if (attempt.outcome == Outcome::kCorrupt) {
    std::filesystem::path aside;
    std::string error;
    if (!SetAside(path, &aside, &error)) {
      errors.push_back("PlayerPrefs: " + Quote(path.string()) + " is not a usable preference store (" +
                       attempt.reason + ") and could not be moved aside (" + error + ")" + consequence);
      return nullptr;
    }
    errors.push_back("PlayerPrefs: " + Quote(path.string()) + " was not a usable preference store (" +
                     attempt.reason + "); it was kept as " + Quote(aside.string()) +
                     " and a new, empty store was begun");
    attempt = TryOpen(path, &db);
  }
  if (attempt.outcome != Outcome::kOk) {
    errors.push_back("PlayerPrefs: cannot open " + Quote(path.string()) + ": " + attempt.reason +
                     consequence);
    return nullptr;
  }
  return db;
}

}  // namespace engine
