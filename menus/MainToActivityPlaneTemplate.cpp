// The activity tab's object template: the endless entry with its lock cover, start button, tries
// text and rules buttons; the rules pop-up; the sub-panel with today's points, the tries, the
// refresh countdown, the start and close buttons and the four score boxes, each with its
// claimable, claimed, locked and opening states. Laid out for the 1290 x 2796 portrait screen,
// between the hub's two bars.
#include <fmt/format.h>

#include <string>

#include "data/records.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/MainToActivityPlane.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::LabelledButton;
using menu_templates::Picture;

void Box(GameObject& parent, int k, float x, std::vector<engine::Ref<GameObject>>& boxes) {
  GameObject& box = Child(parent, fmt::format("Box{0}", k), {220, 260}, {x, 0});
  Label(Child(box, "Points", {220, 50}, {0, 110}), std::to_string(EndLessBoxItem::kPointsPerBox * (k + 1)), 30);
  LabelledButton(box, "Get", {200, 200}, {0, -20}, "领取", {1, 0.8f, 0.2f, 1}).gameObject().SetActive(false);
  LabelledButton(box, "Open", {200, 200}, {0, -20}, "已领", {0.5f, 0.5f, 0.5f, 1}).gameObject().SetActive(false);
  LabelledButton(box, "Lock", {200, 200}, {0, -20}, "未解锁", {0.4f, 0.3f, 0.2f, 1});
  GameObject& opening = Child(box, "OpenAnimator", {220, 220}, {0, -20});
  Picture(opening, {1, 1, 0.6f, 0.5f});
  opening.SetActive(false);
  boxes.emplace_back(&box);
}

void BuildMainToActivityPlane(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& tab = root.AddComponent<MainToActivityPlane>();

  GameObject& bg = Child(root, "bg", {1290, 1800}, {0, 0});
  Picture(bg, {0.35f, 0.5f, 0.7f, 1});
  Label(Child(bg, "Title", {800, 120}, {0, 700}), "每日挑战", 64);
  LabelledButton(bg, "starbut", {500, 180}, {0, -200}, "无尽挑战");
  LabelledButton(bg, "Button (Legacy)", {120, 120}, {520, 700}, "?");
  Label(Child(bg, "Text (Legacy) (1)", {600, 80}, {0, -360}), "", 40);
  // Over the start button until level 4 is cleared; it takes the touches.
  GameObject& cover = Child(bg, "Mask", {1290, 1800}, {0, 0});
  cover.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  Label(Child(cover, "Text", {900, 100}, {0, 0}), "通关第4关后开放", 48);

  GameObject& sub = Child(root, "ActivityToBattlePlane", {1290, 1800}, {0, 0});
  Picture(sub, {0.25f, 0.35f, 0.55f, 1}).raycastTarget = true;
  auto& plane = sub.AddComponent<ActivityToBattlePlane>();
  LabelledButton(sub, "Button (Legacy) (1)", {120, 120}, {-520, 700}, "?");
  Label(Child(sub, "Text (Legacy) (5)", {600, 70}, {0, 560}), "", 36);
  plane.text_valueFen = &Label(Child(sub, "valueFen", {600, 80}, {0, 460}), "", 44);
  plane.text_CanInCount = &Label(Child(sub, "CanInCount", {600, 80}, {0, -420}), "", 40);
  plane.start = &LabelledButton(sub, "start", {500, 180}, {0, -600}, "开始挑战");
  plane.close = &LabelledButton(sub, "close", {110, 110}, {520, 700}, "X", {0.8f, 0.25f, 0.2f, 1});
  GameObject& boxes = Child(sub, "boxs", {1200, 300}, {0, 100});
  for (int k = 0; k < EndLessDate::kRewardBoxes; ++k) Box(boxes, k, -450.0f + 300.0f * float(k), plane.boxs);
  sub.SetActive(false);
  tab.activityToBattlePlane = &plane;

  GameObject& rules = Child(root, "Panel", {1000, 1000}, {0, 0});
  Picture(rules, {0.95f, 0.9f, 0.8f, 1}).raycastTarget = true;
  Label(Child(rules, "Text", {900, 600}, {0, 100}),
        "每天可挑战3次，每次消耗5体力。波次之间不回到布阵，积分达到1500、3000、4500、6000可开启宝箱。", 40);
  LabelledButton(rules, "Button (Legacy) (1)", {300, 120}, {0, -380}, "我知道了");
  rules.SetActive(false);
}

}  // namespace

void RegisterMainToActivityPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/MainToActivityPlane", BuildMainToActivityPlane);
}
