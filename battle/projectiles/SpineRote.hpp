#pragma once
// Keeps a projectile's skeleton picture ("Spine/Rote") facing against the projectile's own
// direction, so the drawing reads the right way round while it flies.
#include "engine/world.hpp"

class SpineRote : public engine::Component {
 public:
  engine::Ref<engine::Transform> rote;
  engine::Ref<engine::Transform> target;  // never set

  void Init(engine::Transform* target);
  void OnUpdate() override;
};
