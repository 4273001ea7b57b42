#pragma once
// A player's hands and eyes for one level: from the hub's battle tab through the build phases and
// waves to the result panel and back, by clicks and drags through the real input and hit test,
// judging only from what the screen shows. Each build phase is played as a careful player would:
// equal pieces merged, tower and cell pieces placed, the slot used and the tray refreshed while
// the coins allow. Used by `bunfort --battle-demo` and by the tests that play a level end to end.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/player.hpp"

namespace app {

struct LevelPlay {
  bool reachedResult = false;
  bool cleared = false;
  int waves = 0;
  int picks = 0;
  // What the hands did in the build phases.
  int drags = 0;
  int placed = 0;
  int merges = 0;
  int refreshes = 0;
  int cellPieces = 0;
  int stored = 0;
  bool backAtHub = false;
  // What went wrong when the level could not be played to its end.
  std::string problem;
  // One line per wave and one for the result, as printed.
  std::vector<std::string> lines;
};

// The open hub's save as a player's who has played this far: the new-player guide over and the
// levels before this one cleared; the battle tab shows the level.
void ReachLevel(int level);

// The hub must be open. The level shown on the battle tab is played.
LevelPlay PlayShownLevel(engine::Player& player, std::FILE* out = nullptr);

}  // namespace app
