/*
 * Shows the hybrid hints of the build phase and the hybrid's detail pop-up, and registers the
 * templates they are made from. Markers and the badge remove themselves once the battle runs, on
 * the BeginToBattle event or through a check in each update. A marker that goes also takes one
 * marker off the partner tower, so a pair disappears together. The badge stays halfway between its
 * two towers and passes their pieces to TowersItem when tapped. The pop-up is hidden rather than
 * destroyed on closing, and ShowSysTowerData fills and reopens it.
 */
#include "board/SynthesisTips.hpp"

#include <fmt/format.h>

#include <string>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/TowersItem.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// Without a controller this is false, so the hints stay up.
bool BattleRunning() {
  GameController* gc = GameController::Instance;
  return gc && !gc->isPause();
}

// The seat type of the tower's card row.
int CardSeatType(const engine::GameObject& tower) {
  auto* variant = tower.GetComponent<TowerPersonalProperty>();
  return variant && variant->towersExcelItem ? int(variant->towersExcelItem->seatType) : 0;
}

// A tower hangs two levels below its piece, under the piece's "Image". A missing level gives null.
TowersItem* PieceOf(const engine::GameObject* tower) {
  engine::Transform* parent = tower ? tower->transform().parent() : nullptr;
  engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  return grandparent ? grandparent->gameObject().GetComponent<TowersItem>() : nullptr;
}

void Destroy(engine::GameObject& go) { go.world().Destroy(&go); }

}  // namespace

// ---- the marker on a partner ----

