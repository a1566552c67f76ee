/*
 * Keeps typed preferences in one process-wide SQLite store guarded by a single mutex. Reads,
 * writes and deletions go through Run, which opens the store in the user data folder if it is
 * closed, performs the operation under the lock with a prepared statement, and logs the collected
 * errors once the lock is released. Setters share Put and readers share Fetch; a typed getter
 * falls back to its default unless both the row's type name and its SQLite storage class fit.
 */
#include "engine/platform/PlayerPrefs.h"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/PrefsDatabase.h"
#include "engine/platform/UserData.h"

namespace engine {

namespace {

using Errors = std::vector<std::string>;

// A failed open is kept apart from a closed store: Run opens only from kClosed, so kUnavailable is
// not retried on each access and lasts until Open or Close is called.
enum class Status { kClosed, kOpen, kUnavailable };

struct Store {
  Status status = Status::kClosed;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* remove_all = nullptr;
  sqlite3_stmt* keys = nullptr;
  // Damage found by an open that nobody has been told of yet.
  PrefsDamage damage = PrefsDamage::kNone;
};

// Errors are collected under the lock and logged after it is released: a log subscriber may well use the
// preference store itself.
std::mutex g_store_mutex;

// Never destroyed: other modules' static destructors may still read preferences while the process exits.
Store& GetStore() {
  static Store* store = new Store;
  return *store;
}

// These names are written into the type column and matched again by ParseType, so changing one
// would make rows already stored under it read as an unknown type.
const char* TypeName(PrefType type) {
  switch (type) {
    case PrefType::Int:
      return "int";
    case PrefType::Float:
      return "float";
    case PrefType::String:
      return "string";
  }
  return "";
}

std::optional<PrefType> ParseType(const unsigned char* text) {
  if (text == nullptr) return std::nullopt;
  const std::string name(reinterpret_cast<const char*>(text));
  for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (name == TypeName(type)) return type;
  }
  return std::nullopt;
}

// Leaves a statement ready for its next use however the caller leaves.
struct StatementUse {
  explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
  ~StatementUse() {
    // Reset ends the statement's run, and with it any read it holds open, but keeps the bound
    // values; those need the separate clear.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* statement;
};

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // SQLite takes the length as an int, and a negative one means "up to the first NUL", so an
  // oversized text is refused before the cast. The explicit length also keeps embedded NULs, and
  // SQLITE_TRANSIENT makes SQLite copy the bytes.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void CloseStore(Store& store, Errors& errors) {
  // Statements go first because sqlite3_close refuses a connection that still has unfinalized
  // ones. Finalizing null does nothing, so this also works on a store never opened or only partly
  // prepared. An untaken damage notice survives the close.
  for (sqlite3_stmt** statement : {&store.get, &store.put, &store.remove, &store.remove_all, &store.keys}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  // Every commit is durable already; the checkpoint leaves the main file holding them on its own, so the
  // store does not depend on its write-ahead log between runs.
  if (std::string error; store.db != nullptr && !CheckpointPrefsDatabase(store.db, &error)) {
    errors.push_back("PlayerPrefs: the store could not be checkpointed on closing: " + error +
                     "; its write-ahead log keeps the newest changes");
  }
  sqlite3_close(store.db);
  store.db = nullptr;
  store.status = Status::kClosed;
}

// Opens the database and prepares the statements every operation uses.
bool OpenLocked(Store& store, const std::filesystem::path& folder, Errors& errors) {
  // Set up front so that an early return leaves the store marked as failed; only the last step
  // marks it open.
  store.status = Status::kUnavailable;
  PrefsDamage damage = PrefsDamage::kNone;
  store.db = OpenPrefsDatabase(folder, errors, &damage);
  // An open that finds no damage must not wipe a notice from an earlier open that nobody has taken
  // yet.
  if (damage != PrefsDamage::kNone) store.damage = damage;
  if (store.db == nullptr) return false;
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&store.get, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&store.put,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
       " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&store.remove, "DELETE FROM prefs WHERE key = ?1"},
      {&store.remove_all, "DELETE FROM prefs"},
      {&store.keys, "SELECT key FROM prefs ORDER BY key"},
  };
  for (const auto& [statement, sql] : statements) {
    const int rc = sqlite3_prepare_v3(store.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) {
      errors.push_back("PlayerPrefs: cannot use " + PrefsQuote((folder / kPrefsFileName).string()) + ": " +
                       SqliteMessage(store.db, rc) + "; preferences read as empty and changes are not kept");
      // The message above needs the live connection, so closing comes after it. CloseStore leaves
      // kClosed behind, which would make the next access try again, hence the status is set once
      // more.
      CloseStore(store, errors);
      store.status = Status::kUnavailable;
      return false;
    }
  }
  store.status = Status::kOpen;
  return true;
}

bool OpenIn(const std::filesystem::path& folder, bool only_if_closed) {
  Errors errors;
  bool open = false;
  {
    const std::lock_guard lock(g_store_mutex);
    Store& store = GetStore();
    // Another thread may have opened the store after the caller saw it closed and before this lock
    // was taken. Checking again here keeps that store instead of closing and reopening it.
    if (only_if_closed && store.status != Status::kClosed) return store.status == Status::kOpen;
    CloseStore(store, errors);
    open = OpenLocked(store, folder, errors);
  }
  for (const std::string& error : errors)
    Debug::LogError(error);
  return open;
}

// Runs `operation(store, errors)` under the lock on an open store (opening it first if needed), or
// records why it cannot and returns `unavailable`.
template <class R, class F>
R Run(const char* what, const std::string& key, R unavailable, F&& operation) {
  Errors errors;
  R result = unavailable;
  {
    std::unique_lock lock(g_store_mutex);
    if (GetStore().status == Status::kClosed) {
      // The folder is looked up outside the lock: finding it may log.
      lock.unlock();
      OpenIn(UserData::Folder(), true);
      lock.lock();
    }
    // The status is read afresh, since the open may have failed or another thread may have closed
    // the store while the lock was released.
    Store& store = GetStore();
    if (store.status == Status::kOpen) {
      // The mutex is not recursive, so an operation must not call back into PlayerPrefs or log
      // directly; it adds to `errors` instead.
      result = operation(store, errors);
    } else {
      errors.push_back(std::string("PlayerPrefs: ") + what + (key.empty() ? "" : " " + PrefsQuote(key)) +
                       ": the preference store is not available");
    }
  }
  for (const std::string& error : errors)
    Debug::LogError(error);
  return result;
}

// --- Reading and writing -----------------------------------------------------------------------------

struct Stored {
  std::optional<PrefType> type;  // nullopt for a type name this build does not know
  int storage = SQLITE_NULL;     // SQLite's storage class of the value
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
};

// A missing key and a failed read both give nullopt; only the failure adds an error. The field
// matching `storage` is filled and the others keep their defaults.
std::optional<Stored> Fetch(Store& store, const std::string& key, Errors& errors) {
  const StatementUse use(store.get);
  int rc = BindText(store.get, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(store.get);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    errors.push_back("PlayerPrefs: cannot read " + PrefsQuote(key) + ": " + SqliteMessage(store.db, rc));
    return std::nullopt;
  }
  Stored stored;
  stored.type = ParseType(sqlite3_column_text(store.get, 0));
  stored.storage = sqlite3_column_type(store.get, 1);
  if (stored.storage == SQLITE_INTEGER) stored.integer = sqlite3_column_int64(store.get, 1);
  if (stored.storage == SQLITE_FLOAT) stored.real = sqlite3_column_double(store.get, 1);
  if (stored.storage == SQLITE_TEXT) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(store.get, 1));
    // The bytes belong to the statement and are valid only until `use` resets it, so they are
    // copied here. A zero-length value may come back as a null pointer, which assign must not be
    // given.
    stored.text.assign(bytes != nullptr ? bytes : "", sqlite3_column_bytes(store.get, 1));
  }
  return stored;
}

