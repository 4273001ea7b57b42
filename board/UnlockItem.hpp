#pragma once
// A cell piece, as far as the drag input needs it so far; the piece's shapes, fit test and
// placing on the edit grid are built on top of this.
#include "engine/world.hpp"

class ZoneItem;

class UnlockItem : public engine::Component {
 public:
  engine::Ref<ZoneItem> enterMainZone;

  // Back to the tray; isNotThing forces it for a piece without an anchor cell. Giving back the
  // cells it unlocked comes with the cells it keeps.
  void ReturnToPool(bool isNotThing);
};
