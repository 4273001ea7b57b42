#pragma once
// The edit mode's area block: the board's playable area gathered into one piece that the player
// drags over the edit grid, carrying the tower pieces that stand on it.
#include <vector>

#include "board/ZonePool.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

class DragEvent;
class TowersItem;
class ZoneItem;
class ZonePool_Move;

class MoveUnlockItem : public engine::Component {
 public:
  static constexpr float kGlideSeconds = 0.3f;

  // Set in the editor.
  engine::Ref<ZonePool_Move> zonePool_Two;
  engine::Ref<engine::Transform> MoveZonePool;
  engine::Ref<engine::Transform> TowerTarget;
  engine::Ref<engine::Transform> showImage;

  engine::Ref<DragEvent> dragEvent;
  bool isEndDrag = true;
  // A cell of the real board when the mode opens, the edit-grid cell of the last drop afterwards.
  engine::Ref<ZoneItem> mainZone;
  ZonePool::ItemPos startPos;
  std::vector<ZonePool::ItemPos> judgePos;
  std::vector<ZonePool::ItemPos> Out_ItemPos;
  engine::Vec3 lastPos;
  std::vector<engine::Ref<ZoneItem>> storgeItem;
  std::vector<engine::Ref<TowersItem>> towersItems;
  std::vector<engine::Ref<engine::GameObject>> GeZi;

  void OnCreate() override;
  void OnDestroy() override;

  void DragBeginCallback();
  void DragCallback();
  void DragEndCallback();
  // Whether the block, anchored on the edit-grid cell, lies on the grid and over no cell piece.
  bool isCanBuild(const ZoneItem* cell) const;
  void ShowGreenZone(ZoneItem* cell);
  void ShowRedZone(ZoneItem* cell);
  // Sends the block back to where its last drag began.
  void ResetPosition();
  // Glides the block to the world position.
  void GlideTo(engine::Vec3 target);
  bool Gliding() const { return bool(move_); }

 private:
  // A glide cut short must not leave the build buttons blocked.
  void StopGlide();
  ZoneItem* NearestCell() const;
  // Green where the block fits on the cell, red elsewhere.
  void Judge(ZoneItem* cell);
  std::vector<ZoneItem*> CoveredCells(const ZoneItem* cell) const;
  engine::Routine Move2(engine::Vec3 target);
  engine::RoutineId move_;
};
