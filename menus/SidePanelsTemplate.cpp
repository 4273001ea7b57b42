// The side panels' object templates: each a dark blocker over the screen and a small dialog.
// Laid out for the 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/SidePanels.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// The blocker and the dialog body; returns the body.
GameObject& Dialog(GameObject& root, const char* title) {
  // The blocker is created before the body, so the body is drawn over it. Its image is added
  // directly and not through Picture, which would switch raycastTarget off and let touches through
  // to what lies below.
  engine::RectOf(root).Stretch();
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  GameObject& body = Child(root, "Body", {900, 900}, {0, 0});
  body.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  Label(Child(body, "Title", {700, 100}, {0, 350}), title, 60);
  return body;
}

engine::Button& TextButton(GameObject& parent, std::string name, std::string caption, Vec2 size, Vec2 pos,
                           engine::Color color) {
  GameObject& go = Child(parent, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = color;
  // The caption is 20 units smaller than the button both ways, so 400 x 130 leaves 380 x 110 for
  // the text. The child's name "Text" is looked up again by BuildCeBianlanGuangGaoPlane.
  Label(Child(go, "Text", size - Vec2{20, 20}, {0, 0}), std::move(caption), 44);
  return go.AddComponent<engine::Button>();
}

engine::Button& CloseButton(GameObject& body, const char* name) {
  engine::Button& b = TextButton(body, name, "X", {110, 110}, {390, 390}, {0.8f, 0.25f, 0.2f, 1});
  // It plays its own closing sound.
  b.gameObject().SetTag("remBut");
  return b;
}

// Diamonds and a coupon, as the first share pays them.
GameObject& RewardRow(GameObject& body, const char* name, bool coupon) {
  // With a coupon the two rewards stand side by side at -150 and 150; without one the diamond
  // moves to the middle at 0. The "x100" and "x1" are plain literals: they must be changed by hand
  // together with the panels' kDiamonds and the one coupon that ShareCallback grants.
  GameObject& row = Child(body, name, {700, 200}, {0, 80});
  Picture(Child(row, "Diamond", {120, 120}, {coupon ? -150.0f : 0.0f, 20}), {0.4f, 0.7f, 1, 1});
  Label(Child(row, "DiamondNum", {200, 60}, {coupon ? -150.0f : 0.0f, -70}), "x100", 40);
  if (coupon) {
    Picture(Child(row, "Coupon", {120, 120}, {150, 20}), {1, 0.8f, 0.3f, 1});
    Label(Child(row, "CouponNum", {200, 60}, {150, -70}), "x1", 40);
  }
  return row;
}

void BuildShareFriendsPanel(GameObject& root) {
  auto& panel = root.AddComponent<ShareFriendsPanel>();
  GameObject& body = Dialog(root, "分享给好友");
  panel.RewardPar = &RewardRow(body, "RewardPar", true);
  panel.ShareBtn = &TextButton(body, "ShareBtn", "分享", {400, 130}, {0, -250}, {0.3f, 0.8f, 0.3f, 1});
  panel.CloseBtn = &CloseButton(body, "CloseBtn");
}

void BuildCeBianlanGuangGaoPlane(GameObject& root) {
  auto& panel = root.AddComponent<CeBianlanGuangGaoPlane>();
  GameObject& body = Dialog(root, "侧边栏");
  GameObject& row = RewardRow(body, "Reward", false);
  // The icon and its number are handed over one by one because ShowTaken hides exactly these. The
  // lookups are dereferenced unchecked, relying on the child names that RewardRow has just given,
  // so a rename there must be repeated here.
  panel.images.emplace_back(row.transform().Find("Diamond")->gameObject().GetComponent<engine::Image>());
  panel.hideText = row.transform().Find("DiamondNum")->gameObject().GetComponent<engine::Text>();
  engine::Button& go = TextButton(body, "button", "领取奖励", {400, 130}, {0, -250}, {0.3f, 0.8f, 0.3f, 1});
  panel.button = &go;
  panel.text = go.transform().Find("Text")->gameObject().GetComponent<engine::Text>();
  panel.close = &CloseButton(body, "close");
}

void BuildCreateShortCutPanel(GameObject& root) {
  auto& panel = root.AddComponent<CreateShortCutPanel>();
  GameObject& body = Dialog(root, "添加到桌面");
  GameObject& prompt = Child(body, "changeParent", {800, 500}, {0, -50});
  Label(Child(prompt, "Text", {760, 120}, {0, 120}), "添加到桌面，下次更快进入游戏", 40);
  // Text and button both hang under this object, so EnterPanel can switch the whole prompt off at
  // once when the shortcut exists. The close button sits on the body and stays usable.
  panel.changeParent = &prompt;
  panel.GoCreatBtn = &TextButton(prompt, "GoCreatBtn", "添加", {400, 130}, {0, -150}, {0.3f, 0.8f, 0.3f, 1});
  // It plays its own click.
  panel.GoCreatBtn->gameObject().SetTag("remBut");
  panel.CloseBtn = &CloseButton(body, "CloseBtn");
}

void BuildRankingPlane(GameObject& root) {
  // No reference is filled in here: RankingPlane looks for a direct child called "close" itself,
  // so the button must stay on the root. It carries no "remBut" tag, as CloseThis plays no sound
  // of its own.
  root.AddComponent<RankingPlane>();
  engine::RectOf(root).Stretch();
  GameObject& bg = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(bg).Stretch();
  bg.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  TextButton(root, "close", "X", {110, 110}, {500, 1200}, {0.8f, 0.25f, 0.2f, 1});
}

}  // namespace

void RegisterSidePanelTemplates(engine::Resources& resources) {
  // The last part of a key is the class name of the panel its builder adds.
  resources.RegisterTemplate("Prefabs/UIPanel/ShareFriendsPanel", BuildShareFriendsPanel);
  resources.RegisterTemplate("Prefabs/UIPanel/CeBianlanGuangGaoPlane", BuildCeBianlanGuangGaoPlane);
  resources.RegisterTemplate("Prefabs/UIPanel/CreateShortCutPanel", BuildCreateShortCutPanel);
  resources.RegisterTemplate("Prefabs/UIPanel/RankingPlane", BuildRankingPlane);
}
