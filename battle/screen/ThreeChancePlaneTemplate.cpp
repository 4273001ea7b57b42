// The pick-one-of-three panel's object template: a dark blocker over the battle, three cards in a
// row, the two video buttons with their counters and marks, and the bottom row (free re-draw,
// re-draw for coins, leave). The strip's icon template and the card sprites by quality.
#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "battle/screen/BuffPoolItem.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

constexpr int kQualities = 3;

std::string CardSprite(int quality) { return fmt::format("Pictures/NewPlanePicture/ThreeChancePlane/card_bg_{0}", quality); }
std::string IconSprite(int quality) { return fmt::format("Pictures/NewPlanePicture/ThreeChancePlane/icon_bg_{0}", quality); }

engine::Button& PanelButton(GameObject& parent, std::string name, std::string caption, Vec2 size, Vec2 pos,
                            engine::Color color) {
  GameObject& go = Child(parent, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {size.x - 40, size.y - 40}, {0, 0}), std::move(caption), 40);
  return go.AddComponent<engine::Button>();
}

// The first card, the one the guide's pick step points at, stands in the middle.
constexpr float kCardX[] = {0, -400, 400};

void BuildCard(GameObject& parent, int slot) {
  GameObject& card = Child(parent, fmt::format("buffItem{0}", slot), {360, 560}, {kCardX[slot - 1], 0});
  // The card's own image takes the touch.
  card.AddComponent<engine::Image>();
  Picture(Child(card, "iconBg", {220, 220}, {0, 130}), {1, 1, 1, 1});
  Label(Child(card, "name", {320, 60}, {0, -20}), "", 36);
  Picture(Child(card, "icon", {180, 180}, {0, 130}), {1, 1, 1, 1});
  Label(Child(card, "des", {320, 200}, {0, -160}), "", 32);
}

void BuildThreeChancePlane(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<ThreeChancePlane>();
  engine::Resources& res = root.world().resources();
  for (int q = 1; q <= kQualities; ++q) {
    panel.bgSprite.push_back(res.LoadSprite(CardSprite(q)));
    panel.iconBg.push_back(res.LoadSprite(IconSprite(q)));
  }
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  Label(Child(root, "Title", {800, 100}, {0, 900}), "选择一个强化", 64);

  // The cards' row lies where the guide's pick step cuts its hole.
  GameObject& cards = Child(root, "CenterBuff", {1240, 600}, {0, 540});
  for (int slot = 1; slot <= 3; ++slot) BuildCard(cards, slot);

  GameObject& center = Child(root, "CenterButton", {1240, 180}, {-0, -250});
  engine::Button& change = PanelButton(center, "green_huan", "换一批", {400, 140}, {-240, 0}, {0.3f, 0.8f, 0.3f, 1});
  Picture(Child(change.gameObject(), "juan", {60, 60}, {-150, 0}), {1, 1, 1, 1});
  engine::Button& all = PanelButton(center, "yellow_allGet", "全都要", {400, 140}, {240, 0}, {1, 0.8f, 0.2f, 1});
  Picture(Child(all.gameObject(), "juan", {60, 60}, {-150, 0}), {1, 1, 1, 1});
  Label(Child(root, "Text (Legacy) (2)", {300, 60}, {-240, -370}), "", 36);
  Label(Child(root, "Text (Legacy) (3)", {300, 60}, {240, -370}), "", 36);

  GameObject& down = Child(root, "downButton", {1240, 160}, {0, -520});
  PanelButton(down, "ref", "免费刷新", {340, 120}, {-400, 0}, {0.5f, 0.7f, 1, 1});
  PanelButton(down, "huanYiPi", "30金币刷新", {340, 120}, {0, 0}, {0.9f, 0.7f, 0.3f, 1});
  PanelButton(down, "huanYiPi (1)", "继续战斗", {340, 120}, {400, 0}, {0.8f, 0.4f, 0.3f, 1});
}

void BuildBuffItem(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({110, 110});
  // The quality background takes the press.
  root.AddComponent<engine::Image>();
  Picture(Child(root, "icon", {90, 90}, {0, 0}), {1, 1, 1, 1});
  Label(Child(root, "count", {80, 40}, {30, -40}), "", 28);
  root.AddComponent<BuffPoolItem>();
}

}  // namespace

void RegisterThreeChancePlaneTemplates(engine::Resources& res) {
  for (int q = 1; q <= kQualities; ++q) {
    res.RegisterSprite(CardSprite(q));
    res.RegisterSprite(IconSprite(q));
    res.RegisterSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/bg_{0}", q));
  }
  for (const char* mark : {"Pictures/NewPlanePicture/JuanChance/icon_video_y_l", "Pictures/NewPlanePicture/JuanChance/icon_video_ora@1x",
                           "Pictures/NewPlanePicture/ShopPlane/免3 拷贝 5"})
    res.RegisterSprite(mark);
  // The buff icons, small for the strip and big for the cards: one sheet each, a sprite per buff
  // of the shipped table, named as the rows' icon paths name them.
  BuffExcelData buffs;
  buffs.Init();
  std::map<std::string, std::vector<std::string>> sheets;
  for (const BuffExcelItem& row : buffs.items) {
    const size_t slash = row.IconPath.rfind('/');
    if (slash == std::string::npos) continue;
    std::string sheet = row.IconPath.substr(0, slash);
    const std::string name = row.IconPath.substr(slash + 1);
    sheets[sheet].push_back(name);
    for (size_t at = sheet.find("small"); at != std::string::npos; at = sheet.find("small", at + 3)) sheet.replace(at, 5, "big");
    sheets[sheet].push_back(name);
  }
  // The cards' skill pictures lie in the small sheet too: the battle tower detail takes them from
  // it by name, the dumpling's "1041" among them.
  towersExcelData cards;
  cards.Init();
  std::vector<std::string>& small = sheets["NewPlanePicture/BuffInstance/small"];
  for (const towersExcelItem& card : cards.items)
    if (std::find(small.begin(), small.end(), card.SkillIconPath) == small.end()) small.push_back(card.SkillIconPath);
  for (const auto& [sheet, names] : sheets) res.RegisterSpriteSheet("Pictures/" + sheet, names);
  res.RegisterTemplate("Prefabs/UIPanel/ThreeChancePlane", BuildThreeChancePlane);
  res.RegisterTemplate("Prefabs/GamePrefabs/buffItem", BuildBuffItem);
}
