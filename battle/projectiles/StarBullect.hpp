#pragma once
// A projectile that hits whatever monster it touches with its value. Nothing makes one.
#include "engine/physics2d.hpp"
#include "engine/world.hpp"

class StarBullect : public engine::Component, public engine::TriggerHandler2D {
 public:
  int attackValue = 0;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};
