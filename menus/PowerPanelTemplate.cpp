// The power pop-up's object template: a dark blocker over the whole screen, so touches never
// reach the hub below, and the dialog body with the two offers and the close button. Laid out
// for the 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/TemplateParts.hpp"
#include "menus/PowerPanel.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;

// The Image and the Button sit on the same object and the caption on a child. The returned
// reference is to the component on that object, so the caller can keep its address in a panel
// field.
engine::Button& OfferButton(GameObject& body, std::string name, std::string caption, Vec2 pos, engine::Color color) {
  GameObject& go = Child(body, std::move(name), {420, 140}, pos);
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {380, 100}, {0, 0}), std::move(caption), 44);
  return go.AddComponent<engine::Button>();
}

// Sets every Ref that PowerPanel uses. OnStart skips an empty one silently, so a forgotten
// assignment here shows up as a dead button or a blank count, not as an error.
void BuildPowerPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<PowerPanel>();
  panel.canvasGroup = &root.AddComponent<engine::CanvasGroup>();

  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};

  GameObject& body = Child(root, "parent", {1000, 1100}, {0, 0});
  body.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  // The close button and a finished purchase shrink this body alone, while the CanvasGroup on the
  // root fades the blocker along with it.
  panel.parent = &body.transform();
  Label(Child(body, "Title", {600, 100}, {0, 450}), "体力", 64);

  // The price and amount are written out here and in the video caption; they must be changed
  // together with kDiamondPrice and kPowerPerTopUp.
  Label(Child(body, "DiamondOffer", {420, 80}, {-230, 120}), "100钻石 → 10体力", 40);
  panel.GetOne = &OfferButton(body, "GetOne", "购买", {-230, -60}, {0.4f, 0.8f, 1, 1});
  // Left empty because OnStart writes the count: with 2 purchases used today it shows 5 - 2 = 3
  // left.
  panel.TextOne = &Label(Child(body, "TextOne", {420, 70}, {-230, -200}), "", 36);

  Label(Child(body, "VideoOffer", {420, 80}, {230, 120}), "看视频 → 10体力", 40);
  panel.GetTwo = &OfferButton(body, "GetTwo", "免费获取", {230, -60}, {0.3f, 0.8f, 0.3f, 1});
  panel.TextTwo = &Label(Child(body, "TextTwo", {420, 70}, {230, -200}), "", 36);

  GameObject& close = Child(body, "Close", {110, 110}, {430, 490});
  close.AddComponent<engine::Image>().color = {0.8f, 0.25f, 0.2f, 1};
  Label(Child(close, "Text", {80, 80}, {0, 0}), "X", 56);
  panel.Close = &close.AddComponent<engine::Button>();
}

}  // namespace

void RegisterPowerPanelTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/PowerPanel", BuildPowerPanel);
}
