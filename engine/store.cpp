/*
 * Two key-value stores behind one interface, plus a scope guard for their batches. The first keeps
 * typed values in a map and undoes a batch by restoring a full copy taken at its start. The second
 * keeps one table row per key, reads and writes it through statements prepared once at opening,
 * and maps nested batches onto nested savepoints counted in depth_. In both, a getter gives the
 * default when the key is missing or holds another kind. A failed SQLite read or write surfaces as
 * StoreError, with disk-full marked apart.
 */
#include "engine/store.hpp"

#include <sqlite3.h>

#include <climits>

#include "engine/log.hpp"

namespace engine {

// ---- MemoryStore -------------------------------------------------------------------------

const MemoryStore::Value* MemoryStore::Find(std::string_view key, Kind kind) const {
  // A kind mismatch counts as missing, so the getters need only one null test. The pointer is good
  // until the key is erased or a rollback replaces the map.
  auto it = values_.find(key);
  if (it == values_.end() || it->second.kind != kind) return nullptr;
  return &it->second;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view def) {
  const Value* v = Find(key, Kind::Text);
  return v ? v->text : std::string(def);
}
void MemoryStore::SetString(std::string_view key, std::string_view value) {
  // Replaces the whole value, kind included: after SetInt("a", 1) and SetString("a", "x"),
  // GetInt("a", 5) gives 5.
  values_.insert_or_assign(std::string(key), Value{Kind::Text, std::string(value)});
}
int MemoryStore::GetInt(std::string_view key, int def) {
  const Value* v = Find(key, Kind::Int);
  return v ? v->i : def;
}
void MemoryStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), Value{Kind::Int, {}, value});
}
float MemoryStore::GetFloat(std::string_view key, float def) {
  const Value* v = Find(key, Kind::Float);
  return v ? v->f : def;
}
void MemoryStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), Value{Kind::Float, {}, 0, value});
}
// Ignores the kind, so a key can exist while a getter of another kind still gives its default.
bool MemoryStore::HasKey(std::string_view key) { return values_.find(key) != values_.end(); }
void MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

// Copies the whole map, so the cost grows with the number of keys. With a value of 1, begin, set
// 2, begin, set 3: the first rollback restores 2, the second 1.
void MemoryStore::BeginBatch() { snapshots_.push_back(values_); }
void MemoryStore::CommitBatch() {
  if (snapshots_.empty()) {
    log::Warning("settings store: commit without an open batch");
    return;
  }
  // Only the newest snapshot goes. An outer one predates the inner batch, so rolling back the
  // outer batch still undoes what the inner one committed.
  snapshots_.pop_back();
}
void MemoryStore::RollbackBatch() {
  if (snapshots_.empty()) {
    log::Warning("settings store: rollback without an open batch");
    return;
  }
  values_ = std::move(snapshots_.back());
  snapshots_.pop_back();
}

// ---- SqliteStore -------------------------------------------------------------------------

namespace {

// Resets a statement when the call that used it ends, however it ends.
struct Resetter {
  sqlite3_stmt* stmt;
  ~Resetter() {
    // A SELECT left on its row would keep its read transaction open, and the statement must be
    // reset before new values are bound to it.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// An empty view may carry a null pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLite takes the length as an int, and a negative one would mean "read up to the terminator",
  // so an oversized text must not reach the cast.
  if (text.size() > static_cast<size_t>(INT_MAX)) throw StoreError("settings store: text too long");
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need only live through this call.
  sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The value column has no declared type, so SQLite keeps what is bound as it is: the text "12" is
// not turned into a number.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)";

}  // namespace

SqliteStore::SqliteStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    log::Error("settings store \"{}\" cannot be opened: {}", path, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed open usually still yields a handle that must be closed; closing null does nothing.
    sqlite3_close_v2(db);
    return nullptr;
  }
  // From here the store owns the connection, so the later failure returns close it through the
  // destructor.
  std::unique_ptr<SqliteStore> store(new SqliteStore(db, path));
  sqlite3_busy_timeout(db, 2000);
  // WAL keeps the last committed transaction whole when the process dies mid-write;
  // FULL also syncs each commit, so a power cut on the phone loses no committed save.
  char* err = nullptr;
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &err);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, &err);
  // A log reset after a checkpoint is cut back to this size instead of keeping its peak.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_size_limit=65536", nullptr, nullptr, &err);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    log::Error("settings store \"{}\" is not usable: {}", path, err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    return nullptr;
  }
  // Setting the journal mode can succeed without changing it, so the mode in force is read back.
  // Another mode only warns; the store still opens.
  sqlite3_stmt* mode = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr) == SQLITE_OK && sqlite3_step(mode) == SQLITE_ROW) {
    std::string m = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
    if (m != "wal") log::Warning("settings store \"{}\" runs in journal mode {} (WAL not available)", path, m);
  }
  sqlite3_finalize(mode);
  if (!store->Prepare()) {
    log::Error("settings store \"{}\" has an unexpected layout: {}", path, sqlite3_errmsg(db));
    return nullptr;
  }
  return store;
}

