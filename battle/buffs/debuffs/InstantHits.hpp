#pragma once
// Extra hits on the target alone, the damage-taken mark and the battle-wide setters; none of
// them is kept (the deepen debuff leaves only its mark).
#include <cstdint>

#include "battle/buffs/debuffs/DebuffCommon.hpp"

class EliteMonsteHie final : public debuffs::InstantDebuff {
 public:
  void Init(int /*buffValueId*/) override {}
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class ExtreOneHundredHit final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class BleedTenPercent final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class BaoCanDiMiaoSha final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

// Deepens the damage the target and the monsters around it take, once per monster; an
// uninitialised instance on a monster's list is the mark that it was deepened.
class BloomAndDeepenHit final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
  bool active() const { return true; }
};

class AddMethysisNum final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class BloomAddRange final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

class BoomHitProbility final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* target, int value) override;
};

// Its tower buff of the same id acts; on monsters it does nothing.
class Division final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* /*target*/, int /*value*/) override { return false; }
};

class SameMonsterAddHit final : public debuffs::InstantDebuff {
 public:
  bool ABuffToMonster(MonsterPic* /*target*/, int /*value*/) override { return false; }
};

// Leaves a poison cloud where its monster dies or leaves the field.
class IdleCreatPoisonouse final : public debuffs::KeptDebuff {
 public:
  int32_t damage = 0;
  float radius = 0;
  float lifetime = 0;
  bool isCreat = false;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override;

 private:
  void CreatCloud();
  int32_t percent_ = 0;
};
