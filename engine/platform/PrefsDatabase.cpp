#include "engine/platform/PrefsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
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

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// SQLite's write-ahead-log checksum: over 32-bit words taken in the byte order the log's magic names,
// two at a time, carried on from `s`.
void WalChecksum(const unsigned char* data, size_t size, bool big_endian, std::uint32_t s[2]) {
  for (size_t i = 0; i + 8 <= size; i += 8) {
    const unsigned char* w = data + i;
    const std::uint32_t x0 = big_endian ? BigEndian32(w) : (w[3] << 24 | w[2] << 16 | w[1] << 8 | w[0]);
    const std::uint32_t x1 = big_endian ? BigEndian32(w + 4) : (w[7] << 24 | w[6] << 16 | w[5] << 8 | w[4]);
    s[0] += x0 + s[1];
    s[1] += x1 + s[0];
  }
}

// Why the write-ahead log beside a store is damaged, or "" when it is sound. SQLite itself says nothing:
// it ignores a log whose header fails its checksum and replays one only up to its first frame that fails,
// so the commits from there on would vanish without a word. Frames with another salt are left over from
// before the log last restarted, and a frame cut short at the end is a write that never committed: both
// are normal. `intact` is the length of the log before the first damaged frame.
std::string WalDamage(const std::filesystem::path& wal, size_t* intact) {
  *intact = 0;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(wal, ec)) return {};
  const std::string text = ReadFile(wal);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  if (size == 0) return {};
  constexpr size_t kHeader = 32, kFrameHeader = 24;
  if (size < kHeader) return "its write-ahead log is cut short";
  const std::uint32_t magic = BigEndian32(bytes);
  const std::uint32_t page_size = BigEndian32(bytes + 8);
  if ((magic & ~1u) != 0x377f0682u || page_size < 512 || page_size > 65536 || (page_size & (page_size - 1))) {
    return "the header of its write-ahead log is damaged";
  }
  const bool big_endian = (magic & 1u) != 0;
  std::uint32_t sum[2] = {0, 0};
  WalChecksum(bytes, 24, big_endian, sum);
  if (sum[0] != BigEndian32(bytes + 24) || sum[1] != BigEndian32(bytes + 28)) {
    return "the header of its write-ahead log is damaged";
  }
  const size_t frame_size = kFrameHeader + page_size;
  for (size_t at = kHeader, frame = 1; at + frame_size <= size; at += frame_size, ++frame) {
    const unsigned char* f = bytes + at;
    if (std::memcmp(f + 8, bytes + 16, 8) != 0) break;  // another salt: from before the last restart
    WalChecksum(f, 8, big_endian, sum);
    WalChecksum(f + kFrameHeader, page_size, big_endian, sum);
    if (sum[0] != BigEndian32(f + 16) || sum[1] != BigEndian32(f + 20)) {
      *intact = at;
      return "frame " + std::to_string(frame) + " of its write-ahead log is damaged";
    }
  }
  return {};
}

// Writes `bytes` to `path` through a temporary file, so `path` is either the old file or the whole new
// one, even if the process dies in between.
bool ReplaceFile(const std::filesystem::path& path, const std::string& bytes, std::string* error) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    *error = std::system_category().message(errno);
    return false;
  }
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool ok = written == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code ec;
  if (ok) std::filesystem::rename(temporary, path, ec);
  if (!ok || ec) {
    *error = ok ? ec.message() : "the copy could not be written";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  SyncFolder(path.parent_path());
  return true;
}

