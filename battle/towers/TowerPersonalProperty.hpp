#pragma once
// The base of every tower variant: stats from the bag card and the battle row, target choice by
// attack type, firing on the cooldown, and the tower buffs applied for one wave.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/buffs/ITowersBuffBase.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/animator.hpp"
#include "engine/world.hpp"

class Buff;
class Tower;
class DesertBattlePlane;

class TowerPersonalProperty : public engine::Component {
 public:
  // The tower buffs applied now, in order of application.
  std::vector<std::unique_ptr<ITowersBuffBase>> towersBuffs;
  // Picked Special buffs this tower accepts; absent means none.
  std::optional<std::vector<int>> buffID;
  // Buff rows whose monster debuffs this tower's hits carry.
  std::vector<int> chanceBuffIDs;
  std::optional<::battleTowersExcelItem> battleTowersExcelItem;
  // The card whose stats the tower uses; a hybrid keeps the record its template carries.
  std::optional<::towersExcelItem> towersExcelItem;
  engine::Ref<DesertBattlePlane> desertBattlePlane;
  float atkValue = 0;
  float baseAtkValue = 0;
  float baseAtkCD = 0;
  float CriticalRate = 0;
  float CriticalValue = 0;
  float addAttackRate = 0;
  float sumAddAttackRate = 0;
  float baoZiAddAtk = 0;
  float renShenAddSpeed = 0;
  float renshenIsAddCritical = 0;
  float timeVal = 0;
  float attackCD = 0;
  float attackCDRate = 0;
  float SkillValue = 0;
  engine::Ref<engine::GameObject> bullectGo;
  engine::Ref<Tower> tower;
  engine::Ref<engine::Transform> Desert;
  float addAtkValueMaxCount = 0;
  int towerBaseID = 0;
  int index = 0;
  std::string path;
  engine::Ref<engine::Animator> animator;

  // Fires one shot at Desert.
  virtual void Attack();
  // The attack value of one shot; negative marks a critical hit.
  virtual float CalculateAttackValue();
  virtual void ReceiveBuff(Buff* obj);
  virtual void BeginToBattle();
  virtual void EnterBuilding();
  virtual void ResetValue();
  virtual void InitValue(const ::battleTowersExcelItem& item);
  void OnUpdate() override;
  virtual void GetDesert();
  virtual void DesotoryTower();
  void UpdateBuffs();

  // Support towers show no "UpBuff" marker.
  virtual bool IsSupportTower() const { return false; }
  // False when the stats could not be made (no card): such a tower never fires.
  bool hasStats() const { return hasStats_; }

 protected:
  // Picks the target by the row's attack type; the cannon keeps its target on an empty turn.
  void ChooseDesert(bool keepTargetOnEmptyTurn);
  // Set-up steps shared with the hybrids.
  void TakeAnimatorPathAndRow(const ::battleTowersExcelItem& item);
  void FindBattleScreen();
  // Stats from a card: the row's Attack column picks what its Num raises (99 scales instead);
  // withAttackFactor adds the hybrids' attack-factor case; floor is the shortest cooldown.
  void ComputeStats(const ::towersExcelItem* card, bool withAttackFactor, float floor);
  // One standard projectile at Desert.
  void FireBullect(int towerType, int trailQuality);
  // How a variant's standard projectile differs from the base one.
  struct BullectShot {
    engine::Transform* target = nullptr;
    // No value: the projectile keeps the trail its template has.
    std::optional<int> trailQuality;
    // False: the projectile keeps the buff ids its template holds instead of the tower's.
    bool withBuffIds = true;
  };
  // One standard projectile of this tower's row; null when none could be made.
  class Bullect* FireBullect(const BullectShot& shot);
  // The card's type and quality, 0 without a card.
  int CardType() const { return towersExcelItem ? towersExcelItem->Type : 0; }
  int CardQuality() const { return towersExcelItem ? towersExcelItem->Quality : 0; }
  // The accepted special buffs become the card's skills.
  void TakeCardBuffs();
  // Removes one occurrence of id from the tower's bullet-buff ids; false when it held none.
  bool RemoveOneBuffId(int id);
  // The "Attack" animation at the battle's speed.
  void PlayAttackAnimation();
  // The per-frame step's target bookkeeping and cooldown (firing when due); true when the tower
  // held a live target throughout, the frames in which its buffs tick.
  bool StepTargetAndCooldown();
  // The shortest wait between shots of the per-frame step.
  virtual float FiringFloor() const { return 0.4f; }
  // A target that can still be hit: alive, on the field and not yet at zero health.
  static bool IsLiveTarget(const engine::Transform* target);
  // Applies the tower buffs of one picked buff.
  void ApplyBuff(const Buff& b);
  float CardSkillValue() const { return towersExcelItem ? towersExcelItem->SkillValue : 0.0f; }

  bool hasStats_ = false;

 private:
  friend class Tower;
  // The owning Tower as Init set it; its handle reads null while the object is being destroyed,
  // which is exactly when DesotoryTower runs.
  Tower* owner_ = nullptr;
};
