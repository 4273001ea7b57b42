/*
 * Builds the damage meter window and the recipe book with the buttons that go with them, and
 * registers the templates of their rows. ScrollContent supplies the scrolling list of both. The
 * window, the highlight and the book start hidden, and the plane receives the book's root and the
 * frame and bar sprites. The sprite loops in the build and register functions must cover the same
 * numbers.
 */
#include "battle/screen/BattleMeterTemplate.hpp"

#include <fmt/format.h>

#include <string>

#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

engine::Button& ButtonOf(GameObject& go, engine::Color color) {
  go.AddComponent<engine::Image>().color = color;
  return go.AddComponent<engine::Button>();
}

// A scroll view whose content lists its children top-down.
GameObject& ScrollContent(GameObject& parent, const char* name, Vec2 size, Vec2 pos) {
  // Three levels: the view carries the ScrollRect, the viewport fills it, and the content is what
  // moves. The content is returned so that callers can add entries straight to the list.
  GameObject& view = Child(parent, name, size, pos);
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  GameObject& viewport = Child(view, "Viewport", size, {0, 0});
  engine::RectOf(viewport).Stretch();
  GameObject& content = Child(viewport, "Content", size, {0, 0});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 10;
  scroll.content = &engine::RectOf(content);
  scroll.viewport = &engine::RectOf(viewport);
  return content;
}

void BuildTranslateRow(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({900, 120});
  // Frame and icon share a centre and the icon comes second, so the 110 wide frame shows as a rim
  // of 5 around the 100 wide icon.
  Picture(Child(root, "Frame", {110, 110}, {-390, 0}), {1, 1, 1, 1});
  Picture(Child(root, "Icon", {100, 100}, {-390, 0}), {1, 1, 1, 1});
  GameObject& bar = Child(root, "Bar", {560, 40}, {0, 0});
  Picture(bar, {0.9f, 0.4f, 0.2f, 1});
  Label(Child(root, "Value", {200, 60}, {370, 0}), "0", 36);
}

void BuildStrategyRow(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({900, 260});
  const float xs[] = {-300, 0, 300};
  for (int i = 0; i < 3; ++i) {
    // Names count from 1, so i = 0 makes Tower1 at x -300. With the signs added below at -150 and
    // 150 the row reads Tower1 + Tower2 = Tower3.
    GameObject& part = Child(root, fmt::format("Tower{}", i + 1), {200, 200}, {xs[i], 20});
    Picture(part, {1, 1, 1, 1});
    // The caption is centred at 20 - 125 = -105 and 50 high, so it fills -130 to -80, between the
    // picture's lower edge and the row's.
    Label(Child(part, "Text", {280, 50}, {0, -125}), "", 30);
  }
  // The hybrid opens its detail when tapped.
  GameObject& hybrid = root.transform().GetChild(2)->gameObject();
  // GetChild(2) above finds Tower3 because the signs are added later; created first, they would
  // shift the index.
  hybrid.GetComponent<engine::Image>()->raycastTarget = true;
  hybrid.AddComponent<engine::Button>();
  Label(Child(root, "Plus", {60, 60}, {-150, 20}), "+", 50);
  Label(Child(root, "Equals", {60, 60}, {150, 20}), "=", 50);
}

}  // namespace

void BuildBattleMeterAndBook(GameObject& shake, DesertBattlePlane& plane) {
  // The statistics button; its child 0 shows while the window is closed.
  GameObject& stats = Child(shake, "tongji", {120, 120}, {580, 940});
  ButtonOf(stats, {0.3f, 0.5f, 0.8f, 1});
  // This label is child 0 and therefore the part that shows or hides with the window; a child
  // added before it would take its place.
  Label(Child(stats, "Text", {120, 120}, {0, 0}), "统计", 34);
  GameObject& window = Child(shake, "TranslatePar", {1000, 1300}, {0, 200});
  Picture(window, {0.1f, 0.1f, 0.15f, 0.9f}).raycastTarget = true;
  ScrollContent(window, "Scroll View (1)", {960, 1150}, {0, -40});
  GameObject& closeWindow = Child(window, "Button (Legacy)", {100, 100}, {450, 600});
  ButtonOf(closeWindow, {0.8f, 0.3f, 0.3f, 1});
  Label(Child(closeWindow, "Text", {100, 100}, {0, 0}), "X", 44);
  window.SetActive(false);

  // The recipe button, its highlight and the book.
  GameObject& open = Child(shake, "tujina", {120, 120}, {580, 800});
  ButtonOf(open, {0.5f, 0.3f, 0.7f, 1});
  Label(Child(open, "Text", {120, 120}, {0, 0}), "图鉴", 34);
  GameObject& glow = Child(shake, "TujianEffect", {150, 150}, {580, 800});
  Picture(glow, {1, 1, 0.4f, 0.5f});
  glow.SetActive(false);
  GameObject& book = Child(shake, "HyBridStrategy", {0, 0}, {0, 0});
  engine::RectOf(book).Stretch();
  // The book takes every touch meant for the battle below.
  book.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  GameObject& page = Child(book, "Image1", {1100, 2000}, {0, 0});
  Picture(page, {0.95f, 0.9f, 0.8f, 1});
  GameObject& content = ScrollContent(page, "Scroll View (1)", {1050, 1850}, {0, -50});
  // The column places its children in creation order, hence the zero positions: title, list,
  // title, list. The two lists are columns too, so rows added to them stack.
  Label(Child(content, "title1", {1000, 80}, {0, 0}), "已解锁配方", 44);
  Child(content, "par1", {1000, 600}, {0, 0}).AddComponent<engine::VerticalLayoutGroup>().spacing = 10;
  Label(Child(content, "title2", {1000, 80}, {0, 0}), "未解锁配方", 44);
  Child(content, "par2", {1000, 1000}, {0, 0}).AddComponent<engine::VerticalLayoutGroup>().spacing = 10;
  GameObject& closeBook = Child(book, "Button (Legacy)", {120, 120}, {480, 950});
  engine::Button& closeBookButton = ButtonOf(closeBook, {0.8f, 0.3f, 0.3f, 1});
  Label(Child(closeBook, "Text", {120, 120}, {0, 0}), "X", 50);
  // The listener keeps a Ref and checks it, so a click does nothing once the book is gone.
  engine::Ref<GameObject> bookRef(&book);
  closeBookButton.onClick.AddListener([bookRef] {
    if (GameObject* b = bookRef.get()) b->SetActive(false);
  });
  book.SetActive(false);
  plane.sysPlanePar = &book.transform();

  engine::Resources& res = shake.world().resources();
  // Frames count from 1 but are stored from index 0, so in an empty list kuang_1 is sprites[0];
  // the bars below count from 0, so there number and index match.
  for (int q = 1; q <= 4; ++q)
    plane.sprites.push_back(res.LoadSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/kuang_{0}", q)));
  for (int i = 0; i < 3; ++i)
    plane.barSprites.push_back(res.LoadSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/tiao_{0}", i)));
}

void RegisterBattleMeterResources(engine::Resources& res) {
  res.RegisterTemplate("Prefabs/GamePrefabs/TranslatetItem", BuildTranslateRow);
  res.RegisterTemplate("Prefabs/GamePrefabs/TrategyItem", BuildStrategyRow);
  for (int q = 1; q <= 4; ++q) res.RegisterSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/kuang_{0}", q));
  for (int i = 0; i < 3; ++i) res.RegisterSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/tiao_{0}", i));
}
