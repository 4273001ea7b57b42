/*
 * Snapshots the watched keys after the base store has applied a write. Depth counts open batches:
 * writes inside one stay unrecorded until the outermost commit, and a rollback records nothing.
 */
#include "support/save_log.hpp"

namespace testing_support {

void SaveLogStore::SetString(std::string_view key, std::string_view value) {
  engine::MemoryStore::SetString(key, value);
  if (depth_ == 0) Record();
}

void SaveLogStore::BeginBatch() {
  engine::MemoryStore::BeginBatch();
  ++depth_;
}

void SaveLogStore::CommitBatch() {
  engine::MemoryStore::CommitBatch();
  if (--depth_ == 0) Record();
}

void SaveLogStore::RollbackBatch() {
  engine::MemoryStore::RollbackBatch();
  --depth_;
}

void SaveLogStore::Record() {
  State state;
  // Absent keys are left out, which distinguishes them from empty values.
  for (const std::string& key : keys_)
    if (HasKey(key)) state[key] = GetString(key);
  log_->push_back(std::move(state));
}

}  // namespace testing_support
