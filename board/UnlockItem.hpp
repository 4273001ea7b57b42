#pragma once
// A cell piece, as far as the drag input and the tray need it so far: its shape, its video lock
// flag and the glide into a place of the tray. The edit grid, the fit test, placing, the lock's
// cover and giving back unlocked cells are built on top of this.
#include <functional>
#include <vector>

#include "board/TowersItem.hpp"
#include "data/tables/ExcelEnums.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

class ZoneItem;

class UnlockItem : public engine::Component {
 public:
  engine::Ref<ZoneItem> enterMainZone;
  // Set on each of the seven templates.
  SeatType towersItemSeatType = SeatType::OneSeat;
  std::vector<TowersItem::JudgePos> judgePos;
  bool isLock = false;

  void SetSeatOccupy();
  // Only the flag so far; the cover comes with the cell pieces.
  void SetAdLock() { isLock = true; }
  // Back to the tray; isNotThing forces it for a piece without an anchor cell. Giving back the
  // cells it unlocked comes with the cells it keeps.
  void ReturnToPool(bool isNotThing);
  // Glides to (x, y) in 0.2 s, then runs the callback.
  void SetPosition(float x, float y, bool isRenturnPool, std::function<void()> callback);

 private:
  engine::Routine Move(engine::Vec3 target, std::function<void()> callback);
  engine::RoutineId move_;
};
