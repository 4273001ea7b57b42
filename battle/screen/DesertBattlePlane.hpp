#pragma once
// The battle screen: the monster path, the run's waves and their controller, the monster
// queries of the towers, experience, the end of a wave, the end point, the effect layers and
// the queue of damage numbers. The HUD, the buff strip, the revive offer and the result panel
// are completed by the battle flow.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class Buff;
class BuffManager;
class EffectManger;
class FinallyPoint;
class HitHpBarFly;
class MonsterPic;
class MonsterQueue;

class DesertBattlePlane : public BasePanel {
 public:
  // World positions of the children of "ShakeParent/MonsterPath", in child order.
  std::vector<engine::Vec3> monsterPath;
  float monsterMoveSpeed = 0;
  engine::Ref<engine::Transform> monsterPar;
  engine::Ref<engine::Transform> hpBarPar;
  engine::Ref<engine::Transform> hitHpBarPar;
  engine::Ref<BuffManager> buffManager;
  engine::Ref<FinallyPoint> finallyPoint;
  engine::Ref<EffectManger> effectManger;
  bool isEndLess = false;
  std::vector<std::shared_ptr<MonsterQueue>> queues;
  int nowMonserQueue = -1;
  int GetSilverNum = 0;
  bool islevelClearance = false;
  bool isPasueWithBuffPlane = false;
  bool isSettingPause = false;
  int playerLevel = 1;
  int playerExp = 0;
  int coinNum = 0;

  // A damage number waiting to be shown.
  struct HpTextCommend {
    int value;
    int type;  // 0 for the plain number
    engine::ObjectId monster;
    std::string text;
    engine::Ref<HitHpBarFly> fly{};  // the hidden number, shown when its turn comes
  };
  std::deque<HpTextCommend> hitText;

  // Until the revive offer and the result panel are built, what was asked of them: how often
  // the revive was offered, and the waves passed of every lost run shown.
  int againLivingEnters = 0;
  std::vector<int> endPlanePassRounds;

  void InitPanel() override;
  void EnterPanel() override;

  void GetPath();
  void GetLevlelItem(int playerChaneLevelIndex);
  void ClearFowardMonster();
  void AddRound();
  void OnUpdate() override;

  MonsterPic* GetRandomMonster() const;
  MonsterPic* GetTheForeFrontMonster() const;
  MonsterPic* GetMonsterWithPos(int posIndex) const;
  MonsterPic* GetLastMonster() const;
  MonsterPic* GetQualityTwoMonster() const;
  MonsterPic* GetMonsterWithDivision(MonsterPic* monster, int v) const;

  void FinallyPointHit(int quality);
  void SetHp(int hp);
  // The revive offer (what its Enter does to the battle: the game is held).
  void AgainLivingEnter();
  // The run is lost: the game is held and the result panel shows the waves passed.
  void ShowEndPlane();
  void EnqueueHpTextCommend(int value, MonsterPic* monster);
  void EnqueueHpTextCommend(int value, MonsterPic* monster, int type);
  void CreatHitText();
  void AddExp(int exp);
  void TheRoundIsOver();
  void ShowDargModelPanel();
  void HalfWayHaveAbuff(Buff* buff);
  // Rebuilds the strip of picked buffs.
  void UpdateBuffPoolUI();
  void ClearMonser();

  bool isPasue() const;
  void SetIsPasue(bool value);

  // The current wave, or null before the first wave and past the last.
  MonsterQueue* CurrentQueue() const;

  // The panel registered as "DesertBattlePlane", or null.
  static DesertBattlePlane* Registered();

 private:
  engine::Routine WaitTwoMin();
  std::shared_ptr<MonsterQueue> MakeWave(int sweepId, float hpRate);
  bool ReadLevelWaves(int level, std::vector<std::string>& sweeps, std::vector<std::string>& rates);
  void QueueHpText(int value, MonsterPic* monster, bool typed, int type, std::string text);
  // Drops the numbers still waiting; they are never shown.
  void DropHitText();
  // The wave whose end was acted on, so a wave that keeps reporting its end ends once.
  int roundOverWave_ = -1;
};
