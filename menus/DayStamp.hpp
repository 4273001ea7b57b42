#pragma once
// The stamps of the daily resets. Only a later day resets, so a clock put back pays no day twice;
// but a stamp dated more than a day after the clock's date was written by a clock set wrong (a
// phone set ahead, then corrected), and keeping it would hold every reset until that date.
#include "engine/datetime.hpp"

inline bool StampAheadOfClock(engine::DateTime stamp, engine::DateTime now) {
  return stamp.Date().TotalSecondsSince(now.Date()) > 86400;
}
