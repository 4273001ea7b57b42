#pragma once
// The innate buffs of the steamed bun, the boiled dumpling and the qilin hybrid.
#include "battle/buffs/tower/TowerBuffOf.hpp"

class BaoZiTowerProperty;
class ShuiJiaoTowerProperty;

// A flat bonus, the bun's skill value, on every shot of the towers next to the bun.
class BaoZiTowerBaseBuff : public TowerBuffOf<BaoZiTowerBaseBuff, 1021> {
 public:
  float value = 0;
  engine::Ref<BaoZiTowerProperty> baoZiTowerProperty;
  float xishu = 0;
  engine::Ref<engine::GameObject> bleedEffect;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* tower, float v) override;
  void ReleaseBuff() override;
  void CreatEffect(TowerPersonalProperty* tower);
};

// Battle coins, the dumpling's skill value, at each release.
class ShuiJiaoBaseBuff : public TowerBuffOf<ShuiJiaoBaseBuff, 1041> {
 public:
  int addSpeedValue = 0;
  engine::Ref<ShuiJiaoTowerProperty> shuiJiaoTowerProperty;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* tower, float v) override;
  void ReleaseBuff() override;
};

// The bullet buff 2006 on the tower's shots during battle.
class QiLinBaseBuff : public TowerBuffOf<QiLinBaseBuff, 9051> {
 public:
  static constexpr int kBulletBuff = 2006;
  engine::Ref<TowerPersonalProperty> personalProperty;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* tower, float v) override;
  void ReleaseBuff() override;
};
