// The guide overlay's object template: the darkening mask with its hole filter and shader
// values, the text box, the full-screen continue button, and the hole object and finger last so
// that they are drawn above everything. Only the mask and the button take touches. Laid out for
// the 1290 x 2796 portrait screen.
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/MaskShaderSet.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

void BuildNewPlayGuide(GameObject& root) {
  engine::RectOf(root).Stretch();

  GameObject& mask = Child(root, "Mask", {0, 0}, {0, 0});
  engine::RectOf(mask).Stretch();
  auto& darkening = mask.AddComponent<engine::Image>();
  darkening.color = {0, 0, 0, 0.7f};
  mask.AddComponent<MaskShaderSet>().material = &darkening;

  GameObject& box = Child(root, "TaskPlane", {1100, 300}, {0, 0});
  Picture(box, {0.95f, 0.88f, 0.7f, 1});
  Label(Child(box, "Text (Legacy)", {1040, 260}, {0, 0}), "", 48);

  // Invisible, but it takes a touch anywhere while it is shown.
  GameObject& next = Child(root, "Button (Legacy)", {0, 0}, {0, 0});
  engine::RectOf(next).Stretch();
  next.AddComponent<engine::Image>().color = engine::Color::clear();
  next.AddComponent<engine::Button>();
  Label(Child(next, "Text (Legacy) (1)", {1000, 100}, {0, -1100}), "", 48);

  // The hole object's rectangle is where the mask lets touches through.
  Picture(Child(root, "circle", {200, 200}, {0, 0}), {1, 1, 1, 0.4f});
  Picture(Child(root, "Finger", {150, 150}, {0, 0}), {1, 0.85f, 0.6f, 1});
}

}  // namespace

void RegisterNewPlayGuideTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/GamePrefabs/UIPrefabs/NewPlayGuide", BuildNewPlayGuide);
}
