#pragma once
// Picked buffs that switch on a behaviour of their own tower kind; on a tower of another kind
// they do nothing.
#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "battle/towers/CornTowerProperty.hpp"
#include "battle/towers/CrabTowerProperty.hpp"
#include "battle/towers/CrayTowerProperty.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "battle/towers/SauasgeTowerProperty.hpp"
#include "battle/towers/ZongZiTowerProperty.hpp"

class CornAtkAddSpeed : public TowerBuffOf<CornAtkAddSpeed, 90004> {
 public:
  int addSpeedNum = 0;
  int addSpeedMaxCount = 0;
  engine::Ref<CornTowerProperty> corn;

  void Init() override;
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// Every third shot a sure crit.
class SauasgeDoubleTwo : public TowerBuffOf<SauasgeDoubleTwo, 90017> {
 public:
  engine::Ref<SauasgeTowerProperty> towerProperty;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// Every second shot a sure crit.
class SauasgeDoubleValue : public TowerBuffOf<SauasgeDoubleValue, 90018> {
 public:
  engine::Ref<SauasgeTowerProperty> towerProperty;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// A second bullet after each shot; the row's count and interval are the zongzi's own.
class ZongZiTwoAtkBuff : public TowerBuffOf<ZongZiTwoAtkBuff, 90019> {
 public:
  engine::Ref<ZongZiTowerProperty> property;
  int atkCount = 0;
  float iceTime = 0;

  void Init() override;
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// Split shots stay on for the rest of the tower's life.
class CrayDivision : public TowerBuffOf<CrayDivision, 90024> {
 public:
  engine::Ref<CrayTowerProperty> cray;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override {}
};

// The crab counts its own hits; the wave's end clears the count.
class CarbAddBoomValue : public TowerBuffOf<CarbAddBoomValue, 90030> {
 public:
  engine::Ref<CrabTowerProperty> crab;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override;
};

// Every fourth duck a super duck; the count restarts with each application.
class RoastRepel : public TowerBuffOf<RoastRepel, 90032> {
 public:
  int addAtkValue = 0;
  engine::Ref<RoastDuckTowerProperty> towerPersonal;

  void Init() override { addAtkValue = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override {}
};

// The pepper's boost reads this pick from its own bullet-buff list; the buff does nothing.
class PepperExtraCir : public TowerBuffOf<PepperExtraCir, 90033> {
 public:
  int addCriticalValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty*, float) override {}
  void ReleaseBuff() override {}
};

// Picked during a wave, the towers the pepper boosts at that moment get the extra hit.
class PepperExtraHit : public TowerBuffOf<PepperExtraHit, 90035> {
 public:
  int addCriticalValue = 0;
  engine::Ref<TowerPersonalProperty> towerPersonal;

  void Init() override { addCriticalValue = tower_buffs::Num1(kId); }
  void BuffToTowers(TowerPersonalProperty* t, float) override;
  void ReleaseBuff() override {}
};
