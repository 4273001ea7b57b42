/*
 * Gives the host's towers a crit bonus and, once per host cooldown, boosts a random tower for a
 * limited time. BuffToTowers stores the host and starts the clock, Update calls GetATowerZiBu when
 * the period is over, and each boost lives as a HitItem in hitItems. An expired item is ended at
 * once but leaves hitItems only in the next unpaused Update, by way of remHitItem.
 */
#include "battle/buffs/tower/BaoCandiBaseBuff1.hpp"

#include <algorithm>

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/towers/BaoCanDiTowerProperty.hpp"
#include "data/tables/BuffValueExcelData.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"

namespace {
// Takes out the first match only, so a second copy of the id stays; an absent id changes nothing.
void RemoveOne(std::vector<int>& ids, int id) {
  auto it = std::find(ids.begin(), ids.end(), id);
  if (it != ids.end()) ids.erase(it);
}
}  // namespace

void BaoCandiBaseBuff1::Init() {
  const BuffValueExcelItem* row = tower_buffs::ValueRow(kCritRow);
  if (!row) engine::log::Error("buff-value row {} is missing: BaoCanDi gives no crit bonus", kCritRow);
  // The row holds a percentage: 15 becomes 0.15. A missing row leaves 0.
  buffvalue = row ? float(row->buffNum1) * 0.01f : 0.0f;
}

void BaoCandiBaseBuff1::BuffToTowers(TowerPersonalProperty* t, float) {
  // A tower of another kind leaves the handle null, and no tower is then picked.
  pepperTowerProperty = dynamic_cast<BaoCanDiTowerProperty*>(t);
  BaoCanDiTowerProperty* host = pepperTowerProperty.get();
  if (!host) return;
  value = host->addSpeedValue;
  for (TowerPersonalProperty* other : host->GetAllTower()) other->renshenIsAddCritical = buffvalue;
  // The first pick comes at the first tick.
  time1 = time2 = host->attackCD;
}

void BaoCandiBaseBuff1::Update() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause()) return;
  // Game time, not real time: at speed 2 a frame of 0.02 s counts as 0.04 s.
  time1 += engine::World::Current().time().deltaTime * gc->gameSpeed;
  if (time1 > time2) {
    GetATowerZiBu();
    time1 = 0;
  }
  // Clears what the previous pass ended. Doing it here keeps the loop below from erasing out of
  // the list it is walking.
  for (const std::shared_ptr<HitItem>& item : remHitItem) {
    hitItems.erase(std::remove(hitItems.begin(), hitItems.end(), item), hitItems.end());
    if (TowerPersonalProperty* t = item->target.get()) {
      t->renshenIsAddCritical = 0;
      RemoveOne(t->chanceBuffIDs, kInstantKill);
    }
  }
  remHitItem.clear();
  for (const std::shared_ptr<HitItem>& item : hitItems) {
    item->Update();
    if (item->time1 >= kBoostSeconds) {
      remHitItem.push_back(item);
      item->End();
    }
  }
}

void BaoCandiBaseBuff1::GetATowerZiBu() {
  BaoCanDiTowerProperty* host = pepperTowerProperty.get();
  TowerPersonalProperty* picked = host ? host->GetRandTower() : nullptr;
  target = picked;
  if (!picked) return;
  for (const std::shared_ptr<HitItem>& item : hitItems) {
    if (item->target.get() == picked) {
      // Boosted already: the boost starts its time again.
      item->time1 = 0;
      return;
    }
  }
  picked->renShenAddSpeed = value;
  // Pushed once per new item, which matches the single RemoveOne at its end; the early return
  // above keeps a renewed boost from adding a second copy.
  picked->chanceBuffIDs.push_back(kInstantKill);
  engine::GameObject* marker = CreatEffect(picked);
  bleedEffect = marker;
  hitItems.push_back(std::make_shared<HitItem>(picked, marker, HitItem::kTimedBoost, this));
}

engine::GameObject* BaoCandiBaseBuff1::CreatEffect(TowerPersonalProperty* t) {
  GameController* gc = GameController::Instance;
  if (!gc || !t) return nullptr;
  engine::GameObject* marker = gc->GetGameObjectResource("Effect/包餐帝技能", gc->EffectPool.get());
  // It stays where the tower was; it does not follow it.
  if (marker) marker->transform().SetPosition(t->transform().position());
  return marker;
}

void BaoCandiBaseBuff1::ReleaseBuff() {
  BaoCanDiTowerProperty* host = pepperTowerProperty.get();
  if (!host) return;
  for (const std::shared_ptr<HitItem>& item : hitItems) {
    item->End();
    // End does not take this id away, so it is removed here.
    if (TowerPersonalProperty* t = item->target.get()) RemoveOne(t->chanceBuffIDs, kInstantKill);
  }
  hitItems.clear();
  remHitItem.clear();
  for (TowerPersonalProperty* other : host->GetAllTower()) other->renshenIsAddCritical = 0;
}
