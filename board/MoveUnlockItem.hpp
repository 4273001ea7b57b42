#pragma once
// The edit-mode area block, as far as the drag input needs it so far; dragging the block and
// its glide back are built with the edit mode.
#include "engine/math.hpp"
#include "engine/world.hpp"

class MoveUnlockItem : public engine::Component {
 public:
  engine::Vec3 lastPos;
  // Until the edit mode's glide exists, how often a cancelled drag asked for it.
  int resetPositionCalls = 0;

  // Sends the block back to where its last drag began.
  void ResetPosition() { ++resetPositionCalls; }
};
