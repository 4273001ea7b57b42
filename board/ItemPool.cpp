/*
 * Keeps the row of pieces offered in the build phase. A refresh clears the row, draws battle-tower
 * rows or cell templates and hands them to CreatTowersItem or CreatUnlockItem, which list each
 * finished piece in PoolTrans; the spacing then follows from that list's size. A piece dropped
 * back goes through moveTran to the FlyBack routine, which keeps a place for it with a placeholder
 * and tracks the pair in flying_ until the piece lands. The GameAction handlers are bound while
 * the object is enabled, so a hidden tray reacts to none of those actions.
 */
#include "board/ItemPool.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowerPieceTemplates.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZoneItem.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {

constexpr float kEntryWidth = 220;
constexpr float kRowWidth = 1300;
constexpr float kPictureSeconds = 0.15f;
constexpr double kSettleSeconds = 0.2;

engine::Random& Draws() { return engine::World::Current().random(); }
int Draw100() { return Draws().Range(0, 100); }
int Draw1000() { return Draws().Range(0, 1000); }

// -1 without a guide: no guided step matches.
int GuideStep() { return NewPlayerGuideManger::instance ? NewPlayerGuideManger::instance->guiteIndex : -1; }

DesertBattlePlane* BattlePlane() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<DesertBattlePlane>("DesertBattlePlane");
}

void Tip(const char* text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
  else engine::log::Warning("tip \"{}\" not shown: no tip manager", text);
}

// A cell-piece template by the draw of the tray's refresh.
int RefreshCellTemplate(bool& drawnFromRare) {
  // Draws run from 0 to 99. 51 and up (49 in 100) gives template 0, 21 to 50 (30 in 100) gives 2
  // or 1, and the lowest 21 give 5 or 3 and set the flag by which RefreshItemPool locks the piece.
  const int a = Draw100();
  drawnFromRare = false;
  if (a >= 51) return 0;
  if (a >= 21) return Draw100() <= 50 ? 2 : 1;
  drawnFromRare = true;
  return Draw100() <= 50 ? 5 : 3;
}

// A cell-piece template by the draw of the video cell piece.
int VideoCellTemplate() {
  // 41 and up (59 in 100) gives template 0 and 11 to 40 gives 2 or 1. The lowest 11 draw again
  // among four templates at 25, 26, 25 and 24 in 100 for 5, 6, 4 and 3.
  const int a = Draw100();
  if (a >= 41) return 0;
  if (a >= 11) return Draw100() <= 50 ? 2 : 1;
  const int b = Draw100();
  if (b <= 24) return 5;
  if (b <= 50) return 6;
  if (b <= 75) return 4;
  return 3;
}

// A level other than 3 or 4 falls to the two-level pool. The pool may be empty, so callers check
// before indexing.
const std::vector<const battleTowersExcelItem*>& LevelPool(int level) {
  if (level == 3) return GameStatic::BattleTowerPool_ThreeLevel;
  if (level == 4) return GameStatic::BattleTowerPool_FourLevel;
  return GameStatic::BattleTowerPool_TwoLevel;
}

const battleTowersExcelItem* FirstOfLevel(const std::vector<const battleTowersExcelItem*>& list, int level) {
  auto it = std::find_if(list.begin(), list.end(), [level](const auto* r) { return r && r->Level == level; });
  return it == list.end() ? nullptr : *it;
}

}  // namespace

bool ItemPool::Holds(const engine::Transform* entry) const {
  return entry && std::any_of(PoolTrans.begin(), PoolTrans.end(), [entry](const auto& t) { return t.get() == entry; });
}

// Without a layout group the pieces hang on the tray itself, and the spacing and on/off calls do
// nothing.
engine::Transform* ItemPool::LayoutTransform() {
  engine::HorizontalLayoutGroup* layout = horizontalLayoutGroup.get();
  return layout ? &layout->transform() : &transform();
}

void ItemPool::SetLayoutOn(bool on) {
  if (engine::HorizontalLayoutGroup* layout = horizontalLayoutGroup.get()) layout->SetEnabled(on);
}

