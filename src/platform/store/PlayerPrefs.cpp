#include "platform/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "platform/core/Log.h"

namespace cc::PlayerPrefs {
namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, float, std::string>;

// One table, one row per key. STRICT with an ANY column keeps what we bind exactly:
// INTEGER for ints, REAL (a double, which holds every float exactly) for floats, TEXT for
// strings, so the row's storage class is the key's type and nothing else is needed.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) "
    "STRICT, WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, value FROM prefs";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Changes whenever another connection commits to the file (never for our own commits).
constexpr const char* kDataVersion = "PRAGMA data_version";

// Another process (the prefs command next to a running game) may hold the write lock for
// a moment; waiting a little beats failing the write.
constexpr int kBusyTimeoutMs = 1000;
// SQLite's busy handler does not run for every lock taken while a new file is created and
// switched to WAL, so two games starting on a fresh data folder can see "database is
// locked" at once. Open retries the whole set-up for this long before it gives up.
constexpr int kOpenRetryMs = 5000;

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  sqlite3_stmt* selectAll = nullptr;
  sqlite3_stmt* dataVersion = nullptr;
  // data_version when the cache was last loaded from the file.
  sqlite3_int64 knownVersion = 0;
  std::map<std::string, Value> values;
  // Sets (a value) and deletes (nothing) that did not reach the file; they are laid over the
  // file's rows again when the cache is reloaded, so a full disk never undoes a set.
  std::map<std::string, std::optional<Value>> unsaved;
  // Map entries made ahead, each with room for a long key, so the first save of a new key
  // during the game (a first stunt, a first win) allocates nothing.
  std::vector<std::map<std::string, Value>::node_type> spareEntries;
  // Set after a failed write so a full disk logs one line, not one per set.
  bool writeFailing = false;
  // The file is open read-only: writes stay in memory (said once at Open).
  bool readOnly = false;
  // Set after a failed reload of other processes' changes, for the same reason.
  bool refreshFailing = false;
  // Why the last Open failed, for OpenProblem.
  std::string openProblem;

  ~Store() { CloseDb(); }

  void CloseDb() {
    for (sqlite3_stmt** statement : {&upsert, &erase, &eraseAll, &selectAll, &dataVersion}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    // The last connection to close checkpoints the WAL into the main file and removes it.
    sqlite3_close(db);
    db = nullptr;
  }
};

Store& GetStore() {
  static Store store;
  return store;
}

enum class SetupResult { Ok, Damaged, Failed };

struct Setup {
  SetupResult result = SetupResult::Ok;
  std::string reason;
  WriteError cause = WriteError::None;  // for Failed: what kind of failure
};

// Sorts a SQLite failure into what a person can act on. A full disk often shows up as a
// plain "disk I/O error" (a short write to the WAL or the shared-memory file); the errno
// under it tells.
WriteError Classify(int code, int systemErrno) {
  const bool full = systemErrno == ENOSPC || systemErrno == EDQUOT;
  const bool denied = systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS;
  switch (code & 0xff) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return WriteError::None;
    case SQLITE_FULL: return WriteError::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM: return WriteError::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return WriteError::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return WriteError::Damaged;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      if (full) return WriteError::DiskFull;
      if (denied) return WriteError::ReadOnly;
      return WriteError::Other;
    default: return WriteError::Other;
  }
}

// "the disk is full (disk I/O error)": the cause first, SQLite's words after.
std::string Explain(WriteError cause, std::string_view detail) {
  if (cause == WriteError::Other || cause == WriteError::None) return std::string(detail);
  std::string text = Describe(cause);
  if (!detail.empty()) {
    text += " (";
    text += detail;
    text += ')';
  }
  return text;
}

// Errors that say the file itself is bad (and may be moved aside) against those that say
// we could not get at it right now (permissions, disk, locks), where the file must stay.
bool IsDamageCode(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOLFS:
    case SQLITE_AUTH:
    case SQLITE_PERM:
    case SQLITE_MISUSE: return false;
    default: return true;
  }
}

Setup Fail(sqlite3* db, int code) {
  const WriteError cause = Classify(code, db ? sqlite3_system_errno(db) : 0);
  return {IsDamageCode(code) ? SetupResult::Damaged : SetupResult::Failed,
          Explain(cause, db ? sqlite3_errmsg(db) : sqlite3_errstr(code)), cause};
}

