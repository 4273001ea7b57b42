#pragma once
// A timed effect: ends after its life time, and can fly a node to a target after a wait.
#include <functional>

#include "engine/routine.hpp"
#include "engine/world.hpp"

class EffectMono : public engine::Component {
 public:
  float LifeTime = 0;
  engine::Ref<engine::Transform> MoveTrans;
  float WaitTimeToMove = 0;
  engine::Vec3 aimPos;
  std::function<void()> DestroyCallback;

  void OnStart() override;
  void OnDestroy() override;

  engine::Routine DestroyThis();
  engine::Routine waiToMove();

 private:
  void RunCallbackOnce();
};
