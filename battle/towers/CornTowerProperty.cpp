/*
 * Fires at the current target, picks the next one, then scales the fired bullet by the distance to
 * the target it was aimed at. The speed ramp lowers attackCD after a shot, and InitValue resets
 * its progress. ChanceIndex keeps the inherited index in step as the event reports removals.
 */
#include "battle/towers/CornTowerProperty.hpp"

#include "battle/projectiles/Bullect.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

void CornTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  isAddAtkSpeed = false;
  addSpeedCount = 0;
  if (!subscribed_) {
    GameAction::TurnsChanceIndex.Add(this, &CornTowerProperty::ChanceIndex);
    subscribed_ = true;
  }
}

// Adds 0.1 percent per distance unit, after dividing by the map scale: 500 units give 1.5 at scale
// 1 and 1.25 at scale 2. A missing or non-positive scale counts as 1.
float CornTowerProperty::DistanceFactor(float distance) {
  GameController* gc = GameController::Instance;
  const float mapRote = gc && gc->mapRote > 0 ? gc->mapRote : 1.0f;
  return 1.0f + distance / mapRote * 0.1f / 100.0f;
}

void CornTowerProperty::Attack() {
  if (!Desert) return;
  // Kept in a local because GetDesert below may replace Desert before the distance is measured.
  engine::Transform* target = Desert.get();
  BullectShot shot;
  shot.target = target;
  shot.trailQuality = CardQuality();
  // Corn carries none of the tower's buff ids, only what its own template holds.
  shot.withBuffIds = false;
  Bullect* b = FireBullect(shot);
  GetDesert();
  if (b) {
    // The sign, the crit mark, survives the factor.
    b->attackValue *= DistanceFactor(engine::Distance(b->transform().position(), target->position()));
  }
  if (isAddAtkSpeed && addSpeedCount < maxCount) {
    // Each step is a share of baseAtkCD, so steps do not compound: base 2 s and 5 percent take off
    // 0.1 s every time.
    attackCD += baseAtkCD * (float(speedAddRote) * -0.01f);
    addSpeedCount += 1;
    engine::log::Info("现在加速{0}次,现在的攻击速度是{1}", addSpeedCount, attackCD);
  }
  PlayAttackAnimation();
}

void CornTowerProperty::ChanceIndex(int current) {
  // With index 3, a removal at 1 or 3 gives 2, a removal at 4 changes nothing; index 0 stays.
  if (index > 0 && index >= current) index -= 1;
}

void CornTowerProperty::OnDestroy() {
  if (subscribed_) GameAction::TurnsChanceIndex.Remove(this, &CornTowerProperty::ChanceIndex);
  subscribed_ = false;
}
