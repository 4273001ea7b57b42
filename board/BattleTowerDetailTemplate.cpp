// The battle tower detail pop-up's object template, laid out for the 1290 x 2796 screen: a dim
// cover, the card with its quality backgrounds, the animated background, the picture, the four
// stat rows, the skill with its icon, the two description texts, the hybrid name picture and
// the close button.
#include <fmt/format.h>

#include <memory>
#include <set>
#include <vector>
#include <string>

#include "board/BattleTowerDetailPlane.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/UISpineMono.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;
using engine::GameObject;

// One animation per card quality, then the hybrids'.
constexpr const char* kBackgrounds[] = {"green", "blue", "purple", "hybrid"};

// Built at the first call and shared from then on. The animations are added in the order of
// kBackgrounds.
std::shared_ptr<const engine::SkeletonData> BackgroundSkeleton() {
  static std::shared_ptr<const engine::SkeletonData> data = [] {
    auto d = std::make_shared<engine::SkeletonData>("BattleTowerDetailBg");
    for (const char* name : kBackgrounds) d->AddAnimation(name, 2.0f);
    return d;
  }();
  return data;
}

// Builds one stat line in the left half of the card and returns its empty value label, which the
// caller binds to the panel; the title is fixed.
engine::Text& Row(GameObject& parent, const char* name, const char* title, float y) {
  GameObject& row = Child(parent, name, {500, 80}, {-250, y});
  Label(Child(row, "Title", {200, 80}, {-150, 0}), title, 36);
  return Label(Child(row, "Value", {300, 80}, {100, 0}), "", 40);
}

// Creates the children and binds them to the panel's fields in the same pass. The panel skips a
// field that is not bound, so a forgotten binding shows as a missing text or picture and not as an
// error.
void BuildBattleTowerDetail(GameObject& root) {
  engine::RectOf(root).Stretch();
  // The cover takes every touch meant for the board below.
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  auto& panel = root.AddComponent<BattleTowerDetailPlane>();

  GameObject& card = Child(root, "Content", {1100, 1900}, {0, 0});
  // The card's own picture and the one of its top part both go into ContenBg, so both change with
  // the quality.
  panel.ContenBg.emplace_back(&Picture(card, {1, 1, 1, 1}));
  GameObject& top = Child(card, "TopBg", {1100, 600}, {0, 600});
  panel.ContenBg.emplace_back(&Picture(top, {1, 1, 1, 1}));

  // Lies at the same place as the tower picture and is created before it, which puts the animation
  // behind the picture.
  GameObject& towerBg = Child(card, "TowerBg", {600, 600}, {-250, 600});
  towerBg.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(BackgroundSkeleton());
  auto& spine = towerBg.AddComponent<UISpineMono>();
  // The positions in this list are the numbers the panel passes to PlayAnimator: 0 to 2 for the
  // card qualities and 3 for hybrids. Reordering kBackgrounds would change which background a
  // piece gets.
  for (const char* name : kBackgrounds) spine.animations.push_back({name});
  panel.TowerBg = &spine;
  panel.Tower = &Picture(Child(card, "Tower", {360, 360}, {-250, 600}), {1, 1, 1, 1});
  panel.Title = &Label(Child(card, "Title", {500, 100}, {250, 800}), "", 56);

  panel.AttackValue = &Row(card, "Attack", "攻击", 200);
  panel.CDValue = &Row(card, "CD", "攻速", 100);
  panel.AimValue = &Row(card, "Aim", "目标", 0);

  GameObject& skill = Child(card, "Skill", {500, 300}, {250, 100});
  panel.SkillIcon = &Picture(Child(skill, "SkillIcon", {120, 120}, {-160, 60}), {1, 1, 1, 1});
  panel.SkillTitle = &Label(Child(skill, "SkillTitle", {300, 80}, {60, 60}), "", 40);
  panel.SkillValue = &Label(Child(skill, "SkillValue", {300, 80}, {60, -40}), "", 40);

  panel.DesTextOne = &Label(Child(card, "DesTextOne", {1000, 300}, {0, -250}), "", 40);
  panel.DesTextTwo = &Label(Child(card, "DesTextTwo", {1000, 300}, {0, -560}), "", 40);
  // Starts at the position that dicPos also gives for the names, and stays hidden until
  // SetImagePos finds a name in a level text.
  GameObject& five = Child(card, "fiveImage", {400, 100}, {0, -803});
  panel.fiveImage = &Picture(five, {1, 1, 1, 1});
  five.SetActive(false);

  GameObject& back = Child(card, "BackBtn", {120, 120}, {480, 880});
  back.AddComponent<engine::Image>().color = {0.8f, 0.3f, 0.3f, 1};
  panel.BackBtn = &back.AddComponent<engine::Button>();
  Label(Child(back, "Text", {120, 120}, {0, 0}), "X", 50);
}

}  // namespace

// Collects the picture names from both tower tables. The set drops duplicates, since several rows
// can share one picture, and hands the names over in sorted order.
void RegisterTowerIconSheet(engine::Resources& resources) {
  // One picture per icon path of the shipped tower tables that lies in the sheet.
  const std::string sheet = "NewPlanePicture/TowerIcon360px";
  std::set<std::string> names;
  auto add = [&](const std::string& path) {
    // A path counts when it begins with the sheet name and a slash and has something after them:
    // "NewPlanePicture/TowerIcon360px/abc" gives "abc". Paths into other folders are ignored.
    if (path.size() > sheet.size() + 1 && path.compare(0, sheet.size() + 1, sheet + "/") == 0)
      names.insert(path.substr(sheet.size() + 1));
  };
  // The tables are loaded into local copies, so the registration does not depend on DataManager
  // being there.
  battleTowersExcelData pieces;
  pieces.Init();
  for (const battleTowersExcelItem& row : pieces.items) add(row.IconPath);
  towersExcelData cards;
  cards.Init();
  for (const towersExcelItem& row : cards.items) add(row.IconPath);
  resources.RegisterSpriteSheet("Pictures/" + sheet, std::vector<std::string>(names.begin(), names.end()));
}

// Registers what the pop-up asks for by path at run time, so the names here and the paths built in
// BattleTowerDetailPlane must change together.
void RegisterBattleTowerDetailTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/BattleTowerDetail", BuildBattleTowerDetail);
  std::vector<std::string> qualities;
  // The sprite names are the card qualities themselves, because the panel puts the quality number
  // at the end of the path.
  for (int q = 1; q <= 3; ++q) qualities.push_back(std::to_string(q));
  resources.RegisterSpriteSheet("Pictures/NewPlanePicture/BattleDetailPanel", qualities);
  RegisterTowerIconSheet(resources);
  // The bare hybrid names, without the prefix that SetImagePos cuts off before it builds the path.
  for (const char* name : {"包参帝", "烈日双雄", "烤界双骄", "糖衣大炮", "虾兵蟹将", "双肠汉堡王"})
    resources.RegisterSprite(fmt::format("Pictures/NewPlanePicture/FiveSprite/Font/{}", name));
}
