#pragma once
// Plays one animation of its skeleton after a delay, optionally scaling the object meanwhile, then
// tells its creator and can remove its object.
#include <functional>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class UISpineAnimator : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  engine::AnimationReference playing;
  bool isLoop = false;
  float StartTime = 0;
  std::function<void()> endCallback;
  bool isScale = false;
  float ScaleTime = 0;
  engine::Vec3 startScale;
  engine::Vec3 endtScale;
  bool isDestory = false;
  bool CloseAllowMultipleCanvasRenderers = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  engine::Routine startPlayAnimator();

 private:
  engine::RoutineId playRoutine_;
};
