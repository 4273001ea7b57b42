#include "support/build_phase_fixture.hpp"

#include <gtest/gtest.h>

#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "framework/GameController.hpp"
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
  scene = {pool, tray, itemZonePool, slot, dragLayer};
}

TowersItem& BuildPhaseWorld::MakePiece(int rowId, const std::string& name, engine::Vec3 at) {
  TowersItem* piece = MakeTowersItem(world, &tray->transform(), scene);
  EXPECT_NE(piece, nullptr);
  piece->gameObject().SetName(name);
  piece->transform().SetPosition(at);
  TowerBuilder& builder = *GameController::Instance->towerBuilder;
  builder.CreateId = rowId;
  piece->tower = builder.GetProduct(piece->towersResParent.get());
  piece->SetData(BattleRow(rowId));
  tray->PoolTrans.emplace_back(&piece->transform());
  return *piece;
}

void BuildPhaseWorld::Lift(TowersItem& p) {
  engine::Vec2 from = ScreenCenterOf(p.towersResParent->gameObject());
  input->PointerDown(from);
  pointer = from + engine::Vec2{20, 0};
  input->PointerMove(pointer);
  player.Frame();
}

void BuildPhaseWorld::MoveTo(TowersItem& p, engine::Vec3 at) {
  engine::Vec2 gap = p.dragEvent->isStayGap ? engine::Vec2(p.dragEvent->GapPos) : engine::Vec2{};
  pointer = engine::Vec2(at) - gap;
  input->PointerMove(pointer);
  player.Frame();
}

void BuildPhaseWorld::Release() {
  input->PointerUp(pointer);
  player.Frame();
}

}  // namespace testing_support
