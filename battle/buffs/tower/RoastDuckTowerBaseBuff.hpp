#pragma once
// The roast duck's own attack buff: half its row's percentage of the duck's base attack during
// battle.
#include "battle/buffs/tower/TowerBuffOf.hpp"

class RoastDuckTowerProperty;

class RoastDuckTowerBaseBuff : public TowerBuffOf<RoastDuckTowerBaseBuff, 10010> {
 public:
  int addAtkValue = 0;
  engine::Ref<RoastDuckTowerProperty> towerPersonal;

  void Init() override { addAtkValue = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* tower, float v) override;
  void ReleaseBuff() override;

 private:
  void Add(float sign);
};
