/*
 * Adds and takes back the bonus through one signed formula: with baseAtkValue 200 and addAtkValue
 * 30, attack changes by 200 × 30 × 0.5 × 0.01 = 30.
 */
#include "battle/buffs/tower/RoastDuckTowerBaseBuff.hpp"

#include "battle/towers/RoastDuckTowerProperty.hpp"

void RoastDuckTowerBaseBuff::Add(float sign) {
  if (RoastDuckTowerProperty* host = towerPersonal.get())
    host->atkValue += host->baseAtkValue * float(addAtkValue) * sign * 0.5f * 0.01f;
}

void RoastDuckTowerBaseBuff::BuffToTowers(TowerPersonalProperty* tower, float) {
  towerPersonal = dynamic_cast<RoastDuckTowerProperty*>(tower);
  Add(1);
}

void RoastDuckTowerBaseBuff::ReleaseBuff() { Add(-1); }
