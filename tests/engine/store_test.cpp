/*
 * Runs one set of checks on both the memory store and the SQLite store, then tests what only a
 * file can show: reopening, the size of the write-ahead log, a killed process and a failed open.
 * The shared tests get a fresh store through MakeStore, and the SQLite one lives in a temporary
 * folder. A store has to be closed before its folder is removed, which the declaration order takes
 * care of.
 */
#include "engine/store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace fs = std::filesystem;
using engine::MemoryStore;
using engine::SettingsStore;
using engine::SqliteStore;
using engine::StoreBatch;

namespace {

// A folder of its own per test, removed afterwards.
class TempDir {
 public:
  // The process id keeps test processes running side by side apart, and the counter separates the
  // folders within one process.
  TempDir() {
    static int n = 0;
    path_ = fs::temp_directory_path() / ("bunfort_store_" + std::to_string(getpid()) + "_" + std::to_string(++n));
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload with an error code does not throw; an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Has no general body, so a store kind without a specialisation of its own fails to link.
template <class S>
std::unique_ptr<SettingsStore> MakeStore(const TempDir& dir);
template <>
std::unique_ptr<SettingsStore> MakeStore<MemoryStore>(const TempDir&) {
  return std::make_unique<MemoryStore>();
}
template <>
std::unique_ptr<SettingsStore> MakeStore<SqliteStore>(const TempDir& dir) {
  return SqliteStore::Open(dir.File("settings.db"));
}

template <class S>
class StoreTest : public ::testing::Test {
 protected:
  // The store is made here and not in a constructor, because the ASSERT macros return from the
  // function and a constructor does not allow that.
  void SetUp() override {
    store_ = MakeStore<S>(dir_);
    ASSERT_NE(store_, nullptr);
  }
  SettingsStore& store() { return *store_; }

  // Must stay above store_: members are destroyed in reverse, so the database is closed before its
  // folder is deleted.
  TempDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

using StoreKinds = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StoreTest, StoreKinds);

TYPED_TEST(StoreTest, EachKindReadsBackAndAnotherKindGivesTheDefault) {
  // The fixture is a template base inside a typed test, so its members are found only through
  // this->.
  SettingsStore& s = this->store();
  s.SetString("text", "第10波");
  s.SetInt("int", INT_MIN);
  s.SetInt("max", INT_MAX);
  s.SetFloat("float", 0.1f);
  EXPECT_EQ(s.GetString("text"), "第10波");
  EXPECT_EQ(s.GetInt("int"), INT_MIN);
  EXPECT_EQ(s.GetInt("max"), INT_MAX);
  // Compared exactly, so a store that rounds the float, for instance by way of short text, would
  // fail.
  EXPECT_EQ(s.GetFloat("float"), 0.1f);

  // Values are not converted between kinds: even an int read as a float gives the default and not
  // the number.
  EXPECT_EQ(s.GetInt("text", -1), -1);
  EXPECT_EQ(s.GetFloat("text", -1.5f), -1.5f);
  EXPECT_EQ(s.GetString("int", "def"), "def");
  EXPECT_EQ(s.GetFloat("int", 2.0f), 2.0f);
  EXPECT_EQ(s.GetInt("float", 3), 3);
  EXPECT_EQ(s.GetString("missing", "def"), "def");
  EXPECT_FALSE(s.HasKey("missing"));

  // Writing another kind replaces the value and its kind.
  s.SetInt("text", 5);
  EXPECT_EQ(s.GetInt("text"), 5);
  EXPECT_EQ(s.GetString("text", "gone"), "gone");
  EXPECT_TRUE(s.HasKey("text"));

  s.DeleteKey("text");
  // Deleting a key that does not exist is allowed and changes nothing.
  s.DeleteKey("never there");
  EXPECT_FALSE(s.HasKey("text"));
  EXPECT_EQ(s.GetInt("text", 9), 9);
}

TYPED_TEST(StoreTest, KeysWithQuotesChineseAndSqlAreKeptApart) {
  SettingsStore& s = this->store();
  // Chosen to collide or break when keys are matched without case, treated as patterns or pasted
  // into SQL text; the empty key counts as a key too.
  const std::vector<std::string> keys = {
      "PlayerData.txt", "playerdata.txt", "it's", "say \"hi\"", "'); DROP TABLE settings; --", "扫荡|免费",
      "",               "a\\b",           "%_*"};
  // All keys are written before one is read back, so a key that overwrote another shows up by the
  // wrong number in its value.
  for (size_t i = 0; i < keys.size(); ++i) s.SetString(keys[i], "value " + std::to_string(i) + " 已售罄");
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_TRUE(s.HasKey(keys[i])) << keys[i];
    EXPECT_EQ(s.GetString(keys[i]), "value " + std::to_string(i) + " 已售罄") << keys[i];
  }
  s.DeleteKey("it's");
  EXPECT_FALSE(s.HasKey("it's"));
  EXPECT_TRUE(s.HasKey("say \"hi\""));
}

TYPED_TEST(StoreTest, BatchLandsWhenCommittedAndLeavesNoTraceWhenRolledBack) {
  SettingsStore& s = this->store();
  s.SetInt("a", 1);
  s.SetString("c", "keep");

  // The batch covers an overwrite, a new key and a deletion, and the rollback has to undo all
  // three.
  s.BeginBatch();
  s.SetInt("a", 2);
  s.SetString("b", "new");
  s.DeleteKey("c");
  EXPECT_EQ(s.GetInt("a"), 2);  // the batch sees its own writes
  s.RollbackBatch();
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetString("c"), "keep");

