#pragma once
// A battle in its build phase on level 2 with the tower pieces' scene: the seat board, the layer
// of placed pieces, the tray under the board, the shown slot beside it and the drag layer. Pieces
// come from the tray's piece template with their towers built by the tower builder, and are
// dragged through the real pointer routing.
#include <string>

#include "board/TowerPieceTemplates.hpp"
#include "engine/math.hpp"
#include "engine/ui_rect.hpp"
#include "support/battle_fixture.hpp"

class ItemPool;
class TowersItem;
class ZanCunItem;
class ZonePool;
struct battleTowersExcelItem;
namespace engine {
class Input;
}

namespace testing_support {

const battleTowersExcelItem* BattleRow(int id);

class BuildPhaseWorld : public BattleWorld {
 public:
  BuildPhaseWorld(engine::Vec3 trayAt, engine::Vec3 slotAt);

  engine::Input* input = nullptr;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* effectParent = nullptr;
  ZonePool* pool = nullptr;
  ItemPool* tray = nullptr;
  ZanCunItem* slot = nullptr;
  engine::Transform* itemZonePool = nullptr;
  engine::Transform* dragLayer = nullptr;
  TowersItemScene scene;
  engine::Vec2 pointer;

  // A tray piece of the row at the place, made as the tray makes one.
  TowersItem& MakePiece(int rowId, const std::string& name, engine::Vec3 at);
  // Presses the piece's picture and drags it past the threshold: it is lifted.
  void Lift(TowersItem& p);
  // Moves the lifted piece so that the point its drops are measured from lies at `at`.
  void MoveTo(TowersItem& p, engine::Vec3 at);
  void Release();
};

}  // namespace testing_support
