#pragma once
// The item tray under the seat board: three draws per build phase, the paid and the video super
// refresh, the video cell piece, the fixed lists of the guide and of a restored run, the pieces
// sent back that fly into a free place of the row, and the emptying when a wave begins.
#include <deque>
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace engine {
class HorizontalLayoutGroup;
struct Template;
}  // namespace engine
struct battleTowersExcelItem;
class TowersItem;
class UnlockItem;
class ZanCunItem;
class ZonePool;
class ZonePool_Move;

class ItemPool : public engine::Component {
 public:
  static constexpr int kUnlockItemCount = 7;
  // Video cell pieces per battle.
  static constexpr int kMaxRefreshBoxNum = 5;

  // Set in the editor.
  const engine::Template* towersItem = nullptr;
  std::vector<const engine::Template*> unlockItems;  // indexes 0 to 6
  const engine::Template* geziItem = nullptr;        // keeps a place for a piece flying back
  engine::Ref<engine::HorizontalLayoutGroup> horizontalLayoutGroup;
  // What the tray's copy of the piece template refers to.
  engine::Ref<ZonePool> zonePool;
  engine::Ref<engine::Transform> itemZonePool;
  engine::Ref<ZanCunItem> zanCunItem;
  engine::Ref<engine::Transform> dragParent;
  // What the tray's copies of the cell-piece templates refer to: the edit mode and its layer.
  engine::Ref<ZonePool_Move> zonePoolMove;
  engine::Ref<engine::Transform> moveZonePool;

  // The tray's entries in display order; the drop rules look for merge partners among them.
  std::vector<engine::Ref<engine::Transform>> PoolTrans;
  std::deque<engine::Ref<engine::Transform>> moveTran;
  bool isAllUnlock = false;
  int RefreshBoxNum = 0;
  int refCreatBoxCount = 0;
  bool isCreatFiveTower = false;
  bool isCreatFourTower = false;

  void RefreshItemPool();
  void SuperRefreshItemPool();
  void BornGeZi();
  void EnterRoundGame();
  // A lifted piece leaves the list.
  void RemoveItemPool(engine::Transform* obj);
  void AddItemPool(engine::Transform* obj);
  // A piece sent back flies into a free place of the row.
  void ItemReturnToPool(engine::Transform* enterTran);

  void RefreshItemPoolWithID(const std::vector<int>& ids);
  // One entry per id, in order; null where no piece could be made.
  std::vector<TowersItem*> RefreshItemPoolWithDataId(const std::vector<int>& ids);
  std::vector<TowersItem*> RefreshItemPoolWithDataZanCunId(const std::vector<int>& ids);
  void RefreshItemPoolWithIDNewPlayerGuite(int v);
  void CreatBornGeZi(int index, bool isLock);
  UnlockItem* GetUnLockItem();
  void SetHorizontalSpacing();

  bool Holds(const engine::Transform* entry) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Transform* LayoutTransform();
  TowersItem* CreatTowersItem(const battleTowersExcelItem* row, const std::string& name, bool lock);
  UnlockItem* CreatUnlockItem(int index, bool lock);
  void ClearPool();
  void JudgeAllUnlock();
  // The guided pieces of level 1 for the first draw; true when one was offered.
  bool GuidedPiece(int i);
  std::vector<TowersItem*> MakeDataPieces(const std::vector<int>& ids);
  // Sorts the entries by x and makes the child order follow.
  void SortByX();
  void SetLayoutOn(bool on);
  engine::Routine FlyBack();
  // A flying piece's placeholder leaves the row without a trace.
  void DropPlaceholderOf(engine::Transform* piece);

  // Pieces taken from the queue that have not landed yet, with their placeholders.
  struct Flight {
    engine::Ref<engine::Transform> piece, placeholder;
  };
  std::vector<Flight> flying_;
  int flyBacks_ = 0;
};
