#pragma once
// A store that keeps, after every completed write (a whole batch, or a lone write), the text of
// the keys it watches: what a process killed right after that write would leave behind.
#include <map>
#include <string>
#include <vector>

#include "engine/store.hpp"

namespace testing_support {

class SaveLogStore : public engine::MemoryStore {
 public:
  using State = std::map<std::string, std::string>;
  // Shared with the test, which keeps it after the store went to the world.
  SaveLogStore(std::vector<std::string> keys, std::vector<State>* log) : keys_(std::move(keys)), log_(log) {}

  void SetString(std::string_view key, std::string_view value) override;
  void BeginBatch() override;
  void CommitBatch() override;
  void RollbackBatch() override;

 private:
  void Record();
  std::vector<std::string> keys_;
  std::vector<State>* log_;
  int depth_ = 0;
};

}  // namespace testing_support
