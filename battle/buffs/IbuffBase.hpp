#pragma once
// A monster debuff, made by the battle buff manager for one buff-value id and offered a hit.
class MonsterPic;

class IbuffBase {
 public:
  virtual ~IbuffBase() = default;

  virtual void Init(int buffValueId) = 0;
  // Applies the effect of one hit (value is the signed hit value, 0 from a picked buff); true
  // keeps the debuff on the monster.
  virtual bool ABuffToMonster(MonsterPic* monster, int value) = 0;
  virtual void ABuffRemoveMonster() = 0;
  virtual void Update() = 0;
};
