/*
 * Offers two ways to test the build phase, both on top of an opened battle. One assembles a small
 * board, tray and holding slot by hand, with pieces placed where the test wants them; the other
 * enters the real build panel. Both move pieces with pointer events and step frames in between,
 * because the game handles input during a frame. The pointer's last place is remembered, so a
 * release happens where the last move ended.
 */
#include "support/build_phase_fixture.hpp"

#include <gtest/gtest.h>

#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"
#include "support/ui_pointer.hpp"

namespace testing_support {

const battleTowersExcelItem* BattleRow(int id) {
  return DataManager::Instance()->battleTowersExcelData.GetbattleTowersExcelItem(id);
}

BuildPhaseWorld::BuildPhaseWorld(engine::Vec3 trayAt, engine::Vec3 slotAt) {
  OpenBattle(2, {1011, 1031, 1041, 1051, 1071, 1091, 1111, 1131});
  GameController::Instance->isBuilding = true;
  input = &engine::Input::Of(world);
  canvas = &UiCanvas(world, "BuildCanvas", 5);
  // This board, not the build panel's, is the one the pieces are placed on.
  GameStatic::zoneTtemDic.clear();
  pool = &BuildSeatBoard(world.CreateObject("ScrollView", &canvas->transform()));
  pool->Init();
  effectParent = &world.CreateObject("EffectParent", &canvas->transform());
  itemZonePool = &world.CreateObject("ItemZonePool", &effectParent->transform()).transform();
  engine::GameObject& trayObject = world.CreateObject("ItemPool", &canvas->transform());
  trayObject.transform().SetPosition(trayAt);
  tray = &trayObject.AddComponent<ItemPool>();
  engine::GameObject& slotObject = world.CreateObject("ZanCunItem", &canvas->transform());
  slotObject.transform().SetPosition(slotAt);
  slot = &slotObject.AddComponent<ZanCunItem>();
  dragLayer = &world.CreateObject("DragParent", &canvas->transform()).transform();
  // Filled in last, when all five parts exist, because MakePiece hands this set to each new piece.
  scene = {pool, tray, itemZonePool, slot, dragLayer};
}

TowersItem& BuildPhaseWorld::MakePiece(int rowId, const std::string& name, engine::Vec3 at) {
  TowersItem* piece = MakeTowersItem(world, &tray->transform(), scene);
  EXPECT_NE(piece, nullptr);
  piece->gameObject().SetName(name);
  piece->transform().SetPosition(at);
  TowerBuilder& builder = *GameController::Instance->towerBuilder;
  builder.CreateId = rowId;
  // The tower is built under the piece's picture holder, the object whose centre the drag helpers
  // later press.
  piece->tower = builder.GetProduct(piece->towersResParent.get());
  piece->SetData(BattleRow(rowId));
  // Listed by hand, so that the tray counts the piece among its own.
  tray->PoolTrans.emplace_back(&piece->transform());
  return *piece;
}

void BuildPhaseWorld::Lift(TowersItem& p) {
  engine::Vec2 from = ScreenCenterOf(p.towersResParent->gameObject());
  input->PointerDown(from);
  // A press alone does not start a drag; the 20-unit move does, and the frame lets the piece react
  // to it.
  pointer = from + engine::Vec2{20, 0};
  input->PointerMove(pointer);
  player.Frame();
}

void BuildPhaseWorld::MoveTo(TowersItem& p, engine::Vec3 at) {
  engine::Vec2 gap = p.dragEvent->isStayGap ? engine::Vec2(p.dragEvent->GapPos) : engine::Vec2{};
  // A held piece sits at the pointer plus the grab gap, so the gap is taken off first. For a
  // target of (300, 400) and a gap of (10, -5) the pointer goes to (290, 405).
  pointer = engine::Vec2(at) - gap;
  input->PointerMove(pointer);
  player.Frame();
}

void BuildPhaseWorld::Release() {
  input->PointerUp(pointer);
  player.Frame();
}

BuildPanelWorld::BuildPanelWorld(int level, std::vector<int> lineUp, int guideIndex) {
  input = &engine::Input::Of(world);
  // Set before the first frame, so the guide does not run a frame at another step.
  if (NewPlayerGuideManger::instance) NewPlayerGuideManger::instance->guiteIndex = guideIndex;
  // The panel hides itself and goes under the battle screen in its first frame.
  player.Frame();
  panel = DargModelPanel::Registered();
  EXPECT_NE(panel, nullptr);
  OpenBattle(level, lineUp);
  GameController::Instance->towerBuilder->allTower.clear();
  GameStatic::SetBattlPool();
  // The failed expectation above does not stop the constructor, so it leaves here; TrayPiece,
  // TrayCount, BoardCount and Click also cope with a null panel.
  if (!panel) return;
  panel->EnterPanel();
  panel->SetLevelImage();
  player.Frame();
}

TowersItem* BuildPanelWorld::TrayPiece(size_t i) const {
  ItemPool* tray = panel ? panel->itemPool.get() : nullptr;
  // Null covers a missing tray, an index past the end and an entry whose piece is gone. TrayCount
  // still counts such an entry.
  if (!tray || i >= tray->PoolTrans.size() || !tray->PoolTrans[i]) return nullptr;
  return tray->PoolTrans[i]->gameObject().GetComponent<TowersItem>();
}

size_t BuildPanelWorld::TrayCount() const {
  ItemPool* tray = panel ? panel->itemPool.get() : nullptr;
  return tray ? tray->PoolTrans.size() : 0;
}

int BuildPanelWorld::BoardCount() const {
  engine::GameObject* layer = panel ? panel->ItemZonePool.get() : nullptr;
  return layer ? layer->transform().childCount() : 0;
}

void DragTowerToCell(engine::Player& player, engine::Input& input, TowersItem& piece, const ZoneItem& cell) {
  engine::Vec2 from = ScreenCenterOf(piece.towersResParent->gameObject());
  input.PointerDown(from);
  engine::Vec2 pointer = from + engine::Vec2{20, 0};
  input.PointerMove(pointer);
  player.Frame();
  // The gap is known only once the drag has begun; without it the pointer position below would be
  // wrong.
  ASSERT_TRUE(piece.dragEvent && piece.dragEvent->isStayGap);
  // The drop is measured from the picture's holder; the grab offset keeps it off the pointer.
  const engine::Vec3 offset = piece.towersResParent->position() - piece.transform().position();
  const engine::Vec2 gap = engine::Vec2(piece.dragEvent->GapPos);
  // Puts the picture holder, not the piece's root, on the cell. With the cell at (500, 300), an
  // offset of (0, 40) and a gap of (10, -5), the pointer goes to (490, 265), the root to (500,
  // 260) and the holder to (500, 300).
  pointer = engine::Vec2(cell.transform().position()) - engine::Vec2(offset) - gap;
  input.PointerMove(pointer);
  player.Frame();
  input.PointerUp(pointer);
  player.Frame();
}

std::string PathOf(const engine::Transform& t) {
  std::string path;
  // Climbs from the object to the root and puts each name in front: "C", then "B/C", then "A/B/C".
  for (const engine::Transform* at = &t; at; at = at->parent())
    path = at->gameObject().name() + (path.empty() ? "" : "/" + path);
  return path;
}

void BuildPanelWorld::DragToCell(TowersItem& piece, int cellIndex) {
  ZoneItem* cell = panel->zonePool->GetZoneItem(cellIndex);
  ASSERT_NE(cell, nullptr);
  DragTowerToCell(player, *input, piece, *cell);
}

void BuildPanelWorld::PressAndMove(engine::Vec2 from, engine::Vec2 to, int steps) {
  input->PointerDown(from);
  player.Frame();
  for (int i = 1; i <= steps; ++i) {
    // Moves in equal parts and ends exactly on the target: from 0 to 100 in 4 steps gives 25, 50,
    // 75 and 100. With 0 steps there is no move, and pointerAt_ keeps its earlier value.
    pointerAt_ = from + (to - from) * (float(i) / float(steps));
    input->PointerMove(pointerAt_);
    player.Frame();
  }
}

void BuildPanelWorld::ReleasePointer() {
  input->PointerUp(pointerAt_);
  player.Frame();
}

testing::AssertionResult BuildPanelWorld::Click(std::string_view childPath) {
  if (!panel) return testing::AssertionFailure() << "no build panel";
  engine::Transform* t = panel->transform().Find(childPath);
  if (!t) return testing::AssertionFailure() << "the build panel has no " << childPath;
  // The child is found relative to the panel, but ClickPath is given the full path from the root.
  return ClickPath(player, PathOf(*t));
}

}  // namespace testing_support
