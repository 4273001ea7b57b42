/*
 * Each set-up runs the base set-up, takes the card's buffs, then appends the kind's own
 * bullet-buff id to chanceBuffIDs.
 */
#include "battle/towers/BulletBuffTowers.hpp"

void HamburgTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kBulletBuff);
}

void QilinIceElementTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kBulletBuff);
}
