/*
 * Places the children of layout groups, sizes objects to their content, and runs both in the Late
 * phase of the frame. Step sorts fitters and groups so that the deepest objects come first and
 * calls LateStep on each, then on the scroll views. A group describes its inputs as a list of
 * numbers and calls Rebuild only when that list differs from the one stored after its last layout.
 * Rebuild pins the children's anchors and hands them to Arrange, which measures the block, gets
 * its corner from BlockOrigin and puts each child down with PlaceUpperLeft. PreferredSize serves
 * both Arrange and the fitter.
 */
#include "engine/ui_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"

namespace engine {

// ---------------- LayoutGroup ----------------

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
  std::vector<RectTransform*> out;
  ForEachLaidOutChild([&](RectTransform& r) { out.push_back(&r); });
  return out;
}

// The anchors are numbered row by row in threes, so the remainder is the column and the quotient
// the row. MiddleRight is 5: 5 % 3 = 2 gives 1 across, 5 / 3 = 1 gives 0.5 down.
float LayoutGroup::AlignX() const { return float(int(childAlignment) % 3) / 2; }
float LayoutGroup::AlignYFromTop() const { return float(int(childAlignment) / 3) / 2; }

// Local y grows upwards, so the vertical offset is subtracted from the top edge. For a width of
// 200, paddings of 10 and a centred block of 100, the free space is 180 - 100 = 80 and the block
// starts 10 + 40 = 50 from the left edge. A block too large gives negative free space and, unless
// aligned to the left or top, overflows there too.
Vec2 LayoutGroup::BlockOrigin(const Vec2& blockSize) const {
  RectTransform* own = GetComponent<RectTransform>();
  Rect r = own ? own->rect() : Rect{};
  float innerW = r.width - float(padding.horizontal());
  float innerH = r.height - float(padding.vertical());
  return {r.xMin() + float(padding.left) + (innerW - blockSize.x) * AlignX(),
          r.yMax() - float(padding.top) - (innerH - blockSize.y) * AlignYFromTop()};
}

// The local position is where the pivot sits, so the corner is shifted by the pivot's share of the
// size. A 100 by 40 child with a centred pivot and its corner at (0, 0) goes to (50, -20).
void LayoutGroup::PlaceUpperLeft(RectTransform& child, const Vec2& corner) {
  Rect r = child.rect();
  Vec2 p = child.pivot();
  Vec3 local = child.transform().localPosition();
  child.transform().SetLocalPosition({corner.x + p.x * r.width, corner.y - (1 - p.y) * r.height, local.z});
}

// Lists what a layout depends on. Ids go in sibling order, so adding, hiding or reordering a child
// alters the list; child positions are left out, so moving a child does not.
void LayoutGroup::Signature(std::vector<double>& s) const {
  s.clear();
  RectTransform* own = GetComponent<RectTransform>();
  Rect r = own ? own->rect() : Rect{};
  s.insert(s.end(), {r.width, r.height, double(padding.left), double(padding.right), double(padding.top),
                     double(padding.bottom), double(int(childAlignment))});
  AddSettings(s);
  // Without a list made every frame.
  ForEachLaidOutChild([&](RectTransform& c) {
    Rect cr = c.rect();
    s.insert(s.end(), {double(c.gameObject().id()), cr.width, cr.height, c.pivot().x, c.pivot().y});
  });
}

void LayoutGroup::Rebuild() {
  // Driven children hang from the upper-left corner, so their size is their own.
  std::vector<RectTransform*> children = LaidOutChildren();
  for (RectTransform* c : children) c->SetAnchors({0, 1}, {0, 1});
  Arrange(children);
  // Taken after Arrange because a grid resizes its children; taken earlier, it would differ on the
  // next pass and cause a needless second layout.
  Signature(signature_);
}

void LayoutGroup::LateStep() {
  if (!isActiveAndEnabled()) return;
  static thread_local std::vector<double> now;  // reused: this runs for every group every frame
  Signature(now);
  // A real signature holds at least seven numbers, so the empty one left by SetDirty never matches
  // and forces a layout.
  if (now == signature_) return;
  Rebuild();
}

