#pragma once
// A one-shot animated effect: plays its animation once when shown and is gone when it is over.
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class Effect : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  engine::AnimationReference playing;  // set in the editor

  void OnEnable() override;
};
