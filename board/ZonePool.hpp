#pragma once
// The seat board: 35 cells in five columns and seven rows, indexed by grid position, painted
// green or red under a dragged piece, and re-assigned when edit mode shifts the playable area.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/world.hpp"

class ZoneItem;
class TowersItem;
class BasePanel;

class ZonePool : public engine::Component {
 public:
  // A cell coordinate: x 0..4 from the left, y 0 for the top row down to -6.
  struct ItemPos {
    int32_t xIndex = 0;
    int32_t yIndex = 0;
    bool operator==(const ItemPos&) const = default;
    // The cell-index order: rows from the top, then columns from the left.
    std::strong_ordering operator<=>(const ItemPos& o) const {
      if (auto c = o.yIndex <=> yIndex; c != 0) return c;
      return xIndex <=> o.xIndex;
    }
  };

  static constexpr int kColumns = 5;
  static constexpr int kRows = 7;
  static constexpr int kCells = kColumns * kRows;

  // Set in the editor: the parent of the 35 cells, in index order, under a grid layout.
  engine::Ref<engine::Transform> ZoneContent;
  std::vector<engine::Ref<ZoneItem>> zoneItems;
  // Keyed in cell-index order, so walking it walks the cells by index.
  std::map<ItemPos, engine::Ref<ZoneItem>> GridPointToZoneItem;
  std::vector<engine::Ref<ZoneItem>> GreenLight;
  std::vector<engine::Ref<ZoneItem>> RedLight;

  static bool OnGrid(ItemPos p) { return p.yIndex <= 0 && p.yIndex > -kRows && p.xIndex >= 0 && p.xIndex < kColumns; }
  // The grid position of cell index k.
  static ItemPos PosOfIndex(int k) { return {k % kColumns, -(k / kColumns)}; }
  // The art set of a level's board pictures: 1, 3, 5 or 7.
  static int ArtSetOfLevel(int level);
  // The build panel the board lives in ("DargModelPanel" of the current scene), or null.
  static BasePanel* FindDargModelPanel();

  void Init();
  void waitToHide();
  // The cell at that index, or null (logged) for an index off the board.
  ZoneItem* GetZoneItem(int index) const;
  // The index of the first cell named like the given one; -1 when there is none.
  int GetIndex(const ZoneItem* enterMainZone) const;
  // Indexes of the shown cells, ascending.
  std::vector<int> GetAlivingPool() const;
  // Prepares the board for a restored run; returns the listed cells that are hidden now.
  std::vector<ZoneItem*> ShowPool(const std::vector<int>& playerHaveSquare);
  // Moves every placed piece onto the cells shifted by the offset; returns the pieces by the
  // positions they covered before.
  std::map<ItemPos, engine::Ref<TowersItem>> MoveTowersItem(ItemPos offsetPos);
  ZoneItem* GetTowerIndex(const TowersItem* towersItem) const;

  void ShowGreenItem(const std::vector<ZoneItem*>& obj);
  void ShowRedItem(const std::vector<ZoneItem*>& obj);
  void EndingDarg();

  // The painting rules of a grid's highlights, shared by the board and the edit mode's grid.
  using Lights = std::vector<engine::Ref<ZoneItem>>;
  static void PaintGreen(Lights& green, Lights& red, const std::vector<ZoneItem*>& obj);
  static void PaintRed(Lights& green, Lights& red, const std::vector<ZoneItem*>& obj);
  static void PaintNormal(const Lights& green, const Lights& red);

  void OnEnable() override;
  void OnDisable() override;
};

template <>
struct std::hash<ZonePool::ItemPos> {
  size_t operator()(const ZonePool::ItemPos& p) const noexcept {
    return std::hash<int64_t>()((int64_t(p.xIndex) << 32) ^ int64_t(uint32_t(p.yIndex)));
  }
};