void LayoutGroup::OnEnable() {
  SetDirty();
  UiLayoutService::Of(gameObject().world()).Add(*this);
}

void LayoutGroup::OnDisable() { UiLayoutService::Of(gameObject().world()).Remove(*this); }

// ---------------- Horizontal and vertical ----------------

Vec2 HorizontalLayoutGroup::PreferredSize() const {
  auto children = LaidOutChildren();
  float w = 0, h = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    Rect r = children[i]->rect();
    // Spacing goes only between children: three of width 50 with spacing 10 give 50 + 60 + 60 =
    // 170.
    w += r.width + (i ? spacing : 0);
    h = std::max(h, r.height);
  }
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

void HorizontalLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  // BlockOrigin takes the padding off the rectangle itself, so the block passed to it must not
  // include any.
  Vec2 block = PreferredSize() - Vec2(float(padding.horizontal()), float(padding.vertical()));
  Vec2 origin = BlockOrigin(block);
  float x = origin.x;
  for (RectTransform* c : children) {
    Rect r = c->rect();
    // Aligns each child within the row's height: in a row 40 high, a middle-aligned child 20 high
    // sits 10 below the top.
    PlaceUpperLeft(*c, {x, origin.y - (block.y - r.height) * AlignYFromTop()});
    x += r.width + spacing;
  }
}

Vec2 VerticalLayoutGroup::PreferredSize() const {
  auto children = LaidOutChildren();
  float w = 0, h = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    Rect r = children[i]->rect();
    h += r.height + (i ? spacing : 0);
    w = std::max(w, r.width);
  }
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

void VerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  Vec2 block = PreferredSize() - Vec2(float(padding.horizontal()), float(padding.vertical()));
  Vec2 origin = BlockOrigin(block);
  float y = origin.y;
  for (RectTransform* c : children) {
    Rect r = c->rect();
    PlaceUpperLeft(*c, {origin.x + (block.x - r.width) * AlignX(), y});
    // The column is filled downwards, so y falls by each height and the spacing.
    y -= r.height + spacing;
  }
}

// ---------------- Grid ----------------

int GridLayoutGroup::ColumnCount(int childCount) const {
  // The result is at least 1 in every branch, even without children, since callers divide by it.
  int n = std::max(childCount, 1);
  switch (constraint) {
    case Constraint::FixedColumnCount: return std::max(constraintCount, 1);
    case Constraint::FixedRowCount: {
      int rows = std::max(constraintCount, 1);
      // Rounds up, so the row count is a limit that may not be reached: 4 children in 3 rows give
      // 6 / 3 = 2 columns, which fill only 2 rows.
      return (n + rows - 1) / rows;
    }
    case Constraint::Flexible: break;
  }
  RectTransform* own = GetComponent<RectTransform>();
  float width = (own ? own->rect().width : 0) - float(padding.horizontal());
  // The last column has no spacing after it, so one spacing is added before dividing: width 320,
  // cells of 100 and spacing 10 give 330 / 110 = 3. The small term keeps rounding from losing a
  // column that fits exactly.
  int fit = int(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
  return std::max(fit, 1);
}

Vec2 GridLayoutGroup::PreferredSize() const {
  int n = int(LaidOutChildren().size());
  int cols = ColumnCount(n);
  // With fewer children than columns the block is only as wide as the children, so alignment works
  // on what is really there.
  int usedCols = std::min(cols, std::max(n, 0));
  int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  float w = usedCols ? float(usedCols) * cellSize.x + float(usedCols - 1) * spacing.x : 0;
  float h = rows ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

void GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children) {
  int cols = ColumnCount(int(children.size()));
  Vec2 block = PreferredSize() - Vec2(float(padding.horizontal()), float(padding.vertical()));
  Vec2 origin = BlockOrigin(block);
  for (size_t i = 0; i < children.size(); ++i) {
    RectTransform* c = children[i];
    // The size comes first because PlaceUpperLeft reads the child's rectangle. Rebuild has pinned
    // the anchors to one point, so the size delta is the full size.
    c->SetSizeDelta(cellSize);
    int col = int(i) % cols, row = int(i) / cols;
    PlaceUpperLeft(*c, {origin.x + float(col) * (cellSize.x + spacing.x), origin.y - float(row) * (cellSize.y + spacing.y)});
  }
}

// A setting that steers the grid has to be listed here, or changing it will not trigger a new
// layout.
void GridLayoutGroup::AddSettings(std::vector<double>& s) const {
  s.insert(s.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y, double(int(constraint)), double(constraintCount)});
}

