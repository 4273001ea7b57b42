/*
 * Starts with the plain poison id on its hits; when the stronger poison is received, the base
 * handles it first and the plain id is then removed.
 */
#include "battle/towers/FishTowerProperty.hpp"

#include "battle/buffs/Buff.hpp"

namespace {
constexpr int kPoison = 1008;
constexpr int kStrongerPoison = 9051;
}  // namespace

void FishTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kPoison);
}

void FishTowerProperty::ReceiveBuff(Buff* obj) {
  if (!obj) return;
  const int id = obj->id;
  TowerPersonalProperty::ReceiveBuff(obj);
  if (id == kStrongerPoison) RemoveOneBuffId(kPoison);
}
