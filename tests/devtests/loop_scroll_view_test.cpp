// The recycling grid list: how many cells it makes for a list, that scrolling a long list end to
// end reuses them instead of making more, that the cells shown always cover the view, and the
// jumps of a fast fling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtests/LoopScrollDemos.hpp"
#include "devtests/LoopScrollView.hpp"
#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "support/ui_pointer.hpp"

using LoopScroolView::LoopContent;
using LoopScroolView::LoopItem;
using LoopScroolView::LoopItemDataPtr;
using LoopScroolView::LoopScrollView;

namespace {

// Three 100-wide cells with 1 between them take 302 of the view's 320 width. Consistent() turns an
// entry's id into column id % 3 and row id / 3, so this must stay equal to the number of columns
// the content lays out.
constexpr int kColumns = 3;
// A 600-high view over 100-high cells 1 apart: ceil(600 / 101 + 1) = 7 rows of cells.
constexpr int kViewRows = 7;

// A world holding a view, its scroll rect, the content and the list component, filled with
// numbered entries. The player and the canvas are built from world, and members initialise in
// declaration order, so world has to stay first.
struct ListScene {
  engine::World world;
  engine::Player player{world};
  engine::GameObject& canvas = testing_support::UiCanvas(world);
  engine::GameObject* view = nullptr;
  engine::ScrollRect* scroll = nullptr;
  LoopScrollView* list = nullptr;
  LoopContent* content = nullptr;

  // Wires the parts together before InitInfor hands over the data, then runs a frame so that a
  // test starts from a list that has already been filled. Zero entries are allowed and leave no
  // cells.
  explicit ListScene(int entries) {
    world.resources().RegisterTemplate("Cell", [](engine::GameObject& root) {
      engine::RectOf(root).SetSizeDelta({100, 100});
      root.AddComponent<engine::Image>();
      // The label sits on the same object as the cell component, which lets Consistent() read it
      // with GetComponent on the cell.
      root.AddComponent<MyLoopItem>().text = &root.AddComponent<engine::Text>();
    });
    // The height of 600 is the one kViewRows is worked out from; changing it changes the expected
    // cell counts.
    view = &testing_support::UiBox(world, "View", canvas.transform(), {}, {320, 600});
    scroll = &view->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::GameObject& c = world.CreateObject("Content", &view->transform());
    engine::RectTransform& rect = engine::RectOf(c);
    // With anchors and pivot at the top left, a taller content grows downwards and its top edge
    // stays where it is, so entry 0 keeps its place when the rows are added.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta({320, 600});
    rect.SetAnchoredPosition({0, 0});
    scroll->content = &rect;
    list = &view->AddComponent<LoopScrollView>();
    list->scrollRect = scroll;
    content = &c.AddComponent<LoopContent>();
    list->loopContent = content;
    list->itemPrefab = world.resources().LoadTemplate("Cell");
    // The template instance hangs under the view rather than the content, so CellObjects(), which
    // searches below the content, does not count it.
    list->itemTemplate = world.Instantiate(*list->itemPrefab, &view->transform())->GetComponent<LoopItem>();
    player.Frame();  // the template cell hides
    std::vector<LoopItemDataPtr> data;
    // Entry i carries id i, which lets the tests treat an id as the entry's index and as the
    // number its cell must show.
    for (int i = 0; i < entries; ++i) data.push_back(std::make_shared<MyLoopItemData>(i));
    list->InitInfor(std::move(data));
    player.Frame();
  }
  int Count() const { return int(content->loopItemDatas.size()); }
  // Cell objects under the content, shown or queued.
  int CellObjects() const { return int(content->gameObject().GetComponentsInChildren<LoopItem>(true).size()); }
  // Keeps the order of showItems, so cells held in the wrong order fail the tests just as missing
  // ones do.
  std::vector<int> ShownIds() const {
    std::vector<int> ids;
    for (const auto& cell : content->showItems) ids.push_back(cell->Id());
    return ids;
  }
  // The shown cells are a run of consecutive entries, each placed and labelled for its entry.
  testing::AssertionResult Consistent() const {
    // An empty run skips the loop and passes, which is what the case with no entries relies on.
    // The first problem found ends the check and is named in the message.
    const std::vector<int> ids = ShownIds();
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i > 0 && ids[i] != ids[i - 1] + 1) return testing::AssertionFailure() << "gap after entry " << ids[i - 1];
      const LoopItem& cell = *content->showItems[i];
      const engine::Vec2 at = cell.GetComponent<engine::RectTransform>()->anchoredPosition();
      // Entry 490, for example, belongs in column 490 % 3 = 1 of row 490 / 3 = 163.
      const engine::Vec2 expected = content->GetAncPosiByTopLeftXy(ids[i] % kColumns, ids[i] / kColumns);
      if (std::abs(at.x - expected.x) > 1e-3f || std::abs(at.y - expected.y) > 1e-3f)
        return testing::AssertionFailure() << "entry " << ids[i] << " is out of place";
      if (cell.GetComponent<engine::Text>()->text != std::to_string(ids[i]))
        return testing::AssertionFailure() << "entry " << ids[i] << " shows another number";
      if (!cell.gameObject().activeSelf()) return testing::AssertionFailure() << "entry " << ids[i] << " is hidden";
    }
    return testing::AssertionSuccess();
  }
  // The shown cells reach past both edges of the view, except at the ends of the list.
  testing::AssertionResult CoversView() const {
    // Needs at least one shown cell, because front() and back() on an empty run are undefined. Of
    // the corners, [0] is the bottom left and [1] the top left, with y rising upwards.
    const auto v = view->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const auto first = content->First()->GetWorldCorners();
    const auto last = content->Last()->GetWorldCorners();
    // A first cell whose top edge is lower than the view's leaves a gap, unless it is entry 0 and
    // nothing comes before it. The check below mirrors this for the last entry.
    if (content->showItems.front()->Id() > 0 && first[1].y < v[1].y - 1e-3f)
      return testing::AssertionFailure() << "a gap above entry " << content->showItems.front()->Id();
    if (content->showItems.back()->Id() < Count() - 1 && last[0].y > v[0].y + 1e-3f)
      return testing::AssertionFailure() << "a gap below entry " << content->showItems.back()->Id();
    return testing::AssertionSuccess();
  }
};

