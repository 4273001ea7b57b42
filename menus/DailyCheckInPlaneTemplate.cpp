// The check-in panel's object template: seven day cells (the seventh larger), the claimed-today
// mark and the close button; the glow effects of the claimable cell; the cell pictures. Each
// cell's children are, in order: the frame, the claim control, the reward picture and the
// "claimed" cover, which takes the touches meant for the claim below it. Laid out for the
// 1290 x 2796 portrait screen.
#include <fmt/format.h>

#include <string>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/DailyCheckInPlane.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::LabelledButton;
using menu_templates::Picture;

// Returns the item component, added once the children exist, so the caller can store it in
// checkItems. The day label hangs 30 below the top edge: a height of 340 gives y = 340 / 2 - 30 =
// 140.
DailyCheckItem& Cell(GameObject& parent, int i, Vec2 size, Vec2 pos) {
  GameObject& cell = Child(parent, fmt::format("Day{0}", i + 1), size, pos);
  GameObject& frame = Child(cell, "canClick", size, {0, 0});
  Picture(frame, {0.95f, 0.85f, 0.6f, 1});
  Label(Child(frame, "Day", {200, 50}, {0, size.y / 2 - 30}), fmt::format("第{0}天", i + 1), 30);
  // Starts inactive, so a fresh cell offers no claim until other code switches the control on.
  LabelledButton(cell, "cilckOver", size, {0, 0}, "", {1, 0.9f, 0.4f, 0.6f}).gameObject().SetActive(false);
  // Only index 6 is big. Its first picture sits at x = -120 and the second, offset by 240 from the
  // first, lands at 120, so the pair is balanced around the centre.
  const bool big = i == DailyCheckInPlane::kDays - 1;
  GameObject& picture = Child(cell, big ? "Image (4)" : "Image", {120, 120}, {big ? -120.0f : 0.0f, 10});
  Picture(picture, {1, 1, 1, 1});
  Label(Child(picture, big ? "Text (Legacy) (6)" : "Text (Legacy) (1)", {140, 50}, {0, -80}), "", 32);
  if (big) {
    // Hung under the first picture and not under the cell, so the cell keeps the same four
    // children in the same order for all seven days.
    GameObject& gem = Child(picture, "Image (4)", {120, 120}, {240, 0});
    Picture(gem, {1, 1, 1, 1});
    Label(Child(gem, "Text (Legacy) (6)", {140, 50}, {0, -80}), "", 32);
  }
  GameObject& cover = Child(cell, "mask", size, {0, 0});
  cover.AddComponent<engine::Image>().color = {0, 0, 0, 0.55f};
  Label(Child(cover, "Text", size, {0, 0}), "已领取", 40);
  cover.SetActive(false);
  return cell.AddComponent<DailyCheckItem>();
}

// The panel component is added before the cells so that they can be put into checkItems as they
// are made; the order of creation makes checkItems[i] the cell of day i + 1.
void BuildDailyCheckInPlane(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<DailyCheckInPlane>();
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  GameObject& body = Child(root, "body", {1100, 1500}, {0, 0});
  Picture(body, {0.9f, 0.8f, 0.6f, 1});
  Label(Child(body, "Title", {600, 100}, {0, 680}), "每日签到", 60);
  for (int i = 0; i < DailyCheckInPlane::kDays - 1; ++i) {
    // Six cells in three columns and two rows: i = 4 gives column 1 and row 1, so x = 0 and y = 0,
    // while i = 2 gives x = 350 and y = 400.
    const float x = -350.0f + 350.0f * float(i % 3);
    const float y = 400.0f - 400.0f * float(i / 3);
    panel.checkItems.emplace_back(&Cell(body, i, {300, 340}, {x, y}));
  }
  // Added last to stay at index 6. Its width of 1000 spans the three columns above, whose outer
  // edges lie at 350 + 150 = 500 on either side.
  panel.checkItems.emplace_back(&Cell(body, DailyCheckInPlane::kDays - 1, {1000, 300}, {0, -440}));
  GameObject& over = Child(root, "Text (Legacy)", {600, 100}, {0, -850});
  Picture(over, {0.2f, 0.6f, 0.2f, 1});
  Label(Child(over, "Text", {600, 100}, {0, 0}), "今日已签到", 44);
  over.SetActive(false);
  LabelledButton(root, "close", {110, 110}, {500, 700}, "X", {0.8f, 0.25f, 0.2f, 1});
}

void BuildGlow(GameObject& root, Vec2 size, engine::Color color) {
  engine::RectOf(root).SetSizeDelta(size);
  Picture(root, color);
}

}  // namespace

void RegisterDailyCheckInPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/DailyCheckInPlane", BuildDailyCheckInPlane);
  // The sizes repeat those passed to Cell, 300 x 340 for the first six days and 1000 x 300 for the
  // seventh; a change to one needs the same change to the other.
  const std::pair<const char*, Vec2> glows[] = {{"Light1", {300, 340}},
                                                {"Light2", {300, 340}},
                                                {"Light1Big", {1000, 300}},
                                                {"Light2Big", {1000, 300}}};
  // The builder captures size by value because the registered function outlives this loop and its
  // local array.
  for (const auto& [name, size] : glows)
    resources.RegisterTemplate(std::string("Prefabs/GamePrefabs/Effect/") + name,
                               [size](GameObject& root) { BuildGlow(root, size, {1, 1, 0.6f, 0.25f}); });
  for (const char* picture : {"icon_demond", "组 209@1x", "免3 拷贝 5"})
    resources.RegisterSprite(std::string("Pictures/NewPlanePicture/ShopPlane/") + picture);
}
