#pragma once
// The picked buffs that act on every tower: cooldown, capped attack, the attack that grows
// with the waves, and the coin pick.
#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"

// Releasing any of them puts the cooldown back at the base, whatever else was held: all of a
// tower's buffs are released together.
template <class Self, int Id>
class AtkSpeedBuff : public TowerBuffOf<Self, Id> {
 public:
  int addSpeedValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addSpeedValue = tower_buffs::Num1(Id); }
  void BuffToTowers(TowerPersonalProperty* t, float) override {
    towerPersonal = t;
    if (t) tower_buffs::LowerCooldownPercent(*t, addSpeedValue);
  }
  void ReleaseBuff() override {
    if (TowerPersonalProperty* t = towerPersonal.get()) t->attackCD = t->baseAtkCD;
  }
};

class AddAtkSpeed : public AtkSpeedBuff<AddAtkSpeed, 99001> {};
class AddAtkSpeed2 : public AtkSpeedBuff<AddAtkSpeed2, 99002> {};
class AddAtkSpeed3 : public AtkSpeedBuff<AddAtkSpeed3, 99003> {};

// The three share the tower's addAtkValueMaxCount: at most 80 points over all of them.
template <class Self, int Id>
class CappedAtkBuff : public TowerBuffOf<Self, Id> {
 public:
  static constexpr int kMaxPoints = 80;
  int addSpeedValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addSpeedValue = tower_buffs::Num1(Id); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

class AddTowerAtkValue : public CappedAtkBuff<AddTowerAtkValue, 99004> {};
class AddTowerAtkValue2 : public CappedAtkBuff<AddTowerAtkValue2, 99005> {};
class AddTowerAtkValue3 : public CappedAtkBuff<AddTowerAtkValue3, 99006> {};

// n percent of the base attack for every wave counted by the buff manager, up to its cap.
class RoundOverAddHitValue : public TowerBuffOf<RoundOverAddHitValue, 99011> {
 public:
  int addCount = 0;
  int addValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override;
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;

 private:
  // What the application added, taken back as it was even when the count grew since.
  float added_ = 0;
};

// The battle screen pays the coins of this pick; towers are untouched.
class GetCoin : public TowerBuffOf<GetCoin, 99012> {
 public:
  void Init() override {}
  void BuffToTowers(TowerPersonalProperty*, float) override {}
  void ReleaseBuff() override {}
};
