/*
 * Registers one instance of each buff a player can pick, keyed by the class's kId. A buff class
 * left out of the list below is not registered here, even if its header is included.
 */
#include "battle/buffs/tower/PickedTowerBuffs.hpp"

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/buffs/tower/BaoZiAreaBuffs.hpp"
#include "battle/buffs/tower/GeneralTowerBuffs.hpp"
#include "battle/buffs/tower/TowerKindSwitchBuffs.hpp"
#include "battle/buffs/tower/TowerStatBuffs.hpp"

namespace {
// The comma fold makes one Register call per type, from left to right. Each type needs a kId and a
// default constructor.
template <class... Buffs>
void RegisterAll() {
  (BuffInstanceCS::Register(Buffs::kId, std::make_unique<Buffs>()), ...);
}
}  // namespace

void RegisterPickedTowerBuffs() {
  RegisterAll<BaoZIAddAtkValue, BaoZiAddOtherAtkSpeed, BaoZITowerAddAtkSpeed2, BaoZiTowerAddAtkValue, CornAddAtkValue,
              CornAddCriticalRote, CornAtkAddSpeed, CarbAddBoomValue, CrayDivision, AddAtkSpeed, AddAtkSpeed2,
              AddAtkSpeed3, AddTowerAtkValue, AddTowerAtkValue2, AddTowerAtkValue3, GetCoin, RoundOverAddHitValue,
              PepperExtraCir, PepperExtraHit, RoastRepel, SauageAddAtkValue, SauasgeCritical, SauasgeDoubleTwo,
              SauasgeDoubleValue, SugarHuLuaAddAtkSpeed, SugarHuLuaAddAtkValue, ZongZiAddAtkSpeed,
              ZongZiAddCriticalBuff, ZongZIAddCriticalValue, ZongZiTwoAtkBuff>();
}
