/*
 * Two templates hold the apply and release steps for attack and critical value, while the classes
 * built on them supply an id and, for attack, a Percent(). Init has to run first to read the
 * number from the table; until then it is 0 and applying changes nothing. BuffToTowers remembers
 * the tower in a Ref, and ReleaseBuff uses that Ref and the same number to undo the change.
 */
#pragma once
// Picked buffs of one tower kind that raise the receiving tower's attack, speed or crits.
#include "battle/buffs/tower/GeneralTowerBuffs.hpp"
#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"

// Attack raised by n percent of the base attack, taken back on release.
template <class Self, int Id>
class AtkPercentBuff : public TowerBuffOf<Self, Id> {
 public:
  // Reads as null once the tower is gone, which makes a late release harmless.
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void BuffToTowers(TowerPersonalProperty* t, float) override {
    towerPersonal = t;
    // The cast is valid because Self derives from this template, and it finds Percent() without a
    // virtual call. With a base attack of 200, 15 percent adds 30; a second buff of 10 percent
    // adds 20, giving 250 and not 253.
    if (t) tower_buffs::AddAtkPercent(*t, static_cast<const Self*>(this)->Percent());
  }
  void ReleaseBuff() override {
    // The share is worked out again from baseAtkValue, so it matches what was added only if the
    // base and the percentage are unchanged since then.
    if (TowerPersonalProperty* t = towerPersonal.get()) tower_buffs::AddAtkPercent(*t, -static_cast<const Self*>(this)->Percent());
  }
};

class SauageAddAtkValue : public AtkPercentBuff<SauageAddAtkValue, 90001> {
 public:
  // Holds the attack percentage despite its name: Percent() passes it to the attack change.
  int addSpeedValue = 0;
  void Init() override { addSpeedValue = tower_buffs::Num1(kId); }
  int Percent() const { return addSpeedValue; }
};

class CornAddAtkValue : public AtkPercentBuff<CornAddAtkValue, 90002> {
 public:
  int addAtkValue = 0;
  void Init() override { addAtkValue = tower_buffs::Num1(kId); }
  int Percent() const { return addAtkValue; }
};

class SugarHuLuaAddAtkValue : public AtkPercentBuff<SugarHuLuaAddAtkValue, 90003> {
 public:
  int addAtkValue = 0;
  void Init() override { addAtkValue = tower_buffs::Num1(kId); }
  int Percent() const { return addAtkValue; }
};

class ZongZiAddAtkSpeed : public TowerBuffOf<ZongZiAddAtkSpeed, 90007> {
 public:
  int addAtkSpeedNum = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addAtkSpeedNum = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

class SugarHuLuaAddAtkSpeed : public AtkSpeedBuff<SugarHuLuaAddAtkSpeed, 90008> {};

class ZongZiAddCriticalBuff : public TowerBuffOf<ZongZiAddCriticalBuff, 90013> {
 public:
  int addCriticlNum = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addCriticlNum = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

class CornAddCriticalRote : public TowerBuffOf<CornAddCriticalRote, 90014> {
 public:
  int addCritiValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addCritiValue = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// The critical value is multiplied by 1 + n percent and divided back on release.
template <class Self, int Id>
class CriticalValueBuff : public TowerBuffOf<Self, Id> {
 public:
  int addCriticalValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  // Id is used because kId comes from a base that depends on the template parameters, where an
  // unqualified name is not looked up.
  void Init() override { addCriticalValue = tower_buffs::Num1(Id); }
  void BuffToTowers(TowerPersonalProperty* t, float) override {
    towerPersonal = t;
    // Unlike the attack buffs these compound: a value of 2 with 50 percent becomes 3, and a
    // further 20 percent makes it 3.6. Dividing undoes them in any order, up to rounding.
    if (t) t->CriticalValue *= Factor();
  }
  void ReleaseBuff() override {
    if (TowerPersonalProperty* t = towerPersonal.get()) t->CriticalValue /= Factor();
  }

 private:
  // Must give the same result at release as at application, and never 0, because release divides
  // by it.
  float Factor() const { return 1.0f + float(addCriticalValue) * 0.01f; }
};

class ZongZIAddCriticalValue : public CriticalValueBuff<ZongZIAddCriticalValue, 90015> {};
class SauasgeCritical : public CriticalValueBuff<SauasgeCritical, 90016> {};
