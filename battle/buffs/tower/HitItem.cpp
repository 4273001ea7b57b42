#include "battle/buffs/tower/HitItem.hpp"

#include <algorithm>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "framework/GameController.hpp"

namespace {
constexpr int kExtraHitBuff = 9112;
}

HitItem::HitItem(TowerPersonalProperty* t, engine::GameObject* e, float o, PepperBaseBuff* owner)
    : target(t), overtime(o), effect(e), pepperBaseBuff(owner) {}

HitItem::HitItem(TowerPersonalProperty* t, engine::GameObject* e, float o, BaoCandiBaseBuff1* owner)
    : target(t), overtime(o), effect(e), baoCandiBaseBuff1(owner) {}

void HitItem::Update() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause() || overtime != kTimedBoost) return;
  time1 += engine::World::Current().time().deltaTime * gc->gameSpeed;
}

void HitItem::End() {
  if (TowerPersonalProperty* t = target.get()) {
    t->renShenAddSpeed = 0;
    t->renshenIsAddCritical = 0;
    auto it = std::find(t->chanceBuffIDs.begin(), t->chanceBuffIDs.end(), kExtraHitBuff);
    if (it != t->chanceBuffIDs.end()) t->chanceBuffIDs.erase(it);
  }
  if (engine::GameObject* e = effect.get()) e->world().Destroy(e);
  effect = nullptr;
}
