#pragma once
// One seat of the board: where it is, whether it belongs to the playable area, which piece
// covers it (and whether it is that piece's anchor cell), and its three looks.
#include <array>

#include "board/ZonePool.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class TowersItem;
class UnlockItem;
class MoveUnlockItem;

class ZoneItem : public engine::Component {
 public:
  ZonePool::ItemPos pos;
  bool m_isMainItem = false;
  engine::Ref<TowersItem> towersItem;
  engine::Ref<UnlockItem> unlockItem;
  engine::Ref<MoveUnlockItem> moveUnlockItem;
  bool isUnLock = false;  // the starting area is set in the editor
  bool isAling = false;   // listed among the owned cells of a restored run; never cleared
  engine::Ref<engine::Image> bg;
  // Normal, green (fits), red (does not fit).
  std::array<const engine::Sprite*, 3> sprites{};

  bool isMainItem() const { return m_isMainItem; }
  // Marking the anchor tells the piece's tower where it stands.
  void SetIsMainItem(bool value);

  void NormalAction();
  void HightAction();
  void RedAction();
  void SetToItemType();
  void Show();
  // Flashes the cell on the build panel's effect layer after the wait.
  void ShowHight(float waitTime);
  // A lifted or returned piece lets go of this cell.
  void ItemReturnToPool(engine::Transform* obj);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetLook(int index);
};
