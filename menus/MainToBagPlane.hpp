#pragma once
// The bag tab of the hub: the battle line-up (eight slots, the open ones holding the deployed
// towers), the bench of unlocked towers and the towers still locked. A tap on a card opens the
// tower detail; deploying a benched tower to a full line-up starts the replace mode, where the
// line-up cards pulse and a copy of the benched card is dropped on (or a line-up card tapped
// for) the tower it replaces.
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_layout.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class BagData;
class BagDrayPar;
class towersExcelData;
struct towersExcelItem;
namespace engine {
class Resources;
}

class MainToBagPlane : public BasePanel {
 public:
  // Always in the line-up, never shown nor counted against the open slots.
  static constexpr int kFixedTower = 1140;
  static constexpr int kShownSlots = 8;

  engine::Ref<engine::Transform> battelTowerPar;
  engine::Ref<engine::Transform> notBattelTowerPar;
  engine::Ref<engine::Transform> unLockPar;
  std::vector<const engine::Sprite*> towerQuaSprites;
  std::vector<const engine::Sprite*> grayAtkTypeSprites;
  std::vector<const engine::Sprite*> unlockBgSprites;
  engine::Ref<engine::ContentSizeFitter> fitter;
  engine::Ref<BagDrayPar> bagDrayPar;
  engine::Ref<engine::Button> openSynButton;
  bool isMaxAndSmall = false;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;

  // Rebuilds the line-up, the bench and the locked towers from the record.
  void CreatTowerIconInBattlePar();
  // Leaves the replace mode, recomputes the battle's buff pool and rebuilds.
  void ShowBag();
  // The replace mode for a benched tower.
  void ShowDray(const towersExcelItem& item);
  void ShowTowerDetailed(int toweRId, bool isInBattle, bool isUnlock);
  void OpenSynPlane();

  const engine::Sprite* GetSpriteWithQua(int quality) const;
  const engine::Sprite* GetSprte(int seatType) const;
  const engine::Sprite* GetGrayAtkSprite(std::string_view name) const;
  const engine::Sprite* GetUnLockIocnBgSprtes(int v) const;

  // Sorts the record's three lists.
  void SortTower();
  // The line-up by ascending quality with empty entries last; the bench by ascending quality;
  // the locked towers by ascending unlocking chapter. Equal keys keep their stored order.
  static void SortTower(BagData& bag, const towersExcelData& towers);
  static bool SortWithQuiaty(const towersExcelData& towers, int x, int y);
  static bool SortByLockNum(const towersExcelData& towers, int x, int y);
  static bool SortByQulity(const towersExcelData& towers, int x, int y);
  // Puts myItem in the first line-up entry holding item1 and item1 at the end of the bench;
  // false, changing nothing, when item1 is not in the line-up.
  static bool ChanceToBattle(BagData& bag, int item1, int myItem);
  // The deployed towers besides the fixed one.
  static int DeployedCount(const BagData& bag);
  // A battle starts only when every unlocked slot and the fixed tower's hold a card.
  static bool LineUpComplete(const BagData& bag);

 private:
  engine::Routine StarConMaxToMin();
  engine::Routine RefreshFitter();
  void ClearChildren(engine::Transform* parent);
  engine::GameObject* NewCard(engine::Transform* parent);
};

// What the three kinds of card and the dragged copy share: the fill from a tower-card row.
class BagCardBase : public engine::Component {
 public:
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Image> iconBg;
  engine::Ref<MainToBagPlane> mainToBagPlane;
  int toweRId = 0;
  const towersExcelItem* myItem = nullptr;
  bool isInBattle = false;
  bool isUnlock = false;

  // Fills the texts, the fragment bar, the upgrade arrow and the seat shape from the row.
  void ShowItemSuiPian(const towersExcelItem& row);
  // The fragments held for a tower Type, filling the counts from the older array when empty.
  static int GetPlayerDebrisNum(int type);
  virtual void OnPointerClick() {}

 protected:
  // The card look of a tower id in the line-up or the bench; false when the id has no row.
  bool Fill(int id, MainToBagPlane* plane, bool inBattle);
  // Fragments enough for the next level: the copy's own arrow, the cards' badge.
  virtual void OnFragmentsEnough(const towersExcelItem& row);
  engine::GameObject* ChildObject(std::string_view path) const;
  template <class T>
  T* ChildAt(std::string_view path) const {
    engine::GameObject* go = ChildObject(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
};

class BagFoodCard : public BagCardBase {
 public:
  bool isCreatBagImagePoint = false;

  // A line-up card from line-up entry i.
  void Init(int i, MainToBagPlane* plane);
  // A bench card for tower id i.
  void Init(int i, MainToBagPlane* plane, bool);
  // A card of a still-locked tower.
  void ShowUnLockTower(int i, MainToBagPlane* plane);
  void OnPointerClick() override;
  void OnDestroy() override;

 protected:
  void OnFragmentsEnough(const towersExcelItem& row) override;
};

// The copy of a benched card that is dragged onto a line-up card in the replace mode.
class BagFoodCardDary : public BagCardBase,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler,
                        public engine::IBeginDragHandler {
 public:
  bool isDray = false;

  void Init(int i, MainToBagPlane* plane, bool);
  void SetDray() { isDray = true; }
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  void OnFragmentsEnough(const towersExcelItem& row) override;

 private:
  void CatchHits(bool v);
  engine::Routine BobArrow(engine::Transform* arrow);
};

// The drag area of the replace mode.
class BagDrayPar : public engine::Component {
 public:
  engine::Ref<MainToBagPlane> mainToBagPlane;
  engine::Ref<engine::Button> close;
  const towersExcelItem* drayItem = nullptr;

  void Init(MainToBagPlane* plane);
  void Show(const towersExcelItem& excelItem);
};

// An open, empty line-up slot, or a locked one with the chapter that opens it.
class LockPic : public engine::Component {
 public:
  void Init(int v);
  void Init(int v, int i);
};

// "Prefabs/UIPanel/MainToBagPlane", the card and slot templates and their pictures.
void RegisterMainToBagPlaneTemplate(engine::Resources& resources);