bool SqliteStore::Prepare() {
  auto prep = [this](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK;
  };
  // Preparing also checks the layout: a settings table lacking these columns, or a unique key,
  // fails here. Statements after the first failure stay null, which finalize accepts.
  return prep("SELECT kind, value FROM settings WHERE key = ?1", &get_) &&
         prep("INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
              "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
              &set_) &&
         prep("DELETE FROM settings WHERE key = ?1", &del_) && prep("SAVEPOINT batch", &begin_) &&
         prep("RELEASE batch", &release_) && prep("ROLLBACK TO batch", &rollbackTo_);
}

SqliteStore::~SqliteStore() {
  if (depth_ > 0 && !sqlite3_get_autocommit(db_)) {
    log::Warning("settings store \"{}\" closed inside a batch; its writes are dropped", path_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  // Statements go before the connection, which could not fully close while they exist.
  for (sqlite3_stmt* s : {get_, set_, del_, begin_, release_, rollbackTo_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
}

void SqliteStore::Fail(const char* what) {
  std::string msg = fmt::format("settings store \"{}\": {} failed: {}", path_, what, sqlite3_errmsg(db_));
  // The low byte of an extended code is the primary one: 266 & 0xff is 10, SQLITE_IOERR. A full
  // disk is not logged here but left to the catcher through diskFull.
  const bool full = (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_FULL;
  if (!full) log::Error("{}", msg);
  throw StoreError(msg, full);
}

void SqliteStore::Run(sqlite3_stmt* stmt, const char* what) {
  Resetter reset{stmt};
  // Fail reads the connection's error before unwinding resets the statement.
  if (sqlite3_step(stmt) != SQLITE_DONE) Fail(what);
}

// Leaves get_ on the key's row when it holds the kind asked for; the caller resets it.
// A failed read throws rather than answering "missing": the loader would replace a
// saved record it could not read with a fresh one.
sqlite3_stmt* SqliteStore::Lookup(std::string_view key, Kind kind) {
  BindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_DONE) return nullptr;
  if (rc != SQLITE_ROW) Fail("read");
  // On a kind mismatch get_ still stands on the row though null is returned, so callers set up
  // their Resetter before calling this.
  return sqlite3_column_int(get_, 0) == kind ? get_ : nullptr;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) {
  Resetter reset{get_};
  sqlite3_stmt* row = Lookup(key, kText);
  if (!row) return std::string(def);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  // The column's memory lasts only until the reset, so the text is copied out first. A NULL value
  // reads as empty text, not as the default.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1))) : std::string();
}
int SqliteStore::GetInt(std::string_view key, int def) {
  Resetter reset{get_};
  sqlite3_stmt* row = Lookup(key, kInt);
  return row ? sqlite3_column_int(row, 1) : def;
}
float SqliteStore::GetFloat(std::string_view key, float def) {
  Resetter reset{get_};
  sqlite3_stmt* row = Lookup(key, kFloat);
  return row ? static_cast<float>(sqlite3_column_double(row, 1)) : def;
}
bool SqliteStore::HasKey(std::string_view key) {
  Resetter reset{get_};
  BindText(get_, 1, key);
  int rc = sqlite3_step(get_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read");
  return rc == SQLITE_ROW;
}

// Only the argument matching the kind is bound; the callers fill the others with null or zero.
void SqliteStore::Write(std::string_view key, Kind kind, const void* text, size_t textLen, long long i, double f) {
  BindText(set_, 1, key);
  sqlite3_bind_int(set_, 2, kind);
  switch (kind) {
    case kText: BindText(set_, 3, std::string_view(static_cast<const char*>(text), textLen)); break;
    case kInt: sqlite3_bind_int64(set_, 3, i); break;
    case kFloat: sqlite3_bind_double(set_, 3, f); break;
  }
  Run(set_, "write");
}
void SqliteStore::SetString(std::string_view key, std::string_view value) {
  Write(key, kText, value.data(), value.size(), 0, 0);
}
void SqliteStore::SetInt(std::string_view key, int value) { Write(key, kInt, nullptr, 0, value, 0); }
void SqliteStore::SetFloat(std::string_view key, float value) { Write(key, kFloat, nullptr, 0, 0, value); }
void SqliteStore::DeleteKey(std::string_view key) {
  // Deleting a missing key is no error: the statement finishes without touching a row.
  BindText(del_, 1, key);
  Run(del_, "delete");
}

void SqliteStore::BeginBatch() {
  // Counted only after the savepoint opened, so a throw leaves depth_ right. Savepoints may share
  // a name; RELEASE and ROLLBACK TO act on the newest.
  Run(begin_, "begin batch");
  ++depth_;
}

void SqliteStore::CommitBatch() {
  if (depth_ == 0) {
    log::Warning("settings store \"{}\": commit without an open batch", path_);
    return;
  }
  // Lowered before anything can throw: success or failure, this batch is over for the caller.
  --depth_;
  // SQLite may already have rolled the whole transaction back after a failed write.
  if (sqlite3_get_autocommit(db_)) Fail("commit of an aborted batch");
  Resetter reset{release_};
  // Releasing an inner savepoint merges it into its parent; releasing the outermost commits the
  // transaction.
  if (sqlite3_step(release_) == SQLITE_DONE) {
    // Passive: never waits for a reader; what it cannot fold now goes with the next batch.
    if (depth_ == 0) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return;
  }
  // Message and code are taken before the rollback below, which would overwrite the connection's
  // error state.
  std::string msg = fmt::format("settings store \"{}\": commit failed: {}", path_, sqlite3_errmsg(db_));
  const bool full = (sqlite3_extended_errcode(db_) & 0xff) == SQLITE_FULL;
  sqlite3_reset(release_);
  if (!sqlite3_get_autocommit(db_)) {
    Run(rollbackTo_, "rollback");
    Run(release_, "rollback");
  }
  if (!full) log::Error("{}", msg);
  throw StoreError(msg, full);
}

void SqliteStore::RollbackBatch() {
  if (depth_ == 0) {
    log::Warning("settings store \"{}\": rollback without an open batch", path_);
    return;
  }
  --depth_;
  // SQLite drops every level at once, so with depth 2 both owners' rollbacks just count down to 0.
  if (sqlite3_get_autocommit(db_)) return;  // already rolled back by SQLite
  // ROLLBACK TO undoes the writes but leaves the savepoint open; RELEASE then removes it.
  Run(rollbackTo_, "rollback");
  Run(release_, "rollback");
}

// ---- StoreBatch --------------------------------------------------------------------------

StoreBatch::StoreBatch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }

StoreBatch::~StoreBatch() {
  if (done_) return;
  // The destructor may run while another exception unwinds, and one escaping from here would end
  // the process.
  try {
    store_.RollbackBatch();
  } catch (const std::exception& e) {
    log::Error("settings store: rollback failed: {}", e.what());
  }
}

void StoreBatch::Commit() {
  // A failed commit has rolled its batch back already; the destructor must not do it again.
  done_ = true;
  store_.CommitBatch();
}

}  // namespace engine
