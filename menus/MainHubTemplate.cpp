// The hub's object template: the top bar with the balances, the bottom bar with the four tab
// toggles, and the guide's anchors. Laid out for the 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/TemplateParts.hpp"
#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// Builds the hub's objects under a stretched root and stores each control in the matching field of
// the hub component, which later binds the clicks in InitPanel and fills the texts in UpdatePanel.
// Toggles and highlights are appended together, so one index means the same tab in both lists and
// in the hub's own table of panels. The guide anchors are the exception: they are not stored, but
// found by name. Registration ties the builder to its prefab path.
engine::Button& PlusButton(GameObject& parent, std::string name, Vec2 pos) {
  GameObject& go = Child(parent, std::move(name), {90, 90}, pos);
  go.AddComponent<engine::Image>().color = {0.3f, 0.8f, 0.3f, 1};
  return go.AddComponent<engine::Button>();
}

// Starts empty on purpose: UpdatePanel writes and reports a holding only when its text differs, so
// the first refresh always does both.
engine::Text& Balance(GameObject& group, std::string name) {
  return Label(Child(group, std::move(name), {220, 60}, {40, 0}), "", 44);
}

void BuildMainHub(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& hub = root.AddComponent<MainPlaneCopyWithQuillaroPlane>();

  GameObject& top = Child(root, "topImage", {0, 260}, {0, -80});
  {
    engine::RectTransform& rect = engine::RectOf(top);
    // Anchored to both upper corners, so the width of 0 means as wide as the screen. With the
    // pivot on the upper edge, the offset of -80 and the height of 260 make the bar cover 80 to
    // 340 below the top. The position is set again because it is measured from the new anchors and
    // pivot.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -80});
  }
  top.AddComponent<engine::Image>().color = {0.15f, 0.1f, 0.05f, 0.9f};
  hub.topImage = &top.transform();

  GameObject& power = Child(top, "Power", {330, 200}, {-460, -100});
  Picture(Child(power, "Icon", {80, 80}, {-120, 0}), {1, 0.8f, 0.2f, 1});
  hub.text_Power = &Balance(power, "text_Power");
  hub.FlashTime = &Label(Child(power, "FlashTime", {200, 40}, {40, -60}), "", 30);
  hub.but_AddPower = &PlusButton(power, "but_AddPower", {150, 0});

  GameObject& coin = Child(top, "Coin", {330, 200}, {-110, -100});
  Picture(Child(coin, "Icon", {80, 80}, {-120, 0}), {1, 0.9f, 0, 1});
  hub.text_Icon = &Balance(coin, "text_Icon");
  hub.but_AddIcon = &PlusButton(coin, "but_AddIcon", {150, 0});

  GameObject& diamond = Child(top, "Diamond", {330, 200}, {240, -100});
  Picture(Child(diamond, "Icon", {80, 80}, {-120, 0}), {0.4f, 0.8f, 1, 1});
  hub.text_Diamond = &Balance(diamond, "text_Diamond");
  hub.but_AddDiamond = &PlusButton(diamond, "but_AddDiamond", {150, 0});

  GameObject& coupons = Child(top, "Coupons", {200, 200}, {530, -100});
  GameObject& counter = Child(coupons, "but_Coupons", {160, 90}, {0, 0});
  counter.AddComponent<engine::Image>().color = {0.9f, 0.5f, 0.2f, 1};
  hub.but_Coupons = &counter.AddComponent<engine::Button>();
  hub.text_freeAdCoupons = &Label(Child(counter, "text_freeAdCoupons", {120, 60}, {20, 0}), "", 40);
  // The hint grows out of nothing when the counter is touched.
  GameObject& hint = Child(coupons, "text_Coupons", {460, 120}, {-140, -170});
  hub.text_Coupons = &Label(hint, "免广告券：可代替观看一次视频广告", 30);
  // Hidden by scale, not by deactivation: Coupons scales it up to 1 and StepCouponHint back to 0,
  // and neither activates it.
  hint.transform().SetLocalScale({0, 0, 0});

  GameObject& down = Child(root, "downImage", {0, 260}, {0, 0});
  {
    engine::RectTransform& rect = engine::RectOf(down);
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 0});
    rect.SetAnchoredPosition({0, 0});
  }
  down.AddComponent<engine::Image>().color = {0.15f, 0.1f, 0.05f, 0.95f};
  // Makes the tabs exclusive; InitPanel relies on this when it selects the bag and then the battle
  // tab to leave only the latter on.
  auto& group = down.AddComponent<engine::ToggleGroup>();
  hub.downImage = &down.transform();

  struct Tab {
    const char* name;
    const char* label;
    // Names the hub field that receives the badge; null for a tab without one.
    engine::Ref<engine::Image> MainPlaneCopyWithQuillaroPlane::*badge;
  };
  // The order is fixed: InitPanel pairs these by position with ShowChild0 to ShowChild3 and the
  // panel names. A tab moved here alone would open another tab's panel.
  const Tab tabs[] = {{"ShopToggle", "商店", &MainPlaneCopyWithQuillaroPlane::ShopRedPoint},
                      {"BagToggle", "背包", &MainPlaneCopyWithQuillaroPlane::BagRedPoint},
                      {"BattleToggle", "战斗", &MainPlaneCopyWithQuillaroPlane::BattleRedPoint},
                      {"ActivityToggle", "活动", nullptr}};
  // Centres fall at -480, -160, 160 and 480; at 300 wide, neighbours are 20 apart.
  float x = -480;
  for (const Tab& tab : tabs) {
    GameObject& go = Child(down, tab.name, {300, 220}, {x, 130});
    x += 320;
    go.AddComponent<engine::Image>().color = {0.35f, 0.25f, 0.15f, 1};
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.SetGroup(&group);
    hub.toggles.emplace_back(&toggle);
    GameObject& highlight = Child(go, "greenImage", {300, 220}, {0, 0});
    Picture(highlight, {0.4f, 0.9f, 0.4f, 0.6f});
    // Off until ShowTab switches it with its tab.
    highlight.SetActive(false);
    hub.greenImage.emplace_back(&highlight);
    Label(Child(go, "Label", {200, 60}, {0, -60}), tab.label, 40);
    if (tab.badge) {
      GameObject& badge = Child(go, "RedPoint", {40, 40}, {120, 90});
      hub.*tab.badge = &Picture(badge, {1, 0, 0, 1});
      // Stays off until SetRedPoints reads the first count.
      badge.SetActive(false);
    }
  }

  // Where the guide points: the bag tab, the bag's first line-up card, the detail's upgrade button.
  const std::pair<const char*, Vec2> anchors[] = {
      {"guitePos", {-160, -1138}}, {"guitePos1", {-420, 830}}, {"guitePos2", {260, -960}},
      {"guitePos7", {-480, -1268}}, {"guitePos8", {480, -1268}}};
  // Empty objects that serve only as positions. They must stay direct children of the root under
  // these names, as BagGuideHook looks up guitePos1 from there.
  for (const auto& [name, pos] : anchors) Child(root, name, {100, 100}, pos);
}

}  // namespace

void RegisterMainHubTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/MainPlaneCopyWithQuillaroPlane", BuildMainHub);
}
