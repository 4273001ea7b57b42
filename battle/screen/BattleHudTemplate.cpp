/*
 * Builds the battle HUD from objects with fixed sizes and flat colours, and registers the sprites
 * and the effect template that go with it. BuildBattleHud goes from the map art to the bars,
 * buttons and two full-screen pop-ups, which it leaves hidden, then hands the developer buttons
 * and four background sprites to the plane. Those backgrounds are loaded by paths that
 * RegisterBattleHudResources also registers, so the path patterns in both functions must agree.
 */
#include "battle/screen/BattleHudTemplate.hpp"

#include <fmt/format.h>

#include <string>

#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/EffectMono.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;
using engine::GameObject;
using engine::Vec2;

// The caption becomes a text child as large as the button; an empty label skips that child. The
// Button is returned so that a caller can hang more parts on it or keep its address.
engine::Button& ButtonChild(GameObject& parent, std::string name, Vec2 size, Vec2 pos, std::string label) {
  GameObject& go = Child(parent, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = {0.9f, 0.6f, 0.2f, 1};
  if (!label.empty()) Label(Child(go, "Text (Legacy)", size, {0, 0}), std::move(label), 36);
  return go.AddComponent<engine::Button>();
}

// Four sets times five parts give the 20 sprite paths registered below, such as
// Pictures/ScenePic/3/img_way.
constexpr int kArtSets[] = {1, 3, 5, 7};
constexpr const char* kArtParts[] = {"bg", "img_way", "gezi_bg", "born_Image", "dibu_bg"};

}  // namespace

void BuildBattleHud(GameObject& shake, DesertBattlePlane& plane) {
  // The map art lies below everything on the map.
  GameObject& bg = Child(shake, "bg", {1290, 2796}, {0, 0});
  Picture(bg, {0.85f, 0.75f, 0.55f, 1});
  // Siblings draw in order, so without this the art would cover objects that shake already holds,
  // such as the Scroll View looked up below.
  bg.transform().SetAsFirstSibling();
  Picture(Child(bg, "rood", {1000, 2000}, {0, 0}), {0.7f, 0.6f, 0.4f, 1});
  Picture(Child(bg, "gezi_bg", {1000, 1400}, {0, -300}), {0.6f, 0.5f, 0.35f, 0.5f});
  Picture(Child(shake, "starPointImage", {120, 120}, {-450, 900}), {0.5f, 0.2f, 0.2f, 1});
  // The strip of picked buffs gets its background.
  if (engine::Transform* strip = shake.transform().Find("Scroll View"))
    if (!strip->gameObject().GetComponent<engine::Image>())
      Picture(strip->gameObject(), {0.3f, 0.25f, 0.2f, 0.9f});

  GameObject& title = Child(shake, "title_bg", {400, 90}, {0, 1220});
  Picture(title, {0.2f, 0.15f, 0.1f, 0.9f});
  Label(Child(title, "Text (Legacy)", {380, 80}, {0, 0}), "", 40);

  GameObject& money = Child(shake, "money_icon", {330, 100}, {-440, 1220});
  Picture(money, {0.2f, 0.15f, 0.1f, 0.9f});
  Picture(Child(money, "Image", {80, 80}, {-120, 0}), {0.8f, 0.8f, 0.85f, 1});
  Label(Child(money, "Coin", {160, 80}, {0, 0}), "0", 40);
  ButtonChild(money, "MoneyAdd", {80, 80}, {125, 0}, "+");

  // Where the guide's speed step cuts its hole and points its finger.
  ButtonChild(shake, "game_speed", {180, 100}, {-123, 998}, "X1倍");
  ButtonChild(shake, "PauseBtn", {100, 100}, {580, 1080}, "||");

  // The coins-for-video pop-up, over a catcher that holds the touches meant for the map.
  GameObject& silver = Child(shake, "GetSilverCoin", {0, 0}, {0, 0});
  // Stretch ties the rectangle to its parent's edges, which is why the size passed to Child is
  // zero.
  engine::RectOf(silver).Stretch();
  silver.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  Picture(Child(silver, "Bg", {800, 600}, {0, 0}), {0.95f, 0.9f, 0.8f, 1});
  Label(Child(silver, "NumText", {300, 60}, {0, 150}), "0/3", 40);
  engine::Button& watch = ButtonChild(silver, "GetSilverBtn", {360, 140}, {0, -120}, "+30");
  Picture(Child(watch.gameObject(), "Image (1)", {60, 60}, {-130, 0}), {1, 1, 1, 1});
  ButtonChild(silver, "CloseBtn", {90, 90}, {360, 260}, "X");
  silver.SetActive(false);

  GameObject& pause = Child(shake, "PausePanel", {0, 0}, {0, 0});
  engine::RectOf(pause).Stretch();
  pause.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  ButtonChild(pause, "GameGoOnBtn", {500, 150}, {0, 200}, "继续游戏");
  ButtonChild(pause, "ExitBtn", {500, 150}, {0, 0}, "退出战斗");
  ButtonChild(pause, "SettingBtn", {500, 150}, {0, -200}, "设置");
  pause.SetActive(false);

  // Developer buttons; the set-up shows them only with the developer switch.
  plane.text_Over = &ButtonChild(shake, "text_Over", {160, 80}, {-560, 1080}, "通关");
  // The four developer buttons form a column: 80 high and 90 apart, from y 1080 down to 810, which
  // leaves gaps of 10.
  plane.text_AddExp = &ButtonChild(shake, "text_AddExp", {160, 80}, {-560, 990}, "+50经验");
  plane.Text_KillMonster = &ButtonChild(shake, "Text_KillMonster", {160, 80}, {-560, 900}, "清怪");
  plane.Text_ChanceGameSpeed = &ButtonChild(shake, "Text_ChanceGameSpeed", {160, 80}, {-560, 810}, "x3时间");

  engine::Resources& res = shake.world().resources();
  // The order fixes the indexes: in an empty list sets 1, 3, 5 and 7 land at 0 to 3, so index 2 is
  // set 5. The sprites are appended, so a second build for the same plane would add four more.
  for (int art : {1, 3}) plane.spaceBg.push_back(res.LoadSprite(fmt::format("Pictures/ScenePic/{0}/bg", art)));
  for (int art : {5, 7}) plane.spaceBg.push_back(res.LoadSprite(fmt::format("Pictures/ScenePic/{0}/bg", art)));
}

void RegisterBattleHudResources(engine::Resources& res) {
  for (int art : kArtSets)
    for (const char* part : kArtParts) res.RegisterSprite(fmt::format("Pictures/ScenePic/{0}/{1}", art, part));
  res.RegisterSprite("Pictures/NewPlanePicture/JuanChance/icon_video_y_l");
  res.RegisterSprite("Pictures/NewPlanePicture/ShopPlane/免3 拷贝 5");
  // The builder is empty, so it adds nothing to an object made from this template.
  res.RegisterTemplate("Prefabs/GamePrefabs/Effect/BossComing", [](GameObject&) {});
}
