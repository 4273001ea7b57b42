/*
 * Runs the clock of one boost and undoes the boost on the tower. The owning buff reads time1 to
 * decide when to call End.
 */
#include "battle/buffs/tower/HitItem.hpp"

#include <algorithm>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "framework/GameController.hpp"

namespace {
// The pepper's extra hit, handed to the towers it boosts.
constexpr int kExtraHit = 9112;
}  // namespace

HitItem::HitItem(TowerPersonalProperty* t, engine::GameObject* marker, float over, BaoCandiBaseBuff1* owner)
    : target(t), overtime(over), effect(marker), baoCandiBaseBuff1(owner) {}

HitItem::HitItem(TowerPersonalProperty* t, engine::GameObject* marker, float over, PepperBaseBuff* owner)
    : target(t), overtime(over), effect(marker), pepperBaseBuff(owner) {}

void HitItem::Tick() {
  GameController* gc = GameController::Instance;
  // Only a boost whose overtime equals kTimed ages; for another one time1 stays put.
  if (!gc || gc->isPause() || overtime != kTimed) return;
  time1 += engine::World::Current().time().deltaTime * gc->gameSpeed;
}

void HitItem::End() {
  if (TowerPersonalProperty* t = target.get()) {
    t->renShenAddSpeed = 0;
    t->renshenIsAddCritical = 0;
    // The id may be absent, since not every boost hands it out; one copy at most is removed.
    auto it = std::find(t->chanceBuffIDs.begin(), t->chanceBuffIDs.end(), kExtraHit);
    if (it != t->chanceBuffIDs.end()) t->chanceBuffIDs.erase(it);
  }
  if (engine::GameObject* marker = effect.get()) marker->world().Destroy(marker);
  effect = nullptr;
}
