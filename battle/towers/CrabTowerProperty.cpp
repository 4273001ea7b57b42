/*
 * Throws a crab object instead of firing the base bullet: Attack places it at the tower, hands it
 * the buff ids, the rolled damage and this tower, then moves it to its landing point. AtkAddCount
 * raises boomCount for hits, and both set-up and the ClearBornCount event return it to zero.
 */
#include "battle/towers/CrabTowerProperty.hpp"

#include <algorithm>

#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/projectiles/CrabBullect.hpp"
#include "engine/tween.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {
constexpr int kCrabExplosion = 1007;
constexpr int kBoomBuff = 9081;
constexpr float kFlightSeconds = 1.0f;
}  // namespace

void CrabTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kCrabExplosion);
  boomCount = 0;
  if (!subscribed_) {
    GameAction::ClearBornCount.Add(this, &CrabTowerProperty::ClearCount);
    subscribed_ = true;
  }
}

void CrabTowerProperty::Attack() {
  // A target is needed for any throw, even though its position is used only when there is no
  // BuffManager.
  if (!Desert) return;
  GameController* gc = GameController::Instance;
  if (!gc) return;
  EffectManger* layers = EffectManger::instance.get();
  engine::GameObject* go = gc->GetGameObjectResource("CabButtle", layers ? layers->monseterBackPar.get() : nullptr);
  if (!go) return;
  go->transform().SetPosition(transform().position());
  const engine::Vec3 landing = BuffManager::Instance ? BuffManager::Instance->GetCarbPos() : Desert->position();
  CrabBullect& crab = go->AddComponent<CrabBullect>();
  // The damage is rolled at the throw, so later changes to the tower's attack do not reach a crab
  // already on its way.
  crab.Init(chanceBuffIDs, CalculateAttackValue(), this);
  crab.towerType = CardType();
  // The crab is told its landing point at once, while the tween takes a second to bring it there.
  crab.pos = landing;
  engine::tween::Move(go->transform(), landing, kFlightSeconds);
  // The tower keeps its target until that target is gone.
  PlayAttackAnimation();
}

void CrabTowerProperty::AtkAddCount() {
  // Without the boom buff id in the list a hit leaves the count as it is.
  if (std::find(chanceBuffIDs.begin(), chanceBuffIDs.end(), kBoomBuff) != chanceBuffIDs.end()) boomCount += 1;
}

void CrabTowerProperty::ClearCount() { boomCount = 0; }

void CrabTowerProperty::OnDestroy() {
  if (subscribed_) GameAction::ClearBornCount.Remove(this, &CrabTowerProperty::ClearCount);
  subscribed_ = false;
}
