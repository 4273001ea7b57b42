// The tower detail's object template, laid out for the 1290 x 2796 portrait screen: the tower's
// picture and stats on top, the four skill rows, and the upgrade and deploy buttons at the foot.
#include <fmt/format.h>

#include <set>
#include <string>

#include "board/SynthesisTips.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/TemplateParts.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// Load and the registration function both put this prefix straight before a bare picture name, so
// it must keep its closing slash.
constexpr const char* kPictures = "Pictures/NewPlanePicture/TowerDetailedInfoPlane/";

// Asks the current world's resources for the picture, so a world must be running when this is
// called. The names passed here have to match those that RegisterTowerDetailenInfoPlaneTemplate
// registers under the same prefix.
const engine::Sprite* Load(const std::string& name) {
  return engine::World::Current().resources().LoadSprite(std::string(kPictures) + name);
}

// Puts an orange Image and a Button on the same object and adds no caption. Callers hang their own
// labels and faces below the returned object.
GameObject& ButtonAt(GameObject& parent, std::string name, Vec2 size, Vec2 pos) {
  GameObject& go = Child(parent, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = {0.9f, 0.6f, 0.2f, 1};
  go.AddComponent<engine::Button>();
  return go;
}

// Builds one line of the stat block: a fixed title on the left and, beside it, a value text that
// starts empty. Nothing is returned, so a caller that wants to add to the row must find it again
// by name.
void Attribute(GameObject& par, const char* name, const char* title, float y) {
  GameObject& row = Child(par, name, {1000, 90}, {0, y});
  Label(Child(row, "Title", {260, 80}, {-360, 0}), title, 36);
  Label(Child(row, "Text (Legacy)", {300, 80}, {-60, 0}), "", 36);
}

// Attaches the panel first and keeps the reference, because the upgrade button, the hybrid detail
// and the picture lists are stored in it once their objects exist. The panel's other control
// fields are left unset here. Parts that depend on the tower's state start inactive, and texts
// that depend on the tower start empty.
void BuildDetail(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<TowerDetailenInfoPlane>();
  // The backdrop takes the touches meant for the bag below.
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  GameObject& plane = Child(root, "Plane", {1200, 2300}, {0, 0});
  Picture(plane, {0.95f, 0.9f, 0.8f, 1});

  GameObject& close = ButtonAt(plane, "CloseButton", {120, 120}, {520, 1080});
  close.SetTag("remBut");
  Label(Child(close, "Text", {120, 120}, {0, 0}), "X", 50);

  GameObject& up = Child(plane, "UpBg", {1100, 900}, {0, 560});
  GameObject& iconImage = Child(up, "IconImage", {380, 380}, {-330, 180});
  Picture(iconImage, {0.8f, 0.7f, 0.5f, 1});
  Picture(Child(iconImage, "towerIcon", {300, 300}, {0, 20}), {1, 1, 1, 1});
  Picture(Child(iconImage, "twoerType", {70, 70}, {140, 140}), {1, 1, 1, 1});
  Label(Child(iconImage, "Text (Legacy)", {160, 50}, {-100, 160}), "", 32);
  GameObject& bar = Child(iconImage, "suipianJinDu", {340, 30}, {0, -170});
  Picture(bar, {0.2f, 0.2f, 0.2f, 1});
  // A Filled image can show just a fraction of itself, so progress can be drawn without resizing
  // the 340-wide bar.
  Picture(Child(bar, "Image", {340, 30}, {0, 0}), {0.3f, 0.8f, 1, 1}).type = engine::Image::Type::Filled;
  Label(Child(iconImage, "suipianNum", {300, 40}, {0, -170}), "", 30);
  Picture(Child(iconImage, "suipian", {50, 50}, {-190, -170}), {0.5f, 0.8f, 1, 1});
  // Stands on the same spot as the suipian picture above, so it starts hidden and the two do not
  // overlap until it is switched on.
  GameObject& arrow = Child(iconImage, "LevelUp", {50, 60}, {-190, -170});
  Picture(arrow, {0.3f, 1, 0.3f, 1});
  arrow.SetActive(false);
  Label(Child(up, "Text (Legacy)", {500, 70}, {250, 330}), "", 52);
  Label(Child(up, "Text (Legacy) (1)", {500, 60}, {250, 250}), "", 40);
  GameObject& attributes = Child(up, "TowerAttributeItemPar", {1000, 420}, {150, -120});
  Attribute(attributes, "AttributeItem", "攻击", 150);
  Attribute(attributes, "AttributeItem (1)", "攻速", 60);
  Attribute(attributes, "AttributeItem (2)", "目标", -30);
  Attribute(attributes, "AttributeItem (3)", "技能", -120);
  // The skill row carries more than the other three: a picture and a wide text below the value.
  // The name searched for must stay equal to the one given to the fourth Attribute call, since the
  // result is used at once.
  GameObject& skill = attributes.transform().Find("AttributeItem (3)")->gameObject();
  Picture(Child(skill, "Image", {70, 70}, {200, 0}), {1, 1, 1, 1});
  Label(Child(skill, "atk", {900, 80}, {0, -80}), "", 30);

  // Names count from 1 while the offset counts from 0, so the rows stand at y = -20, -220, -420
  // and -620. At a height of 190 each, a gap of 10 is left between neighbours.
  for (int i = 1; i <= 4; ++i) {
    GameObject& row = Child(plane, fmt::format("TowerBuffItem{0}", i), {1100, 190}, {0, -20 - 200.0f * float(i - 1)});
    Picture(row, {1, 1, 1, 1});
    Picture(Child(row, "buffbg", {150, 150}, {-440, 0}), {1, 1, 1, 1});
    Picture(Child(row, "buffIcon", {120, 120}, {-440, 0}), {1, 1, 1, 1});
    engine::Text& des = Label(Child(row, "Text (Legacy)", {820, 170}, {90, 0}), "", 34);
    des.wrap = true;
    // Covers the whole row with a translucent yellow, hidden until a skill row is to be
    // highlighted.
    GameObject& glow = Child(row, "SkillLevelUp", {1100, 190}, {0, 0});
    Picture(glow, {1, 1, 0.4f, 0.3f});
    glow.SetActive(false);
  }

  // The position is only a starting value and the button is hidden. Where it stands for a given
  // hybrid skill is described by sysTowerDate.
  GameObject& hybrid = ButtonAt(plane, "SysFoodName", {220, 80}, {0, 0});
  Label(Child(hybrid, "Text (Legacy)", {220, 80}, {0, 0}), "", 30);
  hybrid.SetActive(false);

  GameObject& remove = ButtonAt(plane, "RemoneBut", {420, 150}, {-260, -960});
  // The deploy caption and the remove caption lie on top of each other on one button, so just one
  // may be active at a time. The button starts out as the remove button.
  Label(Child(remove, "toBattle", {420, 150}, {0, 0}), "上阵", 48).gameObject().SetActive(false);
  Label(Child(remove, "Text (Legacy)", {420, 150}, {0, 0}), "下阵", 48);
  // This line of text shares the foot of the panel with both buttons, so it starts hidden.
  Label(Child(plane, "Text (Legacy)", {900, 150}, {0, -960}), "", 44).gameObject().SetActive(false);

  GameObject& upgrade = ButtonAt(plane, "LevelUpButton", {420, 150}, {260, -960});
  Picture(Child(upgrade, "Face", {420, 150}, {0, 0}), {0.3f, 0.7f, 0.3f, 1});
  Label(Child(upgrade, "Text (Legacy)", {200, 60}, {0, 30}), "升级", 44);
  Label(Child(upgrade, "Text (Legacy) (1)", {200, 50}, {0, -35}), "", 36);
  // Has the same size and place as Face and replaces it at the top level, so it starts inactive.
  GameObject& top = Child(upgrade, "MaxFace", {420, 150}, {0, 0});
  Label(top, "已满级", 44);
  top.SetActive(false);
  panel.towerLeverUp = upgrade.GetComponent<engine::Button>();

  GameObject& hybridDetail = Child(root, "SysDeilInfoPlane", {0, 0}, {0, 0});
  // The builder must run before the component is fetched, as the object is still bare when Child
  // returns it.
  BuildSysDeilInfoPlane(hybridDetail);
  panel.sysDeilInfoPlane = hybridDetail.GetComponent<SysDeilInfoPlane>();

  // File names count from 1 but the lists from 0: quality_3 ends up at index 2. The seat and
  // hybrid lists below are shifted the same way, so their order must not change.
  for (int q = 1; q <= 4; ++q) {
    panel.QualitySprites.push_back(Load(fmt::format("quality_{0}", q)));
    panel.buffQualitySprites.push_back(Load(fmt::format("skill_quality_{0}", q)));
  }
  for (int s = 1; s <= 8; ++s) panel.seatType.push_back(Load(fmt::format("seat_{0}", s)));
  for (int h = 1; h <= 6; ++h) panel.sprites.push_back(Load(fmt::format("hybrid_{0}", h)));
  panel.graySprite = Load("gray_frame");
  panel.suiPianBgSp = Load("gray_bar");
}

}  // namespace

void RegisterTowerDetailenInfoPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/TowerDetailenInfoPlane", BuildDetail);
  resources.RegisterTemplate("Prefabs/GamePrefabs/LevelUpEffect", [](GameObject& root) {
    engine::RectOf(root).SetSizeDelta({600, 600});
    Picture(root, {1, 1, 0.5f, 0.4f});
  });
  const std::string dir = kPictures;
  for (int q = 1; q <= 4; ++q) {
    resources.RegisterSprite(dir + fmt::format("quality_{0}", q));
    resources.RegisterSprite(dir + fmt::format("skill_quality_{0}", q));
  }
  for (int s = 1; s <= 8; ++s) resources.RegisterSprite(dir + fmt::format("seat_{0}", s));
  for (int h = 1; h <= 6; ++h) resources.RegisterSprite(dir + fmt::format("hybrid_{0}", h));
  for (const char* name : {"gray_frame", "gray_bar", "skill_bg_l_on", "skill_bg_l_off"}) resources.RegisterSprite(dir + name);
  // The skill pictures of the cards and the grey copies of the skill-row pictures.
  towersExcelData towers;
  towers.Init();
  // Rows may share a skill picture; the set makes sure each path is registered once.
  std::set<std::string> skills;
  for (const towersExcelItem& row : towers.items) skills.insert(row.SkillIconPath);
  for (const std::string& s : skills) resources.RegisterSprite("Pictures/NewPlanePicture/BuffInstance/small/" + s);
  BuffExcelData buffs;
  buffs.Init();
  std::map<std::string, std::vector<std::string>> sheets;
  for (const BuffExcelItem& row : buffs.items) {
    // Splits the path into sheet and picture name. For example, "a/small/b" gives the sheet
    // "a/small", which becomes "a/gray", and the name "b". A path without a slash names no sheet
    // and is skipped, and a sheet without "small" in it keeps its own name.
    const size_t slash = row.IconPath.rfind('/');
    if (slash == std::string::npos) continue;
    std::string sheet = row.IconPath.substr(0, slash);
    if (size_t at = sheet.find("small"); at != std::string::npos) sheet.replace(at, 5, "gray");
    sheets[sheet].push_back(row.IconPath.substr(slash + 1));
  }
  // Names are gathered per sheet first, so each sheet is registered in one call with its full
  // list.
  for (const auto& [sheet, names] : sheets) resources.RegisterSpriteSheet("Pictures/" + sheet, names);
}