  s.BeginBatch();
  s.SetInt("a", 3);
  // An inner batch that fails takes only its own writes with it.
  s.BeginBatch();
  s.SetString("b", "inner");
  s.RollbackBatch();
  // The outer batch is still open after the inner rollback and goes on taking writes.
  s.SetFloat("f", 1.5f);
  s.CommitBatch();
  EXPECT_EQ(s.GetInt("a"), 3);
  EXPECT_FALSE(s.HasKey("b"));
  EXPECT_EQ(s.GetFloat("f"), 1.5f);
}

TYPED_TEST(StoreTest, StoreBatchRollsBackUnlessCommitted) {
  SettingsStore& s = this->store();
  s.SetInt("coin", 10);
  try {
    // The exception leaves the scope without Commit, so the destructor of the batch undoes both
    // writes.
    StoreBatch batch(s);
    s.SetInt("coin", 20);
    s.SetString("other", "x");
    throw std::runtime_error("a save failed half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(s.GetInt("coin"), 10);
  EXPECT_FALSE(s.HasKey("other"));
  {
    StoreBatch batch(s);
    s.SetInt("coin", 30);
    batch.Commit();
  }
  EXPECT_EQ(s.GetInt("coin"), 30);
}

// The extra calls must not disturb the value written before them outside a batch.
TYPED_TEST(StoreTest, UnbalancedCommitOrRollbackOnlyWarns) {
  SettingsStore& s = this->store();
  s.SetInt("a", 1);
  engine::log::Capture cap;
  s.CommitBatch();
  s.RollbackBatch();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "without an open batch"));
  EXPECT_EQ(s.GetInt("a"), 1);
}

// ---- The file store ------------------------------------------------------------------------

std::string JournalMode(const std::string& path) {
  sqlite3* db = nullptr;
  // A read-only connection of its own, so the mode comes from the file and not from a store's
  // connection.
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  std::string mode;
  if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    mode = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  // The text belongs to the statement and was copied into mode first. The statement has to go
  // before the connection, since sqlite3_close refuses while one is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return mode;
}

TEST(SqliteStore, ReopenedFileReadsBackValuesWithTheirKinds) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  {
    auto s = SqliteStore::Open(path);
    ASSERT_NE(s, nullptr);
    s->SetString("PlayerData.txt", "{\"playerID\":\"玩家\"}");
    s->SetInt("n", -7);
    s->SetFloat("f", 0.3f);
    s->SetString("gone", "x");
    s->DeleteKey("gone");
  }
  // Write-ahead mode is recorded in the database file, so it can still be read after the store has
  // closed.
  EXPECT_EQ(JournalMode(path), "wal");
  auto s = SqliteStore::Open(path);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetString("PlayerData.txt"), "{\"playerID\":\"玩家\"}");
  EXPECT_EQ(s->GetInt("n"), -7);
  EXPECT_EQ(s->GetFloat("f"), 0.3f);
  EXPECT_EQ(s->GetString("n", "def"), "def");
  EXPECT_FALSE(s->HasKey("gone"));
}

