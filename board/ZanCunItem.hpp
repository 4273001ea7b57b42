#pragma once
// The one-piece temporary slot beside the board: it keeps a tower piece for later without placing
// it, shrunk and moved onto the slot, sends the piece it held before back to the tray, and pops
// the stored piece to full size while it is pressed. The slot is shown while its object is active.
#include "data/tables/ExcelEnums.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

class TowersItem;

class ZanCunItem : public engine::Component {
 public:
  static constexpr float kTweenSeconds = 0.2f;
  static constexpr float kPressSeconds = 0.1f;

  engine::Ref<TowersItem> CunFangTower;

  // Stores the piece, sending the one stored before back to the tray; always true.
  bool isCunFang(TowersItem* tower);
  // Press feedback; true when the piece is the stored one.
  bool ClickDownCunFang(TowersItem* tower);
  void ClickUpCunFang(TowersItem* tower);
  // The stored piece is lifted out of the slot.
  void DragCunFang(TowersItem* tower);

  // The size a piece of the seat type has in the slot: small shapes 0.8, the larger ones 0.5.
  static float StoredScale(SeatType seatType);

 private:
  // One scale and one move at a time on the stored piece: a tween still running would pull a
  // lifted piece back to the slot's size or position.
  void StopTweens();
  engine::Tween scale_;
  engine::Tween move_;
};