// The last-good copy: the whole store, as SQLite's online backup reads it through the open connection
// (write-ahead log included), written to a single file and put in place atomically.
bool KeepLastGood(sqlite3* db, const std::filesystem::path& copy, std::string* error) {
  std::filesystem::path temporary = copy;
  temporary += ".tmp";
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  sqlite3* out = nullptr;
  int rc = sqlite3_open_v2(temporary.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(out, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(out, "main", db, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(out);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  // A single file in rollback-journal mode: nothing beside it is needed to read it back.
  if (rc == SQLITE_OK) rc = sqlite3_exec(out, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) *error = SqliteMessage(out, rc);
  sqlite3_close(out);
  if (rc == SQLITE_OK) std::filesystem::rename(temporary, copy, ec);
  if (rc != SQLITE_OK || ec) {
    if (ec) *error = ec.message();
    std::filesystem::remove(temporary, ec);
    return false;
  }
  SyncFolder(copy.parent_path());
  return true;
}

}  // namespace

std::string SqliteMessage(sqlite3* db, int rc) {
  return db != nullptr && sqlite3_errcode(db) == rc ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

sqlite3* OpenPrefsDatabase(const std::filesystem::path& folder, std::vector<std::string>& errors,
                           PrefsDamage* damage) {
  *damage = PrefsDamage::kNone;
  const std::string consequence = "; preferences read as empty and changes are not kept";
  std::error_code ec;
  if (folder.empty()) {
    errors.push_back("PlayerPrefs: there is no user data folder" + consequence);
    return nullptr;
  }
  if (std::filesystem::create_directories(folder, ec); ec) {
    errors.push_back("PlayerPrefs: cannot create the folder " + PrefsQuote(folder.string()) + ": " +
                     ec.message() + consequence);
    return nullptr;
  }
  const std::filesystem::path path = folder / kPrefsFileName;
  const std::filesystem::path last_good = folder / (std::string(kPrefsFileName) + kLastGoodSuffix);
  std::filesystem::path wal = path;
  wal += "-wal";

  // Damage SQLite would pass over in silence, judged before anything opens the file: an empty main file
  // where a store has been (SQLite takes it for a new database), and a log that fails its checksums.
  Attempt attempt;
  size_t wal_intact = 0;
  bool wal_damaged = false;
  const bool exists = std::filesystem::is_regular_file(path, ec);
  const std::uintmax_t size = exists ? std::filesystem::file_size(path, ec) : 0;
  std::error_code wal_ec;
  const std::uintmax_t wal_size = std::filesystem::file_size(wal, wal_ec);
  if (exists && !ec && size == 0 && (std::filesystem::exists(last_good, ec) || (!wal_ec && wal_size > 0))) {
    attempt = Attempt{Outcome::kCorrupt, "the file is empty"};
  } else if (std::string wal_damage = WalDamage(wal, &wal_intact); !wal_damage.empty()) {
    attempt = Attempt{Outcome::kCorrupt, wal_damage};
    wal_damaged = true;
  }

  sqlite3* db = nullptr;
  if (attempt.outcome == Outcome::kOk) attempt = TryOpen(path, &db);
  if (attempt.outcome == Outcome::kCorrupt) {
    std::filesystem::path aside;
    std::string error;
    if (!SetAside(path, &aside, &error)) {
      errors.push_back("PlayerPrefs: " + PrefsQuote(path.string()) + " is not a usable preference store (" +
                       attempt.reason + ") and could not be moved aside (" + error + ")" + consequence);
      return nullptr;
    }
    const std::string what = "PlayerPrefs: " + PrefsQuote(path.string()) +
                             " was not a usable preference store (" + attempt.reason + "); it was kept as " +
                             PrefsQuote(aside.string());
    // What comes back in its place, best first: for a damaged log, the main file with the log's frames
    // before the damage (what SQLite itself would have read; every open checkpoints before it copies, so
    // this holds at least what the last good copy holds); then the last good copy, if it is itself sound;
    // then a new, empty store.
    std::string restore_error = "there is none";
    if (wal_damaged) {
      std::filesystem::path aside_wal = aside;
      aside_wal += "-wal";
      const bool copied = ReplaceFile(path, ReadFile(aside), &restore_error) &&
                          ReplaceFile(wal, ReadFile(aside_wal).substr(0, wal_intact), &restore_error);
      if (copied && (attempt = TryOpen(path, &db)).outcome == Outcome::kOk) {
        *damage = PrefsDamage::kRestored;
        errors.push_back(what +
                         "; the commits its log held before the damage were recovered, later ones are lost");
      } else {
        std::filesystem::remove(path, ec);
        std::filesystem::remove(wal, ec);
      }
    }
    if (*damage == PrefsDamage::kNone) {
      bool empty = true;
      restore_error = "there is none";
      if (std::filesystem::exists(last_good, ec)) {
        const Attempt copy = CheckReadOnly(last_good, &empty);
        restore_error = copy.outcome == Outcome::kOk ? "" : copy.reason;
        if (restore_error.empty()) ReplaceFile(path, ReadFile(last_good), &restore_error);
      }
      if (restore_error.empty()) {
        *damage = PrefsDamage::kRestored;
        errors.push_back(what + " and the last good copy " + PrefsQuote(last_good.string()) +
                         " was restored; changes made since that copy are lost");
      } else {
        *damage = PrefsDamage::kLost;
        errors.push_back(what + " and a new, empty store was begun (no last good copy: " + restore_error +
                         ")");
      }
      attempt = TryOpen(path, &db);
    }
  }
  if (attempt.outcome != Outcome::kOk) {
    errors.push_back("PlayerPrefs: cannot open " + PrefsQuote(path.string()) + ": " + attempt.reason +
                     consequence);
    return nullptr;
  }
  // The log from an earlier run goes into the main file first, so the main file holds all of the copy.
  if (std::string error; !CheckpointPrefsDatabase(db, &error)) {
    errors.push_back("PlayerPrefs: cannot checkpoint " + PrefsQuote(path.string()) + ": " + error);
  }
  if (std::string error; !KeepLastGood(db, last_good, &error)) {
    errors.push_back("PlayerPrefs: cannot keep the last good copy " + PrefsQuote(last_good.string()) + ": " +
                     error);
  }
  return db;
}

bool CheckpointPrefsDatabase(sqlite3* db, std::string* error) {
  const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  *error = SqliteMessage(db, rc);
  return false;
}

std::string PrefsQuote(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace engine
