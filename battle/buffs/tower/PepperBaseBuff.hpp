#pragma once
// The pepper's innate buff: every pepper cooldown of game time a random board tower gets a
// shorter cooldown for 8.1 s, with a marker; picked pepper buffs add crit, an extra-hit bullet
// buff or boosts that last the wave.
#include <memory>
#include <vector>

#include "battle/buffs/tower/HitItem.hpp"
#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "data/tables/ExcelEnums.hpp"

class PepperTowerProperty;

class PepperBaseBuff : public TowerBuffOf<PepperBaseBuff, 1031> {
 public:
  static constexpr float kBoostLife = 8.1f;
  static constexpr int kCritPick = 9111;
  static constexpr int kExtraHitPick = 9112;
  static constexpr int kWaveLongPick = 9114;

  float value = 0;
  engine::Ref<PepperTowerProperty> pepperTowerProperty;
  float time1 = 0;
  float refTime = 0;
  engine::Ref<TowerPersonalProperty> target;
  engine::Ref<engine::GameObject> bleedEffect;
  std::vector<std::shared_ptr<HitItem>> hitItems;
  std::vector<std::shared_ptr<HitItem>> remHitItem;

  void Init() override {}
  void BuffToTowers(TowerPersonalProperty* tower, float v) override;
  void ReleaseBuff() override;
  void Update() override;

  void GetATowerZiBu();
  // Hands the extra-hit buff to the towers being boosted now.
  void Ref();
  engine::GameObject* CreatEffect(TowerPersonalProperty* tower);
  static void SetUpBuffPos(int seatType, engine::GameObject* game);
  void AddRemItem(const std::shared_ptr<HitItem>& item) { remHitItem.push_back(item); }

 private:
  bool applied_ = false;
};