// Builds in two stages, the draggable piece first and then the tower inside it. PoolTrans gets the
// piece as the last step, so a failure on the way returns null and leaves no half-made entry in
// the row.
TowersItem* ItemPool::CreatTowersItem(const battleTowersExcelItem* row, const std::string& name, bool lock) {
  GameController* gc = GameController::Instance;
  TowerBuilder* builder = gc ? gc->towerBuilder.get() : nullptr;
  if (!row || !builder || !towersItem) {
    engine::log::Error("tray piece {} not made: {}", name,
                       !row ? "no battle-tower row" : !builder ? "no tower builder" : "no piece template");
    return nullptr;
  }
  TowersItem* piece = MakeTowersItem(gameObject().world(), *towersItem, LayoutTransform(),
                                     {zonePool.get(), this, itemZonePool.get(), zanCunItem.get(), dragParent.get()});
  if (!piece) return nullptr;
  // GetProduct receives just a parent; the row to build is passed through CreateId, which must
  // therefore be set first.
  builder->CreateId = row->id;
  piece->gameObject().SetName(name);
  piece->gameObject().SetActive(true);
  engine::Transform* resParent = piece->towersResParent ? piece->towersResParent.get() : &piece->transform();
  engine::GameObject* tower = builder->GetProduct(resParent);
  if (!tower) {
    engine::log::Error("tray piece {}: the tower of battle-tower row {} could not be built; no piece is offered", name,
                       row->id);
    // The empty shell is removed at once, so it takes up no place in the layout.
    gameObject().world().DestroyImmediate(&piece->gameObject());
    return nullptr;
  }
  piece->tower = tower;
  if (auto* rect = tower->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
  else tower->transform().SetLocalPosition({0, 0, tower->transform().localPosition().z});
  GameManager* gm = GameManager::Instance;
  if (engine::Transform* picture = tower->transform().Find("tower"); picture && gm) {
    if (engine::GameObject* badge = gm->GetGameObjectResource(FactoryType::GameFactory, "TowerLevel", picture))
      if (auto* image = badge->GetComponentInChildren<engine::Image>(true))
        image->sprite = gm->GetSprite(fmt::format("NewPlanePicture/BattleDragePanel/{}", row->Level));
  }
  piece->SetData(row);
  if (lock) piece->SetAdLock();
  PoolTrans.emplace_back(&piece->transform());
  return piece;
}

// An index outside the template list, negative ones included, or a template without an UnlockItem
// yields null with a log line, and the row stays as it was.
UnlockItem* ItemPool::CreatUnlockItem(int index, bool lock) {
  const engine::Template* t =
      index >= 0 && index < int(unlockItems.size()) ? unlockItems[size_t(index)] : nullptr;
  if (!t) {
    engine::log::Error("the tray has no cell-piece template {}; no cell piece is made", index);
    return nullptr;
  }
  engine::GameObject* go = gameObject().world().Instantiate(*t, LayoutTransform());
  UnlockItem* piece = go ? go->GetComponent<UnlockItem>() : nullptr;
  if (!piece) {
    engine::log::Error("cell-piece template {} makes no cell piece", index);
    if (go) gameObject().world().DestroyImmediate(go);
    return nullptr;
  }
  piece->SetSeatOccupy();
  piece->zonePool_Two = zonePoolMove;
  piece->MoveZonePool = moveZonePool;
  if (DragEvent* drag = piece->dragEvent.get()) drag->DragParent = dragParent;
  go->SetActive(true);
  if (lock) piece->SetAdLock();
  PoolTrans.emplace_back(&piece->transform());
  return piece;
}

// Entries already destroyed are skipped. A FlyBack in progress holds references, so it notices
// after its wait that its placeholder is gone.
void ItemPool::ClearPool() {
  for (const engine::Ref<engine::Transform>& entry : PoolTrans)
    if (engine::Transform* t = entry.get()) gameObject().world().DestroyImmediate(&t->gameObject());
  PoolTrans.clear();
}

// Cells that no longer exist are ignored, and an empty board counts as fully unlocked. Callers run
// this before they rely on isAllUnlock.
void ItemPool::JudgeAllUnlock() {
  isAllUnlock = true;
  for (const auto& [pos, cell] : GameStatic::zoneTtemDic) {
    if (ZoneItem* c = cell.get(); c && !c->isUnLock) {
      isAllUnlock = false;
      return;
    }
  }
}

// Stands in for the first draw of a refresh in level 1 at guide step 11. True means the place is
// filled and RefreshItemPool skips its own draw for it.
bool ItemPool::GuidedPiece(int i) {
  GameManager* gm = GameManager::Instance;
  if (i != 0 || !gm || gm->nowLevel != 1 || GuideStep() != 11) return false;
  DesertBattlePlane* plane = BattlePlane();
  if (!plane) return false;
  const int waves = int(plane->queues.size());
  // With 5 waves in the queue, this row is offered when nowMonserQueue is 3 and the one below when
  // it is 2. The flags keep a later refresh at the same wave from offering the row again.
  if (!isCreatFiveTower && waves == plane->nowMonserQueue + 2) {
    // The build panel's hook for this piece comes down to this one call.
    RefreshItemPoolWithIDNewPlayerGuite(2001);
    isCreatFiveTower = true;
    return true;
  }
  if (!isCreatFourTower && waves == plane->nowMonserQueue + 3) {
    RefreshItemPoolWithIDNewPlayerGuite(2006);
    isCreatFourTower = true;
    return true;
  }
  return false;
}

void ItemPool::RefreshItemPool() {
  if (refCreatBoxCount > 5) refCreatBoxCount = 0;
  ClearPool();
  JudgeAllUnlock();
  if (GuideStep() == 5) {
    // The lambda holds a reference, as the tray may be gone when the timer fires. The three pieces
    // drawn below stand for just 0.1 seconds, until RefreshItemPoolWithID clears them for the
    // guided set.
    engine::Ref<ItemPool> self(this);
    Singleton<TimerManager>::Instance().CreateTimer(0.1f, [self] {
      ItemPool* tray = self.get();
      if (!tray) return;
      tray->RefreshItemPoolWithID({1071, 1081, 1991});
      if (DargModelPanel* build = DargModelPanel::Registered())
        build->ShowLevelUpGuite();
      else
        engine::log::Warning("ItemPool: no build panel \"DargModelPanel\"; the guided merge step is not shown");
    });
  }
  for (int i = 0; i < 3; ++i) {
    if (GuidedPiece(i)) continue;
    const int r = Draw100();
    // Draws 0 to 91 give a tower, 92 in 100, and a fully unlocked board gives towers whatever the
    // draw. A count of 5 overrides both and forces a cell piece.
    if ((r <= 91 || isAllUnlock) && refCreatBoxCount <= 4) {
      if (const battleTowersExcelItem* row = GameStatic::GetBattleTower())
        CreatTowersItem(row, std::to_string(i), row->Level >= 3);
      continue;
    }
    bool rare = false;
    const int k = RefreshCellTemplate(rare);
    // A piece forced by the count comes unlocked even if it is a rare one. The reset that follows
    // lets the remaining places of the same refresh draw normally.
    CreatUnlockItem(k, rare && refCreatBoxCount <= 4);
    if (refCreatBoxCount >= 5) refCreatBoxCount = 0;
  }
  SetHorizontalSpacing();
}

void ItemPool::SuperRefreshItemPool() {
  ClearPool();
  JudgeAllUnlock();
  const bool hasBaoZi = !GameStatic::BaoZi.empty();
  // With BaoZi rows, draws of 0 to 899 take an ordinary row, 900 to 949 BaoZi and 950 to 999
  // ShuiJiao. Without them ordinary rows reach 949, and q at 0 closes the middle branch, so
  // ShuiJiao keeps its 5 in 100.
  const int p = hasBaoZi ? 900 : 950;
  const int q = hasBaoZi ? 950 : 0;
  for (int i = 0; i < 3; ++i) {
    const int a = Draw1000();
    const int c = Draw1000();
    // Out of 1000 draws 950 give level 2, 49 give level 3 and a single one, 999, gives level 4.
    const int level = c <= 949 ? 2 : c <= 998 ? 3 : 4;
    const battleTowersExcelItem* row = nullptr;
    if (a < p) {
      const auto& pool = LevelPool(level);
      if (!pool.empty()) row = pool[size_t(Draws().Range(0, int(pool.size())))];
    } else if (a < q) {
      row = FirstOfLevel(GameStatic::BaoZi, level);
    } else {
      row = FirstOfLevel(GameStatic::ShuiJiao, level);
    }
    if (!row) {
      // An empty pool or no special row of that level: an ordinary draw fills the place.
      engine::log::Warning("super refresh found no level-{} row; an ordinary draw is offered", level);
      row = GameStatic::GetBattleTower();
      if (!row) continue;
    }
    // Uses the level of the row finally chosen, which after the fallback may differ from the drawn
    // one. Level 4 is locked every time, level 3 in 51 of 100 draws.
    const bool lock = row->Level == 4 || (row->Level == 3 && Draw100() <= 50);
    CreatTowersItem(row, std::to_string(i), lock);
  }
  SetHorizontalSpacing();
}

// Adds a cell piece beside what the tray already holds. Both refusals come before the counter, so
// a refused request uses up none of the allowance.
void ItemPool::BornGeZi() {
  if (RefreshBoxNum >= kMaxRefreshBoxNum) {
    Tip("本章获取格子已达上限");
    return;
  }
  JudgeAllUnlock();
  if (isAllUnlock) {
    Tip("格子已达全部解锁");
    return;
  }
  CreatUnlockItem(VideoCellTemplate(), false);
  RefreshBoxNum += 1;
  SetHorizontalSpacing();
}

void ItemPool::RefreshItemPoolWithID(const std::vector<int>& ids) {
  ClearPool();
  JudgeAllUnlock();
  // Two ids leave one of the usual three places open, which a cell piece of template 1 takes at
  // the front.
  if (ids.size() == 2) CreatUnlockItem(1, false);
  for (size_t i = 0; i < ids.size(); ++i)
    if (const battleTowersExcelItem* row = GameStatic::GetBattleTowerWithID(ids[i]))
      CreatTowersItem(row, std::to_string(i), row->Level >= 3);
  SetHorizontalSpacing();
}

std::vector<TowersItem*> ItemPool::MakeDataPieces(const std::vector<int>& ids) {
  std::vector<TowersItem*> made;
  // The result runs parallel to ids: an id without a row, or a piece that fails, leaves a null at
  // its index, so callers can match pieces to their saved data but must check each one. Nothing is
  // locked here.
  for (size_t i = 0; i < ids.size(); ++i)
    made.push_back(CreatTowersItem(GameStatic::GetBattleTowerWithID(ids[i]), std::to_string(i), false));
  SetHorizontalSpacing();
  return made;
}

std::vector<TowersItem*> ItemPool::RefreshItemPoolWithDataId(const std::vector<int>& ids) {
  ClearPool();
  JudgeAllUnlock();
  return MakeDataPieces(ids);
}

// Unlike RefreshItemPoolWithDataId this keeps the current row and adds to it.
std::vector<TowersItem*> ItemPool::RefreshItemPoolWithDataZanCunId(const std::vector<int>& ids) {
  return MakeDataPieces(ids);
}

void ItemPool::RefreshItemPoolWithIDNewPlayerGuite(int v) {
  JudgeAllUnlock();
  CreatTowersItem(GameStatic::GetBattleTowerWithID(v), std::to_string(v), false);
  SetHorizontalSpacing();
}

void ItemPool::CreatBornGeZi(int index, bool isLock) {
  CreatUnlockItem(index, isLock);
  SetHorizontalSpacing();
}

UnlockItem* ItemPool::GetUnLockItem() { return CreatUnlockItem(0, false); }

// Spreads the entries over 1300 units, with gaps of 220 at most. Three entries would get 320 and
// are capped at 220, four get 140, five get 50, and six get -4, a slight overlap.
void ItemPool::SetHorizontalSpacing() {
  engine::HorizontalLayoutGroup* layout = horizontalLayoutGroup.get();
  if (!layout) return;
  const float n = float(PoolTrans.size());
  // One entry divides by zero: the cap of 220 applies.
  const float spread = n > 1 ? (kRowWidth - kEntryWidth * n) / (n - 1) : std::numeric_limits<float>::infinity();
  layout->spacing = std::min(spread, kEntryWidth);
}

// Also sweeps out entries whose object is gone, since they would count in the spacing. If the
// piece was still gliding home, its placeholder goes with it.
void ItemPool::RemoveItemPool(engine::Transform* obj) {
  std::erase_if(PoolTrans, [obj](const engine::Ref<engine::Transform>& t) { return !t || t.get() == obj; });
  DropPlaceholderOf(obj);
  SetHorizontalSpacing();
}

void ItemPool::AddItemPool(engine::Transform* obj) {
  if (obj && !Holds(obj)) PoolTrans.emplace_back(obj);
}

// Erasing the flight is also the signal to the landing callback, which does nothing once its pair
// is no longer listed.
void ItemPool::DropPlaceholderOf(engine::Transform* piece) {
  auto it = std::find_if(flying_.begin(), flying_.end(), [piece](const Flight& f) { return f.piece.get() == piece; });
  if (it == flying_.end()) return;
  if (engine::Transform* placeholder = it->placeholder.get()) {
    std::erase_if(PoolTrans, [placeholder](const auto& t) { return t.get() == placeholder; });
    gameObject().world().Destroy(&placeholder->gameObject());
  }
  flying_.erase(it);
}

// The flag goes up here and comes down at the end of FlyBack. Queueing the piece and switching the
// layout off first keeps the row from shifting before a placeholder is in.
void ItemPool::ItemReturnToPool(engine::Transform* enterTran) {
  if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = true;
  if (!enterTran) return;
  if (std::any_of(moveTran.begin(), moveTran.end(), [enterTran](const auto& t) { return t.get() == enterTran; }))
    return;
  // Already on its way: a second place would be left behind when the second glide stops the first.
  if (std::any_of(flying_.begin(), flying_.end(), [enterTran](const Flight& f) { return f.piece.get() == enterTran; }))
    return;
  moveTran.emplace_back(enterTran);
  SetLayoutOn(false);
  StartRoutine(FlyBack());
}

// A layout group places children in sibling order, so moving each entry to the end in sorted order
// makes the row follow the screen positions. The stable sort keeps entries at equal x in their
// order.
void ItemPool::SortByX() {
  std::stable_sort(PoolTrans.begin(), PoolTrans.end(), [](const auto& a, const auto& b) {
    const float ax = a ? a->position().x : 0, bx = b ? b->position().x : 0;
    return ax < bx;
  });
  for (const engine::Ref<engine::Transform>& entry : PoolTrans)
    if (engine::Transform* t = entry.get()) t->SetAsLastSibling();
}

// Takes queued pieces one by one. Several of these may run at once over the same queue; one that
// finds it empty goes straight to the settling steps.
engine::Routine ItemPool::FlyBack() {
  ++flyBacks_;
  engine::World& world = gameObject().world();
  while (!moveTran.empty()) {
    engine::Ref<engine::Transform> next = moveTran.front();
    moveTran.pop_front();
    engine::Transform* piece = next.get();
    if (!piece) continue;  // destroyed while queued
    engine::GameObject* holder = geziItem ? world.Instantiate(*geziItem, LayoutTransform()) : nullptr;
    if (!holder) {
      engine::log::Error("the tray has no placeholder template; piece {} is listed where it stands",
                         piece->gameObject().name());
      if (!Holds(piece)) PoolTrans.emplace_back(piece);
      continue;
    }
    // The placeholder starts where the piece was dropped, so the sort puts it between the
    // neighbours the player aimed at.
    holder->transform().SetPosition(piece->position());
    holder->SetActive(true);
    engine::Ref<engine::Transform> placeholder(&holder->transform());
    PoolTrans.push_back(placeholder);
    flying_.push_back({next, placeholder});
    SortByX();
    // The layout runs for this one frame to give the placeholder its final place; it is switched
    // off again afterwards, so that it does not fight the glide.
    SetLayoutOn(true);
    SetHorizontalSpacing();
    co_await engine::WaitEndOfFrame{};

    SetLayoutOn(false);
    // A frame has passed, so both pointers are fetched again from their references instead of
    // being reused.
    piece = next.get();
    engine::Transform* place = placeholder.get();
    if (!piece || !place) {
      // Destroyed, or lifted again, before it could fly: its place goes.
      std::erase_if(flying_, [&](const Flight& f) { return f.piece == next && f.placeholder == placeholder; });
      if (place) {
        std::erase_if(PoolTrans, [place](const auto& t) { return t.get() == place; });
        world.Destroy(&place->gameObject());
      }
      continue;
    }
    piece->SetParent(LayoutTransform(), true);
    engine::Ref<ItemPool> self(this);
    auto land = [self, next, placeholder] {
      ItemPool* tray = self.get();
      if (!tray) return;
      // Piece and placeholder are both compared, because a piece lifted and dropped again has a
      // new flight that an old callback must not end.
      auto it = std::find_if(tray->flying_.begin(), tray->flying_.end(),
                             [&](const Flight& f) { return f.piece == next && f.placeholder == placeholder; });
      if (it == tray->flying_.end()) return;  // lifted again on the way: its place went already
      tray->flying_.erase(it);
      if (engine::Transform* p = placeholder.get()) {
        std::erase_if(tray->PoolTrans, [p](const auto& t) { return t.get() == p; });
        p->gameObject().world().Destroy(&p->gameObject());
      }
      // The piece replaces its placeholder, so the entry count and with it the spacing stay the
      // same. It lands at the end of the list, and the closing SortByX puts it in order.
      if (engine::Transform* t = next.get(); t && !tray->Holds(t)) tray->PoolTrans.emplace_back(t);
    };
    const engine::Vec3 target = place->position();
    if (TowersItem* tower = piece->gameObject().GetComponent<TowersItem>(); tower && tower->tower) {
      if (engine::Transform* picture = tower->Picture())
        engine::tween::LocalMove(*picture, {0, 0, 0}, kPictureSeconds).SetEase(engine::Ease::Linear).SetLink(picture->gameObject());
      tower->SetPosition(target, land);
    } else if (UnlockItem* cell = piece->gameObject().GetComponent<UnlockItem>()) {
      cell->SetPosition(target.x, target.y, true, land);
    } else {
      piece->SetPosition(target);
      land();
    }
    co_await engine::WaitEndOfFrame{};
  }
  // Starts after the last glide has begun and outlasts the 0.15 seconds of the tower picture's
  // move. Sorting and the layout come afterwards, when positions can be trusted to give the order.
  co_await engine::WaitForSeconds{kSettleSeconds};
  SortByX();
  co_await engine::WaitEndOfFrame{};
  SetLayoutOn(true);
  if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = false;
  SortByX();
  SetLayoutOn(true);
  SetHorizontalSpacing();
  --flyBacks_;
}

// Hiding the tray runs OnDisable, which unbinds this handler too, so the tray must be shown again
// before a refresh can reach it. The next refresh works out isAllUnlock anew.
void ItemPool::EnterRoundGame() {
  ClearPool();
  gameObject().SetActive(false);
  isAllUnlock = false;
}

void ItemPool::OnEnable() {
  GameAction::RefreshItemPool.Add(this, &ItemPool::RefreshItemPool);
  GameAction::SuperRefreshItemPool.Add(this, &ItemPool::SuperRefreshItemPool);
  GameAction::BornGeZi.Add(this, &ItemPool::BornGeZi);
  GameAction::EnterRoundGame.Add(this, &ItemPool::EnterRoundGame);
  GameAction::RemoveItemPool.Add(this, &ItemPool::RemoveItemPool);
  GameAction::AddItemPool.Add(this, &ItemPool::AddItemPool);
  GameAction::ItemReturnToPool.Add(this, &ItemPool::ItemReturnToPool);
}

// Mirrors OnEnable entry for entry; a handler added there needs its removal here, or it would be
// bound twice after the tray is shown again.
void ItemPool::OnDisable() {
  GameAction::RefreshItemPool.Remove(this, &ItemPool::RefreshItemPool);
  GameAction::SuperRefreshItemPool.Remove(this, &ItemPool::SuperRefreshItemPool);
  GameAction::BornGeZi.Remove(this, &ItemPool::BornGeZi);
  GameAction::EnterRoundGame.Remove(this, &ItemPool::EnterRoundGame);
  GameAction::RemoveItemPool.Remove(this, &ItemPool::RemoveItemPool);
  GameAction::AddItemPool.Remove(this, &ItemPool::AddItemPool);
  GameAction::ItemReturnToPool.Remove(this, &ItemPool::ItemReturnToPool);
  // Hiding the tray ends its fly-backs; the build buttons must not stay blocked by them.
  if (flyBacks_ > 0)
    if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = false;
  // With flying_ empty, a glide that still finishes finds no flight and leaves the row alone.
  flyBacks_ = 0;
  moveTran.clear();
  flying_.clear();
}
