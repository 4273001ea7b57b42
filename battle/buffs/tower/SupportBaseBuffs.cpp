/*
 * Carries out three innate buffs with different timing. The bun's bonus goes to its neighbours on
 * application and is subtracted at release, the dumpling only pays at release, and the qilin's
 * bullet id is on the tower in between. Each keeps a handle to its tower from BuffToTowers, and a
 * release without a live one does nothing.
 */
#include "battle/buffs/tower/SupportBaseBuffs.hpp"

#include <algorithm>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/ShuiJiaoTowerProperty.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"

void BaoZiTowerBaseBuff::BuffToTowers(TowerPersonalProperty* tower, float) {
  baoZiTowerProperty = dynamic_cast<BaoZiTowerProperty*>(tower);
  BaoZiTowerProperty* host = baoZiTowerProperty.get();
  if (!host) return;
  // Kept as a copy, so the release subtracts the amount that was added even if SkillValue has
  // changed since.
  value = host->SkillValue;
  for (TowerPersonalProperty* t : host->GetAreaTower()) {
    t->baoZiAddAtk += value;
    CreatEffect(t);
  }
}

void BaoZiTowerBaseBuff::CreatEffect(TowerPersonalProperty* tower) {
  GameController* gc = GameController::Instance;
  BuffManager* bm = BuffManager::Instance;
  if (!gc || !tower) return;
  engine::GameObject* fx = gc->GetGameObjectResource("Effect/BaoZibuff", bm ? bm->buffPar.get() : nullptr);
  if (!fx) return;
  fx->transform().SetPosition(tower->transform().position());
  // The effect removes itself after one second, so ReleaseBuff has no marker to clear.
  fx->world().Destroy(fx, 1.0f);
  bleedEffect = fx;
}

void BaoZiTowerBaseBuff::ReleaseBuff() {
  // The board does not change during a wave, so the same neighbours get their bonus back.
  if (BaoZiTowerProperty* host = baoZiTowerProperty.get())
    for (TowerPersonalProperty* t : host->GetAreaTower()) t->baoZiAddAtk -= value;
}

void ShuiJiaoBaseBuff::BuffToTowers(TowerPersonalProperty* tower, float) {
  // Only remembers the host; SkillValue is read at release, so the payment follows its value at
  // that time.
  shuiJiaoTowerProperty = dynamic_cast<ShuiJiaoTowerProperty*>(tower);
}

void ShuiJiaoBaseBuff::ReleaseBuff() {
  ShuiJiaoTowerProperty* host = shuiJiaoTowerProperty.get();
  if (!host) return;
  DesertBattlePlane* plane = DesertBattlePlane::Registered();
  if (!plane) {
    engine::log::Error("元宝水饺: no battle screen to pay {} coins to", int(host->SkillValue));
    return;
  }
  // The cast drops the fraction: 12.7 pays 12 coins.
  plane->SetCoinNum(int(host->SkillValue));
}

void QiLinBaseBuff::BuffToTowers(TowerPersonalProperty* tower, float) {
  personalProperty = tower;
  if (tower) tower->chanceBuffIDs.push_back(kBulletBuff);
}

void QiLinBaseBuff::ReleaseBuff() {
  TowerPersonalProperty* t = personalProperty.get();
  if (!t) return;
  // Removes one copy, matching the one pushed on application, so the same id from another source
  // stays.
  auto it = std::find(t->chanceBuffIDs.begin(), t->chanceBuffIDs.end(), kBulletBuff);
  if (it != t->chanceBuffIDs.end()) t->chanceBuffIDs.erase(it);
}
