#pragma once
// The grants of the daily rewards (online time, check-in, endless boxes): fragments drawn by the
// shop tab and booked into the bag, then diamonds, coins, power and coupons, each with its
// analytics and sound, all shown on the reward pop-up.
#include "engine/int_dict.hpp"

struct DailyGift {
  int gold = 0;
  int diamond = 0;
  int power = 0;
  int green = 0;
  int blue = 0;
  int purple = 0;
  int coupons = 0;
};

// Grants the gift into the records, shows it on the reward pop-up and refreshes the hub, which
// saves. `share` is whether the pop-up keeps its share button.
void GrantDailyGift(const DailyGift& gift, bool share);

// Puts a granted reward on the reward pop-up, currencies before the fragments.
void ShowOnGiftPlane(const engine::IntDict<int>& fragments, const DailyGift& gift, bool share);
