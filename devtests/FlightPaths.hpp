#pragma once
// The authors' flight-path demos: a homing flight that leaves at an angle and bends onto its
// target, and a ballistic flight from A to B in a set time.
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

class PaoWuXIan : public engine::Component {
 public:
  engine::Ref<engine::Transform> target_trans;
  float speed = 500;
  float min_distance = 0.5f;
  float distanceToTarget = 0;
  bool move_flag = true;
  engine::Transform* m_trans = nullptr;

  void Init(engine::Transform& target);
  // The start angle the flight drew, in degrees.
  float angleOne() const { return angleOne_; }

 private:
  engine::Routine Parabola();
  float angleOne_ = 0;
};

class PaoWuXian2 : public engine::Component {
 public:
  float time = 3;
  engine::Vec3 pointA;
  engine::Vec3 pointB;
  float g = -10;
  engine::Vec3 speed;
  engine::Vec3 Gravity;
  float dTime = 0;

  void OnStart() override;
  // One physics step.
  void FixedUpdate(float dt);
};
