/*
 * Lays a short run of cells over a long list and moves them as the view scrolls. LoopScrollView
 * measures the viewport and passes the entries to LoopContent, which sizes itself for all rows and
 * spawns the first cells. OnSlide then compares the new position with the last one and shifts a
 * row or rebuilds the run. Cells go back and forth between showItems and pool. Each entry's index
 * must equal its position in the list, because the run grows from the Ids at its two ends.
 */
#include "devtests/LoopScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"

namespace LoopScroolView {

// ---- LoopContent ----

void LoopContent::InitInfor(engine::Vec2 frameSize, engine::Vec2 cell, int columns, Padding pad, engine::Vec2 space,
                            const engine::Template* item, std::vector<LoopItemDataPtr> datas) {
  frame = frameSize;
  cellSize = cell;
  // The row arithmetic divides by this, so it must be at least 1.
  constraintCount = std::max(columns, 1);
  padding = pad;
  spacing = space;
  itemTemplate = item;
  loopItemDatas = std::move(datas);
  UpdateContentCapacity();
}

void LoopContent::UpdateContentCapacity() {
  const int n = constraintCount, count = Count();
  // Rounds up: 10 entries in 3 columns give (10 + 2) / 3 = 4 rows.
  totalRow = (count + n - 1) / n;
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    engine::Vec2 size = rect->sizeDelta();
    size.y = padding.top + cellSize.y * float(totalRow) + spacing.y * float(std::max(totalRow - 1, 0));
    rect->SetSizeDelta(size);
  }
  const float rowPitch = std::floor(cellSize.y + spacing.y);
  // One row more than the frame holds, so a row half out at the top leaves no gap below: a frame
  // of 250 with a pitch of 101 gives ceil(2.48 + 1) = 4.
  viewRow = rowPitch > 0 ? int(std::ceil(frame.y / rowPitch + 1)) : 1;
  const int shown = int(showItems.size());
  const int capacity = std::min(count, viewRow * n);
  for (int i = shown; i > count; --i) RemoveItem(int(showItems.size()) - 1, false);
  // Each added cell takes the entry after the last one, so a first fill shows entries 0, 1, 2 and
  // on.
  for (int i = shown; i < capacity; ++i)
    if (LoopItem* cell = Spawn()) AddItem(*cell, false);
}

void LoopContent::JumpTo(float progress) {
  // With fewer rows than the view takes there is no other run to move to, so the cells are just
  // shown afresh.
  if (totalRow < viewRow) {
    RefreshAllItem();
    return;
  }
  // Counted before the cells are queued, so that the new run is as long as the old one.
  const int m = int(showItems.size());
  if (m == 0) return;
  while (!showItems.empty()) RemoveItem(int(showItems.size()) - 1, false);
  const float p = std::clamp(progress, 0.0f, 1.0f);
  // Progress 1 is the top of the list. With 3 columns, 100 rows, 6 of them in view and progress
  // 0.5, the first row is floor(0.5 * 94) = 47 and the first entry 141.
  const int first = constraintCount * std::max(0, int(std::floor((1 - p) * float(totalRow - viewRow))));
  LoopItem* cell = Spawn();
  if (!cell) return;
  cell->gameObject().SetActive(true);
  // Placed directly, since AddItem would start an empty run at entry 0.
  Place(*cell, first);
  showItems.emplace_back(cell);
  for (int i = 1; i < m; ++i) {
    LoopItem* next = Spawn();
    if (!next) return;
    // Past the last entry the remaining cells go in front. With 10 entries, 3 columns and 9 cells
    // starting at entry 3, the run reaches 9 and then takes 2 and 1.
    AddItem(*next, showItems.back()->Id() >= Count() - 1);
  }
}

void LoopContent::UpSlide() {
  if (showItems.empty() || showItems.back()->Id() == Count() - 1) return;
  // Taken once before the loop, as the top row changes while its cells leave.
  const int rows = TopRowCount();
  for (int i = 0; i < rows && showItems.back()->Id() < Count() - 1; ++i) {
    RemoveItem(0, false);
    if (LoopItem* cell = Spawn()) AddItem(*cell, false);
  }
}

void LoopContent::DownSlide() {
  if (showItems.empty() || showItems.front()->Id() == 0) return;
  // The bottom row may be short: 10 entries in 3 columns leave entry 9 alone there, so one cell
  // moves up.
  const int rows = BottomRowCount();
  // Stops at the first entry, so no cell is taken away without one coming in.
  for (int i = 0; i < rows && showItems.front()->Id() > 0; ++i) {
    RemoveItem(int(showItems.size()) - 1, false);
    if (LoopItem* cell = Spawn()) AddItem(*cell, true);
  }
}

