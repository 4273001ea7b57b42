/*
 * Runs the daily check-in panel, where each cell draws itself from two saved values: checkinDay,
 * the index of the next cell to claim, and isGetGift, which tells whether today's claim is used. A
 * claim advances the day, sets the flag, redraws the cells, then grants the gift and saves. The
 * next cell stays closed until refDailyCheck fires and RefPlane clears the flag. Cells are set up
 * again on each refresh, so their set-up has to be repeatable.
 */
#include "menus/DailyCheckInPlane.hpp"

#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/DailyGift.hpp"
#include "menus/MainToBattlePlane.hpp"

namespace {

// Table ids start at 1 while cells count from 0, so cell 0 asks for row 1. A missing row is logged
// and callers get null.
const DailyAttendanceExcelItem* Row(int id) {
  DataManager* dm = DataManager::Instance();
  const DailyAttendanceExcelItem* row = dm ? dm->dailyAttendanceExcelData.GetDailyAttendanceExcelItem(id) : nullptr;
  if (!row && dm) engine::log::Error("DailyCheckInPlane: the check-in table has no row {}", id);
  return row;
}

// Null has two causes: a missing child, which is logged, and a child without the component, which
// is not.
template <class T>
T* FindOn(engine::Transform& under, const char* path) {
  engine::Transform* t = under.Find(path);
  if (!t) {
    engine::log::Error("DailyCheckInPlane: no child \"{}\"", path);
    return nullptr;
  }
  return t->gameObject().GetComponent<T>();
}

const engine::Sprite* Sprite(const char* path) {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->GetSprite(path) : nullptr;
}

constexpr const char* kDiamond = "NewPlanePicture/ShopPlane/icon_demond";
constexpr const char* kPurple = "NewPlanePicture/ShopPlane/组 209@1x";
constexpr const char* kCoupons = "NewPlanePicture/ShopPlane/免3 拷贝 5";

}  // namespace

// ---------------- DailyCheckItem ----------------

void DailyCheckItem::Init(int i, DailyCheckInPlane& dailyCheckInPlane) {
  index_ = i;
  panel_ = &dailyCheckInPlane;
  engine::Transform& self = transform();
  // The children are taken at the first set-up: the glow put at index 1 would be taken for the
  // claim control by the next one.
  if (!cilckOver) {
    // The mask is taken from index 3, so fewer than four children would leave nothing to fetch.
    // Returning here leaves cilckOver unset, and the next set-up tries again.
    if (self.childCount() < 4) {
      engine::log::Error("DailyCheckInPlane: cell {} has {} children, four are needed", i, self.childCount());
      return;
    }
    canClick = &self.GetChild(0)->gameObject();
    engine::GameObject& control = self.GetChild(1)->gameObject();
    cilckOver = control.GetComponent<engine::Button>();
    if (!cilckOver) cilckOver = &control.AddComponent<engine::Button>();
    mask = &self.GetChild(3)->gameObject();
  }
  engine::GameObject& claim = cilckOver->gameObject();
  // The last cell has its own child layout and an extra gem picture for its diamonds. Its index is
  // kDays - 1, so its row id is kDays.
  if (i < DailyCheckInPlane::kDays - 1) {
    icon = FindOn<engine::Image>(self, "Image");
    numText = FindOn<engine::Text>(self, "Image/Text (Legacy) (1)");
  } else {
    icon = FindOn<engine::Image>(self, "Image (4)");
    numText = FindOn<engine::Text>(self, "Image (4)/Text (Legacy) (6)");
    if (engine::Image* gem = FindOn<engine::Image>(self, "Image (4)/Image (4)")) gem->sprite = Sprite(kDiamond);
    if (engine::Text* t = FindOn<engine::Text>(self, "Image (4)/Image (4)/Text (Legacy) (6)"))
      if (const DailyAttendanceExcelItem* row = Row(DailyCheckInPlane::kDays)) t->text = std::to_string(row->DiamondQuantity);
  }
  ShowGift(i);
  // One claim action, whatever set-ups came before.
  cilckOver->onClick.RemoveAllListeners();
  cilckOver->onClick.AddListener(this, &DailyCheckItem::Claim);
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const PlayerData& p = dm->playerData;
  // Only the claimable cell glows; a set-up replaces the glows it had.
  DestroyEffects();
  // With checkinDay 2 and the claim open, cells 0 and 1 are covered and cell 2 glows. After that
  // claim checkinDay is 3, but cell 3 does not glow because isGetGift is set.
  if (i == p.checkinDay && !p.isGetGift) {
    claim.SetActive(true);
    if (GameManager* gm = GameManager::Instance) {
      const bool big = i == DailyCheckInPlane::kDays - 1;
      effecttLight1 = gm->GetGameObjectResource(FactoryType::GameFactory, big ? "Effect/Light1Big" : "Effect/Light1", &self);
      effectLitgh2 = gm->GetGameObjectResource(FactoryType::GameFactory, big ? "Effect/Light2Big" : "Effect/Light2", &self);
      // Index 1 pushes the claim control to index 2, which is why the children are not looked up
      // by position again.
      if (engine::GameObject* first = effecttLight1.get()) first->transform().SetSiblingIndex(1);
      if (engine::GameObject* second = effectLitgh2.get()) second->transform().SetAsLastSibling();
    }
  } else if (i < p.checkinDay) {
    claim.SetActive(true);
    if (engine::GameObject* cover = mask.get()) cover->SetActive(true);
  }
}

