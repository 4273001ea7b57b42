#pragma once
// BaoCanDi's innate buff: every board tower (but the other support towers) gets a crit bonus for
// the wave, and one random shooting tower after another gets a shorter cooldown and the
// instant-kill bullet buff for 8.1 s of game time.
#include <memory>
#include <vector>

#include "battle/buffs/tower/HitItem.hpp"
#include "battle/buffs/tower/TowerBuffOf.hpp"

class BaoCanDiTowerProperty;

class BaoCandiBaseBuff1 : public TowerBuffOf<BaoCandiBaseBuff1, 1051> {
 public:
  // Crit bonus for all towers.
  float buffvalue = 0;
  // Cooldown seconds a boost removes.
  float value = 0;
  engine::Ref<BaoCanDiTowerProperty> pepperTowerProperty;
  // Game time since the last pick, and the pick period.
  float time1 = 0;
  float time2 = 0;
  engine::Ref<TowerPersonalProperty> target;
  engine::Ref<engine::GameObject> bleedEffect;
  std::vector<std::shared_ptr<HitItem>> hitItems;
  std::vector<std::shared_ptr<HitItem>> remHitItem;

  static constexpr int kCritRow = 20005;
  static constexpr int kInstantKill = 2005;
  static constexpr float kBoostSeconds = 8.1f;

  void Init() override;
  void BuffToTowers(TowerPersonalProperty* towerPersonal, float value) override;
  void ReleaseBuff() override;
  void Update() override;

  void GetATowerZiBu();
  engine::GameObject* CreatEffect(TowerPersonalProperty* tower);
  void Ref() {}
};