void LoopContent::AddItem(LoopItem& cell, bool addFirst) {
  cell.gameObject().SetActive(true);
  cell.transform().SetParent(&transform(), false);
  int entry = 0;
  // The run stays contiguous because the new entry is the neighbour of the one at that end.
  if (!showItems.empty()) entry = addFirst ? showItems.front()->Id() - 1 : showItems.back()->Id() + 1;
  if (entry < 0 || entry >= Count()) {
    // No entry there: the cell goes back to the queue rather than stay shown untracked.
    Recycle(cell);
    return;
  }
  Place(cell, entry);
  if (addFirst && !showItems.empty())
    showItems.insert(showItems.begin(), engine::Ref<LoopItem>(&cell));
  else
    showItems.emplace_back(&cell);
}

void LoopContent::RemoveItem(int index, bool alignAfter) {
  if (showItems.empty() || index < 0 || index >= int(showItems.size())) return;
  // Closes the gap: taking entry 5 out of 4 to 7 moves the cells of 6 and 7 to entries 5 and 6.
  if (alignAfter)
    for (size_t i = size_t(index) + 1; i < showItems.size(); ++i)
      if (LoopItem* cell = showItems[i].get()) Place(*cell, cell->Id() - 1);
  // Copied before the erase, which removes the reference from the run.
  engine::Ref<LoopItem> removed = showItems[size_t(index)];
  showItems.erase(showItems.begin() + index);
  if (LoopItem* cell = removed.get()) Recycle(*cell);
}

// Takes the cell that has waited longest, dropping empty references on the way, and copies the
// template only when the queue is used up. Callers must expect null.
LoopItem* LoopContent::Spawn() {
  while (!pool.empty()) {
    engine::Ref<LoopItem> cell = pool.front();
    pool.pop_front();
    if (cell) {
      cell->gameObject().SetActive(true);
      return cell.get();
    }
  }
  if (!itemTemplate) {
    engine::log::Error("LoopContent on {}: no cell template to copy", gameObject().name());
    return nullptr;
  }
  engine::GameObject* go = gameObject().world().Instantiate(*itemTemplate, &transform());
  if (!go) return nullptr;
  auto* cell = go->GetComponent<LoopItem>();
  if (!cell) {
    engine::log::Error("LoopContent on {}: the cell template {} has no LoopItem", gameObject().name(), itemTemplate->path);
    gameObject().world().Destroy(go);
    return nullptr;
  }
  ++created_;
  // Anchored to the content's top-left corner, from which GetAncPosiByTopLeftXy measures.
  engine::RectOf(*go).SetAnchors({0, 1}, {0, 1});
  go->SetActive(true);
  return cell;
}

void LoopContent::Recycle(LoopItem& cell) {
  cell.gameObject().SetActive(false);
  pool.emplace_back(&cell);
}

// In 3 columns, index 7 is column 1, row 2.
XY LoopContent::TopLeftXY(int index) const { return {index % constraintCount, index / constraintCount}; }

// The middle of the grid square, with y negative going down. Without padding, with spacing 1 and
// cells of 100, column 1, row 2 lies at (151, -252).
engine::Vec2 LoopContent::GetAncPosiByTopLeftXy(int column, int row) const {
  return {padding.left + spacing.x * float(column) + cellSize.x * (float(column) + 0.5f),
          -(padding.top + spacing.y * float(row) + cellSize.y * (float(row) + 0.5f))};
}

int LoopContent::TopRowCount() const {
  if (showItems.empty()) return 0;
  const int row = showItems.front()->topLeftXy.y;
  // A row holds at most constraintCount cells, so no more need checking; a run that JumpTo filled
  // at the front may begin mid-row.
  const size_t k = std::min(showItems.size(), size_t(constraintCount));
  int count = 0;
  for (size_t i = 0; i < k; ++i) count += showItems[i]->topLeftXy.y == row;
  return count;
}

int LoopContent::BottomRowCount() const {
  if (showItems.empty()) return 0;
  const int row = showItems.back()->topLeftXy.y;
  const size_t k = std::min(showItems.size(), size_t(constraintCount));
  int count = 0;
  for (size_t i = showItems.size() - k; i < showItems.size(); ++i) count += showItems[i]->topLeftXy.y == row;
  return count;
}

void LoopContent::RefreshAllItem() {
  for (const engine::Ref<LoopItem>& ref : showItems)
    if (LoopItem* cell = ref.get()) Place(*cell, cell->Id() < 0 ? 0 : cell->Id());
}

engine::RectTransform* LoopContent::First() const {
  return showItems.empty() ? nullptr : showItems.front()->GetComponent<engine::RectTransform>();
}

engine::RectTransform* LoopContent::Last() const {
  return showItems.empty() ? nullptr : showItems.back()->GetComponent<engine::RectTransform>();
}