void DailyCheckItem::ShowGift(int i) {
  const DailyAttendanceExcelItem* row = Row(i + 1);
  if (!row) return;
  auto show = [this](const char* picture, int value) {
    if (engine::Image* image = icon.get()) image->sprite = Sprite(picture);
    if (engine::Text* t = numText.get()) t->text = std::to_string(value);
  };
  // The cell has one main picture, so the last non-zero value wins: a row with 50 diamonds and 2
  // purple shows the purple 2. Gold and blue amounts are granted by Claim but not pictured here.
  if (row->DiamondQuantity != 0) show(kDiamond, row->DiamondQuantity);
  if (row->PurpleQuantity != 0) show(kPurple, row->PurpleQuantity);
  if (row->FreeAdCoupons != 0) show(kCoupons, row->FreeAdCoupons);
}

// Resetting the references makes a second call harmless, as happens when Claim clears the glows
// and the refresh clears them again.
void DailyCheckItem::DestroyEffects() {
  for (engine::Ref<engine::GameObject>* glow : {&effecttLight1, &effectLitgh2}) {
    if (engine::GameObject* go = glow->get()) go->world().Destroy(go);
    glow->reset();
  }
}

void DailyCheckItem::Claim() {
  DailyCheckInPlane* panel = panel_.get();
  DataManager* dm = DataManager::Instance();
  if (!panel || !dm) return;
  PlayerData& p = dm->playerData;
  // Only today's cell while today's claim is open: a claimed or a later cell never pays.
  if (index_ != p.checkinDay || p.isGetGift) {
    engine::log::Info("DailyCheckInPlane: cell {} is not today's open claim; nothing is granted", index_);
    return;
  }
  const DailyAttendanceExcelItem* row = Row(index_ + 1);
  panel->ShowButtonAnim(false);
  if (engine::GameObject* cover = mask.get()) cover->SetActive(true);
  DestroyEffects();
  // Both values must change before refreshItems, because Init reads them to decide which cells are
  // covered and which one glows.
  p.checkinDay = index_ + 1;
  p.isGetGift = true;
  if (engine::Image* over = panel->overText.get()) over->gameObject().SetActive(true);
  panel->refreshItems();
  if (row)
    panel->ShowGift(row->GoldQuantity, row->DiamondQuantity, 0, 0, row->BlueQuantity, row->PurpleQuantity,
                    row->FreeAdCoupons);
  // Saving comes last, so that the advanced day and the gift are stored together.
  dm->SaveData(true);
}

// ---------------- DailyCheckInPlane ----------------

void DailyCheckInPlane::InitPanel() {
  overText = FindOn<engine::Image>(transform(), "Text (Legacy)");
  close = FindOn<engine::Button>(transform(), "close");
  if (close) close->gameObject().SetTag("remBut");
  // Paired with the removal in OnDestroy; the event would otherwise still call a panel that no
  // longer exists.
  GameAction::refDailyCheck.Add(this, &DailyCheckInPlane::RefPlane);
  DataManager* dm = DataManager::Instance();
  const bool claimed = dm && dm->playerData.isGetGift;
  if (engine::Image* over = overText.get()) over->gameObject().SetActive(claimed);
  if (!claimed) ShowButtonAnim(true);
  if (close)
    close->onClick.AddListener([this] {
      PlayEffect("2所有返回或关闭按钮");
      ExitPanel();
    });
  refreshItems();
  // The panel is fully set up while hidden and appears only through EnterPanel.
  gameObject().SetActive(false);
}

void DailyCheckInPlane::OnDestroy() { GameAction::refDailyCheck.Remove(this, &DailyCheckInPlane::RefPlane); }

void DailyCheckInPlane::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

void DailyCheckInPlane::ExitPanel() { gameObject().SetActive(false); }

// Opens a new claim. The flag is cleared before the redraw, so that the cell at checkinDay becomes
// claimable and glows.
void DailyCheckInPlane::RefPlane() {
  if (DataManager* dm = DataManager::Instance()) dm->playerData.isGetGift = false;
  ShowButtonAnim(true);
  if (engine::Image* over = overText.get()) over->gameObject().SetActive(false);
  refreshItems();
}

// A cell's position in checkItems is its day index, so the order of the list decides which table
// row each cell pays. Empty references are skipped.
void DailyCheckInPlane::refreshItems() {
  for (size_t i = 0; i < checkItems.size(); ++i)
    if (DailyCheckItem* cell = checkItems[i].get()) cell->Init(int(i), *this);
}

void DailyCheckInPlane::ShowGift(int gold, int dimid, int power, int green, int bule, int pur, int freeAdCoupons) {
  GrantDailyGift({gold, dimid, power, green, bule, pur, freeAdCoupons}, false);
}

// Passes the switch to the battle tab's own button animation, and does nothing if the facade or
// that tab is absent.
void DailyCheckInPlane::ShowButtonAnim(bool on) {
  if (MainToBattlePlane* tab = mUIFacade ? mUIFacade->GetPanel<MainToBattlePlane>("MainToBattlePlane") : nullptr)
    tab->ShowButtonAnim(on);
}
