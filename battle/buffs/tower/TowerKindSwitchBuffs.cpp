/*
 * Apart from PepperExtraHit, each BuffToTowers here casts the receiving tower to the kind its buff
 * is meant for, keeps the result in a Ref and sets flags or numbers on it. The cast gives null for
 * another kind, so that tower is left alone. ReleaseBuff works through the same Ref and so reaches
 * just the tower given last. Buffs that read a table row need Init to run before they are applied.
 */
#include "battle/buffs/tower/TowerKindSwitchBuffs.hpp"

#include "battle/buffs/tower/PepperBaseBuff.hpp"

void CornAtkAddSpeed::Init() {
  addSpeedNum = tower_buffs::Num1(kId);
  // The cast drops the fraction: 5.9 in the row becomes a maximum of 5. Without a row both numbers
  // are 0.
  addSpeedMaxCount = int(tower_buffs::Num2(kId));
}

void CornAtkAddSpeed::BuffToTowers(TowerPersonalProperty* t, float) {
  corn = dynamic_cast<CornTowerProperty*>(t);
  CornTowerProperty* c = corn.get();
  if (!c) return;
  c->isAddAtkSpeed = true;
  c->maxCount = addSpeedMaxCount;
  c->speedAddRote = addSpeedNum;
}

void CornAtkAddSpeed::ReleaseBuff() {
  CornTowerProperty* c = corn.get();
  if (!c) return;
  c->isAddAtkSpeed = false;
  c->maxCount = c->speedAddRote = c->addSpeedCount = 0;
  // Sets the cooldown to its base outright, so cuts made by other buffs end here as well.
  c->attackCD = c->baseAtkCD;
}

void SauasgeDoubleTwo::BuffToTowers(TowerPersonalProperty* t, float) {
  towerProperty = dynamic_cast<SauasgeTowerProperty*>(t);
  if (SauasgeTowerProperty* s = towerProperty.get()) s->isAtkDoubleTwo = true;
}

void SauasgeDoubleTwo::ReleaseBuff() {
  if (SauasgeTowerProperty* s = towerProperty.get()) s->isAtkDoubleTwo = false;
}

// Uses its own flag, separate from that of SauasgeDoubleTwo, so both can be on and releasing one
// leaves the other.
void SauasgeDoubleValue::BuffToTowers(TowerPersonalProperty* t, float) {
  towerProperty = dynamic_cast<SauasgeTowerProperty*>(t);
  if (SauasgeTowerProperty* s = towerProperty.get()) s->isAtkDoubleOne = true;
}

void SauasgeDoubleValue::ReleaseBuff() {
  if (SauasgeTowerProperty* s = towerProperty.get()) s->isAtkDoubleOne = false;
}

void ZongZiTwoAtkBuff::Init() {
  atkCount = tower_buffs::Num1(kId);
  iceTime = tower_buffs::Num2(kId);
}

void ZongZiTwoAtkBuff::BuffToTowers(TowerPersonalProperty* t, float) {
  property = dynamic_cast<ZongZiTowerProperty*>(t);
  if (ZongZiTowerProperty* z = property.get()) z->doubleAtk = true;
}

void ZongZiTwoAtkBuff::ReleaseBuff() {
  if (ZongZiTowerProperty* z = property.get()) z->doubleAtk = false;
}

void CrayDivision::BuffToTowers(TowerPersonalProperty* t, float) {
  cray = dynamic_cast<CrayTowerProperty*>(t);
  if (CrayTowerProperty* c = cray.get()) c->isDivision = true;
}

// Changes nothing on the crab; it is remembered so that ReleaseBuff can find it and clear
// boomCount.
void CarbAddBoomValue::BuffToTowers(TowerPersonalProperty* t, float) { crab = dynamic_cast<CrabTowerProperty*>(t); }

void CarbAddBoomValue::ReleaseBuff() {
  if (CrabTowerProperty* c = crab.get()) c->boomCount = 0;
}

void RoastRepel::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = dynamic_cast<RoastDuckTowerProperty*>(t);
  RoastDuckTowerProperty* d = towerPersonal.get();
  if (!d) return;
  d->isAddNum = true;
  d->num = 0;
}

// Calls Ref on the pepper buffs the tower carries at this moment. A null t leaves at the cast
// check, since dynamic_cast of null gives null.
void PepperExtraHit::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  // On any other tower the matching call reaches the hybrid's innate buff, whose Ref does nothing.
  if (!dynamic_cast<PepperTowerProperty*>(t)) return;
  // By index: a Ref may not add buffs, but the list must not be walked while it grows.
  for (size_t i = 0; i < t->towersBuffs.size(); ++i)
    if (auto* pepper = dynamic_cast<PepperBaseBuff*>(t->towersBuffs[i].get())) pepper->Ref();
}