float LoopContent::TopPosi() const {
  const engine::RectTransform* first = First();
  return first ? first->transform().position().y + cellSize.y / 2 : 0;
}

float LoopContent::BottomPosi() const {
  const engine::RectTransform* last = Last();
  return last ? last->transform().position().y - cellSize.y / 2 : 0;
}

// The entry must lie within the list, as it is used as an index unchecked. The data is set before
// UpdateInfor, so Id() is already the new one there.
void LoopContent::Place(LoopItem& cell, int entry) {
  const XY xy = TopLeftXY(entry);
  cell.topLeftXy = xy;
  cell.data = loopItemDatas[size_t(entry)];
  if (auto* rect = cell.GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(GetAncPosiByTopLeftXy(xy.x, xy.y));
  cell.UpdateInfor(cell.data);
}

// ---- LoopScrollView ----

void LoopScrollView::OnStart() {
  // The scene's cell only lends its size, so it is hidden.
  if (itemTemplate) itemTemplate->gameObject().SetActive(false);
}

void LoopScrollView::OnDestroy() {
  if (listening_ && scrollRect) scrollRect->onValueChanged.RemoveListener(this, &LoopScrollView::OnSlide);
}

void LoopScrollView::InitInfor(std::vector<LoopItemDataPtr> entries) {
  loopItemDatas = std::move(entries);
  if (!scrollRect) scrollRect = GetComponent<engine::ScrollRect>();
  engine::ScrollRect* scroll = scrollRect.get();
  if (!scroll || !loopContent) {
    engine::log::Error("LoopScrollView on {}: no scroll view or content", gameObject().name());
    return;
  }
  const engine::RectTransform* view = scroll->viewport ? scroll->viewport.get() : GetComponent<engine::RectTransform>();
  viewSize = view ? view->rect().size() : engine::Vec2{};
  if (engine::Scrollbar* bar = scroll->verticalScrollbar.get())
    if (auto* r = bar->GetComponent<engine::RectTransform>()) viewSize.x -= r->rect().width;
  if (engine::Scrollbar* bar = scroll->horizontalScrollbar.get())
    if (auto* r = bar->GetComponent<engine::RectTransform>()) viewSize.y -= r->rect().height;
  // InitInfor may run again with new entries; the flag keeps the listener from being added twice.
  if (!listening_) {
    scroll->onValueChanged.AddListener(this, &LoopScrollView::OnSlide);
    listening_ = true;
  }
  // The first slide is measured from where the view stands now.
  last = scroll->normalizedPosition();
  const engine::RectTransform* cell = itemTemplate ? itemTemplate->GetComponent<engine::RectTransform>() : nullptr;
  loopContent->InitInfor(viewSize, cell ? cell->rect().size() : engine::Vec2{100, 100}, constraintCount, padding,
                         spacing, itemPrefab, loopItemDatas);
}

void LoopScrollView::Refresh() {
  if (!loopContent || !scrollRect) return;
  loopContent->UpdateContentCapacity();
  loopContent->JumpTo(scrollRect->verticalNormalizedPosition());
}

void LoopScrollView::OnSlide(engine::Vec2 position) {
  LoopContent* content = loopContent.get();
  if (!content || content->showItems.empty()) return;
  const float p = std::clamp(position.y, 0.0f, 1.0f);
  const float q = last.y;
  const int count = int(content->loopItemDatas.size());
  const engine::RectTransform* view = scrollRect && scrollRect->viewport ? scrollRect->viewport.get()
                                                                          : GetComponent<engine::RectTransform>();
  const auto viewCorners = view->GetWorldCorners();
  // The change is weighed in entries: with 300 entries in 3 columns, a change above 0.01 is more
  // than one row, and the run is rebuilt there.
  if (std::fabs(p - q) * float(count) > float(content->constraintCount)) {
    content->JumpTo(p);
  } else if (q > p) {
    // A smaller value means the view moved down the list, so a row goes from the top to the
    // bottom.
    const auto lastCorners = content->Last()->GetWorldCorners();
    if (lastCorners[0].y > viewCorners[0].y) content->UpSlide();
  } else if (q < p) {
    // A short last row is measured by its own cell against the bottom of the view; with a full
    // one, the first cell is measured against the top.
    const bool lastRowShort = content->BottomRowCount() < content->constraintCount;
    const float edge = lastRowShort ? content->Last()->GetWorldCorners()[1].y : content->First()->GetWorldCorners()[1].y;
    const float against = lastRowShort ? viewCorners[0].y : viewCorners[1].y;
    if (edge < against) content->DownSlide();
  }
  // The clamped value is kept, so pulling past an end, say from 1 to 1.1, counts as no movement.
  last = {position.x, p};
}

}  // namespace LoopScroolView
