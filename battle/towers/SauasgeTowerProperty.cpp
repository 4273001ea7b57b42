/*
 * Fires at the monster its own GetDesert picks, whatever the row's attack type, and replaces
 * random crits with a fixed cadence. Attack sets CriticalRate from atkDouble before firing,
 * because FireBullect computes the damage, and prepares atkDouble for the following shot.
 */
#include "battle/towers/SauasgeTowerProperty.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"

namespace {
constexpr int kEliteBane = 1006;
}  // namespace

void SauasgeTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  atkDouble = 1;
  chanceBuffIDs.push_back(kEliteBane);
}

void SauasgeTowerProperty::GetDesert() {
  DesertBattlePlane* plane = desertBattlePlane.get();
  MonsterPic* m = plane ? plane->GetQualityTwoMonster() : nullptr;
  Desert = m ? &m->transform() : nullptr;
}

void SauasgeTowerProperty::Attack() {
  // The card's crit rate and any crit buff give way to the cadence at every shot.
  CriticalRate = atkDouble == 1 ? 0.0f : 1.0f;
  isRawValue = atkDouble != 1;
  // Starting from 1, the first rule gives plain, crit, plain, crit. The second makes shots 4, 7
  // and 10 crits, since the third count only arms the next shot.
  if (isAtkDoubleOne) {
    atkDouble = atkDouble == 1 ? 2 : 1;
  } else if (isAtkDoubleTwo) {
    atkCount += 1;
    if (atkCount >= 3) {
      atkDouble = 2;
      atkCount = 0;
    } else {
      atkDouble = 1;
    }
  }
  if (!Desert) return;
  BullectShot shot;
  shot.target = Desert.get();
  FireBullect(shot);
  GetDesert();
  PlayAttackAnimation();
  if (isRawValue) CriticalRate = 0;
}