// Runs a statement that may return rows and hands back the first column of the first row.
Setup RunPragma(sqlite3* db, const char* sql, std::string* firstRow = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return Fail(db, rc);
  bool first = true;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstRow) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      *firstRow = text ? reinterpret_cast<const char*>(text) : "";
    }
    first = false;
  }
  Setup setup;
  if (rc != SQLITE_DONE) setup = Fail(db, rc);
  sqlite3_finalize(statement);
  return setup;
}

Value ReadValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      // Only our own 32-bit sets write here; clamp anything wider that came from outside.
      sqlite3_int64 v = sqlite3_column_int64(statement, column);
      v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max());
      return static_cast<int>(v);
    }
    case SQLITE_FLOAT: return static_cast<float>(sqlite3_column_double(statement, column));
    case SQLITE_NULL:
      // SQLite keeps a NaN double as NULL, and NaN is the only thing we bind that way.
      return std::numeric_limits<float>::quiet_NaN();
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      int size = sqlite3_column_bytes(statement, column);
      return bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string();
    }
  }
}

// Reads every row of the file into `out` (emptied first). Returns SQLITE_DONE on success.
int LoadRows(Store& s, std::map<std::string, Value>& out) {
  out.clear();
  int rc;
  while ((rc = sqlite3_step(s.selectAll)) == SQLITE_ROW) {
    const auto* key = static_cast<const char*>(sqlite3_column_blob(s.selectAll, 0));
    int size = sqlite3_column_bytes(s.selectAll, 0);
    out.insert_or_assign(key ? std::string(key, static_cast<size_t>(size)) : std::string(),
                         ReadValue(s.selectAll, 1));
  }
  sqlite3_reset(s.selectAll);
  return rc;
}

// data_version of the file as this connection sees it now; nothing when it cannot be read.
std::optional<sqlite3_int64> ReadDataVersion(Store& s) {
  std::optional<sqlite3_int64> version;
  if (sqlite3_step(s.dataVersion) == SQLITE_ROW) version = sqlite3_column_int64(s.dataVersion, 0);
  sqlite3_reset(s.dataVersion);
  return version;
}

void LayUnsaved(Store& s) {
  for (const auto& [key, value] : s.unsaved) {
    if (value)
      s.values.insert_or_assign(key, *value);
    else
      s.values.erase(key);
  }
}

// Loads the cache again when another process committed to the file since the last load.
// The usual case (nothing changed) is one prepared statement and no allocation.
void Refresh(Store& s) {
  if (!s.dataVersion) return;
  std::optional<sqlite3_int64> version = ReadDataVersion(s);
  if (!version || *version == s.knownVersion) return;
  std::map<std::string, Value> fresh;
  int rc = LoadRows(s, fresh);
  if (rc != SQLITE_DONE) {
    // Keep answering from the cache; the next read tries again (one line per run of failures).
    if (!s.refreshFailing)
      Log::Error("Could not read changes to the prefs store: {}",
                 Explain(Classify(rc, sqlite3_system_errno(s.db)), sqlite3_errmsg(s.db)));
    s.refreshFailing = true;
    return;
  }
  s.refreshFailing = false;
  s.values = std::move(fresh);
  LayUnsaved(s);
  s.knownVersion = *version;
}

// The store as an "immutable" URI: SQLite then needs no -shm file, which a read-only folder
// cannot give it. Only used for a store that nobody can write anyway.
std::string ImmutableUri(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  std::string uri = "file://";
  for (char c : (ec ? path : absolute).string()) {
    if (c == '%' || c == '?' || c == '#')
      uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
    else
      uri += c;
  }
  return uri + "?immutable=1";
}

