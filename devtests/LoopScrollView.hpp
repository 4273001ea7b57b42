#pragma once
// A vertical scroll view over a long list in a grid of a fixed number of columns that makes only
// as many cell objects as fit in the view plus one row: cells leaving the view at one edge are
// hidden, queued and reused for the entries coming in at the other edge.
#include <deque>
#include <memory>
#include <vector>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_event.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace LoopScroolView {

// The base of the caller's entries.
class LoopItemData {
 public:
  LoopItemData() = default;
  explicit LoopItemData(int i) : index(i) {}
  virtual ~LoopItemData() = default;
  int index = 0;
  bool isEmpty = false;
};

using LoopItemDataPtr = std::shared_ptr<LoopItemData>;

struct XY {
  int x = 0, y = 0;
  bool operator==(const XY&) const = default;
};

// One cell; a concrete cell shows its entry in UpdateInfor.
class LoopItem : public engine::Component {
 public:
  XY topLeftXy;
  LoopItemDataPtr data;
  int Id() const { return data ? data->index : -1; }
  XY TopLeftXy() const { return topLeftXy; }
  virtual void UpdateInfor(const LoopItemDataPtr& d) = 0;
};

struct Padding {
  float left = 0;
  float top = 0;
};

class LoopContent : public engine::Component {
 public:
  engine::Vec2 cellSize;
  int constraintCount = 3;
  engine::Vec2 spacing{1, 1};
  // In use, by entry index: always a contiguous run of entries.
  std::vector<engine::Ref<LoopItem>> showItems;
  int totalRow = 0;
  int viewRow = 0;
  const engine::Template* itemTemplate = nullptr;
  std::vector<LoopItemDataPtr> loopItemDatas;
  engine::Vec2 frame;
  Padding padding;
  std::deque<engine::Ref<LoopItem>> pool;

  void InitInfor(engine::Vec2 frameSize, engine::Vec2 cell, int columns, Padding pad, engine::Vec2 space,
                 const engine::Template* item, std::vector<LoopItemDataPtr> datas);
  void UpdateContentCapacity();
  void Refresh(float progress) { JumpTo(progress); }
  void JumpTo(float progress);
  void UpSlide();
  void DownSlide();
  void AddItem(LoopItem& cell, bool addFirst);
  void RemoveItem(int index, bool alignAfter);
  LoopItem* Spawn();
  void Recycle(LoopItem& cell);
  XY TopLeftXY(int index) const;
  engine::Vec2 GetAncPosiByTopLeftXy(int column, int row) const;
  int TopRowCount() const;
  int BottomRowCount() const;
  void RefreshAllItem();
  engine::RectTransform* First() const;
  engine::RectTransform* Last() const;
  float TopPosi() const;
  float BottomPosi() const;

  // Cell objects ever made, in use or queued.
  int createdCount() const { return created_; }

 private:
  int Count() const { return int(loopItemDatas.size()); }
  // Puts the cell on the entry's place in the grid and shows the entry.
  void Place(LoopItem& cell, int entry);
  int created_ = 0;
};

class LoopScrollView : public engine::Component {
 public:
  Padding padding;
  engine::Ref<LoopContent> loopContent;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Vec2 viewSize;
  // The cell in the scene that gives the size; copies are built from itemPrefab, the object
  // template it was made from.
  engine::Ref<LoopItem> itemTemplate;
  const engine::Template* itemPrefab = nullptr;
  engine::Vec2 spacing{1, 1};
  int constraintCount = 3;
  std::vector<LoopItemDataPtr> loopItemDatas;
  engine::Vec2 last;

  void OnStart() override;
  void OnDestroy() override;
  void InitInfor(std::vector<LoopItemDataPtr> entries);
  void Refresh();
  void OnSlide(engine::Vec2 position);

 private:
  bool listening_ = false;
};

}  // namespace LoopScroolView
