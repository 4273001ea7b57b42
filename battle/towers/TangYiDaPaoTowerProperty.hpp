#pragma once
// The cannon hybrid (corn and candied haw): its firing animation makes a shell on one event and
// launches every waiting shell on the next; a monster it chose before takes more damage each
// time it is chosen again; its cooldown is at least 2.5 s.
#include <unordered_map>
#include <vector>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "engine/listener_id.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton.hpp"

class TangYiDaPaoTowerProperty : public HybridizeTowerPeosonalProperty {
 public:
  engine::Ref<engine::Transform> lodTarget;
  // The count used by the last damage computation.
  int addValueNum = 0;
  // Damage growth per count.
  float addValue = 0;
  float monsterDef = 0;
  // Per monster object, how many times the tower chose it again; never cleared.
  std::unordered_map<engine::ObjectId, int> hitMonsterHit;
  // Template references: the cannon's skeleton, its firing (0) and idle (1) animations, and
  // where shells are made.
  engine::Ref<engine::SkeletonComponent> skeleton;
  std::vector<engine::AnimationReference> animations;
  engine::Ref<engine::Transform> pos;

  static constexpr float kCooldownFloor = 2.5f;
  static constexpr int kGrowthRow = 20001;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void ResetValue() override;
  void Attack() override;
  float CalculateAttackValue() override;
  void GetDesert() override;
  void OnDestroy() override;

  void OnAnimationEvent(engine::TrackEntry& trackEntry, const engine::SkeletonEvent& e);
  void ChanceIndex(int current);
  // A new target for a shell whose own is gone (counts as a choice).
  engine::Transform* GetDesertTransForm();
  engine::Routine ShowAnim();
  void ShowMySpine() {}
  void CreatEffect(engine::Transform* desert) { (void)desert; }

 protected:
  float FiringFloor() const override { return kCooldownFloor; }

 private:
  void LaunchShell();
  engine::ListenerId animationHook_{};
  bool subscribed_ = false;
};
