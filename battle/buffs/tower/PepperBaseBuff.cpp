/*
 * Boosts a random tower each time the host's cooldown has passed in game time. BuffToTowers takes
 * the boost and the period from the host; Update picks through GetATowerZiBu and ends the boosts
 * that have run out. An ended item waits in remHitItem and leaves hitItems in the next unpaused
 * Update, while ReleaseBuff ends whatever is listed.
 */
#include "battle/buffs/tower/PepperBaseBuff.hpp"

#include <algorithm>

#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"

void PepperBaseBuff::BuffToTowers(TowerPersonalProperty* tower, float) {
  // For a tower of another kind the cast gives null, applied_ stays false and the release does
  // nothing.
  pepperTowerProperty = dynamic_cast<PepperTowerProperty*>(tower);
  PepperTowerProperty* host = pepperTowerProperty.get();
  if (!host) return;
  applied_ = true;
  value = host->addSpeedValue;
  // The first pick comes at the first tick.
  time1 = refTime = host->attackCD;
  engine::log::Info("人参的冷却时间是{0}", host->attackCD);
}

void PepperBaseBuff::Update() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause()) return;
  time1 += engine::World::Current().time().deltaTime * gc->gameSpeed;
  if (time1 > refTime) {
    GetATowerZiBu();
    time1 = 0;
  }
  if (!remHitItem.empty()) {
    for (const auto& r : remHitItem) std::erase(hitItems, r);
    engine::log::Info("{}清除buff", hitItems.size());
    remHitItem.clear();
  }
  // By index: ending a boost never adds one, but the list is not walked while it may change.
  for (size_t i = 0; i < hitItems.size(); ++i) {
    // A copy of the pointer, so the item stays alive through the calls below whatever happens to
    // the list.
    const std::shared_ptr<HitItem> item = hitItems[i];
    item->Update();
    // A wave-long boost is never ended here, only in ReleaseBuff.
    if (item->time1 >= kBoostLife && item->overtime != HitItem::kWaveLongBoost) {
      remHitItem.push_back(item);
      item->End();
    }
  }
}

void PepperBaseBuff::GetATowerZiBu() {
  PepperTowerProperty* host = pepperTowerProperty.get();
  TowerPersonalProperty* t = host ? host->GetRandTower() : nullptr;
  target = t;
  if (!t) return;
  for (const auto& item : hitItems)
    if (item->target.get() == t) {
      item->time1 = 0;  // the running boost starts its time again
      return;
    }
  t->renShenAddSpeed = value;
  float overtime = HitItem::kTimedBoost;
  // The host's own ids decide the extras, read at the moment of the pick. A later pick does not
  // reach a running boost this way; Ref does that for the extra hit.
  for (int id : host->chanceBuffIDs) {
    if (id == kCritPick) t->renshenIsAddCritical = 0.1f;
    // Added only if absent, because HitItem::End removes a single copy.
    if (id == kExtraHitPick && std::find(t->chanceBuffIDs.begin(), t->chanceBuffIDs.end(), kExtraHitPick) == t->chanceBuffIDs.end())
      t->chanceBuffIDs.push_back(kExtraHitPick);
    if (id == kWaveLongPick) overtime = HitItem::kWaveLongBoost;
  }
  engine::GameObject* marker = CreatEffect(t);
  hitItems.push_back(std::make_shared<HitItem>(t, marker, overtime, this));
}

// The same check makes repeated calls harmless: a tower that has the id is skipped.
void PepperBaseBuff::Ref() {
  for (const auto& item : hitItems) {
    TowerPersonalProperty* t = item->target.get();
    if (t && std::find(t->chanceBuffIDs.begin(), t->chanceBuffIDs.end(), kExtraHitPick) == t->chanceBuffIDs.end())
      t->chanceBuffIDs.push_back(kExtraHitPick);
  }
}

engine::GameObject* PepperBaseBuff::CreatEffect(TowerPersonalProperty* tower) {
  GameController* gc = GameController::Instance;
  if (!gc || !tower) return nullptr;
  engine::Transform* holder = tower->transform().Find("tower");
  engine::GameObject* marker = gc->GetGameObjectResource("Effect/人参增益", holder ? holder : &tower->transform());
  if (!marker) return nullptr;
  // Zeroed while still under the tower, so it starts at the tower's place; only afterwards is it
  // moved to the pool, if there is one.
  marker->transform().SetLocalPosition({0, 0, 0});
  // A tower without a table row counts as seat type 0.
  SetUpBuffPos(tower->battleTowersExcelItem ? int(tower->battleTowersExcelItem->seatType) : 0, marker);
  if (engine::Transform* pool = gc->EffectPool.get()) marker->transform().SetParent(pool, true);
  bleedEffect = marker;
  return marker;
}

void PepperBaseBuff::SetUpBuffPos(int seatType, engine::GameObject* game) { Tower::SetUpBuffPos(SeatType(seatType), game); }

void PepperBaseBuff::ReleaseBuff() {
  // Not the handle: a pepper being destroyed reads as gone, and its boosts must still end.
  if (!applied_) return;
  engine::log::Error("!!!!!!");
  for (const auto& item : hitItems) item->End();
}
