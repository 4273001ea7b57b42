/*
 * Builds the revive and speed-up offers from the same dark blocker, box and captioned buttons,
 * plus the hidden lock button. The child names are a contract: AgainLiving::Init and
 * ChanceGameSpeedMaxPlane::Init look their parts up by these strings, and a renamed button would
 * leave its click without a listener. The two offer roots are not hidden here; those Init methods
 * do it.
 */
#include "battle/screen/BattleOffersTemplate.hpp"

#include <string>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;

engine::Button& OfferButton(GameObject& box, const char* name, std::string caption, engine::Vec2 pos,
                            engine::Color color) {
  GameObject& go = Child(box, name, {360, 140}, pos);
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {320, 100}, {0, 0}), std::move(caption), 48);
  return go.AddComponent<engine::Button>();
}

// A dark blocker over the whole screen, so that touches never reach the battle below, and the box
// behind the offer's texts and buttons.
void OfferBox(GameObject& offer) {
  engine::RectOf(offer).Stretch();
  offer.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  Child(offer, "bg", {1000, 800}, {0, 0}).AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
}

// Reuses a child that already has this name, so that whatever it carries is kept and no twin
// appears; creates it otherwise.
GameObject& Part(GameObject& shake, const char* name) {
  engine::Transform* t = shake.transform().Find(name);
  return t ? t->gameObject() : shake.world().CreateObject(name, &shake.transform());
}

}  // namespace

void BuildBattleOffers(GameObject& shake) {
  GameObject& revive = Part(shake, "AgainLiving");
  OfferBox(revive);
  Label(Child(revive, "Text (Legacy)", {860, 200}, {0, 150}), "观看视频复活，重新挑战本波", 48);
  OfferButton(revive, "again", "复活", {220, -260}, {0.3f, 0.8f, 0.3f, 1});
  // It plays its own close sound.
  OfferButton(revive, "close", "放弃", {-220, -260}, {0.6f, 0.6f, 0.6f, 1}).gameObject().SetTag("remBut");

  GameObject& lock = Child(shake, "LockThreeSpeed", {140, 120}, {150, 998});
  lock.AddComponent<engine::Image>().color = {0.9f, 0.7f, 0.2f, 1};
  lock.AddComponent<engine::Button>();
  lock.SetActive(false);

  GameObject& speed = Part(shake, "ThreeSpeedPlane");
  OfferBox(speed);
  // Starts empty because ChanceGameSpeedMaxPlane::SetText writes the remaining number of videos
  // into it.
  Label(Child(speed, "Text (Legacy) (3)", {860, 200}, {0, 150}), "", 44);
  // raycastTarget is off so that the mark takes no touches itself.
  Child(speed, "VidoImage", {80, 80}, {0, -150}).AddComponent<engine::Image>().raycastTarget = false;
  OfferButton(speed, "again", "观看", {220, -260}, {0.3f, 0.8f, 0.3f, 1});
  OfferButton(speed, "close", "关闭", {-220, -260}, {0.6f, 0.6f, 0.6f, 1}).gameObject().SetTag("remBut");
}
