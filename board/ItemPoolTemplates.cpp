/*
 * Registers the builders of the tray's cell pieces, their locked pictures and the placeholder, and
 * assembles the tray object itself. One table ties each index to a name tag and a seat shape, and
 * both the path lookup and the registration read it, so the two cannot drift apart. Registration
 * has to run before BuildItemPool, which looks the same paths up again and stores the results in
 * the tray. The tower piece's template is not registered here, yet it must be present by then as
 * well.
 */
#include "board/ItemPoolTemplates.hpp"

#include <array>
#include <string>

#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/TowerPieceTemplates.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace {

struct CellShape {
  const char* tag;
  SeatType seat;
};
// The position in this table is the index behind unlockItems and UnlockItemTemplate, so reordering
// rows changes which shape an index yields. A raised kUnlockItemCount without a new row would
// leave a null tag.
constexpr std::array<CellShape, ItemPool::kUnlockItemCount> kCellShapes = {{
    {"1", SeatType::OneSeat},
    {"2", SeatType::Horizontal},
    {"2_1", SeatType::Vertical},
    {"3", SeatType::ThreeSeatL},
    {"3_1", SeatType::ThreeSeatI},
    {"3_2", SeatType::ThreeSeat7},
    {"3_3", SeatType::ThreeSeatJ},
}};

// The root stays one cell large whatever the shape; a cell with p.x = 1 is a child picture shifted
// by one kCellSize.
void BuildUnlockItem(engine::GameObject& root, SeatType seat) {
  engine::World& w = root.world();
  engine::RectOf(root).SetSizeDelta({TowersItem::kCellSize, TowersItem::kCellSize});
  root.AddComponent<engine::CanvasGroup>();
  root.AddComponent<DragEvent>().isStayGap = true;
  // The pictures of the shape's cells, around the anchor cell at the origin.
  engine::GameObject& items = w.CreateObject("ItemsParent", &root.transform());
  engine::RectOf(items);
  for (const TowersItem::JudgePos& p : TowersItem::ShapeOf(seat)) {
    engine::GameObject& cell = w.CreateObject("GeZi", &items.transform());
    // Ten units less than the cell size leaves a gap between neighbouring pictures.
    engine::RectOf(cell).SetSizeDelta({TowersItem::kCellSize - 10, TowersItem::kCellSize - 10});
    cell.transform().SetLocalPosition({TowersItem::kCellSize * float(p.x), TowersItem::kCellSize * float(p.y), 0});
    cell.AddComponent<engine::Image>().color = {0.55f, 0.85f, 0.45f, 1};
  }
  engine::RectOf(w.CreateObject("showImage", &items.transform()));
  root.AddComponent<UnlockItem>().towersItemSeatType = seat;
}

}  // namespace

// Index 2 gives "Prefabs/GamePrefabs/GeZi2_1"; an index outside the table gives an empty string.
std::string UnlockItemTemplate(int index) {
  if (index < 0 || index >= int(kCellShapes.size())) return {};
  return std::string("Prefabs/GamePrefabs/GeZi") + kCellShapes[size_t(index)].tag;
}

void RegisterItemPoolTemplates(engine::Resources& res) {
  for (size_t i = 0; i < kCellShapes.size(); ++i) {
    const SeatType seat = kCellShapes[i].seat;
    // The shape is captured by value, so the stored builder does not depend on the loop's
    // variable.
    res.RegisterTemplate(UnlockItemTemplate(int(i)), [seat](engine::GameObject& root) { BuildUnlockItem(root, seat); });
  }
  for (const CellShape& shape : kCellShapes)
    res.RegisterTemplate(std::string("Prefabs/GamePrefabs/TowerItemLock/GeZiLock/") + TowersItem::SeatTypeName(shape.seat),
                         [](engine::GameObject& root) {
                           engine::RectOf(root);
                           root.AddComponent<engine::Image>().color = {0.3f, 0.3f, 0.3f, 0.8f};
                         });
  // Without a picture, this one-cell rectangle only takes up room in the row.
  res.RegisterTemplate(kGeZiItemTemplate, [](engine::GameObject& root) {
    engine::RectOf(root).SetSizeDelta({TowersItem::kCellSize, TowersItem::kCellSize});
  });
}

ItemPool& BuildItemPool(engine::GameObject& root, engine::GameObject* rowParent) {
  engine::World& w = root.world();
  engine::RectOf(root).SetSizeDelta({1300, 300});
  engine::GameObject& content = w.CreateObject("Content", &(rowParent ? rowParent : &root)->transform());
  engine::RectOf(content).SetSizeDelta({1300, 300});
  auto& layout = content.AddComponent<engine::HorizontalLayoutGroup>();
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  auto& tray = root.AddComponent<ItemPool>();
  tray.horizontalLayoutGroup = &layout;
  engine::Resources& res = w.resources();
  tray.towersItem = res.LoadTemplate(kTowersItemTemplate);
  // A template that is not found still gets its slot, so position i keeps matching index i.
  for (int i = 0; i < ItemPool::kUnlockItemCount; ++i) tray.unlockItems.push_back(res.LoadTemplate(UnlockItemTemplate(i)));
  tray.geziItem = res.LoadTemplate(kGeZiItemTemplate);
  if (!tray.towersItem || !tray.geziItem)
    engine::log::Error("the tray's piece or placeholder template is not registered; the tray offers nothing");
  return tray;
}
