/*
 * Queues analytics events in an SQLite file until they have been sent. Record turns an event into
 * its id and JSON line, and Add stores them and drops the oldest rows above the capacity. A sender
 * reads the oldest rows with Peek, which leaves them in place, and calls Remove once they are
 * delivered, so an unconfirmed batch is simply read again. The row and drop counts are mirrored in
 * memory and change only after the database has accepted the matching change. Without an open
 * database nothing is queued and Peek returns nothing.
 */
#include "platform/services/AnalyticsOutbox.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/services/LocalAnalytics.h"

namespace cc {

// A null `db` means closed. `count` mirrors the rows of the events table and `dropped` the meta
// value, which outlives the process.
struct AnalyticsOutbox::Impl {
  sqlite3* db = nullptr;
  int count = 0;
  int64_t dropped = 0;
  bool reportedError = false;

  ~Impl() { Close(); }
  void Close() {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
  }

  bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // First column of the first row, or 0 when the query fails or finds nothing.
  int64_t QueryInt(const char* sql) const {
    sqlite3_stmt* st = nullptr;
    int64_t value = 0;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
  }

  // Opens and sets up the file; false (closed) when it is not a usable outbox.
  bool Open(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      // SQLite usually hands out a handle even when opening fails, and it has to be closed as
      // well.
      Close();
      return false;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // WAL with normal syncing: a confirmed insert survives the game being killed.
    const bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
                    Exec("CREATE TABLE IF NOT EXISTS events(row INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "id TEXT NOT NULL UNIQUE, line TEXT NOT NULL)") &&
                    Exec("CREATE TABLE IF NOT EXISTS meta(name TEXT PRIMARY KEY, value INTEGER NOT NULL)") &&
                    Exec("INSERT OR IGNORE INTO meta(name, value) VALUES('dropped', 0)");
    // A file that is not a database often opens without complaint, as SQLite reads it only when
    // needed; the statements above are what bring that to light.
    if (!ok) {
      Close();
      return false;
    }
    count = static_cast<int>(QueryInt("SELECT COUNT(*) FROM events"));
    dropped = QueryInt("SELECT value FROM meta WHERE name='dropped'");
    return true;
  }