// Opens the file, checks it and loads every row into the cache. On any failure the
// connection is closed again and the cache left empty. A read-only store skips everything
// that writes (journal mode, table creation) and prepares no write statements.
Setup OpenDb(Store& s, const fs::path& path, bool readOnly) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &s.db, flags, nullptr);
  if (readOnly && rc == SQLITE_OK) {
    // A WAL store in a read-only folder cannot be read without its -shm file: check now.
    rc = sqlite3_exec(s.db, "SELECT 1 FROM sqlite_schema LIMIT 1", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close(s.db);
      s.db = nullptr;
      rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &s.db, flags | SQLITE_OPEN_URI, nullptr);
    }
  }
  Setup setup;
  auto fail = [&](Setup failed) {
    setup = std::move(failed);
    // Closing would checkpoint the WAL into the bad file and delete the WAL; leave both as
    // they are, so what gets moved aside is what we found.
    if (s.db) sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    s.CloseDb();
    s.values.clear();
    return setup;
  };
  if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);
  // SQLite quietly opens a file it may not write read-only; say so instead, so that Open
  // takes the read-only path on purpose.
  if (!readOnly && sqlite3_db_readonly(s.db, "main") == 1)
    return fail({SetupResult::Failed, Explain(WriteError::ReadOnly, "the file may not be written"),
                 WriteError::ReadOnly});

  auto ok = [&](Setup step) {
    setup = std::move(step);
    return setup.result == SetupResult::Ok;
  };

  if (!readOnly) {
    // The first statement reads the header: a file that is not a database fails here.
    std::string mode;
    if (!ok(RunPragma(s.db, "PRAGMA journal_mode=WAL", &mode))) return fail(setup);
    if (mode != "wal")
      return fail({SetupResult::Failed, "journal mode " + mode + " instead of wal", WriteError::Other});
    // NORMAL in WAL mode: a commit is in the WAL (the OS has it) when it returns, which
    // survives a killed process; only a power cut may lose the last commits.
    if (!ok(RunPragma(s.db, "PRAGMA synchronous=NORMAL"))) return fail(setup);
  }

  std::string check;
  if (!ok(RunPragma(s.db, "PRAGMA quick_check", &check))) return fail(setup);
  if (check != "ok") return fail({SetupResult::Damaged, "quick check: " + check, WriteError::Damaged});

  if (!readOnly && !ok(RunPragma(s.db, kCreateTable))) return fail(setup);

  // A table of the same name but another shape (a foreign file) fails to prepare here.
  for (auto [sql, statement] :
       {std::pair{kSelectAll, &s.selectAll}, std::pair{kDataVersion, &s.dataVersion}}) {
    rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
  }
  // The version first: a commit that lands between the two makes the next read load again.
  std::optional<sqlite3_int64> version = ReadDataVersion(s);
  if (!version) return fail(Fail(s.db, sqlite3_errcode(s.db)));
  s.knownVersion = *version;
  rc = LoadRows(s, s.values);
  if (rc != SQLITE_DONE) return fail(Fail(s.db, rc));

  if (readOnly) return setup;
  for (auto [sql, statement] : {std::pair{kUpsert, &s.upsert}, std::pair{kDelete, &s.erase},
                                std::pair{kDeleteAll, &s.eraseAll}}) {
    rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
  }
  return setup;
}

// OpenDb, tried again while another process holds a lock that set-up needs (see
// kOpenRetryMs). The waits are short and jittered so two starting games do not keep meeting.
Setup OpenDbWithRetry(Store& s, const fs::path& path, bool readOnly) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenRetryMs);
  std::minstd_rand jitter(static_cast<unsigned>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
  for (;;) {
    Setup setup = OpenDb(s, path, readOnly);
    if (setup.result != SetupResult::Failed || setup.cause != WriteError::Locked ||
        std::chrono::steady_clock::now() >= deadline)
      return setup;
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + jitter() % 20));
  }
}

// Renames the store and its journal files to "<name>.damaged-<unix time>[-n]" so the
// player's old data is still there for a look, and the store path is free again.
bool MoveAside(const fs::path& path, fs::path* movedTo) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string base = path.string() + ".damaged-" + std::to_string(now);
  constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};
  std::error_code ec;
  fs::path target = base;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);

  fs::rename(path, target, ec);
  if (ec) return false;
  for (const char* suffix : kSiblings) {
    fs::path sibling = path.string() + suffix;
    if (!fs::exists(sibling, ec)) continue;
    fs::rename(sibling, target.string() + suffix, ec);
    // A sibling that cannot move must not be replayed into the fresh store.
    if (ec) fs::remove(sibling, ec);
  }
  *movedTo = target;
  return true;
}

