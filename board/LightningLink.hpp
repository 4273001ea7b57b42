#pragma once
// The lightning between a lifted piece and a piece it can merge with: a looping skeletal
// animation whose two control points follow the two pictures.
#include "engine/routine.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class LightningLink : public engine::Component {
 public:
  engine::Ref<engine::Transform> onePar;
  engine::Ref<engine::Transform> twoPar;
  // Set in the template.
  engine::Ref<engine::Transform> controlOne;
  engine::Ref<engine::Transform> controlTwo;
  engine::AnimationReference animationAsset;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;

  void Initialized(engine::Transform* one, engine::Transform* two);
  void OnUpdate() override;

 private:
  engine::Routine ShowNextFrame();
};
