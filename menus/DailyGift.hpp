#pragma once
// The grants of the daily rewards (online time, check-in, endless boxes): fragments drawn and
// booked into the bag, then diamonds, coins, power and coupons, each with its analytics and
// sound. The shared reward pop-up shows them once it is built; until then the grants reach the
// records alone (ShowOnGiftPlane is the one place that will hand them to it).
#include "framework/GameStatic.hpp"

struct DailyGift {
  int gold = 0;
  int diamond = 0;
  int power = 0;
  int green = 0;
  int blue = 0;
  int purple = 0;
  int coupons = 0;
};

// Draws that many random fragments of quality 1, 2 and 3, adds them to the bag and returns them.
GameStatic::DebrisDraws GetSuiPian(int green, int blue, int purple);

// Grants the gift into the records; nothing is saved here. `share` is whether the pop-up keeps
// its share button.
void GrantDailyGift(const DailyGift& gift, bool share);

// What the reward pop-up is to show of a grant; until the pop-up exists it logs the grant and
// refreshes the hub as the pop-up's close does.
void ShowOnGiftPlane(const GameStatic::DebrisDraws& fragments, const DailyGift& gift, bool share);
