#pragma once
// Poisons, bleeding and burning: a monster holds one of each, ticking damage until it ends.
#include <cstdint>

#include "battle/buffs/debuffs/DebuffCommon.hpp"

class Methysis final : public debuffs::KeptDebuff {
 public:
  bool isAdd = false;
  int addXiShu = 0;
  engine::Ref<engine::GameObject> game;  // the marker
  float methysisTime = 0;
  float hitValue = 0;
  float time1 = 0;
  float time2 = 0;
  float iceTime = 1.5f;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override;
  // Raises the damage per tick by that many percent, once.
  void AddValue(int addXiShu);

 private:
  float percent_ = 0;
};

class AllMethysis final : public debuffs::KeptDebuff {
 public:
  engine::Ref<engine::GameObject> game;
  float hitValue = 0;
  float time1 = 1;
  float iceTime = 1.5f;

  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;
  void ABuffRemoveMonster() override;
  void Update() override;

 private:
  int32_t percent_ = 0;
};

// Bleeding and burning share their timing: a tick a second until the duration is over, a new hit
// setting the damage and starting the duration again.
class TimedHurt : public debuffs::KeptDebuff {
 public:
  engine::Ref<engine::GameObject> game;
  int32_t damage = 0;
  float time1 = 0;
  float time2 = 0;
  float duration = 0;

  void ABuffRemoveMonster() override;
  void Update() override;

 protected:
  // damage = (int)(percent × 0.01 × hit); the hit is signed for bleeding, a magnitude for burning.
  bool Apply(MonsterPic* target, int value, const char* markerPath);
  virtual TimedHurt* HeldSame(const MonsterPic& m) const = 0;
  virtual int HitBasis(int value) const = 0;
  virtual void Tick(MonsterPic& m) = 0;
  int32_t percent_ = 0;
};

class Bleed final : public TimedHurt {
 public:
  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;

 private:
  TimedHurt* HeldSame(const MonsterPic& m) const override;
  int HitBasis(int value) const override { return value; }
  void Tick(MonsterPic& m) override;
};

class CrayHurt final : public TimedHurt {
 public:
  void Init(int buffValueId) override;
  bool ABuffToMonster(MonsterPic* target, int value) override;

 private:
  TimedHurt* HeldSame(const MonsterPic& m) const override;
  int HitBasis(int value) const override;
  void Tick(MonsterPic& m) override;
};
