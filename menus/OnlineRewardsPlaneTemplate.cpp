// The online-rewards panel's object template: the three tab buttons with the highlight, the
// title, the list of slots and the close button; and the template of one slot. Laid out for the
// 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "menus/OnlineRewardsPlane.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::LabelledButton;
using menu_templates::Picture;

// The order matters: BuildOnlineRewardsPlane pushes the sprites into panel.sprites in this
// sequence, so gold lands at index 0 and power at index 2. RegisterOnlineRewardsPlaneTemplate
// walks the same table, so a path added here is both registered and loaded.
constexpr const char* kIcons[] = {"Pictures/NewPlanePicture/ShopPlane/icon_gold",
                                  "Pictures/NewPlanePicture/ShopPlane/icon_demond",
                                  "Pictures/NewPlanePicture/ShopPlane/icon_power",
                                  "Pictures/NewPlanePicture/ShopPlane/img_gift_b@1x",
                                  "Pictures/NewPlanePicture/ShopPlane/img_gift_g@1x",
                                  "Pictures/NewPlanePicture/ShopPlane/img_gift_p@1x",
                                  "Pictures/NewPlanePicture/ShopPlane/免3 拷贝 5"};

// Fills in the panel's sprites but none of its button, text or transform fields; those are still
// unset when the builder returns.
void BuildOnlineRewardsPlane(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<OnlineRewardsPlane>();
  root.AddComponent<engine::CanvasGroup>();
  engine::Resources& res = root.world().resources();
  for (const char* path : kIcons) panel.sprites.push_back(res.LoadSprite(path));

  // The zero size is a placeholder, since Stretch fits the blocker to the root. It is made ahead
  // of the title, tabs and list so that it lies behind them.
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};

  GameObject& title = Child(root, "title", {700, 120}, {0, 1000});
  Picture(title, {0.3f, 0.2f, 0.1f, 0.9f});
  Label(Child(title, "Text (Legacy)", {680, 100}, {0, 0}), "", 50);

  engine::Button& online = LabelledButton(root, "OnLine", {300, 120}, {-350, 850}, "在线");
  LabelledButton(root, "dayWork", {300, 120}, {0, 850}, "日常");
  LabelledButton(root, "dayWork (1)", {300, 120}, {350, 850}, "周长");
  // Hung under the first tab's button, so that tab starts out marked. The offset of -60 is half
  // the button's height of 120, which centres the bar on its lower edge.
  Picture(Child(online.gameObject(), "highLight", {300, 20}, {0, -60}), {1, 1, 0.3f, 1});

  GameObject& scroll = Child(root, "Scroll View", {1100, 1300}, {0, 50});
  Picture(scroll, {0.95f, 0.88f, 0.7f, 1});
  GameObject& viewport = Child(scroll, "Viewport", {1100, 1300}, {0, 0});
  GameObject& content = Child(viewport, "Content", {1100, 1300}, {0, 0});
  // Six slots of 190 with five gaps of 20 take 1240, which fits the 1300 of the content; a taller
  // slot or a seventh one would have to be checked against that.
  content.AddComponent<engine::VerticalLayoutGroup>().spacing = 20;

  LabelledButton(root, "close", {110, 110}, {520, 1000}, "X", {0.8f, 0.25f, 0.2f, 1});
}

void BuildRewardItem(GameObject& root) {
  // The icon's left edge lies at -430 - 60 = -490 and the buttons' right edge at 380 + 110 = 490,
  // so both sides keep 35 free within the half width of 525.
  engine::RectOf(root).SetSizeDelta({1050, 190});
  Picture(root, {1, 1, 1, 0.6f});
  GameObject& icon = Child(root, "icon", {120, 120}, {-430, 10});
  Picture(icon, {1, 1, 1, 1});
  // A small badge on the icon's upper right corner, switched off until something turns it on.
  Picture(Child(icon, "SuiPian", {40, 40}, {45, 45}), {0.6f, 0.3f, 1, 1}).gameObject().SetActive(false);
  Label(Child(root, "iconNum", {140, 50}, {-430, -70}), "", 32);
  Label(Child(root, "des", {500, 60}, {-50, 45}), "", 38);
  GameObject& bar = Child(root, "slive", {500, 30}, {-50, -25});
  Picture(bar, {0.3f, 0.8f, 0.3f, 1}).type = engine::Image::Type::Filled;
  Label(Child(root, "sliveNum", {500, 40}, {-50, -65}), "", 30);
  // The three buttons share one size and place, so one at a time should be active. A new slot
  // starts with gray2, the unfinished state, showing.
  LabelledButton(root, "green", {220, 110}, {380, 0}, "领取", {0.3f, 0.8f, 0.3f, 1}).gameObject().SetActive(false);
  LabelledButton(root, "gray", {220, 110}, {380, 0}, "已领取", {0.5f, 0.5f, 0.5f, 1}).gameObject().SetActive(false);
  LabelledButton(root, "gray2", {220, 110}, {380, 0}, "未完成", {0.6f, 0.6f, 0.6f, 1});
}

}  // namespace

// Hands over the builder functions themselves; the LoadSprite calls for the icons sit inside the
// panel's builder, not here.
void RegisterOnlineRewardsPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/OnlineRewardsPlane", BuildOnlineRewardsPlane);
  resources.RegisterTemplate("Prefabs/GamePrefabs/RewardItem", BuildRewardItem);
  for (const char* path : kIcons) resources.RegisterSprite(path);
}
