// The seat board as the build panel's template holds it: a 1100 x 1540 grid of 220-unit cells.
#include "board/SeatBoardTemplate.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "board/LightningLink.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"

namespace {

constexpr float kCell = 220;
constexpr const char* kGreen = "Pictures/NewPlanePicture/BattleDragePanel/gezi_green";
constexpr const char* kRed = "Pictures/NewPlanePicture/BattleDragePanel/gezi_red";

bool InStartingArea(int k) {
  return std::find(std::begin(kStartingArea), std::end(kStartingArea), k) != std::end(kStartingArea);
}

void BuildLightning(engine::GameObject& root, const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::World& w = root.world();
  engine::RectOf(root);
  // See-through until both ends are placed.
  root.AddComponent<engine::CanvasGroup>().alpha = 0;
  root.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
  auto& link = root.AddComponent<LightningLink>();
  link.animationAsset = {"animation"};
  link.controlOne = &w.CreateObject("controlOne", &root.transform()).transform();
  link.controlTwo = &w.CreateObject("controlTwo", &root.transform()).transform();
}

}  // namespace

engine::GameObject& BuildCellGrid(engine::GameObject& parent, bool withStartingArea) {
  engine::World& w = parent.world();
  engine::GameObject& content = w.CreateObject("ZoneContent", &parent.transform());
  engine::RectOf(content).SetSizeDelta({kCell * ZonePool::kColumns, kCell * ZonePool::kRows});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {kCell, kCell};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = ZonePool::kColumns;

  const engine::Sprite* green = w.resources().LoadSprite(kGreen);
  const engine::Sprite* red = w.resources().LoadSprite(kRed);
  for (int k = 0; k < ZonePool::kCells; ++k) {
    // Named as the board names its cells, so that a cell can be found before the board starts.
    engine::GameObject& go =
        w.CreateObject(fmt::format("{},{}", k % ZonePool::kColumns, -(k / ZonePool::kColumns)), &content.transform());
    engine::RectOf(go).SetSizeDelta({kCell, kCell});
    auto& image = go.AddComponent<engine::Image>();
    image.raycastTarget = false;  // drops are found by distance, never by a touch on a cell
    auto& cell = go.AddComponent<ZoneItem>();
    cell.bg = &image;
    cell.sprites[1] = green;
    cell.sprites[2] = red;
    cell.isUnLock = withStartingArea && InStartingArea(k);
  }
  // The cells stand where the editor's layout put them before the board switches it off.
  grid.Rebuild();
  return content;
}

ZonePool& BuildSeatBoard(engine::GameObject& parent) {
  engine::RectOf(parent);
  auto& pool = parent.AddComponent<ZonePool>();
  pool.ZoneContent = &BuildCellGrid(parent, true).transform();
  return pool;
}

void RegisterSeatBoardTemplates(engine::Resources& res) {
  for (int art : {1, 3, 5, 7}) {
    res.RegisterSprite(fmt::format("Pictures/ScenePic/{0}/gezi_s", art));
    res.RegisterSprite(fmt::format("Pictures/ScenePic/{0}/gezi_s_Lock", art));
  }
  res.RegisterSprite(kGreen);
  res.RegisterSprite(kRed);
  res.RegisterTemplate("Prefabs/GamePrefabs/GeZiHight", [](engine::GameObject& root) { engine::RectOf(root); });
  auto lightning = std::make_shared<engine::SkeletonData>("闪电链接");
  lightning->AddAnimation("animation", 0.5f);
  res.RegisterTemplate("Prefabs/GamePrefabs/Effect/闪电链接",
                       [lightning](engine::GameObject& root) { BuildLightning(root, lightning); });
}
