/*
 * Registers one instance of each innate tower buff under its class's own kId. The list is written
 * by hand, so a new innate buff needs its own line here.
 */
#include "battle/buffs/tower/InnateTowerBuffs.hpp"

#include <memory>

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/buffs/tower/BaoCandiBaseBuff1.hpp"
#include "battle/buffs/tower/PepperBaseBuff.hpp"
#include "battle/buffs/tower/RoastDuckTowerBaseBuff.hpp"
#include "battle/buffs/tower/SupportBaseBuffs.hpp"

// Each instance is handed over as a unique_ptr, and nothing is kept on this side.
void RegisterInnateTowerBuffs() {
  BuffInstanceCS::Register(BaoZiTowerBaseBuff::kId, std::make_unique<BaoZiTowerBaseBuff>());
  BuffInstanceCS::Register(PepperBaseBuff::kId, std::make_unique<PepperBaseBuff>());
  BuffInstanceCS::Register(ShuiJiaoBaseBuff::kId, std::make_unique<ShuiJiaoBaseBuff>());
  BuffInstanceCS::Register(QiLinBaseBuff::kId, std::make_unique<QiLinBaseBuff>());
  BuffInstanceCS::Register(RoastDuckTowerBaseBuff::kId, std::make_unique<RoastDuckTowerBaseBuff>());
  BuffInstanceCS::Register(BaoCandiBaseBuff1::kId, std::make_unique<BaoCandiBaseBuff1>());
}
