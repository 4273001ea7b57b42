/*
 * Holds one tower piece in a slot by tweening its scale and position, with CunFangTower naming the
 * piece. Storing replaces the former piece, while press, release and lift act only on the stored
 * one.
 */
#include "board/ZanCunItem.hpp"

#include "board/TowersItem.hpp"
#include "engine/log.hpp"

// Relies on the order of the enum: a seat type placed before ThreeSeatL gets 0.8, the rest 0.5.
float ZanCunItem::StoredScale(SeatType seatType) { return int(seatType) < int(SeatType::ThreeSeatL) ? 0.8f : 0.5f; }

void ZanCunItem::StopTweens() {
  scale_.Kill();
  move_.Kill();
}

bool ZanCunItem::isCunFang(TowersItem* tower) {
  if (!tower) {
    engine::log::Error("ZanCunItem: asked to store no piece; the slot keeps what it holds");
    return true;
  }
  TowersItem* previous = CunFangTower.get();
  StopTweens();
  if (previous && previous != tower) {
    // The slot is emptied before the old piece goes back, so it no longer counts as stored during
    // its return.
    CunFangTower.reset();
    // Not kept in scale_, so later stops leave this growth to full size running.
    engine::tween::Scale(previous->transform(), 1, kTweenSeconds);
    previous->ReturnToPool(true);
  }
  scale_ = engine::tween::Scale(tower->transform(), StoredScale(tower->towersItemSeatType), kTweenSeconds);
  move_ = engine::tween::Move(tower->transform(), transform().position(), kTweenSeconds);
  CunFangTower = tower;
  return true;
}

bool ZanCunItem::ClickDownCunFang(TowersItem* tower) {
  if (!tower || CunFangTower != tower) return false;
  scale_.Kill();
  scale_ = engine::tween::Scale(tower->transform(), 1, kPressSeconds);
  return true;
}

void ZanCunItem::ClickUpCunFang(TowersItem* tower) {
  if (!tower || CunFangTower != tower) return;
  scale_.Kill();
  scale_ = engine::tween::Scale(tower->transform(), StoredScale(tower->towersItemSeatType), kTweenSeconds);
}

void ZanCunItem::DragCunFang(TowersItem* tower) {
  if (!tower || CunFangTower != tower) return;
  StopTweens();
  tower->transform().SetLocalScale(engine::Vec3::one());
  CunFangTower.reset();
}
