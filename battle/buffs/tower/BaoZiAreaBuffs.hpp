#pragma once
// Picked steamed-bun buffs: they act on the towers next to the bun that received them. The
// neighbours are looked up again at release, so the board's changes during a wave show.
#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"

template <class Self, int Id>
class BaoZiAreaBuff : public TowerBuffOf<Self, Id> {
 public:
  int addSpeedValue = 0;
  float value = 0;
  engine::Ref<BaoZiTowerProperty> baoZiTowerProperty;

  void Init() override { addSpeedValue = tower_buffs::Num1(Id); }
  void BuffToTowers(TowerPersonalProperty* t, float v) override {
    value = v;
    baoZiTowerProperty = dynamic_cast<BaoZiTowerProperty*>(t);
    if (BaoZiTowerProperty* host = baoZiTowerProperty.get())
      for (TowerPersonalProperty* n : host->GetAreaTower()) static_cast<Self*>(this)->Apply(*n);
  }
  void ReleaseBuff() override {
    if (BaoZiTowerProperty* host = baoZiTowerProperty.get())
      for (TowerPersonalProperty* n : host->GetAreaTower()) static_cast<Self*>(this)->Release(*n);
  }
};

// The cooldown goes back to the base, even over the neighbour's own speed buffs: every tower
// releases in the same event.
template <class Self, int Id>
class BaoZiAreaSpeedBuff : public BaoZiAreaBuff<Self, Id> {
 public:
  void Apply(TowerPersonalProperty& n) const { tower_buffs::LowerCooldownPercent(n, this->addSpeedValue); }
  void Release(TowerPersonalProperty& n) const { n.attackCD = n.baseAtkCD; }
};

class BaoZiAddOtherAtkSpeed : public BaoZiAreaSpeedBuff<BaoZiAddOtherAtkSpeed, 90009> {};
class BaoZITowerAddAtkSpeed2 : public BaoZiAreaSpeedBuff<BaoZITowerAddAtkSpeed2, 90010> {};

// A flat bonus added to every shot of the neighbours.
class BaoZIAddAtkValue : public BaoZiAreaBuff<BaoZIAddAtkValue, 90011> {
 public:
  void Apply(TowerPersonalProperty& n) const { n.baoZiAddAtk += float(addSpeedValue); }
  void Release(TowerPersonalProperty& n) const { n.baoZiAddAtk -= float(addSpeedValue); }
};

class BaoZiTowerAddAtkValue : public BaoZiAreaBuff<BaoZiTowerAddAtkValue, 90012> {
 public:
  void Apply(TowerPersonalProperty& n) const { tower_buffs::AddAtkPercent(n, addSpeedValue); }
  void Release(TowerPersonalProperty& n) const { tower_buffs::AddAtkPercent(n, -addSpeedValue); }
};
