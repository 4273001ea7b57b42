// The bag tab's object template and those of its cards and slots, laid out for the 1290 x 2796
// portrait screen between the hub's two bars: the eight line-up slots on top, then the bench
// and the locked towers in one column of lists.
#include <fmt/format.h>

#include <set>
#include <string>

#include "data/tables/towersExcelData.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// Five cards and four gaps of 15 make 5 x 230 + 4 x 15 = 1210, the width CardList gives its lists.
// The line-up grid has its own larger cell.
constexpr Vec2 kCard{230, 280};
// The {0} in these three patterns is filled by fmt::format, both where BuildBag loads the pictures
// and where the register function names them.
constexpr const char* kQuality = "Pictures/NewPlanePicture/BagPlane/quality_{0}";
constexpr const char* kGraySeat = "Pictures/NewPlanePicture/BagPlane/GrayAtkType/seat_{0}";
constexpr const char* kLockBg = "Pictures/NewPlanePicture/BagPlane/lock_bg_{0}";

const engine::Sprite* Load(const std::string& path) { return engine::World::Current().resources().LoadSprite(path); }

// A grid of cards that grows downwards with its cards.
GameObject& CardList(GameObject& parent, std::string name, int columns) {
  // The height of one card is just the starting size; the fitter below takes over the vertical
  // size.
  GameObject& list = Child(parent, std::move(name), {1210, kCard.y}, {0, 0});
  auto& grid = list.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = kCard;
  grid.spacing = {15, 15};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = columns;
  grid.childAlignment = engine::TextAnchor::UpperCenter;
  // The list takes the height its grid asks for, so in the bag's column a longer bench pushes the
  // locked heading and its list further down.
  list.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  return list;
}

// On the component itself this sets the fitter and the three picture lists; its other references
// are not assigned here.
void BuildBag(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& bag = root.AddComponent<MainToBagPlane>();
  root.AddComponent<engine::Image>().color = {0.25f, 0.18f, 0.1f, 1};
  GameObject& par = Child(root, "Par1", {0, 0}, {0, 0});
  engine::RectOf(par).Stretch();

  Label(Child(par, "LineUpTitle", {600, 60}, {0, 1020}), "上阵美食", 44);
  GameObject& lineUp = Child(par, "ToBattleFoodUp (1)", {1100, 660}, {0, 660});
  auto& grid = lineUp.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {260, 320};
  grid.spacing = {20, 20};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Four columns fill the area exactly: 4 x 260 + 3 x 20 = 1100 wide, and two rows of 320 with one
  // gap of 20 make 660 high, which gives the eight slots.
  grid.constraintCount = 4;

  GameObject& book = Child(root, "SyTuJian", {240, 70}, {480, 300});
  book.AddComponent<engine::Image>().color = {0.9f, 0.6f, 0.2f, 1};
  book.AddComponent<engine::Button>();
  Label(Child(book, "Text", {240, 70}, {0, 0}), "合成图鉴", 36);

  // A plain column of lists: the bag's few cards fit the screen without scrolling.
  GameObject& view = Child(par, "Scroll View", {1290, 1400}, {0, -420});
  GameObject& viewport = Child(view, "Viewport", {0, 0}, {0, 0});
  engine::RectOf(viewport).Stretch();
  GameObject& content = Child(viewport, "Content", {1290, 1300}, {0, 0});
  {
    engine::RectTransform& rect = engine::RectOf(content);
    // Anchor and pivot both sit on the top edge, so when the fitter changes the height the content
    // grows downwards and its first heading stays in place.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
  }
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.spacing = 10;
  column.childAlignment = engine::TextAnchor::UpperCenter;
  auto& fit = content.AddComponent<engine::ContentSizeFitter>();
  fit.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  bag.fitter = &fit;
  Label(Child(content, "Image (1)", {600, 60}, {0, 0}), "未上阵", 40);
  CardList(content, "Image (2)", 5);
  Label(Child(content, "Image (3)", {600, 60}, {0, 0}), "未解锁", 40);
  CardList(content, "Image (4)", 5);

  // The replace mode's drag area: its second child holds the copy.
  GameObject& area = Child(par, "BagDrayPar", {1290, 640}, {0, -800});
  Picture(Child(area, "bg", {1290, 640}, {0, 0}), {0, 0, 0, 0.75f});
  // Creation order fixes the child index: bg is 0 and Holder is 1. A child added between them
  // would take the holder's place.
  Child(area, "Holder", kCard, {0, 40});
  Label(Child(area, "Text", {1000, 60}, {0, 260}), "拖动到上阵美食上替换", 40);
  GameObject& close = Child(area, "Button (Legacy)", {300, 100}, {0, -230});
  close.AddComponent<engine::Image>().color = {0.7f, 0.3f, 0.2f, 1};
  close.AddComponent<engine::Button>();
  Label(Child(close, "Text", {300, 100}, {0, 0}), "取消", 40);
  area.SetActive(false);

  // The lists start at index 0 but two of the number ranges start at 1: quality 1 is at index 0,
  // seat 8 at index 7, while lock picture 0 is at index 0.
  for (int q = 1; q <= 4; ++q) bag.towerQuaSprites.push_back(Load(fmt::format(kQuality, q)));
  for (int s = 1; s <= 8; ++s) bag.grayAtkTypeSprites.push_back(Load(fmt::format(kGraySeat, s)));
  for (int v = 0; v <= 2; ++v) bag.unlockBgSprites.push_back(Load(fmt::format(kLockBg, v)));
}

