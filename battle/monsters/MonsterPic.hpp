#pragma once
// One monster of a wave: set up from its row, moved along the path by its wave, hit by towers
// and debuffs, and removed by its wave when it died or arrived.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/buffs/IbuffBase.hpp"
#include "data/tables/MonsterExcelData.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

class Buff;
class HpBar;
class MonsterQueue;
class DesertBattlePlane;

class MonsterPic : public engine::Component {
 public:
  using Path = std::vector<engine::Vec3>;

  std::shared_ptr<const Path> path;
  int32_t nowPosIndex = 0;
  float time1 = 0;
  float timeChanveValue = 0;
  float dicXiShu = 0;
  int32_t defense = 0;
  int32_t hp = 0;
  int32_t iceCount = 0;
  std::vector<engine::Ref<engine::GameObject>> iceEffects;
  int32_t exp = 0;
  int32_t quality = 0;
  float rawSpeed = 0;
  // The owning wave; empty once the wave is gone.
  std::weak_ptr<MonsterQueue> myQueue;
  bool isIdle = false;
  bool isReachEnd = false;
  engine::Ref<HpBar> hpBar;
  std::vector<std::shared_ptr<IbuffBase>> ibuffs;
  std::vector<std::shared_ptr<IbuffBase>> remBuffs;
  float finllayHitRatio = 1;
  MonsterExcelItem item;
  engine::Vec3 offset;

  void Init(const MonsterExcelItem& row, std::shared_ptr<const Path> wavePath, std::shared_ptr<MonsterQueue> monsterQueue);
  void SetBossTeZheng();
  void GetABuff(const Buff& buff);
  void UpdateMove();

  void Hit(int value);
  void HitWithType(int value, int type);
  void HitWithoutDef(int value);
  void HitWhitBuffId(int value, const std::vector<int>& buffsId);
  void MonsetGetABuffWithVlaue(int v, int value);

  void Des();
  void CreatDeathAnimator();
  void CreatHpText(int value);
  void CreatHpText(int value, int type);
  void Reoel();
  void RemoveWithIndex(int index);

  // Current speed in world units per second; 0 while frozen.
  //
  // Slows, speed-ups and freezes overlap in any order, so none of them may save and restore an
  // absolute speed: each speed change is a factor that its end takes away again, and freezes are
  // counted. The speed is the set-up speed times the factors in force, or 0 while any freeze holds.
  float speed() const { return speed_; }
  void AddSpeedFactor(float factor);
  void RemoveSpeedFactor(float factor);
  void Freeze();
  void Unfreeze();
  int freezeCount() const { return freezeCount_; }

  DesertBattlePlane* battleScreen() const;

 private:
  void Damage(int d);
  void QueueForRemoval();
  void RefreshSpeed();

  float speed_ = 0;
  std::vector<float> speedFactors_;
  int freezeCount_ = 0;
  std::vector<std::shared_ptr<IbuffBase>> ticking_;  // this frame's copy of ibuffs, its room kept
};