// ---------------- ContentSizeFitter ----------------

void ContentSizeFitter::OnEnable() { UiLayoutService::Of(gameObject().world()).Add(*this); }
void ContentSizeFitter::OnDisable() { UiLayoutService::Of(gameObject().world()).Remove(*this); }

void ContentSizeFitter::LateStep() {
  if (!isActiveAndEnabled()) return;
  RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  Vec2 wanted;
  // An enabled layout group takes precedence over a text; with neither, the size stays as it is.
  if (auto* group = GetComponent<LayoutGroup>(); group && group->enabled())
    wanted = group->PreferredSize();
  else if (auto* text = GetComponent<Text>())
    wanted = {text->preferredWidth(), text->preferredHeight()};
  else
    return;
  Rect r = own->rect();
  Vec2 size = own->sizeDelta();
  // Adds the difference because the size delta excludes the part that comes from the anchors.
  // Stretched across a parent of 300 with a delta of -100, the width is 200; for a wanted 250 the
  // delta becomes -50, and 300 - 50 = 250.
  if (horizontalFit == FitMode::PreferredSize) size.x += wanted.x - r.width;
  if (verticalFit == FitMode::PreferredSize) size.y += wanted.y - r.height;
  own->SetSizeDelta(size);
}

// ---------------- The pass ----------------

UiLayoutService::UiLayoutService(World& world) {
  // Tweens first: the layout sees where they put things this frame.
  TweenService::Of(world);
  // The system holds a bare pointer to this service, so the service must stay at the same address
  // for as long as the world runs it.
  world.AddSystem(World::Phase::Late, [this](World&) { Step(); });
}

void UiLayoutService::Add(ScrollRect& s) { scrollRects_.emplace_back(&s); }
void UiLayoutService::Remove(ScrollRect& s) { Forget(scrollRects_, &s); }

namespace {
int Depth(const Component& c) {
  int d = 0;
  for (const Transform* t = c.transform().parent(); t; t = t->parent()) ++d;
  return d;
}
}  // namespace

void UiLayoutService::Step() {
  std::vector<Item>& items = items_;
  items.clear();
  for (auto& f : fitters_)
    if (ContentSizeFitter* c = f.get()) items.push_back({Depth(*c), 0, items.size(), c});
  for (auto& g : groups_)
    if (LayoutGroup* c = g.get()) items.push_back({Depth(*c), 1, items.size(), c});
  // Deeper objects go first so that a parent measures children whose sizes are already settled.
  // The insertion number breaks ties, which keeps the order the same from frame to frame.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.order < b.order;
  });
  // Runs index for index with items. A step may destroy a later component, so its bare pointer is
  // used only after the reference here proves alive.
  std::vector<Ref<Component>>& refs = refs_;
  refs.clear();
  for (const Item& i : items) refs.emplace_back(i.c);
  for (size_t i = 0; i < items.size(); ++i) {
    if (!refs[i]) continue;
    if (items[i].kind == 0)
      static_cast<ContentSizeFitter*>(items[i].c)->LateStep();
    else
      static_cast<LayoutGroup*>(items[i].c)->LateStep();
  }
  std::vector<Ref<ScrollRect>>& scrolls = scrolls_;
  // Works on a copy, so a scroll view added or removed during a step does not disturb the loop.
  scrolls = scrollRects_;
  for (auto& s : scrolls)
    if (ScrollRect* r = s.get()) r->LateStep();
}

}  // namespace engine
