#pragma once
// The steamed bun: a support tower that never fires; its innate buff adds a flat bonus to the
// towers on the four cells next to it, and while a bun is dragged those cells' towers show a
// marker.
#include <array>
#include <vector>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/ZonePool.hpp"

class ZoneItem;

class BaoZiTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kBaseBuffId = 1021;

  // Above, below, left and right of the tower's cell.
  std::array<ZonePool::ItemPos, 4> effectArea{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
  // The reference cell: the tower's, or the one under the dragged bun.
  ZonePool::ItemPos pos;
  ZonePool::ItemPos pos1;
  bool isAdd = false;
  // Towers showing the preview marker now, and those collected for the next preview.
  std::vector<engine::Ref<Tower>> oldTowers;
  std::vector<engine::Ref<Tower>> newTowers;
  // The next hover refreshes the preview even on the same cell.
  bool isOne = false;

  bool IsSupportTower() const override { return true; }
  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
  void OnUpdate() override;
  void EnterBuilding() override { TowerPersonalProperty::EnterBuilding(); }
  void BeginToBattle() override { TowerPersonalProperty::BeginToBattle(); }
  void DesotoryTower() override;
  void OnDestroy() override;

  // The shooting towers on those cells, in that order; a piece covering two of them is listed
  // twice. Empty while the bun's piece is off the board.
  std::vector<TowerPersonalProperty*> GetAreaTower();
  // The board's drag report: obj is the dragged piece's tower, isSet true at the drop, zoneItem
  // the cell (null off the board).
  void ShowSetEffect(engine::GameObject* obj, bool isSet, ZoneItem* zoneItem);

 private:
  void HideOld();
  void Unsubscribe();
  bool subscribed_ = false;
};
