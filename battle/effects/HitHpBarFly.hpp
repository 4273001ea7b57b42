#pragma once
// A floating damage number: hidden while it waits in the battle screen's queue, then it rises
// over its monster (following it while it lives), swells, shrinks and is gone 1 s of game time
// after its flight began.
#include "engine/math.hpp"
#include "engine/world.hpp"

class MonsterPic;

class HitHpBarFly : public engine::Component {
 public:
  float time1 = 0;
  bool isGameIdle = false;
  // The followed position and the drawn one.
  engine::Vec3 pos;
  engine::Vec3 endPos;
  engine::Vec3 posAddValue;
  engine::Vec3 lastPos;
  float value = 0;
  engine::Ref<MonsterPic> monsterPic;

  void Init(MonsterPic* monsterPic, int value);
  void Fly();

 private:
  // One step of a rise: s runs from 0 to 2; lift is the height at s in units of lengthRatio.
  void RiseStep(float xOffset, float lift);
};
