/*
 * Turns pages one at a time by sliding the content node towards a stored target position. Buttons
 * and drags both change currentIndex, refresh the page text, optionally notify receivers and end
 * in MoveContent. The index and currentContentLocalPos must move in step, or the text and the
 * visible page would part. OnStart has to run first, since it supplies the cell size and the
 * starting position.
 */
#include "framework/SliderScrollView.hpp"

#include <fmt/format.h>

#include "engine/ui_layout.hpp"
#include "framework/PagingSound.hpp"

void SliderScrollView::OnStart() {
  scrollRect = GetComponent<engine::ScrollRect>();
  contentTrans = scrollRect ? scrollRect->content : nullptr;
  engine::RectTransform* content = contentTrans.get();
  if (auto* grid = content ? content->GetComponent<engine::GridLayoutGroup>() : nullptr) {
    cellLength = grid->cellSize.x;
    spacing = grid->spacing.x;
    leftOffset = float(grid->padding.left);
  }
  moveOneItemLength = cellLength + spacing;
  if (content) {
    // The lower-left corner's offset from the anchors.
    const float offsetMinX = content->anchoredPosition().x - content->sizeDelta().x * content->pivot().x;
    // With anchored x 0, width 600 and pivot 0.5, x becomes -300. Init returns to this point, and
    // each page's target is counted from it.
    contentInitPos = {offsetMinX, content->transform().localPosition().y, 0};
    contentTransSize = content->sizeDelta();
  }
  currentContentLocalPos = contentInitPos;
  currentIndex = 1;
  ShowPage();
}

void SliderScrollView::Init() {
  currentIndex = 1;
  // A tween still running would pull the content away from the position set next.
  move_.Kill();
  if (contentTrans) contentTrans->transform().SetLocalPosition(contentInitPos);
  currentContentLocalPos = contentInitPos;
  ShowPage();
}

void SliderScrollView::ToNextPage() {
  if (currentIndex >= totalItemNum) return;
  ++currentIndex;
  ShowPage();
  // Sent after currentIndex has moved, so a receiver that reads it here finds the new page.
  UpdatePanel(true);
  MoveContent(1);
}

void SliderScrollView::ToLastPage() {
  if (currentIndex <= 1) return;
  --currentIndex;
  ShowPage();
  UpdatePanel(false);
  MoveContent(-1);
}

// The message climbs from this node to the top of the tree and does not stop at the first
// receiver. Each active, enabled component that implements the interface gets it.
void SliderScrollView::UpdatePanel(bool toNext) {
  if (!needSendMessage) return;
  const std::string_view message = toNext ? "ToNextLevel" : "ToLastLevel";
  for (engine::Transform* t = &transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (c->isActiveAndEnabled())
        if (auto* receiver = dynamic_cast<IPageMessageReceiver*>(c.get())) receiver->ReceiveMessage(message);
}

void SliderScrollView::OnBeginDrag(engine::PointerEventData& eventData) { beginMousePositionX = eventData.position.x; }

void SliderScrollView::OnEndDrag(engine::PointerEventData& eventData) {
  endMousePositionX = eventData.position.x;
  // Only the direction counts: a drag from x 500 to 300 gives 200 and goes one page on, just as a
  // drag of 20 would. At either end the handler returns before any message, movement or sound.
  if (beginMousePositionX - endMousePositionX > 0) {
    if (currentIndex >= totalItemNum) return;
    UpdatePanel(true);
    ++currentIndex;
    ShowPage();
    MoveContent(1);
  } else {
    if (currentIndex <= 1) return;
    UpdatePanel(false);
    --currentIndex;
    ShowPage();
    MoveContent(-1);
  }
  PlayPagingSound();
}

// Widens the content from its present size, which should be one page wide: five items of 200 with
// spacing 20 add 880, and one item adds nothing. Because the growth accumulates, call
// InitScrollLength before setting a new count.
void SliderScrollView::SetContentLength(int itemNum) {
  if (contentTrans) {
    engine::Vec2 size = contentTrans->sizeDelta();
    size.x += (spacing + cellLength) * float(itemNum - 1);
    contentTrans->SetSizeDelta(size);
  }
  totalItemNum = itemNum;
}

// Restores the width measured in OnStart; the page count and the content's position stay as they
// are.
void SliderScrollView::InitScrollLength() {
  if (contentTrans) contentTrans->SetSizeDelta(contentTransSize);
}

void SliderScrollView::ShowPage() {
  if (pageText) pageText->text = fmt::format("{}/{}", currentIndex, totalItemNum);
}

void SliderScrollView::MoveContent(float step) {
  // The step is taken from the stored target and not from where the content is now, so a second
  // press during a glide still lands on a page. From -300 with a step of 220, two quick presses
  // lead to -740.
  currentContentLocalPos = currentContentLocalPos - engine::Vec3{moveOneItemLength * step, 0, 0};
  if (!contentTrans) return;
  move_.Kill();
  move_ = engine::tween::LocalMove(contentTrans->transform(), currentContentLocalPos, 0.5f).SetEase(engine::Ease::OutQuint);
}
