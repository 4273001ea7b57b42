#pragma once
// The steamed bun: a support tower whose buffs reach the towers on the four cells next to it.
#include <array>
#include <vector>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/ZonePool.hpp"

class BaoZiTowerProperty : public TowerPersonalProperty {
 public:
  // Above, below, left and right of the tower's cell.
  std::array<ZonePool::ItemPos, 4> effectArea{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};

  bool IsSupportTower() const override { return true; }
  // The shooting towers on those cells, in that order; a piece covering two of them is listed
  // twice. Empty while the bun's piece is off the board.
  std::vector<TowerPersonalProperty*> GetAreaTower() const;
};
