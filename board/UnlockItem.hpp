#pragma once
// A cell piece: a tray entry with the shape of a seat type that unlocks cells of the board.
// Lifting it opens the board edit mode; it is dropped onto locked cells of the edit grid, which
// it unlocks until it is lifted again or the edit is confirmed. A video lock makes its drop wait
// for a watched video. On level 1 the guide demonstrates moving the area block with it.
#include <functional>
#include <vector>

#include "board/TowersItem.hpp"
#include "data/tables/ExcelEnums.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class DragEvent;
class ZoneItem;
class ZonePool_Move;

class UnlockItem : public engine::Component {
 public:
  static constexpr float kGlideSeconds = 0.2f;

  // Set in the editor (the tray sets them on the pieces it makes).
  engine::Ref<ZonePool_Move> zonePool_Two;
  engine::Ref<engine::Transform> MoveZonePool;
  SeatType towersItemSeatType = SeatType::OneSeat;
  engine::Ref<engine::Transform> showImage;
  // Holds the pictures of the shape's cells; its origin is the anchor cell's centre.
  engine::Ref<engine::Transform> ItemsParent;

  engine::Ref<DragEvent> dragEvent;
  std::vector<TowersItem::JudgePos> judgePos;
  bool isEndDrag = true;
  engine::Ref<ZoneItem> enterMainZone;
  std::vector<engine::Ref<ZoneItem>> storgeItem;
  bool isLock = false;
  engine::Ref<engine::GameObject> lockImage;
  engine::Vec2 ItemsParentVet;
  bool isGuiteMove = false;

  void OnCreate() override;
  void OnDestroy() override;

  void SetSeatOccupy();
  void SetAdLock();
  void DragBeginCallback();
  void DragCallback();
  void DragEndCallback();
  void PointClick();
  // Whether the shape, anchored on the edit-grid cell, covers only locked cells outside the area.
  bool isCanBuild(const ZoneItem* cell) const;
  void ShowGreenZone(ZoneItem* cell);
  void ShowRedZone(ZoneItem* cell);
  // Back to the tray; isNotThing forces it for a piece without an anchor cell.
  void ReturnToPool(bool isNotThing);
  // Placed onto the cell (of the edit grid, or the edit-grid cell at a board cell's place)
  // without a test; the restore of a saved run.
  void ToGreenZone(ZoneItem* cell);
  // Glides to (x, y) in 0.2 s, then runs the callback.
  void SetPosition(float x, float y, bool isRenturnPool, std::function<void()> callback);
  void clearStorgeItem();

  // The cover's size and local position for a shape (centred on it).
  static engine::Vec2 CoverSize(const std::vector<TowersItem::JudgePos>& shape);
  static engine::Vec2 CoverPosition(const std::vector<TowersItem::JudgePos>& shape);

 private:
  void SetZoneItemShow();
  std::vector<ZoneItem*> CoveredCells(const ZoneItem* cell) const;
  void Occupy(ZoneItem* cell);
  void OpenVideoOffer(std::function<void(bool)> onResult);
  void Unlock();
  bool EditModeOpen() const;
  void OpenEditMode();
  void ShowGuitZongPooMove();
  engine::Routine GuideMove(engine::Vec3 p1, engine::Vec3 p2);
  engine::Routine Move(engine::Vec3 target, bool isRenturnPool, std::function<void()> callback);
  engine::RoutineId move_;
};
