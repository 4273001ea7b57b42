#pragma once
// The pepper's innate buff, as far as the picked pepper buffs reach it.
#include "battle/buffs/ITowersBuffBase.hpp"

class PepperBaseBuff : public ITowersBuffBase {
 public:
  // Hands the extra-hit buff to the towers being boosted now.
  virtual void Ref() = 0;
};