// One statement, one transaction: it has committed (and reached the disk) when this returns true.
bool Execute(sqlite3_stmt* statement, const char* what, const std::string& key, int rc, Errors& errors) {
  // Takes over the cleanup even when `rc` is already a binding error: the step is then skipped,
  // but the values bound so far are still cleared.
  const StatementUse use(statement);
  if (rc == SQLITE_OK) rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return true;
  errors.push_back(std::string("PlayerPrefs: ") + what + (key.empty() ? "" : " " + PrefsQuote(key)) +
                   " failed: " + SqliteMessage(sqlite3_db_handle(statement), rc));
  return false;
}

// `bind_value` receives the statement and the index of the value parameter. The first binding that
// fails stops the chain, and Execute reports its code. Storing under an existing key replaces type
// and value together, so a key can change type.
template <class Bind>
bool Put(const std::string& key, PrefType type, Bind bind_value) {
  return Run("storing", key, false, [&](Store& store, Errors& errors) {
    int rc = BindText(store.put, 1, key);
    // SQLITE_STATIC skips the copy, which is allowed because TypeName returns string literals.
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(store.put, 2, TypeName(type), -1, SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = bind_value(store.put, 3);
    return Execute(store.put, "storing", key, rc, errors);
  });
}

}  // namespace

// Closes whatever store is open first, even one in the same folder, and also serves to try again
// after a failed open.
bool PlayerPrefs::Open(const std::filesystem::path& folder) {
  return OpenIn(folder, false);
}

// Not final: the next access opens the store again, in UserData::Folder() rather than in a folder
// given earlier to Open.
void PlayerPrefs::Close() {
  Errors errors;
  {
    const std::lock_guard lock(g_store_mutex);
    CloseStore(GetStore(), errors);
  }
  for (const std::string& error : errors)
    Debug::LogError(error);
}