// Turns a statement's result into a WriteResult and logs the first failure of a run of
// them (a full disk would otherwise log one line per set).
WriteResult ReportWrite(Store& s, int rc, std::string_view action, std::string_view key = {}) {
  if (rc == SQLITE_DONE) {
    if (s.writeFailing) Log::Info("Prefs store is saving again");
    s.writeFailing = false;
    return {};
  }
  WriteResult result{Classify(rc, sqlite3_system_errno(s.db)), sqlite3_errmsg(s.db)};
  // The value stays in the cache, so the run goes on; it is lost only if the game ends
  // before a later write succeeds for that key.
  if (!s.writeFailing) {
    const std::string why = Explain(result.error, result.detail);
    if (key.empty())
      Log::Error("Could not {} in the prefs store: {}", action, why);
    else
      Log::Error("Could not {} \"{}\" in the prefs store: {}", action, Log::Escape(key), why);
  }
  s.writeFailing = true;
  return result;
}

// What a write returns while no file takes it.
WriteResult NotWritten(const Store& s) {
  return {s.readOnly ? WriteError::ReadOnly : WriteError::NoStore, {}};
}

void Bind(sqlite3_stmt* statement, int index, const Value& value) {
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(statement, index, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    if (std::isnan(*f))
      sqlite3_bind_null(statement, index);
    else
      sqlite3_bind_double(statement, index, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

void FillSpareEntries(Store& s) {
  constexpr size_t kSpareEntries = 32, kKeyRoom = 64;
  s.spareEntries.reserve(kSpareEntries);
  while (s.spareEntries.size() < kSpareEntries) {
    std::map<std::string, Value> scratch;
    std::string key;
    key.reserve(kKeyRoom);
    auto made = scratch.emplace(std::move(key), Value{}).first;
    s.spareEntries.push_back(scratch.extract(made));
  }
}

WriteResult Write(const std::string& key, Value value) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it != s.values.end()) {
    it->second = std::move(value);
  } else if (!s.spareEntries.empty() && key.size() <= s.spareEntries.back().key().capacity()) {
    auto entry = std::move(s.spareEntries.back());
    s.spareEntries.pop_back();
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    it = s.values.insert(std::move(entry)).position;
  } else {
    it = s.values.emplace(key, std::move(value)).first;
  }
  if (!s.db || s.readOnly) {
    if (s.readOnly) s.unsaved.insert_or_assign(key, it->second);
    return NotWritten(s);
  }
  BindKey(s.upsert, key);
  Bind(s.upsert, 2, it->second);
  int rc = sqlite3_step(s.upsert);
  sqlite3_reset(s.upsert);
  WriteResult result = ReportWrite(s, rc, "save", key);
  if (!result.Ok())
    s.unsaved.insert_or_assign(key, it->second);
  else if (!s.unsaved.empty())
    s.unsaved.erase(key);
  return result;
}

template <class T>
T Read(const std::string& key, const T& defaultValue) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Refresh(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

}  // namespace

const char* Describe(WriteError error) {
  switch (error) {
    case WriteError::None: return "saved";
    case WriteError::DiskFull: return "the disk is full";
    case WriteError::ReadOnly: return "the store is read-only";
    case WriteError::Locked: return "the store is locked by another process";
    case WriteError::Damaged: return "the store file is damaged";
    case WriteError::NoStore: return "no store file is open";
    case WriteError::Other: break;
  }
  return "the store could not be written";
}

bool Open(const std::string& folder) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.CloseDb();
  s.values.clear();
  s.unsaved.clear();
  s.writeFailing = false;
  s.refreshFailing = false;
  s.readOnly = false;
  s.openProblem.clear();
  FillSpareEntries(s);

  const fs::path path = fs::path(folder) / kFileName;
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    const int code = ec.value();
    s.openProblem = Explain(code == ENOSPC || code == EDQUOT ? WriteError::DiskFull
                            : code == EACCES || code == EPERM || code == EROFS ? WriteError::ReadOnly
                                                                               : WriteError::Other,
                            "could not create the folder: " + ec.message());
    Log::Error(
        "Could not create the data folder \"{}\" for the prefs store: {}; progress is "
        "kept in memory only",
        Log::Escape(folder), ec.message());
    return false;
  }
  // A FIFO or a device in the store's place would make SQLite block or fail oddly.
  const fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    s.openProblem = "the store is not a regular file";
    Log::Error("Prefs store \"{}\" is not a regular file; progress is kept in memory only",
               Log::Escape(path.string()));
    return false;
  }

  Setup setup = OpenDbWithRetry(s, path, false);
  if (setup.result == SetupResult::Damaged) {
    fs::path movedTo;
    if (!MoveAside(path, &movedTo)) {
      s.openProblem = Explain(WriteError::Damaged, setup.reason) + " and could not be moved aside";
      Log::Error(
          "Prefs store \"{}\" is damaged ({}) and could not be moved aside; progress is "
          "kept in memory only",
          Log::Escape(path.string()), setup.reason);
      return false;
    }
    Log::Error("Prefs store \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store",
               Log::Escape(path.string()), setup.reason, Log::Escape(movedTo.string()));
    setup = OpenDbWithRetry(s, path, false);
  }
  // A folder or file the game may not write to still holds the player's progress: load it.
  if (setup.result == SetupResult::Failed && setup.cause == WriteError::ReadOnly &&
      fs::exists(path, ec)) {
    Setup readOnly = OpenDbWithRetry(s, path, true);
    if (readOnly.result == SetupResult::Ok) {
      s.readOnly = true;
      Log::Error("Prefs store \"{}\" is read-only: saved progress is loaded, but progress "
                 "will not be saved",
                 Log::Escape(path.string()));
      return true;
    }
  }
  if (setup.result != SetupResult::Ok) {
    s.openProblem = setup.reason;
    Log::Error("Could not open the prefs store \"{}\": {}; progress is kept in memory only",
               Log::Escape(path.string()), setup.reason);
    return false;
  }
  return true;
}

