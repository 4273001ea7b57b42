/*
 * Applies cooldown and crit-chance buffs to a tower and undoes them on release through the Ref
 * stored when applying. Crit chance is a fraction, so a row number of 15 adds 0.15 and release
 * subtracts the same 0.15. Cooldown is instead put back to its base value.
 */
#include "battle/buffs/tower/TowerStatBuffs.hpp"

#include "engine/log.hpp"

void ZongZiAddAtkSpeed::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  if (!t) return;
  tower_buffs::LowerCooldownPercent(*t, addAtkSpeedNum);
  engine::log::Info("现在的攻击速度是{0}", t->attackCD);
}

void ZongZiAddAtkSpeed::ReleaseBuff() {
  if (TowerPersonalProperty* t = towerPersonal.get()) t->attackCD = t->baseAtkCD;
}

void ZongZiAddCriticalBuff::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  if (!t) return;
  engine::log::Info("增加暴击率,现在的暴击率是:{}", t->CriticalRate);
  t->CriticalRate += float(addCriticlNum) * 0.01f;
  engine::log::Info("增加完之后的暴击率是:{}", t->CriticalRate);
}

// Exact only while addCriticlNum is the number that was added, so it must not change between
// applying and releasing.
void ZongZiAddCriticalBuff::ReleaseBuff() {
  if (TowerPersonalProperty* t = towerPersonal.get()) t->CriticalRate -= float(addCriticlNum) * 0.01f;
}

void CornAddCriticalRote::BuffToTowers(TowerPersonalProperty* t, float) {
  towerPersonal = t;
  if (t) t->CriticalRate += float(addCritiValue) * 0.01f;
}

void CornAddCriticalRote::ReleaseBuff() {
  if (TowerPersonalProperty* t = towerPersonal.get()) t->CriticalRate -= float(addCritiValue) * 0.01f;
}
