#pragma once
// One duck: waits hidden in the duck queue, then walks the monster path from the end point back
// to the spawn at 400 units a second of game time. A normal duck is spent on its first monster;
// a super duck hits every monster on its way.
#include <vector>

#include "engine/math.hpp"
#include "engine/physics2d.hpp"
#include "engine/world.hpp"

class RoastDuckTowerProperty;

class RoastDuckBullect : public engine::Component, public engine::TriggerHandler2D {
 public:
  int level = 0;
  // The damage of every hit; negative marks a critical duck.
  int atkValue = 0;
  bool collerDes = false;
  int reoelProbability = 30;
  float speed = 400;
  engine::Ref<RoastDuckTowerProperty> roastDuckTowerProperty;
  // The monster path from the end point to the spawn.
  std::vector<engine::Vec3> path;
  int nowPosIndex = 0;
  float time1 = 0;
  float timeChanveValue = 0;
  float dicXiShu = 0;
  int towerType = 0;
  bool isSuper = false;

  void Init(int level, float atkValue, RoastDuckTowerProperty* towerPersonalProperty, bool isSurper);
  void Show();
  void OnUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void SetPicture();
  void Gone();
  bool spent_ = false;
};