void Close() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.CloseDb();
  s.values.clear();
  s.unsaved.clear();
  s.writeFailing = false;
  s.refreshFailing = false;
  s.readOnly = false;
}

bool IsOpen() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

std::string OpenProblem() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.openProblem;
}

bool IsReadOnly() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr && s.readOnly;
}

int GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }

float GetFloat(const std::string& key, float defaultValue) {
  return Read<float>(key, defaultValue);
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
  return Read<std::string>(key, defaultValue);
}

// The setters log a failure inside Write; the game goes on with the value in memory.
void SetInt(const std::string& key, int value) { (void)Write(key, value); }

void SetFloat(const std::string& key, float value) { (void)Write(key, value); }

void SetString(const std::string& key, const std::string& value) { (void)Write(key, value); }

WriteResult WriteInt(const std::string& key, int value) { return Write(key, value); }

WriteResult WriteFloat(const std::string& key, float value) { return Write(key, value); }

WriteResult WriteString(const std::string& key, const std::string& value) {
  return Write(key, value);
}

bool HasKey(const std::string& key) { return TypeOf(key) != ValueType::None; }

ValueType TypeOf(const std::string& key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Refresh(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return ValueType::None;
  switch (it->second.index()) {
    case 0: return ValueType::Int;
    case 1: return ValueType::Float;
    default: return ValueType::String;
  }
}

void DeleteKey(const std::string& key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Refresh(s);  // the key may exist only in the file, written by another process
  if (s.values.erase(key) == 0 || !s.db) return;
  if (s.readOnly) {
    s.unsaved.insert_or_assign(key, std::nullopt);
    return;
  }
  BindKey(s.erase, key);
  int rc = sqlite3_step(s.erase);
  sqlite3_reset(s.erase);
  if (ReportWrite(s, rc, "delete", key).Ok())
    s.unsaved.erase(key);
  else
    s.unsaved.insert_or_assign(key, std::nullopt);
}

void DeleteAll() { (void)EraseAll(); }

WriteResult EraseAll() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Refresh(s);
  // A failed delete-all leaves the file's rows; they come back when the cache reloads.
  s.unsaved.clear();
  s.values.clear();
  if (!s.db || s.readOnly) return NotWritten(s);
  int rc = sqlite3_step(s.eraseAll);
  sqlite3_reset(s.eraseAll);
  return ReportWrite(s, rc, "delete all keys");
}

void Save() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  if (!s.db || s.readOnly) return;
  // PASSIVE: copies what it can without waiting on a reader in another process.
  int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy means another game holds the store at this moment: what is written is safe in the
  // log, and the next save (or that game) copies it over.
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Log::Error("Could not checkpoint the prefs store: {}", sqlite3_errmsg(s.db));
}

std::vector<std::string> Keys() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  Refresh(s);
  std::vector<std::string> keys;
  keys.reserve(s.values.size());
  for (const auto& entry : s.values) keys.push_back(entry.first);
  return keys;
}

}  // namespace cc::PlayerPrefs
