#pragma once
// Plays its skeleton's animations by index, and can replay the first one at random intervals.
#include <vector>

#include "engine/routine.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class UISpineMono : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  std::vector<engine::AnimationReference> animations;
  bool isRandomLoop = false;
  float maxTime = 0;
  float minTime = 0;

  void OnEnable() override;
  void OnDisable() override;

  void PlayAnimator(int index, bool isLoop, bool isSetCanvasRender);
  engine::Routine randomLoopPlay();

 private:
  engine::RoutineId loopRoutine_;
};
