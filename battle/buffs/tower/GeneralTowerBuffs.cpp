/*
 * Applies and takes back the capped attack buffs and the attack bonus that grows with the waves.
 * Both must undo what they really added, not what their row says.
 */
#include "battle/buffs/tower/GeneralTowerBuffs.hpp"

#include "battle/buffs/BuffManager.hpp"

template <class Self, int Id>
void CappedAtkBuff<Self, Id>::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  if (!t) return;
  const int c = int(t->addAtkValueMaxCount);
  // Only the room left under the cap is granted: with 70 points held, a buff of 20 gives 10.
  const int granted = c + addSpeedValue <= kMaxPoints ? addSpeedValue : kMaxPoints - c;
  tower_buffs::AddAtkPercent(*t, granted);
  t->addAtkValueMaxCount = float(c + granted);
}

template <class Self, int Id>
void CappedAtkBuff<Self, Id>::ReleaseBuff() {
  TowerPersonalProperty* t = towerPersonal.get();
  if (!t) return;
  // Two buffs of 50 were granted 50 and 30. At release the first takes 50 from 80, and the second
  // takes the 30 left.
  const int c = int(t->addAtkValueMaxCount);
  // Released in the order of application, this takes back exactly what was granted.
  const int removed = c - addSpeedValue >= 0 ? addSpeedValue : c;
  tower_buffs::AddAtkPercent(*t, -removed);
  t->addAtkValueMaxCount = float(c - removed);
}

// The member bodies are in this .cpp, so each class needs its instantiation here to link.
template class CappedAtkBuff<AddTowerAtkValue, 99004>;
template class CappedAtkBuff<AddTowerAtkValue2, 99005>;
template class CappedAtkBuff<AddTowerAtkValue3, 99006>;

void RoundOverAddHitValue::Init() {
  addValue = tower_buffs::Num1(kId);
  addCount = int(tower_buffs::Num2(kId));
}

void RoundOverAddHitValue::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  BuffManager* bm = BuffManager::Instance;
  if (bm) bm->isAddRound = true;
  if (!t) return;
  const int rounds = bm ? bm->addHitWithRound : 0;
  added_ = tower_buffs::PercentOfBaseAtk(*t, addValue) * float(rounds);
  t->atkValue += added_;
}

void RoundOverAddHitValue::ReleaseBuff() {
  if (TowerPersonalProperty* t = towerPersonal.get()) t->atkValue -= added_;
  added_ = 0;
}
