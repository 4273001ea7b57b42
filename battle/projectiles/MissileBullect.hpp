#pragma once
// The laser hybrid's missile: rises from its launcher, then closes in on its target. Only a
// routine of the laser hybrid that nothing starts would make one.
#include <vector>

#include "engine/math.hpp"
#include "engine/physics2d.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class TowerPersonalProperty;

class MissileBullect : public engine::Component, public engine::TriggerHandler2D {
 public:
  float value = 0;
  engine::Vec3 starPos;
  engine::Ref<engine::Transform> desert;
  engine::Ref<engine::SkeletonAnimation> skeleton;
  std::vector<engine::AnimationReference> animations;
  std::vector<int> buffsId;
  bool isOne = false;
  int type = 0;
  // 1 rising, 2 closing in, 3 a pause before rising again.
  int state = 0;
  float time1 = 0;
  // The owning laser hybrid: it chooses a new target when the old one is gone.
  engine::Ref<TowerPersonalProperty> doubleChangAndHumble;

  void Init(float v, engine::Transform* desert, engine::Transform* atkPos, const std::vector<int>& chanceBuffIDs,
            int type, TowerPersonalProperty* doubleChangAndHumble);

  void OnUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
