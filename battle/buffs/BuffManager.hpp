#pragma once
// The battle's register of buffs, on the battle screen: the picked buffs, the offer pools and
// the rolls of the pick-one-of-three panel, the battle-wide numbers that some monster debuffs
// set and others read, the wave counter of the wave-scaling tower buff, and the maker of monster
// debuffs.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/IbuffBase.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

class DesertBattlePlane;
class MonsterPic;

class BuffManager : public engine::Component {
 public:
  // Ids with a rule of their own: experience x1.5, no special handling, 30 battle coins.
  static constexpr int kExpBuff = 9910;
  static constexpr int kRoundBuff = 9911;
  static constexpr int kCoinBuff = 9912;

  // Upper ends (included) of the offer roll 0..999 for each pool, in roll order; above the
  // last one the roll gives the coin buff.
  static constexpr int kSpecialRollMax = 600;
  static constexpr int kGreenRollMax = 768;
  static constexpr int kBlueRollMax = 932;
  static constexpr int kPurpleRollMax = 947;
  static constexpr int kExpBuffRollMax = 962;
  static constexpr int kRoundBuffRollMax = 980;
  // The roll that a raised offer takes: always in the purple pool.
  static constexpr int kRaisedRoll = kPurpleRollMax;
  // Guide mode: a guide roll 0..99 above this takes the ordinary offer roll.
  static constexpr int kGuideOrdinaryAbove = 30;
  // The most waves the wave-scaling tower buff counts.
  static constexpr int kMaxRounds = 4;

  static inline BuffManager* Instance = nullptr;

  // Picked buffs of this battle, sorted by id.
  std::vector<Buff> buffs;
  DesertBattlePlane* desertBattlePlane = nullptr;
  // "TipCanvas": parent of tower-buff effects.
  engine::Ref<engine::Transform> buffPar;
  // Splash radius and damage factors of the hamburger splash.
  int32_t bloodRangeRad = 1;
  float boomProbility = 1;
  // Poison damage factor; only its debuff changes it, Init leaves it.
  float MethsisProBility = 1;
  // Waves counted for the wave-scaling tower buff, 0 to kMaxRounds, while isAddRound is set.
  int32_t addHitWithRound = 0;
  bool isAddRound = false;
  // The new-player guide's first battle: offers are drawn in guide mode.
  bool isInNewPlatGuite = false;
  // Picks of the experience and wave-scaling buffs.
  int32_t count = 0;
  // The next offer roll is raised into the purple pool (after a rewarded video).
  bool rateUp = false;
  // Every buff id that can be offered in this level, once each.
  std::vector<int32_t> canInTheLevelChanceBuff;
  // Ids already drawn for the offer being built.
  std::vector<int32_t> selectedBuffId;
  std::map<int32_t, std::shared_ptr<IbuffBase>> buffDic;
  // General buff ids, all and by quality, in table order.
  std::vector<int32_t> allGeneralBuffs;
  std::vector<int32_t> GreenGeneralBuffs;
  std::vector<int32_t> BlueGeneralBuffs;
  std::vector<int32_t> PurpleBuffs;
  // The deployed cards' own buff ids whose rows have values; a buff two cards share is in twice.
  std::vector<int32_t> allSpecialBuffs;

  void OnCreate() override { Instance = this; }
  void OnDestroy() override;

  // Per battle screen set-up: the pools, the battle-wide numbers, and the wave subscription.
  void Init(DesertBattlePlane* plane);
  // Rebuilds the special pool and the recipe unlocks from the line-up and the bench.
  void GetBuffInTheLevel();
  // One id for the offer being built, never one already drawn for it nor an owned one that
  // must not come twice; 0 (logged) when no id can be offered at all.
  int GetBuffId();
  // Forgets the ids drawn for the current offer.
  void Clear();
  // Records a picked buff (never the coin buff) and applies it to the wave and the towers.
  void AddBuff(int v);
  // A new battle: no picked buffs, guide mode off.
  void Claer();
  // A wave starts.
  void AddRound();
  // A fresh debuff for a buff-value id, or none for an id without a monster debuff.
  virtual std::shared_ptr<IbuffBase> GetBuff(int v);
  // The buff-value ids that GetBuff makes a debuff for, ascending.
  static std::vector<int> DebuffIds();
  // Landing point of a crab shot: on the path, at or ahead of a random live monster.
  engine::Vec3 GetCarbPos();
  // The monster v places from monster in the current wave (see the battle screen's query).
  MonsterPic* GetMonsterWithDivision(int v, MonsterPic* monster);

  // Steps of the above.
  void AddTocanInTheLevelChanceBuff(int v);
  void SetUnBattleSyn();
  int GetSpecialBuff();
  int RandomBuffIDWithNew();
  bool InZheChancedBuff(int n) const;
  static int SortById(const Buff& x, const Buff& y) { return x.id - y.id; }

  // Two further offer rolls and a table of debuff prototypes that no offer uses.
  // RandomBuffID: a first roll 0..99 below kFirstRollSpecialBelow takes a special buff; else a
  // second roll 0..99 below kSecondRollOrdinaryBelow + kOrdinaryWidenPerCount per pick of 9910
  // and 9911 takes a green or blue buff, and any higher one a purple buff.
  static constexpr int kFirstRollSpecialBelow = 60;
  static constexpr int kSecondRollOrdinaryBelow = 80;
  static constexpr int kOrdinaryWidenPerCount = 10;
  // RandomBuffIDNow: upper ends (included) of a roll 0..999 for special, green and blue buffs;
  // above them purple.
  static constexpr int kNowSpecialRollMax = 499;
  static constexpr int kNowGreenRollMax = 799;
  static constexpr int kNowBlueRollMax = 949;
  // buffDic: one fresh debuff per buff-value id that has a monster debuff.
  void InitBuffDic();
  int RandomBuffIDNow();
  int RandomBuffID();

  static void ResetStatics() { Instance = nullptr; }

 protected:
  // Every draw of the manager: an integer from min to maxExclusive - 1, a real with both bounds.
  virtual int RandomRange(int minInclusive, int maxExclusive);
  virtual float RandomRange(float a, float b);

 private:
  // The id an offer roll r (0..999) gives; 0 when its pool is empty.
  int BuffOfRoll(int r);
  int RandomEntry(const std::vector<int32_t>& pool, const char* poolName);
  bool Acceptable(int id) const;
};