PrefsDamage PlayerPrefs::TakeDamageNotice() {
  bool closed = false;
  {
    const std::lock_guard lock(g_store_mutex);
    closed = GetStore().status == Status::kClosed;
  }
  // Opening is what detects damage, so a closed store is opened before the notice is read. This
  // happens without the lock, which OpenIn takes itself.
  if (closed) OpenIn(UserData::Folder(), true);
  const std::lock_guard lock(g_store_mutex);
  // Reading clears the notice, so one finding is handed to one caller.
  return std::exchange(GetStore().damage, PrefsDamage::kNone);
}

bool PlayerPrefs::SetInt(const std::string& key, int value) {
  return Put(key, PrefType::Int, [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, value); });
}

bool PlayerPrefs::SetFloat(const std::string& key, float value) {
  // SQLite stores NaN as NULL; GetFloat reads a NULL float back as NaN.
  return Put(key, PrefType::Float,
             [value](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, value); });
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  return Put(key, PrefType::String, [&value](sqlite3_stmt* s, int i) { return BindText(s, i, value); });
}

int PlayerPrefs::GetInt(const std::string& key, int default_value) {
  return Run("reading", key, default_value, [&](Store& store, Errors& errors) {
    const std::optional<Stored> stored = Fetch(store, key, errors);
    // An unknown type name is held as nullopt, which compares unequal to Int and so also yields
    // the default. No error is logged for a mismatch.
    if (!stored || stored->type != PrefType::Int || stored->storage != SQLITE_INTEGER) return default_value;
    // A row holding 3000000000 gives the default instead of wrapping to a negative int.
    if (stored->integer < INT_MIN || stored->integer > INT_MAX) return default_value;
    return static_cast<int>(stored->integer);
  });
}

float PlayerPrefs::GetFloat(const std::string& key, float default_value) {
  return Run("reading", key, default_value, [&](Store& store, Errors& errors) {
    const std::optional<Stored> stored = Fetch(store, key, errors);
    if (!stored || stored->type != PrefType::Float) return default_value;
    // Has to come before the storage check below, which would turn a stored NaN into the default.
    if (stored->storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
    if (stored->storage != SQLITE_FLOAT) return default_value;
    // The float was widened to double without loss when stored, so narrowing it returns exactly
    // the value that was set.
    return static_cast<float>(stored->real);
  });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& default_value) {
  return Run("reading", key, default_value, [&](Store& store, Errors& errors) {
    std::optional<Stored> stored = Fetch(store, key, errors);
    if (!stored || stored->type != PrefType::String || stored->storage != SQLITE_TEXT) return default_value;
    return std::move(stored->text);
  });
}

bool PlayerPrefs::HasKey(const std::string& key) {
  // A row of unknown type counts as present although the typed getters give their defaults for it.
  // A failed read counts as absent.
  return Run("reading", key, false,
             [&](Store& store, Errors& errors) { return Fetch(store, key, errors).has_value(); });
}

std::optional<PrefType> PlayerPrefs::TypeOf(const std::string& key) {
  return Run("reading", key, std::optional<PrefType>(), [&](Store& store, Errors& errors) {
    const std::optional<Stored> stored = Fetch(store, key, errors);
    // Nullopt means either no readable row or a type name ParseType does not know; HasKey tells
    // the two apart.
    return stored ? stored->type : std::nullopt;
  });
}

bool PlayerPrefs::DeleteKey(const std::string& key) {
  return Run("deleting", key, false, [&](Store& store, Errors& errors) {
    // Deleting a key that does not exist still finishes with SQLITE_DONE, so the result is true.
    return Execute(store.remove, "deleting", key, BindText(store.remove, 1, key), errors);
  });
}

bool PlayerPrefs::DeleteAll() {
  return Run("deleting every key", "", false, [](Store& store, Errors& errors) {
    // There is nothing to bind, so SQLITE_OK goes in as the binding result, and the empty key
    // keeps a quoted name out of the error message.
    return Execute(store.remove_all, "deleting every key", "", SQLITE_OK, errors);
  });
}

std::vector<std::string> PlayerPrefs::Keys() {
  return Run("listing the keys", "", std::vector<std::string>(), [](Store& store, Errors& errors) {
    std::vector<std::string> keys;
    const StatementUse use(store.keys);
    int rc;
    while ((rc = sqlite3_step(store.keys)) == SQLITE_ROW) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(store.keys, 0));
      keys.emplace_back(bytes != nullptr ? bytes : "", sqlite3_column_bytes(store.keys, 0));
    }
    // A failure partway is logged, but the keys gathered up to then are still returned, so the
    // list may be incomplete.
    if (rc != SQLITE_DONE) {
      errors.push_back(std::string("PlayerPrefs: listing the keys failed: ") + SqliteMessage(store.db, rc));
    }
    return keys;
  });
}

}  // namespace engine