// Builds the bare look with empty texts and adds no card component. The lock text and the upgrade
// arrow start hidden, so a card that needs them has to switch them on.
void BuildCard(GameObject& root) {
  engine::RectOf(root).SetSizeDelta(kCard);
  root.AddComponent<engine::Image>().color = {0.8f, 0.7f, 0.5f, 1};
  Picture(Child(root, "Image", {140, 140}, {0, 20}), {1, 1, 1, 1});
  Label(Child(root, "name", {220, 40}, {0, 115}), "", 30);
  Label(Child(root, "towerLevel", {120, 36}, {-50, 75}), "", 26);
  Label(Child(root, "Text (Legacy)", {200, 36}, {0, -100}), "", 26);
  GameObject& lockText = Child(root, "Text (Legacy) (1)", {220, 80}, {0, -90});
  Label(lockText, "", 26);
  lockText.SetActive(false);
  Picture(Child(root, "ImageMoney", {40, 40}, {-90, -100}), {1, 0.9f, 0, 1});
  GameObject& arrow = Child(root, "LevelUp", {40, 50}, {90, 75});
  Picture(arrow, {0.3f, 1, 0.3f, 1});
  arrow.SetActive(false);
  GameObject& bar = Child(root, "suiPianJinDu", {200, 20}, {0, -70});
  Picture(bar, {0.2f, 0.2f, 0.2f, 1});
  auto& fill = Picture(Child(bar, "Image (1)", {200, 20}, {0, 0}), {0.3f, 0.8f, 1, 1});
  // A filled image shows progress by its fill amount, so the bar keeps its 200 x 20 rectangle.
  fill.type = engine::Image::Type::Filled;
  Picture(Child(root, "atkType", {50, 50}, {80, 20}), {1, 1, 1, 1});
  // Created last and as large as the card, with a fully transparent image: it lies over the other
  // children and takes the tap for the whole card.
  GameObject& button = Child(root, "Button (Legacy)", kCard, {0, 0});
  button.AddComponent<engine::Image>().color = {1, 1, 1, 0};
  button.AddComponent<engine::Button>();
}

void BuildLockPic(GameObject& root) {
  engine::RectOf(root).SetSizeDelta(kCard);
  Picture(root, {0.4f, 0.35f, 0.3f, 1});
  Picture(Child(root, "Lock", {80, 100}, {0, 30}), {0.6f, 0.6f, 0.6f, 1});
  Label(Child(root, "Text", {220, 60}, {0, -60}), "未开放", 30);
  // Starts blank, unlike the label above, which already carries its fixed text.
  Label(Child(root, "Text (1)", {220, 40}, {0, -110}), "", 30);
}

}  // namespace

void RegisterMainToBagPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/MainToBagPlane", BuildBag);
  resources.RegisterTemplate("Prefabs/GamePrefabs/BagFoodCard", BuildCard);
  resources.RegisterTemplate("Prefabs/GamePrefabs/LockPic", BuildLockPic);
  // These ranges must match the loading loops at the end of BuildBag, which ask for the same
  // paths.
  for (int q = 1; q <= 4; ++q) resources.RegisterSprite(fmt::format(kQuality, q));
  for (int s = 1; s <= 8; ++s) resources.RegisterSprite(fmt::format(kGraySeat, s));
  for (int v = 0; v <= 2; ++v) resources.RegisterSprite(fmt::format(kLockBg, v));
  // Every tower card's picture and its grey copy, one sheet each.
  towersExcelData towers;
  // The rows are read into a local table, so registering does not depend on the DataManager.
  towers.Init();
  // Sheet path to picture names. The set merges rows that share a picture, so a name is listed
  // once per sheet.
  std::map<std::string, std::set<std::string>> sheets;
  for (const towersExcelItem& row : towers.items) {
    const size_t slash = row.IconPath.rfind('/');
    // Without a slash the path has no sheet part, and the row is skipped.
    if (slash == std::string::npos) continue;
    std::string sheet = row.IconPath.substr(0, slash);
    const std::string name = row.IconPath.substr(slash + 1);
    sheets[sheet].insert(name);
    // 14 is the length of "TowerIcon360px", so "A/TowerIcon360px" becomes "A/GraytowerIcon". When
    // the marker is absent the sheet is unchanged and the second insert adds nothing new.
    if (size_t at = sheet.find("TowerIcon360px"); at != std::string::npos) sheet.replace(at, 14, "GraytowerIcon");
    sheets[sheet].insert(name);
  }
  for (const auto& [sheet, names] : sheets)
    resources.RegisterSpriteSheet("Pictures/" + sheet, std::vector<std::string>(names.begin(), names.end()));
}