void SynthesisTip::Init(engine::GameObject* towerObject, engine::GameObject* other) {
  tower = towerObject;
  otherTower = other;
  if (towerObject) {
    // The marker goes under the tower's first child, or under the tower itself when it has none.
    engine::Transform* picture = towerObject->transform().childCount() > 0 ? towerObject->transform().GetChild(0) : nullptr;
    transform().SetParent(picture ? picture : &towerObject->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
    Vec2 at{0, 0};
    // Shifts the marker by the shape of the card: a ThreeSeatI card puts it at y -185, a
    // ThreeSeatL card at x 40. Shapes not listed keep {0, 0}.
    switch (CardSeatType(*towerObject)) {
      case int(SeatType::ThreeSeatI): at = {0, -185}; break;
      case int(SeatType::ThreeSeatL): at = {40, 0}; break;
      case int(SeatType::Vertical): at = {0, -100}; break;
      default: break;
    }
    engine::RectOf(gameObject()).SetAnchoredPosition(at);
  }
  GameAction::BeginToBattle.Add(this, &SynthesisTip::Des);
}

void SynthesisTip::OnUpdate() {
  // A marker made after BeginToBattle was raised never receives that event; this check removes it.
  if (BattleRunning()) Des();
}

void SynthesisTip::Des() {
  GameAction::BeginToBattle.Remove(this, &SynthesisTip::Des);
  Destroy(gameObject());
}

void SynthesisTip::OnDestroy() {
  // Repeated from Des because the marker can also be destroyed along with its tower, without Des
  // being called.
  GameAction::BeginToBattle.Remove(this, &SynthesisTip::Des);
  engine::GameObject* other = otherTower.get();
  // The partner's marker is found only under a child named "tower", while Init attaches to the
  // first child. Tower templates need that child first for the pair to go together.
  engine::Transform* picture = other ? other->transform().Find("tower") : nullptr;
  if (!picture) return;
  for (engine::Transform* child : picture->children()) {
    auto* marker = child->gameObject().GetComponent<SynthesisTip>();
    // Skipping markers already destroyed keeps two partners from destroying each other in turn.
    if (!marker || marker == this || marker->destroyed()) continue;
    Destroy(marker->gameObject());
    // Stops after one marker, which also avoids walking the child list further after a destroy.
    return;
  }
}

// ---- the badge between two partners ----

void SynthesisHeTip::Init(engine::GameObject* position, engine::GameObject* pos) {
  trans1 = position;
  trans2 = pos;
  // The badge template carries no button, so one is normally added here.
  engine::Button* button = GetComponent<engine::Button>();
  if (!button) button = &gameObject().AddComponent<engine::Button>();
  button->onClick.AddListener(this, &SynthesisHeTip::Click);
  GameAction::BeginToBattle.Add(this, &SynthesisHeTip::Des);
}

void SynthesisHeTip::OnUpdate() {
  // Repeated every update, since siblings added later would otherwise come after the badge.
  transform().SetAsLastSibling();
  if (BattleRunning()) {
    Des();
    return;
  }
  engine::GameObject* a = trans1.get();
  engine::GameObject* b = trans2.get();
  // Either tower can vanish while the badge is up, for instance through a merge; without both
  // there is no midpoint to follow.
  if (!a || !b || a->destroyed() || b->destroyed()) {
    Des();
    return;
  }
  // Towers at x 100 and x 300 put the badge at x 200.
  transform().SetPosition((a->transform().position() + b->transform().position()) * 0.5f);
}

void SynthesisHeTip::Click() {
  TowersItem* first = PieceOf(trans1.get());
  TowersItem* second = PieceOf(trans2.get());
  if (!first) {
    engine::log::Error("the merge badge's tower has no piece; nothing is merged");
    return;
  }
  first->SynthesisHeTipClick(second);
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("8装备升级、合成音效", 1);
}

void SynthesisHeTip::Des() {
  GameAction::BeginToBattle.Remove(this, &SynthesisHeTip::Des);
  Destroy(gameObject());
}

void SynthesisHeTip::OnDestroy() { GameAction::BeginToBattle.Remove(this, &SynthesisHeTip::Des); }

// ---- the hybrid's detail pop-up ----

void SysDeilInfoPlane::Init() {
  if (engine::Button* button = close.get()) {
    // The click handler holds a reference instead of this, so it can tell when the pop-up no
    // longer exists.
    engine::Ref<engine::GameObject> self(&gameObject());
    button->onClick.AddListener([self] {
      if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("2所有返回或关闭按钮", 1);
      if (engine::GameObject* go = self.get()) go->SetActive(false);
    });
  }
  // The picture is looked up by path from the root, so renaming or moving "ImageSkill" in the
  // template leaves image unset.
  if (engine::Transform* skill = transform().Find("ImageSkill/Image")) image = skill->gameObject().GetComponent<engine::Image>();
  if (TipManger* tips = TipManger::instance; tips && tips->sysDeilnfoPlane)
    transform().SetParent(tips->sysDeilnfoPlane.get(), false);
  gameObject().SetActive(false);
  // Subscribed although the object has just been deactivated: this event is what brings the pop-up
  // back.
  GameAction::ShowSysTowerData.Add(this, &SysDeilInfoPlane::ShowTowerInfoData);
}

void SysDeilInfoPlane::ShowTowerInfoData(int obj) {
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(obj) : nullptr;
  // An unknown row leaves the pop-up as it was, open or hidden.
  if (!row) {
    engine::log::Error("SysDeilInfoPlane: battle-tower row {} does not exist; nothing is shown", obj);
    return;
  }
  Show(*row);
}

void SysDeilInfoPlane::Show(const battleTowersExcelItem& excelItem) {
  gameObject().SetActive(true);
  if (engine::Transform* holder = par.get()) {
    // Walks a copy, because destroying children may change the holder's own list. Without this
    // step the previous hybrid's model would stay beside the new one.
    const std::vector<engine::Transform*> old = holder->children();
    for (engine::Transform* child : old) Destroy(child->gameObject());
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Must match the "TowerSet/6" path that RegisterSynthesisTemplates uses for hybrid rows. If no
  // model is made, the texts and picture are still filled in.
  const std::string model = "Tower/" + excelItem.PrefabPath + "/TowerSet/6";
  if (engine::GameObject* go = gm->GetGameObjectResource(FactoryType::GameFactory, model)) {
    if (par) go->transform().SetParent(par.get(), false);
    go->transform().SetLocalPosition({0, 0, 0});
  }
  if (engine::Text* t = nameText.get()) t->text = excelItem.Name;
  if (engine::Text* t = skillText.get()) t->text = excelItem.Des;
  if (engine::Image* i = image.get()) i->sprite = gm->GetSprite("NewPlanePicture/HySkill/" + excelItem.Name);
}

void SysDeilInfoPlane::Des() {
  gameObject().SetActive(true);
  Destroy(gameObject());
}

void SysDeilInfoPlane::OnDestroy() { GameAction::ShowSysTowerData.Remove(this, &SysDeilInfoPlane::ShowTowerInfoData); }

// ---- templates ----

namespace {

using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

void BuildMarker(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({200, 200});
  Picture(root, {1, 0.9f, 0.2f, 0.6f});
}

void BuildBadge(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({120, 120});
  // The badge takes the tap that merges the two partners.
  root.AddComponent<engine::Image>().color = {1, 0.5f, 0.1f, 1};
  Label(Child(root, "Text", {120, 120}, {0, 0}), "合", 60);
}

}  // namespace

void BuildSysDeilInfoPlane(engine::GameObject& root) {
  engine::RectOf(root).Stretch();
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.6f};
  // Added before the card's parts so that its references can be set as they are built. Init still
  // has to be called for the close button and the event to work.
  auto& plane = root.AddComponent<SysDeilInfoPlane>();
  engine::GameObject& card = Child(root, "Bg", {1000, 1400}, {0, 0});
  Picture(card, {1, 1, 1, 1});
  plane.par = &Child(card, "par", {500, 500}, {0, 350}).transform();
  plane.nameText = &Label(Child(card, "nameText", {800, 100}, {0, 700}), "", 56);
  // Placed under the root, not the card, because Init searches for "ImageSkill/Image" from the
  // root.
  engine::GameObject& skill = Child(root, "ImageSkill", {800, 300}, {0, -100});
  Picture(Child(skill, "Image", {600, 200}, {0, 0}), {1, 1, 1, 1});
  plane.skillText = &Label(Child(card, "skillText", {900, 300}, {0, -450}), "", 40);
  engine::GameObject& closeButton = Child(card, "close", {120, 120}, {440, 640});
  closeButton.AddComponent<engine::Image>().color = {0.8f, 0.3f, 0.3f, 1};
  plane.close = &closeButton.AddComponent<engine::Button>();
  // It plays its own close sound.
  closeButton.SetTag("remBut");
  Label(Child(closeButton, "Text", {120, 120}, {0, 0}), "X", 50);
}

void RegisterSynthesisTemplates(engine::Resources& res) {
  const std::string game = "Prefabs/GamePrefabs/";
  // One marker template per seat value, FourSeat included, all with the same look. TowerBuilder
  // asks for them by number, as in "Synthesis/0".
  for (int seat = 0; seat <= int(SeatType::FourSeat); ++seat)
    res.RegisterTemplate(fmt::format("{}Synthesis/{}", game, seat), BuildMarker);
  res.RegisterTemplate(game + "Synthesis/Synthesis", BuildBadge);
  // Loads its own copy of the table, so registration does not depend on a DataManager being
  // present.
  battleTowersExcelData rows;
  rows.Init();
  for (const battleTowersExcelItem& row : rows.items) {
    if (row.composition != Composition::Hybrid) continue;
    // The hybrid's model as the recipe book's detail shows it.
    res.RegisterTemplate(game + "Tower/" + row.PrefabPath + "/TowerSet/6", [](engine::GameObject& root) {
      engine::RectOf(root).SetSizeDelta({400, 400});
      Picture(Child(root, "tower", {400, 400}, {0, 0}), {1, 1, 1, 1});
    });
    res.RegisterSprite("Pictures/NewPlanePicture/HySkill/" + row.Name);
  }
}
