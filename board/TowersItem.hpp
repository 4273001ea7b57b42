#pragma once
// A tower piece, as far as the board and the drag input need it so far. The piece itself
// (shapes, fit test, drop and merge rules, bubble, video lock) is built on top of this.
#include "engine/world.hpp"

struct battleTowersExcelItem;
class ZoneItem;
class DragEvent;

class TowersItem : public engine::Component {
 public:
  const battleTowersExcelItem* m_battleTowersExcelItem = nullptr;
  // The tower object built for the row; its child "tower" is the piece's picture.
  engine::Ref<engine::GameObject> tower;
  // The anchor cell while the piece stands on the board.
  engine::Ref<ZoneItem> enterMainZone;
  engine::Ref<DragEvent> dragEvent;

  // Back to the tray; isNotThing forces it for a piece without an anchor cell.
  void ReturnToPool(bool isNotThing);
  // Links the lifted piece to every other active piece of its row that can merge with it.
  void CreateLightning();
  static void DestroyLightning();
};
