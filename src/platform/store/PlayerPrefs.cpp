#include "platform/store/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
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

// Another process (the prefs command next to a running game) may hold the write lock for
// a moment; waiting a little beats failing the write.
constexpr int kBusyTimeoutMs = 1000;

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  std::map<std::string, Value> values;
  // Map entries made ahead, each with room for a long key, so the first save of a new key
  // during the game (a first stunt, a first win) allocates nothing.
  std::vector<std::map<std::string, Value>::node_type> spareEntries;
  // Set after a failed write so a full disk logs one line, not one per set.
  bool writeFailing = false;

  ~Store() { CloseDb(); }

  void CloseDb() {
    for (sqlite3_stmt** statement : {&upsert, &erase, &eraseAll}) {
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
};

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
  return {IsDamageCode(code) ? SetupResult::Damaged : SetupResult::Failed,
          db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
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

// Opens the file, checks it and loads every row into the cache. On any failure the
// connection is closed again and the cache left empty.
Setup OpenDb(Store& s, const fs::path& path) {
  int rc =
      sqlite3_open_v2(path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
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
  if (rc != SQLITE_OK)
    return fail({SetupResult::Failed, s.db ? sqlite3_errmsg(s.db) : sqlite3_errstr(rc)});
  sqlite3_busy_timeout(s.db, kBusyTimeoutMs);

  auto ok = [&](Setup step) {
    setup = std::move(step);
    return setup.result == SetupResult::Ok;
  };

  // The first statement reads the header: a file that is not a database fails here.
  std::string mode;
  if (!ok(RunPragma(s.db, "PRAGMA journal_mode=WAL", &mode))) return fail(setup);
  if (mode != "wal") return fail({SetupResult::Failed, "journal mode " + mode + " instead of wal"});
  // NORMAL in WAL mode: a commit is in the WAL (the OS has it) when it returns, which
  // survives a killed process; only a power cut may lose the last commits.
  if (!ok(RunPragma(s.db, "PRAGMA synchronous=NORMAL"))) return fail(setup);

  std::string check;
  if (!ok(RunPragma(s.db, "PRAGMA quick_check", &check))) return fail(setup);
  if (check != "ok") return fail({SetupResult::Damaged, "quick check: " + check});

  if (!ok(RunPragma(s.db, kCreateTable))) return fail(setup);

  // A table of the same name but another shape (a foreign file) fails to prepare here.
  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(s.db, kSelectAll, -1, &select, nullptr);
  if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
    int size = sqlite3_column_bytes(select, 0);
    s.values.insert_or_assign(key ? std::string(key, static_cast<size_t>(size)) : std::string(),
                              ReadValue(select, 1));
  }
  if (rc != SQLITE_DONE) setup = Fail(s.db, rc);
  sqlite3_finalize(select);
  if (setup.result != SetupResult::Ok) return fail(setup);

  for (auto [sql, statement] : {std::pair{kUpsert, &s.upsert}, std::pair{kDelete, &s.erase},
                                std::pair{kDeleteAll, &s.eraseAll}}) {
    rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    if (rc != SQLITE_OK) return fail(Fail(s.db, rc));
  }
  return setup;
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

void ReportWrite(Store& s, int rc, std::string_view action, std::string_view key = {}) {
  if (rc == SQLITE_DONE) {
    if (s.writeFailing) Log::Info("Prefs store is saving again");
    s.writeFailing = false;
    return;
  }
  // The value stays in the cache, so the run goes on; it is lost only if the game ends
  // before a later write succeeds for that key.
  if (!s.writeFailing) {
    if (key.empty())
      Log::Error("Could not {} in the prefs store: {}", action, sqlite3_errmsg(s.db));
    else
      Log::Error("Could not {} \"{}\" in the prefs store: {}", action, key, sqlite3_errmsg(s.db));
  }
  s.writeFailing = true;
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

void Write(const std::string& key, Value value) {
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
  if (!s.db) return;
  BindKey(s.upsert, key);
  Bind(s.upsert, 2, it->second);
  int rc = sqlite3_step(s.upsert);
  sqlite3_reset(s.upsert);
  ReportWrite(s, rc, "save", key);
}

template <class T>
T Read(const std::string& key, const T& defaultValue) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

}  // namespace

bool Open(const std::string& folder) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.CloseDb();
  s.values.clear();
  s.writeFailing = false;
  FillSpareEntries(s);

  const fs::path path = fs::path(folder) / kFileName;
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error(
        "Could not create the data folder \"{}\" for the prefs store: {}; progress is "
        "kept in memory only",
        folder, ec.message());
    return false;
  }

  Setup setup = OpenDb(s, path);
  if (setup.result == SetupResult::Damaged) {
    fs::path movedTo;
    if (!MoveAside(path, &movedTo)) {
      Log::Error(
          "Prefs store \"{}\" is damaged ({}) and could not be moved aside; progress is "
          "kept in memory only",
          path.string(), setup.reason);
      return false;
    }
    Log::Error("Prefs store \"{}\" is damaged ({}); moved it to \"{}\" and started a fresh store",
               path.string(), setup.reason, movedTo.string());
    setup = OpenDb(s, path);
  }
  if (setup.result != SetupResult::Ok) {
    Log::Error("Could not open the prefs store \"{}\": {}; progress is kept in memory only",
               path.string(), setup.reason);
    return false;
  }
  return true;
}

void Close() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.CloseDb();
  s.values.clear();
  s.writeFailing = false;
}

bool IsOpen() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  return s.db != nullptr;
}

int GetInt(const std::string& key, int defaultValue) { return Read<int>(key, defaultValue); }

float GetFloat(const std::string& key, float defaultValue) {
  return Read<float>(key, defaultValue);
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
  return Read<std::string>(key, defaultValue);
}

void SetInt(const std::string& key, int value) { Write(key, value); }

void SetFloat(const std::string& key, float value) { Write(key, value); }

void SetString(const std::string& key, const std::string& value) { Write(key, value); }

bool HasKey(const std::string& key) { return TypeOf(key) != ValueType::None; }

ValueType TypeOf(const std::string& key) {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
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
  if (s.values.erase(key) == 0 || !s.db) return;
  BindKey(s.erase, key);
  int rc = sqlite3_step(s.erase);
  sqlite3_reset(s.erase);
  ReportWrite(s, rc, "delete", key);
}

void DeleteAll() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  if (!s.db) return;
  int rc = sqlite3_step(s.eraseAll);
  sqlite3_reset(s.eraseAll);
  ReportWrite(s, rc, "delete all keys");
}

void Save() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  if (!s.db) return;
  // PASSIVE: copies what it can without waiting on a reader in another process.
  int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) Log::Error("Could not checkpoint the prefs store: {}", sqlite3_errmsg(s.db));
}

std::vector<std::string> Keys() {
  Store& s = GetStore();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> keys;
  keys.reserve(s.values.size());
  for (const auto& entry : s.values) keys.push_back(entry.first);
  return keys;
}

}  // namespace cc::PlayerPrefs