// The cases are a list that exactly fills the 7 rows of 3, one too short to fill them, one far
// longer that is capped at 21 cells, and an empty one.
TEST(LoopScrollView, MakesOneCellPerEntryUpToTheViewsRowsPlusOne) {
  struct Case {
    int entries;
    int cells;
  };
  for (const Case& c : {Case{kViewRows * kColumns, kViewRows * kColumns}, Case{5, 5},
                        Case{1000, kViewRows * kColumns}, Case{0, 0}}) {
    ListScene s(c.entries);
    EXPECT_EQ(s.content->viewRow, kViewRows);
    EXPECT_EQ(int(s.content->showItems.size()), c.cells) << c.entries << " entries";
    EXPECT_EQ(s.CellObjects(), c.cells) << c.entries << " entries";
    EXPECT_TRUE(s.Consistent()) << c.entries << " entries";
    // An empty run has no front() to read.
    if (c.cells > 0) {
      EXPECT_EQ(s.content->showItems.front()->Id(), 0);
    }
  }
  // The content grows to hold every row.
  ListScene thousand(1000);
  // 1000 entries in 3 columns need 333 full rows and one more for the last entry. The 334 rows of
  // 100 have 333 gaps of 1 between them, 33733 in height.
  EXPECT_EQ(thousand.content->totalRow, 334);
  EXPECT_FLOAT_EQ(thousand.content->GetComponent<engine::RectTransform>()->sizeDelta().y, 334 * 100 + 333);
}

// Position 1 is the top of the list and 0 its end. The content can travel 33733 - 600 = 33133, so
// a step of 0.002 moves it about 66, less than the 101 from one row to the next.
TEST(LoopScrollView, AThousandEntriesScrolledEndToEndAndBackKeepTheSameCells) {
  ListScene s(1000);
  const int cells = kViewRows * kColumns;
  // Slowly enough that every frame moves less than a row.
  float p = 1;
  while (p > 0) {
    // The clamp makes the last step land exactly on 0 despite rounding in the repeated
    // subtraction, so the check for entry 999 runs at the true end.
    p = std::max(0.0f, p - 0.002f);
    s.scroll->SetVerticalNormalizedPosition(p);
    s.player.Frame();
    // ASSERT stops at the first bad position; EXPECT could repeat the same failure for hundreds of
    // frames.
    ASSERT_EQ(s.CellObjects(), cells) << "at " << p;
    ASSERT_EQ(int(s.content->showItems.size()), cells) << "at " << p;
    ASSERT_TRUE(s.Consistent()) << "at " << p;
    ASSERT_TRUE(s.CoversView()) << "at " << p;
  }
  EXPECT_EQ(s.content->showItems.back()->Id(), 999);
  // A creation count equal to the cell count rules out cells destroyed and made anew, which the
  // number of living objects alone would not show.
  EXPECT_EQ(s.content->createdCount(), cells);
  while (p < 1) {
    p = std::min(1.0f, p + 0.002f);
    s.scroll->SetVerticalNormalizedPosition(p);
    s.player.Frame();
    ASSERT_EQ(s.CellObjects(), cells) << "at " << p;
    ASSERT_TRUE(s.Consistent()) << "at " << p;
    ASSERT_TRUE(s.CoversView()) << "at " << p;
  }
  EXPECT_EQ(s.content->showItems.front()->Id(), 0);
  EXPECT_EQ(s.content->createdCount(), cells);
}

