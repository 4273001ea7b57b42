#pragma once
// A battle in its build phase on level 2 with the tower pieces' scene: the seat board, the layer
// of placed pieces, the tray under the board, the shown slot beside it and the drag layer. Pieces
// come from the tray's piece template with their towers built by the tower builder, and are
// dragged through the real pointer routing.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/player.hpp"

#include "board/TowerPieceTemplates.hpp"
#include "engine/math.hpp"
#include "engine/ui_rect.hpp"
#include "support/battle_fixture.hpp"

class DargModelPanel;
class ItemPool;
class TowersItem;
class ZanCunItem;
class ZonePool;
class ZoneItem;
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

// Presses the tray piece and drags it so that its drop point lies on the cell, then releases.
void DragTowerToCell(engine::Player& player, engine::Input& input, TowersItem& piece, const ZoneItem& cell);
// The scene path of an object ("Canvas/.../BattleBtn"), for clicks through the hit test.
std::string PathOf(const engine::Transform& t);

// A battle started as the battle tab starts one: the battle screen entered on the level, then the
// real build panel over it with its own board, tray, slot and bottom bar. The player drags tray
// pieces onto board cells and clicks the panel's buttons through the real pointer routing.
class BuildPanelWorld : public BattleWorld {
 public:
  // Without a guide step given the guide is taken as finished, so that level 1 plays unguided.
  explicit BuildPanelWorld(int level = 2, std::vector<int> lineUp = {1011, 1031, 1041, 1051, 1071, 1091, 1111, 1140},
                           int guideIndex = 21);

  engine::Input* input = nullptr;
  DargModelPanel* panel = nullptr;

  // The tray's entries in display order, and the one there as a tower piece.
  TowersItem* TrayPiece(size_t i) const;
  size_t TrayCount() const;
  // Pieces on the board (children of the placed-pieces layer).
  int BoardCount() const;
  // Presses the tray piece and drags it so that its drop point lies on the cell, then releases.
  void DragToCell(TowersItem& piece, int cellIndex);
  // Clicks a child of the panel ("Bottom/BattleBtn") through the hit test.
  testing::AssertionResult Click(std::string_view childPath);
  // Presses at `from` and moves to `to` in even steps, a frame a step, holding the press; then
  // lets go there.
  void PressAndMove(engine::Vec2 from, engine::Vec2 to, int steps);
  void ReleasePointer();

 private:
  engine::Vec2 pointerAt_;
};

}  // namespace testing_support
