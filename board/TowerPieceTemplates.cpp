/*
 * Defines in code the templates for the tray's tower piece and the objects it makes, and creates
 * pieces from them. RegisterTowerPieceTemplates has to run before the MakeTowersItem overload that
 * loads the piece template by name, which otherwise logs an error and returns null. Both overloads
 * end in the same steps: instantiate, then fill in the scene references, which a template shared
 * between panels cannot hold.
 */
#include "board/TowerPieceTemplates.hpp"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "battle/effects/Effect.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/ItemPoolTemplates.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace {

constexpr const char* kGame = "Prefabs/GamePrefabs/";

// Only the piece's "Image" takes touches; nothing drawn over it may swallow them.
engine::Image& PlainImage(engine::GameObject& go) {
  // Drawn only: with raycastTarget off, touches pass through to the piece below.
  auto& image = go.AddComponent<engine::Image>();
  image.raycastTarget = false;
  return image;
}

void BuildTowersItem(engine::GameObject& root) {
  engine::World& w = root.world();
  engine::RectOf(root).SetSizeDelta({TowersItem::kCellSize, TowersItem::kCellSize});
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<DragEvent>().isStayGap = true;
  engine::GameObject& image = w.CreateObject("Image", &root.transform());
  engine::RectOf(image).SetSizeDelta({TowersItem::kCellSize, TowersItem::kCellSize});
  image.AddComponent<engine::Image>();
  // Added last, so the canvas group, the drag input and "Image" already exist when it is created.
  root.AddComponent<TowersItem>();
}

void BuildTitleDes(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({360, 90});
  // The bubble must not block touches, so both its group and its text are taken out of raycasts.
  root.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  engine::GameObject& des = root.world().CreateObject("Des", &root.transform());
  engine::RectOf(des).SetSizeDelta({340, 80});
  auto& text = des.AddComponent<engine::Text>();
  text.raycastTarget = false;
  text.fontSize = 36;
}

void BuildMergeEffect(engine::GameObject& root, const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::GameObject& spine = root.world().CreateObject("Spine", &root.transform());
  spine.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
  // The name must equal the animation added to the skeleton data in RegisterTowerPieceTemplates.
  root.AddComponent<Effect>().playing = {"animation"};
}

}  // namespace

void RegisterTowerPieceTemplates(engine::Resources& res) {
  const std::string game = kGame;
  res.RegisterTemplate(kTowersItemTemplate, BuildTowersItem);
  res.RegisterTemplate(game + "TowerLevel", [](engine::GameObject& root) {
    engine::RectOf(root).SetSizeDelta({70, 70});
    PlainImage(root);
  });
  res.RegisterTemplate(game + "TitleDes", BuildTitleDes);
  // One skeleton data object serves every merge effect; the copy of the pointer captured by the
  // template's builder keeps it alive after this function returns.
  auto merge = std::make_shared<engine::SkeletonData>("普通合成");
  merge->AddAnimation("animation", 0.6f);
  res.RegisterTemplate(game + "Effect/普通合成", [merge](engine::GameObject& root) { BuildMergeEffect(root, merge); });
  // Covers are registered under the seat type's name. A seat type missing from this list gets no
  // lock cover template.
  for (SeatType seat : {SeatType::OneSeat, SeatType::Horizontal, SeatType::Vertical, SeatType::ThreeSeatL,
                        SeatType::ThreeSeatI, SeatType::ThreeSeat7, SeatType::ThreeSeatJ, SeatType::FourSeat})
    res.RegisterTemplate(game + "TowerItemLock/" + TowersItem::SeatTypeName(seat), [](engine::GameObject& root) {
      engine::RectOf(root);
      PlainImage(root);
    });
  // Registers pictures "1" to "5", one per level.
  for (int level = 1; level <= 5; ++level)
    res.RegisterSprite(fmt::format("Pictures/NewPlanePicture/BattleDragePanel/{}", level));
  RegisterItemPoolTemplates(res);
}

TowersItem* MakeTowersItem(engine::World& world, engine::Transform* parent, const TowersItemScene& scene) {
  const engine::Template* t = world.resources().LoadTemplate(kTowersItemTemplate);
  if (!t) {
    engine::log::Error("the tower piece template {} is missing; no piece is made", kTowersItemTemplate);
    return nullptr;
  }
  return MakeTowersItem(world, *t, parent, scene);
}

TowersItem* MakeTowersItem(engine::World& world, const engine::Template& pieceTemplate, engine::Transform* parent,
                           const TowersItemScene& scene) {
  engine::GameObject* go = world.Instantiate(pieceTemplate, parent);
  TowersItem* piece = go ? go->GetComponent<TowersItem>() : nullptr;
  // Also null when the given template carries no TowersItem, so callers must check the result.
  if (!piece) return nullptr;
  // Every reference is overwritten, so a scene field left unset replaces the template's value with
  // null.
  piece->zonePool = scene.zonePool;
  piece->itemPool = scene.itemPool;
  piece->ItemZonePool = scene.itemZonePool;
  piece->zanCunItem = scene.zanCunItem;
  // The drag parent belongs to the drag input, not the piece, and is skipped when the piece has
  // none.
  if (DragEvent* drag = piece->dragEvent.get()) drag->DragParent = scene.dragParent;
  return piece;
}
