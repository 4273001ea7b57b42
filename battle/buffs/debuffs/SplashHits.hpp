#pragma once
// Explosions, tears and ice storms: hits that reach the monsters around the target.
#include <cstdint>

#include "battle/buffs/debuffs/DebuffCommon.hpp"

class CarbBoom final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class HameburdBomm final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class BoomKing final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class CaryAndCrabRend final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class RangeHit final : public debuffs::InstantDebuff {
 public:
  // Always the ice-storm row, whatever id it is made for.
  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class FreezeExterHit final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class FreezeBommKing final : public debuffs::InstantDebuff {
 public:
  int32_t chance = 0;
  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

// Marks a monster hit by the ice storm: when it leaves the field it may shatter onto those around.
class DelAndCreadFreezeHit final : public debuffs::KeptDebuff {
 public:
  int32_t chance = 0;
  float range = 0;
  float factor = 0;
  double hitValue = 0;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override {}
};

// The ice-storm row that the storm and the shatter read.
inline constexpr int kIceStormRow = 90028;