TEST(SqliteStore, WriteAheadLogStaysSmallOverManySaves) {
  TempDir dir;
  auto store = SqliteStore::Open(dir.File("settings.db"));
  ASSERT_NE(store, nullptr);
  // Six records of 20 KB in 60 batches write about 7 MB in all, far above the limit checked below,
  // while a single batch needs only about 120 KB.
  const std::string record(20 * 1024, 'x');
  for (int i = 0; i < 60; ++i) {
    StoreBatch batch(*store);
    for (int k = 0; k < 6; ++k) store->SetString("record" + std::to_string(k), record + std::to_string(i));
    batch.Commit();
  }
  // Measured while the store is open, because SQLite normally deletes the log when the last
  // connection closes.
  const auto wal = fs::file_size(dir.File("settings.db-wal"));
  // Without the checkpoints the log grows to its 4 MB automatic limit.
  EXPECT_LT(wal, 512u * 1024) << wal;
  EXPECT_EQ(store->GetString("record5"), record + "59");
}

TEST(SqliteStore, ProcessKilledInsideABatchLeavesTheLastCommittedBatch) {
  TempDir dir;
  const std::string path = dir.File("settings.db");
  // The child opens the store itself after the fork: an SQLite connection must not be carried
  // across one.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto s = SqliteStore::Open(path);
    // _exit ends the child without running the parent's test code or exit handlers, and the code 2
    // tells a failed open from the expected kill.
    if (!s) _exit(2);
    s->BeginBatch();
    s->SetString("PlayerData.txt", "first");
    s->SetString("BagData.txt", "first");
    s->CommitBatch();
    s->BeginBatch();
    s->SetString("PlayerData.txt", "second");
    s->SetString("BagData.txt", "second");
    raise(SIGKILL);  // no destructor, no close
    _exit(3);
  }
  int status = 0;
  // Waiting for the child to end comes first, so its file locks are released before the parent
  // opens the database.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;

  auto s = SqliteStore::Open(path);
  ASSERT_NE(s, nullptr);
  // Both keys have to come from the same batch; one "second" would mean that half of the
  // unfinished batch got through.
  EXPECT_EQ(s->GetString("PlayerData.txt"), "first");
  EXPECT_EQ(s->GetString("BagData.txt"), "first");
}

TEST(SqliteStore, OpenFailsWithALogLineAndLeavesAForeignFileUntouched) {
  TempDir dir;
  const std::string foreign = dir.File("notes.db");
  const std::string text = "these are not settings, keep them\n";
  // The temporary stream is closed at the end of this statement, so the text is on file before
  // Open looks at it.
  std::ofstream(foreign) << text;

  struct Case {
    std::string path, what;
  };
  for (const Case& c : std::vector<Case>{{dir.File("no/such/folder/settings.db"), "missing folder"},
                                         {foreign, "not a database"}}) {
    engine::log::Capture cap;
    EXPECT_EQ(SqliteStore::Open(c.path), nullptr) << c.what;
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, c.path)) << c.what;
  }
  std::ifstream in(foreign);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(back, text);
}

}  // namespace
