/*
 * Supplies a tower buff whose effect is easy to measure and whose steps can be read back as text.
 * The registered buff and the copies made from it write to one shared log, which the test also
 * holds, so it stays readable after the buffs are gone.
 */
#include "support/battle_test_buffs.hpp"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <typeinfo>

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"

namespace testing_support {

namespace {
// Gives 0 for a missing tower or row, so a log line can be written in either case.
int RowOf(const TowerPersonalProperty* t) { return t && t->battleTowersExcelItem ? t->battleTowersExcelItem->id : 0; }
}  // namespace

void LoggingTowerBuff::Init() {
  initialised = true;
  ++log_->initCount;
}

void LoggingTowerBuff::BuffToTowers(TowerPersonalProperty* tower, float value) {
  tower_ = tower;
  // The flat bonus is what gets added; the value passed in is only logged. The tower is remembered
  // so that ReleaseBuff can take the same amount off again.
  tower->atkValue += bonus_;
  log_->lines.push_back(fmt::format("apply {} to {} with {}", id_, RowOf(tower), value));
}

void LoggingTowerBuff::ReleaseBuff() {
  if (tower_) tower_->atkValue -= bonus_;
  log_->lines.push_back(fmt::format("release {} from {}", id_, RowOf(tower_)));
}

std::shared_ptr<LoggingTowerBuff::Log> RegisterLoggingBuff(int id, float bonus) {
  auto log = std::make_shared<LoggingTowerBuff::Log>();
  BuffInstanceCS::Register(id, std::make_unique<LoggingTowerBuff>(id, bonus, log));
  return log;
}

std::string ClassNameOf(const ITowersBuffBase& buff) {
  int status = 0;
  // The returned buffer comes from malloc, so it is copied into a string and then released with
  // free. On failure it is null, which free accepts, and the raw type name is used.
  char* name = abi::__cxa_demangle(typeid(buff).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(buff).name();
  std::free(name);
  return out;
}

}  // namespace testing_support
