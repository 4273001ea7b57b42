/*
 * Adds the card's buffs at set-up and, when doubleAtk is on, follows the base shot with a delayed
 * routine that fires again.
 */
#include "battle/towers/ZongZiTowerProperty.hpp"

void ZongZiTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
}

void ZongZiTowerProperty::Attack() {
  TowerPersonalProperty::Attack();
  if (doubleAtk) StartRoutine(AtkTwo());
}

engine::Routine ZongZiTowerProperty::AtkTwo() {
  co_await engine::WaitForSeconds{0.1};
  if (!Desert) co_await engine::WaitNextFrame{};
  BullectShot shot;
  shot.target = Desert.get();
  shot.trailQuality = CardQuality();
  shot.withBuffIds = false;
  FireBullect(shot);
  // Chosen only after firing, so the second bullet still goes to the target held until now.
  GetDesert();
}
