/*
 * Each set-up runs the shared hybrid set-up first, then adds its own id: two kinds append to
 * chanceBuffIDs, the third sets towerBaseID instead.
 */
#include "battle/towers/HybridTowers.hpp"

#include "framework/GameAction.hpp"
#include "menus/NewPlayerGuideManger.hpp"

void CaryAndCrabTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  HybridizeTowerPeosonalProperty::InitValue(item);
  chanceBuffIDs.push_back(kBulletBuff);
}

void KaoJieShuaingJiaoTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  HybridizeTowerPeosonalProperty::InitValue(item);
  chanceBuffIDs.push_back(kBulletBuff);
}

void LieriShuangXiongTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  HybridizeTowerPeosonalProperty::InitValue(item);
  towerBaseID = kInnateBuff;
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  // The guide step is checked only at set-up: step 15 still subscribes, step 16 does not, and a
  // later step change does not undo it.
  if (guide && guide->guiteIndex <= 15 && !subscribed_) {
    GameAction::RemBuff.Add(this, &LieriShuangXiongTowerProperty::RemBuff);
    subscribed_ = true;
  }
}

void LieriShuangXiongTowerProperty::OnDestroy() {
  if (subscribed_) GameAction::RemBuff.Remove(this, &LieriShuangXiongTowerProperty::RemBuff);
  subscribed_ = false;
}