TEST(LoopScrollView, AFastFlingRebuildsTheRunAtTheRowOfTheNewPosition) {
  ListScene s(1000);
  // One frame moves the content by about 16566, some 164 rows, so none of the 21 cells shown
  // before belongs in the new run.
  s.scroll->SetVerticalNormalizedPosition(0.5f);
  s.player.Frame();
  // Row floor(0.5 * (334 - 7)) = 163.
  EXPECT_EQ(s.content->showItems.front()->Id(), 163 * kColumns);
  EXPECT_EQ(int(s.content->showItems.size()), kViewRows * kColumns);
  EXPECT_TRUE(s.Consistent());
  // Rows 163 to 169 reach from 16463 to 17169 below the content's top, and the view from 16566.5
  // to 17166.5, so the run covers it with 2.5 to spare at the bottom.
  EXPECT_TRUE(s.CoversView());
  // To the very end: the run ends on the last entry, with the same number of cells.
  s.scroll->SetVerticalNormalizedPosition(0);
  s.player.Frame();
  EXPECT_EQ(s.content->showItems.back()->Id(), 999);
  // Counting 21 entries back from 999 starts the run at 979, in column 1 of row 326: a run need
  // not begin at the start of a row.
  EXPECT_EQ(int(s.content->showItems.size()), kViewRows * kColumns);
  EXPECT_TRUE(s.Consistent());
  EXPECT_EQ(s.content->createdCount(), kViewRows * kColumns);
}

// Nine entries take 3 rows, 302 high, and two take a single row, so the content fits in the view
// and has nowhere to scroll.
TEST(LoopScrollView, AShortListOnlyRefreshesItsCellsInPlace) {
  for (int entries : {9, 2}) {
    ListScene s(entries);
    const std::vector<int> before = s.ShownIds();
    // The jump and slide handlers are called directly, so they run whether or not the scroll rect
    // would report a move for such a short list.
    s.content->JumpTo(0.3f);
    s.list->OnSlide({0, 0.1f});
    s.list->OnSlide({0, 0.9f});
    EXPECT_EQ(s.ShownIds(), before) << entries;
    EXPECT_TRUE(s.Consistent()) << entries;
    EXPECT_EQ(s.CellObjects(), entries);
  }
}

TEST(LoopScrollView, RemovingACellWithAlignmentMovesTheLaterOnesDown) {
  // 30 entries leave 9 beyond the 21 shown, yet the removal does not pull one of them in: the run
  // shrinks to entries 0 to 19.
  ListScene s(30);
  s.content->RemoveItem(2, true);
  // The cells after it now show one entry earlier; the last one went back to the queue.
  std::vector<int> expected;
  for (int i = 0; i < 20; ++i) expected.push_back(i);
  EXPECT_EQ(s.ShownIds(), expected);
  EXPECT_TRUE(s.Consistent());
  EXPECT_EQ(s.content->pool.size(), 1u);
  s.content->RemoveItem(99, true);  // outside the run: ignored
  EXPECT_EQ(s.ShownIds(), expected);
  // The queued cell is the one taken next.
  const LoopItem* queued = s.content->pool.front().get();
  EXPECT_EQ(s.content->Spawn(), queued);
}

TEST(LoopScrollView, ButtonCellsShowTheirTextAndRunTheirEntrysAction) {
  engine::World world;
  engine::GameObject& go = world.CreateObject("Cell");
  // The object stays inactive while it is put together, so that the cell's creation runs after
  // button and showText are set.
  go.SetActive(false);
  auto& button = go.AddComponent<engine::Button>();
  auto& image = go.AddComponent<engine::Image>();
  auto& text = go.AddComponent<engine::Text>();
  LoopItemExample* cell = &go.AddComponent<LoopItemExample>();
  cell->button = &button;
  cell->showText = &text;
  go.SetActive(true);  // its creation binds the button
  int clicks = 0;
  auto entry = std::make_shared<LoopItemDataExample>(4);
  entry->showText = "四";
  entry->clickAction = [&] { ++clicks; };
  cell->UpdateInfor(entry);
  EXPECT_EQ(text.text, "四");
  EXPECT_EQ(image.color, engine::Color(1, 1, 1, 1));
  // An empty entry must clear what the previous one left in the reused cell: its text, its white
  // colour and its data1.
  auto empty = std::make_shared<LoopItemDataExample>(5);
  empty->isEmpty = true;
  cell->UpdateInfor(empty);
  EXPECT_EQ(text.text, "");
  EXPECT_EQ(image.color, engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(cell->data1, nullptr);
  cell->UpdateInfor(entry);
  button.onClick.Invoke();
  // The entry was shown twice but one click runs its action once, so showing an entry again must
  // not add a second listener.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
