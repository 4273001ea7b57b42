/*
 * Turns the length of a swipe into a number of pages and glides the scroll position, from 0 to 1,
 * to the page reached. OnStart measures the grid, and the drag handlers rely on those lengths.
 * currentIndex and lastProportion describe the same page in two units, so they must change
 * together; totalItemNum is the upper bound for the index.
 */
#include "framework/SlideCanCoverScrollView.hpp"

#include <cmath>
#include <fmt/format.h>

#include "engine/tween_ui.hpp"
#include "engine/ui_layout.hpp"
#include "framework/PagingSound.hpp"

void SlideCanCoverScrollView::OnStart() {
  scrollRect = GetComponent<engine::ScrollRect>();
  engine::RectTransform* content = scrollRect ? scrollRect->content.get() : nullptr;
  if (auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr) {
    cellLength = grid->cellSize.x;
    spacing = grid->spacing.x;
    leftOffset = float(grid->padding.left);
  }
  firstItemLength = leftOffset + cellLength * 0.5f;
  oneItemLength = cellLength + spacing;
  // This is the distance between the centres of the first and last cells, assuming equal padding
  // on both sides. Five cells of 200 with spacing 20 and padding 10 make a width of 1100 and a
  // length of 880. A page is then 220, or 0.25 of the range, and the limits are 0.125 and 0.875.
  contentLength = (content ? content->rect().width : 0) - 2 * leftOffset - cellLength;
  oneItemProportion = oneItemLength / contentLength;
  upperLimit = 1 - firstItemLength / contentLength;
  lowerLimit = firstItemLength / contentLength;
  currentIndex = 1;
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
  ShowPage();
}

void SlideCanCoverScrollView::Init() {
  if (scrollRect) scrollRect->SetHorizontalNormalizedPosition(0);
  currentIndex = 1;
  // Without this, the next swipe would count from the page shown before the reset.
  lastProportion = 0;
  ShowPage();
}

void SlideCanCoverScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
  beginMousePositionX = eventData.position.x;
}

void SlideCanCoverScrollView::OnEndDrag(engine::PointerEventData& eventData) {
  endMousePositionX = eventData.position.x;
  // Doubling halves the travel needed: with a threshold of 110, a swipe must exceed 55. A positive
  // value means a swipe to the left, towards later pages.
  const float d = (beginMousePositionX - endMousePositionX) * 2;
  // Without a grid there is no page to count in.
  if (std::fabs(d) > firstItemLength && oneItemLength > 0) {
    if (d > 0) {
      if (currentIndex >= totalItemNum) return;
      // With the threshold at 110 and a page of 220, a distance of 400 gives 1.3, cut to 1, plus
      // 1: two pages.
      const int n = int((d - firstItemLength) / oneItemLength) + 1;
      currentIndex = std::min(currentIndex + n, totalItemNum);
      lastProportion += oneItemProportion * float(n);
      // Within half a page of the end, or beyond it, the position becomes exactly 1. This removes
      // rounding drift and matches the clamped index.
      if (lastProportion >= upperLimit) lastProportion = 1;
    } else {
      if (currentIndex <= 1) return;
      // The mirror case gives a negative count: -400 yields -1.3, cut to -1, minus 1, so adding it
      // goes back two pages.
      const int n = int((firstItemLength + d) / oneItemLength) - 1;
      currentIndex = std::max(currentIndex + n, 1);
      lastProportion += oneItemProportion * float(n);
      if (lastProportion <= lowerLimit) lastProportion = 0;
    }
    ShowPage();
  }
  // After a short swipe lastProportion is unchanged, so this glides back to the current page. The
  // old tween is stopped first so that two never drive the same position.
  if (scrollRect) {
    snap_.Kill();
    snap_ = engine::tween::HorizontalNormalizedPos(*scrollRect, lastProportion, 0.5f).SetEase(engine::Ease::OutQuint);
  }
  PlayPagingSound();
}

void SlideCanCoverScrollView::ShowPage() {
  if (pageText) pageText->text = fmt::format("{}/{}", currentIndex, totalItemNum);
}
