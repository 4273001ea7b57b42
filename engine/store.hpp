#pragma once
// The stored-settings store: a persistent key-value store of texts, integers and floats.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Thrown when the store cannot read or write; a write that throws inside a batch leaves
// the batch to be rolled back by its owner.
struct StoreError : std::runtime_error {
  explicit StoreError(const std::string& what, bool full = false) : runtime_error(what), diskFull(full) {}
  // The device has no room left: the owner reports it (once is enough) and tries again later.
  bool diskFull;
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // A key holds one value of one kind; reading it as another kind gives the default.
  virtual std::string GetString(std::string_view key, std::string_view def = "") = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual int GetInt(std::string_view key, int def = 0) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float def = 0) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // A batch lands all its writes at once or none of them (one transaction). Batches nest;
  // only the outermost commit makes the writes durable. A commit that fails rolls its
  // batch back and throws StoreError.
  virtual void BeginBatch() = 0;
  virtual void CommitBatch() = 0;
  virtual void RollbackBatch() = 0;
};

// Lives in memory only; for tests and as the fallback of a world without a store.
class MemoryStore : public SettingsStore {
 public:
  std::string GetString(std::string_view key, std::string_view def = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  int GetInt(std::string_view key, int def = 0) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float def = 0) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void BeginBatch() override;
  void CommitBatch() override;
  void RollbackBatch() override;

 private:
  enum class Kind { Text, Int, Float };
  struct Value {
    Kind kind;
    std::string text;
    int i = 0;
    float f = 0;
  };
  using Map = std::map<std::string, Value, std::less<>>;
  const Value* Find(std::string_view key, Kind kind) const;

  Map values_;
  std::vector<Map> snapshots_;  // one per open batch, taken when it began
};

// One SQLite database file in WAL mode; every write outside a batch is its own transaction.
// The write-ahead log is folded back into the file after each batch, so it stays small: a
// phone with little room left fails on the records themselves, not on a grown log.
class SqliteStore : public SettingsStore {
 public:
  // The parent folder must exist. Logs and returns nullptr when the file cannot be opened
  // as a store (missing folder, not a database, locked, unreadable schema).
  static std::unique_ptr<SqliteStore> Open(const std::string& path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::string GetString(std::string_view key, std::string_view def = "") override;
  void SetString(std::string_view key, std::string_view value) override;
  int GetInt(std::string_view key, int def = 0) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float def = 0) override;
  void SetFloat(std::string_view key, float value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  void BeginBatch() override;
  void CommitBatch() override;
  void RollbackBatch() override;

 private:
  enum Kind : int { kText = 0, kInt = 1, kFloat = 2 };
  SqliteStore(sqlite3* db, std::string path);
  bool Prepare();
  sqlite3_stmt* Lookup(std::string_view key, Kind kind);
  void Write(std::string_view key, Kind kind, const void* text, size_t textLen, long long i, double f);
  void Run(sqlite3_stmt* stmt, const char* what);
  [[noreturn]] void Fail(const char* what);

  sqlite3* db_;
  std::string path_;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* release_ = nullptr;
  sqlite3_stmt* rollbackTo_ = nullptr;
  int depth_ = 0;
};

// RAII batch: StoreBatch b(store); ...; b.Commit(); the destructor rolls back if not committed.
class StoreBatch {
 public:
  explicit StoreBatch(SettingsStore& store);
  ~StoreBatch();
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;
  void Commit();

 private:
  SettingsStore& store_;
  bool done_ = false;
};

}  // namespace engine
