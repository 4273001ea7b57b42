#pragma once
// The board edit mode: a second grid of all 35 cells laid over the board, on which the area
// block is moved and cell pieces unlock locked cells. Its confirm copies the result to the real
// board, shifts the tower pieces by the block's move and uses up the placed cell pieces.
#include <map>
#include <vector>

#include "board/ZonePool.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class ItemPool;
class MoveUnlockItem;
class ZanCunItem;
class ZoneItem;

class ZonePool_Move : public engine::Component {
 public:
  // Set in the editor.
  engine::Ref<engine::GameObject> Move;
  engine::Ref<engine::Image> GZBJ;
  const engine::Template* editItem = nullptr;
  engine::Ref<ZonePool> outZone;
  engine::Ref<engine::GameObject> Bottom;
  engine::Ref<ItemPool> itemPool;
  engine::Ref<engine::Button> sureBtn;
  engine::Ref<engine::Transform> ZoneContent;
  engine::Ref<MoveUnlockItem> moveUnlockItem;
  engine::Ref<ZanCunItem> zanCunItem;

  std::vector<engine::Ref<ZoneItem>> zoneItems;
  std::map<ZonePool::ItemPos, engine::Ref<ZoneItem>> GridPointToZoneItem;
  ZonePool::Lights GreenLight;
  ZonePool::Lights RedLight;

  // The mode is open exactly while its root is shown.
  bool IsOpen() const;
  // The edit-grid cell at the position, or null.
  ZoneItem* CellAt(ZonePool::ItemPos pos) const;
  // The edit-grid cell nearest the point within 110, the first found on equal distances; or null.
  ZoneItem* NearestCell(engine::Vec3 at) const;

  void Init();
  void SetMoveAllItem();
  void sureBtnClick(bool isShowEffect);

  void EndingDarg();
  void ShowGreenItem(const std::vector<ZoneItem*>& obj);
  void ShowRedItem(const std::vector<ZoneItem*>& obj);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  // Drag input on or off, and the picture's tint, for every tower piece in the tray.
  void SetTrayTowers(bool draggable);
  void GuideFinishOnConfirm();
};
