#pragma once
// A tower buff for tests: adds a flat attack bonus and writes every step to a shared log.
#include <memory>
#include <string>
#include <vector>

#include "battle/buffs/ITowersBuffBase.hpp"

namespace testing_support {

class LoggingTowerBuff : public ITowersBuffBase {
 public:
  struct Log {
    std::vector<std::string> lines;
    int initCount = 0;
  };

  LoggingTowerBuff(int id, float bonus, std::shared_ptr<Log> log) : id_(id), bonus_(bonus), log_(std::move(log)) {}

  int buffValueId() const override { return id_; }
  void Init() override;
  void BuffToTowers(TowerPersonalProperty* tower, float value) override;
  void ReleaseBuff() override;
  void Update() override { ++ticks; }
  std::unique_ptr<ITowersBuffBase> CreatNewThis() const override {
    return std::make_unique<LoggingTowerBuff>(id_, bonus_, log_);
  }

  int ticks = 0;
  bool initialised = false;

 private:
  int id_;
  float bonus_;
  std::shared_ptr<Log> log_;
  TowerPersonalProperty* tower_ = nullptr;
};

// Registers the logging buff under a registry id and returns the log it writes.
std::shared_ptr<LoggingTowerBuff::Log> RegisterLoggingBuff(int id, float bonus);

}  // namespace testing_support

namespace testing_support {

// The class of a tower buff as its source names it.
std::string ClassNameOf(const ITowersBuffBase& buff);

}  // namespace testing_support
