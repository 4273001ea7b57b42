#pragma once
// An effect that hands itself back to the UI factory once its animation time is over.
#include <string>

#include "engine/routine.hpp"
#include "engine/world.hpp"

class Heart : public engine::Component {
 public:
  float animationTime = 0;
  std::string resourcePath;

  void OnEnable() override;
  void DestoryEffect();

 private:
  engine::Routine WaitThenGoBack();
};
