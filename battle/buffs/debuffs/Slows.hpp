#pragma once
// Slows and freezing. Each one changes its monster's speed by a factor that its end takes back,
// or holds a counted freeze, so slows, freezes and dashes that overlap in any order leave the
// monster at its own speed once they are all over.
#include <functional>

#include "battle/buffs/debuffs/DebuffCommon.hpp"
#include "engine/skeleton.hpp"

class SpeedLower final : public debuffs::KeptDebuff {
 public:
  // The build phase panel's count of ice-qilin pieces on the board; none answers 0.
  static inline std::function<int()> GetBinJiLinCount;

  int32_t slow = 0;  // percent
  float duration = 0;
  float cap = 0;
  float time1 = 0;
  // Counted on the monster and acting on its speed with a marker shown; at most cap slows act
  // at once, the others only count until an acting one ends.
  bool acting = false;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override;

  float factor() const { return 1.0f - float(slow) * 0.01f; }
};

class CommonSpeedLower final : public IbuffBase {
 public:
  int32_t slow = 0;

  void Init(int buffValueId) override;
  // For good, for any hit value: never kept.
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override {}
  void Update() override {}
};

class Freeze final : public debuffs::KeptDebuff {
 public:
  int32_t chance = 0;
  float duration = 0;
  float time1 = 0;
  engine::Ref<engine::GameObject> game;
  engine::Ref<engine::SkeletonGraphic> look;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override;
};