  // Logs the first failure only, so a lasting fault such as a full disk does not add a line for
  // each event.
  void ReportOnce(const char* what) {
    if (reportedError) return;
    reportedError = true;
    Log::Error("Analytics outbox: {} ({})", what, db ? sqlite3_errmsg(db) : "not open");
  }
};

AnalyticsOutbox::AnalyticsOutbox(std::string path, int capacity_)
    : impl(std::make_unique<Impl>()), file(std::move(path)), capacity(std::max(1, capacity_)) {
  // Room for the longest id: 16 hex digits, a dash and up to 20 digits of sequence make 37.
  id.reserve(40);
  line.reserve(1024);
  if (impl->Open(file)) return;
  // Moved aside rather than deleted: what it holds may still be read by hand.
  std::error_code ec;
  const std::string aside = file + ".damaged";
  std::filesystem::rename(file, aside, ec);
  // These belong to the file just moved; a leftover log must not be paired with the new database.
  // Missing ones are no problem, as `ec` is not looked at.
  for (const char* sibling : {"-wal", "-shm"}) std::filesystem::remove(file + sibling, ec);
  if (impl->Open(file)) {
    Log::Error("Analytics outbox {} was damaged; it was moved to {} and started again", Log::Escape(file),
                 Log::Escape(aside));
    return;
  }
  Log::Error("Analytics outbox {} could not be opened; events are not sent", Log::Escape(file));
}

// Defaulted here because unique_ptr needs the complete Impl to delete it; Impl's destructor closes
// the database.
AnalyticsOutbox::~AnalyticsOutbox() = default;

bool AnalyticsOutbox::IsOpen() const { return impl->db != nullptr; }

void AnalyticsOutbox::Record(const AnalyticsEvent& event) {
  if (!accept || !impl->db) return;
  Analytics::EventId(event, id);
  line.clear();
  LocalAnalytics::AppendJsonLine(event, line);
  Add(id, line);
}

// An id already queued is ignored through the UNIQUE column and still returns true, since the
// event is stored either way.
bool AnalyticsOutbox::Add(const std::string& eventId, const std::string& eventLine) {
  if (!impl->db) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(impl->db, "INSERT OR IGNORE INTO events(id, line) VALUES(?, ?)", -1, &st, nullptr) !=
      SQLITE_OK) {
    impl->ReportOnce("an event could not be queued");
    return false;
  }
  sqlite3_bind_text(st, 1, eventId.data(), static_cast<int>(eventId.size()), SQLITE_STATIC);
  sqlite3_bind_text(st, 2, eventLine.data(), static_cast<int>(eventLine.size()), SQLITE_STATIC);
  const bool ok = sqlite3_step(st) == SQLITE_DONE;
  // An ignored duplicate changes no row, so it must not raise the count.
  const bool added = ok && sqlite3_changes(impl->db) > 0;
  sqlite3_finalize(st);
  if (!ok) {
    impl->ReportOnce("an event could not be queued");
    return false;
  }
  if (added) ++impl->count;
  if (impl->count > capacity) {
    // Usually 1, but a file opened with a smaller capacity is cut at once: 1200 old rows, one new
    // and a capacity of 1000 give 201.
    const int excess = impl->count - capacity;
    // The oldest go first; the count of them is kept in the same transaction.
    impl->Exec("BEGIN IMMEDIATE");
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(impl->db, "DELETE FROM events WHERE row IN (SELECT row FROM events ORDER BY row LIMIT ?)", -1,
                       &del, nullptr);
    sqlite3_bind_int(del, 1, excess);
    const bool deleted = sqlite3_step(del) == SQLITE_DONE;
    // Read before the update below, because sqlite3_changes reports only the latest finished
    // statement.
    const int removed = deleted ? sqlite3_changes(impl->db) : 0;
    sqlite3_finalize(del);
    sqlite3_stmt* meta = nullptr;
    sqlite3_prepare_v2(impl->db, "UPDATE meta SET value = value + ? WHERE name='dropped'", -1, &meta, nullptr);
    sqlite3_bind_int(meta, 1, removed);
    const bool counted = sqlite3_step(meta) == SQLITE_DONE;
    sqlite3_finalize(meta);
    // The memory counts follow the commit. After a rollback they still match the file, and the
    // next Add tries the trimming again.
    if (deleted && counted && impl->Exec("COMMIT")) {
      impl->count -= removed;
      impl->dropped += removed;
    } else {
      impl->Exec("ROLLBACK");
      impl->ReportOnce("full, and the oldest events could not be dropped");
    }
  }
  return added || ok;
}

std::vector<AnalyticsOutbox::Item> AnalyticsOutbox::Peek(int limit) const {
  std::vector<Item> items;
  if (!impl->db || limit <= 0) return items;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(impl->db, "SELECT row, id, line FROM events ORDER BY row LIMIT ?", -1, &st, nullptr) !=
      SQLITE_OK)
    return items;
  sqlite3_bind_int(st, 1, limit);
  while (sqlite3_step(st) == SQLITE_ROW) {
    Item item;
    item.row = sqlite3_column_int64(st, 0);
    // SQLite's text pointer lasts only until the next step, so it is copied into the item. Both
    // columns are NOT NULL.
    item.id = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    item.line = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    items.push_back(std::move(item));
  }
  sqlite3_finalize(st);
  return items;
}

// Deletes the batch in one transaction, all or nothing. AUTOINCREMENT never reuses a row number,
// so an old item cannot hit a newer event.
void AnalyticsOutbox::Remove(const std::vector<Item>& items) {
  if (!impl->db || items.empty()) return;
  impl->Exec("BEGIN IMMEDIATE");
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(impl->db, "DELETE FROM events WHERE row = ?", -1, &st, nullptr);
  int removed = 0;
  bool ok = st != nullptr;
  for (const Item& item : items) {
    if (!ok) break;
    // A stepped statement must be reset before it takes a new binding.
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, item.row);
    ok = sqlite3_step(st) == SQLITE_DONE;
    // A row that Add has trimmed since the Peek matches nothing and adds 0, which keeps the count
    // right.
    removed += ok ? sqlite3_changes(impl->db) : 0;
  }
  sqlite3_finalize(st);
  if (ok && impl->Exec("COMMIT")) {
    impl->count -= removed;
  } else {
    // Kept: the batch is sent again and the collector drops what it has.
    impl->Exec("ROLLBACK");
    impl->ReportOnce("sent events could not be taken out");
  }
}

int AnalyticsOutbox::Count() const { return impl->db ? impl->count : 0; }
int64_t AnalyticsOutbox::Dropped() const { return impl->dropped; }

}  // namespace cc
