#pragma once
// A tower piece of the build phase: in the tray, in the temporary slot or on the seat board. It
// owns the board model: the shape of each seat type with its anchor in the bottom-right cell, the
// fit test, the drop rules in their order, the merges, the return to the tray, the first-placement
// bubble and voice, and the video lock of strong pieces.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "data/tables/ExcelEnums.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

struct battleTowersExcelItem;
class ZoneItem;
class ZonePool;
class DragEvent;
class ItemPool;
class ZanCunItem;

class TowersItem : public engine::Component {
 public:
  // A cell offset from the anchor: x 0 or -1 (a column left), y 0 to 2 (rows up).
  struct JudgePos {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const JudgePos&) const = default;
  };

  // A cell is this many units square.
  static constexpr float kCellSize = 220;

  const battleTowersExcelItem* m_battleTowersExcelItem = nullptr;
  SeatType towersItemSeatType = SeatType::None;
  std::vector<JudgePos> judgePos;
  // The tower object built for the row; its child "tower" is the piece's picture.
  engine::Ref<engine::GameObject> tower;
  // The child "Image": the tower object hangs under it and every drop distance is measured from it.
  engine::Ref<engine::Transform> towersResParent;
  // The anchor cell while the piece stands on the board.
  engine::Ref<ZoneItem> enterMainZone;
  engine::Ref<DragEvent> dragEvent;
  // False from the lift to the release: green and red only highlight meanwhile.
  bool isEndDrag = true;
  bool isLock = false;
  engine::Ref<engine::GameObject> lockImage;
  // Set in the editor.
  engine::Ref<ZonePool> zonePool;
  engine::Ref<ItemPool> itemPool;
  engine::Ref<engine::Transform> ItemZonePool;  // placed pieces live under it
  engine::Ref<ZanCunItem> zanCunItem;

  void OnCreate() override;

  // The row, its seat type and the matching shape.
  void SetData(const battleTowersExcelItem* row);
  void SetSeatOccupy();
  // The offsets of a seat type; any value other than 2 to 8 covers one cell.
  static const std::vector<JudgePos>& ShapeOf(SeatType seatType);
  // The width and height of the cells a shape covers.
  static engine::Vec2 SpanOf(const std::vector<JudgePos>& shape);
  // The name of a seat type as the lock covers are named ("ThreeSeatL").
  static const char* SeatTypeName(SeatType seatType);
  void SetAdLock();

  void DragBeginCallback();
  void DragCallback();
  void DragEndCallback();
  void PointClick();
  void PointDownClick();
  void PointUpClick();

  // Whether the shape, anchored on the cell, lies on unlocked cells of the board.
  bool isCanBuild(const ZoneItem* cell) const;
  void ShowGreenZone(ZoneItem* cell);
  void ShowRedZone(ZoneItem* cell);
  void DargEndFun();
  // The merge of a dragged row onto a target row: the next level or an enabled hybrid; 0 for none.
  static int JudgeHeCheng(const battleTowersExcelItem* itemOne, const battleTowersExcelItem* itemTwo);

  // Back to the tray; isNotThing forces it for a piece without an anchor cell.
  void ReturnToPool(bool isNotThing);
  // The badge between two hybrid partners was tapped; this piece's tower was built last.
  void SynthesisHeTipClick(TowersItem* towerItem);
  void ShowDesTitle();
  void PlayTowerSetAudio();
  // Restoring a saved run: onto the board without any test, or into the slot.
  void ToGreenZone(ZoneItem* cell);
  void ToZanCun();
  // Glides to the position in 0.2 s, then runs the callback.
  void SetPosition(engine::Vec3 position, std::function<void()> callback);
  // The cells that exist at the anchor plus each offset.
  std::vector<ZoneItem*> GetAreaZonnItem() const;
  void SetLevelFoodTip(engine::Transform* parent);

  // Links the lifted piece to every other active piece of its row that can merge with it.
  void CreateLightning();
  static void DestroyLightning();

  // The picture: the child "tower" of the tower object.
  engine::Transform* Picture() const;
  // On the board: its anchor cell still refers to it.
  bool OnBoard() const;

 private:
  // The covered cells that exist, in offset order, for the shape anchored on the cell.
  std::vector<ZoneItem*> CoveredCells(const ZoneItem* cell) const;
  std::vector<ZoneItem*> BoardCells() const;
  ZoneItem* NearestCell(float below) const;
  engine::Vec3 DropPoint() const;
  // Shifts the picture onto the anchor cell and corrects the grab offset of a tray piece.
  void ShiftPicture();
  // Covers the cells (displaced pieces go back), marks the anchor, glides there.
  void Occupy(ZoneItem* cell);
  // The shape fits on the seat and no other piece covers any of its cells.
  bool SeatFree(const ZoneItem& seat) const;
  // Builds the result tower on the target; false (and nothing changed) when it cannot be built.
  bool BuildResultTower(TowersItem& target, int resultId);
  void MergeInto(TowersItem& target, int resultId);
  void CreateMergeEffect(engine::Transform* parent, engine::Transform* at);
  void OpenVideoOffer(std::function<void(bool)> onResult);
  // The first time a tower type passes here in this battle.
  static bool FirstTime(std::map<int32_t, bool>& shown, int32_t type);
  engine::Routine Move(engine::Vec3 target, std::function<void()> callback);

  engine::RoutineId move_;
};
