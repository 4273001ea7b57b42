#pragma once
// One wave of monsters: made ahead of its start, released at the row's intervals, moved and
// ordered once per frame, and asked for targets.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/world.hpp"

class Buff;
class MonsterPic;
class DesertBattlePlane;

class MonsterQueue : public std::enable_shared_from_this<MonsterQueue> {
 public:
  std::deque<int> monserIds;
  std::deque<int> monserIds2;
  float creatMonsterIceTime = 0;
  float time1 = 0;
  bool isCreatMonsetOver = false;
  // Released monsters still on the field, foremost first after each frame's sort.
  std::vector<engine::Ref<MonsterPic>> monsters;
  std::shared_ptr<const std::vector<engine::Vec3>> path;
  std::vector<engine::Ref<MonsterPic>> remMonsters;
  std::vector<float> creatTimes;
  int nowCreatIndex = 0;
  engine::Ref<engine::Transform> monsterPar;
  engine::Ref<DesertBattlePlane> desertBattlePlane;
  bool isOver = false;
  float MosterHpRate = 1;
  float MosterSpeedRate = 1;
  std::deque<engine::Ref<MonsterPic>> perMonster;

  // v: monster ids separated by ","; monsterTime: release intervals in seconds separated by ",".
  MonsterQueue(std::string_view v, std::vector<engine::Vec3> path, engine::Transform* monsterPar,
               DesertBattlePlane* desertBattlePlane, std::string_view monsterTime, float MosterHpRate,
               float MosterSpeedRate);

  void StarCreatMonster();
  void Update();
  void HaveOneMonsterIdle(MonsterPic* monsterPic);

  MonsterPic* ForeFrontMonster() const;
  MonsterPic* GetMonsterWithPos(int posIndex) const;
  MonsterPic* GetRandomMonster() const;
  MonsterPic* GetQualityTwoMonster() const;
  MonsterPic* GetMonsterWithDivision(MonsterPic* monster, int v) const;

  void HalfWayHaveAbuff(const Buff& buff);
  void Clear();
  void Des();
  void AddExp(int exp);
  std::string ToString() const { return std::to_string(monserIds.size()); }

 private:
  void Release();
  void MakeShadow(MonsterPic& m);
  void DropParked(bool handBack);
  int PositionOf(const MonsterPic* m) const;

  std::vector<MonsterPic*> order_;      // scratch for the frame's sort
  std::vector<engine::ObjectId> drawOrder_;  // the order the siblings were last put in
};
