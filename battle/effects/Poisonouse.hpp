#pragma once
// The poison cloud left where a poisoned monster died: it hits every monster that enters it and,
// about once a second, those that stay inside, until its lifetime is over.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics2d.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class Poisonouse : public engine::Component, public engine::TriggerHandler2D {
 public:
  engine::Ref<engine::CircleCollider2D> circle;
  float time1 = 0;
  float currentTime = 0;
  int32_t hitValue = 0;
  float time2 = 0;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
  // Appear, loop, vanish; set in the editor.
  std::vector<std::string> animations = {"appear", "loop", "vanish"};
  bool isEnterDisAppear = false;

  void Init(int hitBaiFenBi, float range, float currtTime);
  void OnUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

 private:
  void HitMonster(engine::Collider2D& other);
  void Play(size_t animation, bool loop);
};
