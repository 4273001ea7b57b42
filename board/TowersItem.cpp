/*
 * Runs one piece from lift to release: the drag callbacks highlight the cells under it, and the
 * release tries a merge, the slot, a board cell and a tray merge in that order before sending the
 * piece back. Two links tie a piece to the board and must agree: the piece's enterMainZone names
 * its anchor cell, and each covered cell's towersItem names the piece. isEndDrag makes the same
 * green and red methods highlight during a drag and act after it. A merge rebuilds the target in
 * place and destroys the other piece, while GameAction events tell the tray, the highlights and
 * the effects what happened. Restoring a saved run enters through ToGreenZone or ToZanCun, which
 * repeat the lift steps without a finger.
 */
#include "board/TowersItem.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/LightningLink.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "board/TowerBuilder.hpp"
#include "board/VideoPanel.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// Half of a 220-unit cell, so 110: the distance from a cell's centre to its edge, used to move a
// larger picture's centre off the anchor cell.
constexpr float kHalfCell = TowersItem::kCellSize / 2;
// Tray pieces are shown smaller; the grab offset of a lifted tray piece is scaled alike.
constexpr float kTrayScale = 0.64f;
// Also the delay before the bubble in ShowDesTitle is placed, though that code has its own 0.2.
constexpr float kGlideSeconds = 0.2f;
// Drop distances, each a strict less-than.
constexpr float kMoveCellDistance = 110;
// Measured to another piece's own transform, not to its picture. It is tested before the cell
// distance, so a drop that satisfies both merges instead of displacing the other piece.
constexpr float kMergeDistance = 125;
constexpr float kSlotDistance = 150;
// Slightly more than the 110 used while dragging, so a release at 112 units from a cell still
// lands although the last drag step highlighted nothing new.
constexpr float kDropCellDistance = 115;
constexpr float kTrayDistance = 250;

// Without a controller the sound is skipped, so callers need no check of their own.
void PlaySound(const char* name) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(name, 1);
}

// Returns null without a GameManager, and a null parent selects the overload without one. Callers
// therefore pass the result of Picture() or Grandparent() straight in and test just the returned
// object.
engine::GameObject* MakeGameObject(std::string_view path, engine::Transform* parent) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return nullptr;
  return parent ? gm->GetGameObjectResource(FactoryType::GameFactory, path, parent)
                : gm->GetGameObjectResource(FactoryType::GameFactory, path);
}

// Effects and bubbles hang here, two levels up, so they are not children of a piece that may be
// destroyed or moved. Null when the piece has no parent or the parent is a root.
engine::Transform* Grandparent(const TowersItem& piece) {
  engine::Transform* parent = piece.transform().parent();
  return parent ? parent->parent() : nullptr;
}

// A picture or tower object placed by its rectangle when it has one, else by its local position.
Vec2 AnchoredOf(const engine::Transform& t) {
  if (auto* r = t.gameObject().GetComponent<engine::RectTransform>()) return r->anchoredPosition();
  return Vec2(t.localPosition());
}

// The fallback keeps the object's z, since just the two plane coordinates are given.
void SetAnchored(engine::Transform& t, Vec2 p) {
  if (auto* r = t.gameObject().GetComponent<engine::RectTransform>()) {
    r->SetAnchoredPosition(p);
    return;
  }
  t.SetLocalPosition({p.x, p.y, t.localPosition().z});
}

// The picture spans the shape; a picture without a rectangle is taken to span it exactly.
Vec2 PictureSize(const engine::Transform& picture, const std::vector<TowersItem::JudgePos>& shape) {
  if (auto* r = picture.gameObject().GetComponent<engine::RectTransform>()) return r->rect().size();
  return TowersItem::SpanOf(shape);
}

// The quotient is truncated, so 220 up to just under 440 counts as one cell: 430 / 220 gives 1,
// while 440 / 220 gives 2 and is wider.
bool WiderThanOneCell(float size) { return int(size / TowersItem::kCellSize) != 1; }

// Using GameManager::Instance unchecked further down relies on the early return: MakeGameObject
// yields no badge when there is no manager.
void AddLevelBadge(engine::Transform* parent, int level) {
  engine::GameObject* badge = MakeGameObject("TowerLevel", parent);
  if (!badge) return;
  if (auto* image = badge->GetComponentInChildren<engine::Image>(true))
    image->sprite = GameManager::Instance->GetSprite(fmt::format("NewPlanePicture/BattleDragePanel/{}", level));
}

// Null both when the data is not loaded and when the id has no row, so callers handle the two
// alike.
const battleTowersExcelItem* BattleRow(int id) {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(id) : nullptr;
}

}  // namespace

// The result becomes part of a resource path in SetAdLock, so these strings must match the names
// of the lock covers. A value outside the enumeration falls through to the one-cell name, in line
// with ShapeOf.
const char* TowersItem::SeatTypeName(SeatType seatType) {
  switch (seatType) {
    case SeatType::None: return "None";
    case SeatType::OneSeat: return "OneSeat";
    case SeatType::Horizontal: return "Horizontal";
    case SeatType::Vertical: return "Vertical";
    case SeatType::ThreeSeatL: return "ThreeSeatL";
    case SeatType::ThreeSeatI: return "ThreeSeatI";
    case SeatType::ThreeSeat7: return "ThreeSeat7";
    case SeatType::ThreeSeatJ: return "ThreeSeatJ";
    case SeatType::FourSeat: return "FourSeat";
  }
  return "OneSeat";
}

// Finds the child the tower hangs under and binds the drag and click events to this piece.
void TowersItem::OnCreate() {
  towersResParent = transform().Find("Image");
  if (!towersResParent)
    engine::log::Warning("tower piece {} has no child \"Image\"; drops are measured from the piece itself",
                         gameObject().name());
  dragEvent = GetComponent<DragEvent>();
  if (DragEvent* drag = dragEvent.get()) {
    // The callbacks hold a Ref instead of the bare pointer and test it at each call, so an event
    // arriving after the piece is gone does nothing.
    engine::Ref<TowersItem> self(this);
    auto hook = [self](void (TowersItem::*handler)()) {
      return [self, handler] {
        if (TowersItem* piece = self.get()) (piece->*handler)();
      };
    };
    drag->DragEndCallback = hook(&TowersItem::DragEndCallback);
    drag->DragCallback = hook(&TowersItem::DragCallback);
    drag->DragBeginCallback = hook(&TowersItem::DragBeginCallback);
    drag->PointClick = hook(&TowersItem::PointClick);
    drag->PointDownClick = hook(&TowersItem::PointDownClick);
    drag->PointUpClick = hook(&TowersItem::PointUpClick);
  }
  isEndDrag = true;
  // SetData may already have run and chosen a shape, so the shape is filled in here just when it
  // is still empty.
  if (judgePos.empty()) SetSeatOccupy();
}

// Row, seat type and shape change together, because the fit test and the covered cells read
// judgePos while the merge rules read the row. A null row leaves all three as they were. Nothing
// is rebuilt or moved here.
void TowersItem::SetData(const battleTowersExcelItem* row) {
  if (!row) {
    engine::log::Error("tower piece {} was given no battle-tower row; it keeps {}", gameObject().name(),
                       m_battleTowersExcelItem ? m_battleTowersExcelItem->id : 0);
    return;
  }
  m_battleTowersExcelItem = row;
  towersItemSeatType = row->seatType;
  SetSeatOccupy();
}

// Returns a reference to a shared table, which SetSeatOccupy copies into the piece. None and
// unknown values take the default and cover one cell.
const std::vector<TowersItem::JudgePos>& TowersItem::ShapeOf(SeatType seatType) {
  switch (seatType) {
    case SeatType::Horizontal: return GameStatic::Horizontal;
    case SeatType::Vertical: return GameStatic::Vertical;
    case SeatType::ThreeSeatL: return GameStatic::ThreeSeatL;
    case SeatType::ThreeSeatI: return GameStatic::ThreeSeatI;
    case SeatType::ThreeSeat7: return GameStatic::ThreeSeat7;
    case SeatType::ThreeSeatJ: return GameStatic::ThreeSeatJ;
    case SeatType::FourSeat: return GameStatic::FourSeat;
    default: return GameStatic::oneSeat;
  }
}

// Works because the anchor is the bottom-right cell: columns grow to negative x and rows to
// positive y. A shape with offsets (0,0), (-1,0) and (0,1) gives 1 - (-1) = 2 columns and 1 + 1 =
// 2 rows, so 440 by 440. An empty shape still spans one cell.
Vec2 TowersItem::SpanOf(const std::vector<JudgePos>& shape) {
  int columns = 1, rows = 1;
  for (const JudgePos& p : shape) {
    columns = std::max(columns, 1 - p.x);
    rows = std::max(rows, 1 + p.y);
  }
  return {kCellSize * float(columns), kCellSize * float(rows)};
}

void TowersItem::SetSeatOccupy() { judgePos = ShapeOf(towersItemSeatType); }

// Looked up anew at each call because a merge replaces the tower object. Null while no tower is
// built.
engine::Transform* TowersItem::Picture() const {
  engine::GameObject* towerObject = tower.get();
  return towerObject ? towerObject->transform().Find("tower") : nullptr;
}

// Both links must agree. Once another piece has taken the anchor cell, that cell names the other
// piece and this returns false even if enterMainZone is still set.
bool TowersItem::OnBoard() const {
  ZoneItem* anchor = enterMainZone.get();
  return anchor && anchor->towersItem == this;
}

engine::Vec3 TowersItem::DropPoint() const {
  return towersResParent ? towersResParent->position() : transform().position();
}

// An assigned pool decides alone, even if its list is empty; the global cell table is used just
// when no pool is set. Empty references are left out, so callers can use each pointer directly.
std::vector<ZoneItem*> TowersItem::BoardCells() const {
  std::vector<ZoneItem*> cells;
  if (ZonePool* pool = zonePool.get()) {
    for (const engine::Ref<ZoneItem>& cell : pool->zoneItems)
      if (cell) cells.push_back(cell.get());
    return cells;
  }
  for (const auto& [pos, cell] : GameStatic::zoneTtemDic)
    if (cell) cells.push_back(cell.get());
  return cells;
}

// The limit doubles as the first best distance, so a cell exactly at the limit is not returned. Of
// two cells equally far away the first in the list wins. Null means no cell is close enough.
ZoneItem* TowersItem::NearestCell(float below) const {
  const Vec3 at = DropPoint();
  ZoneItem* nearest = nullptr;
  float best = below;
  for (ZoneItem* cell : BoardCells()) {
    float d = engine::Distance(cell->transform().position(), at);
    if (d < best) {
      best = d;
      nearest = cell;
    }
  }
  return nearest;
}

// Offsets that fall off the board are skipped, so the list can be shorter than the shape. A
// full-length list does not mean a fit; isCanBuild decides that.
std::vector<ZoneItem*> TowersItem::CoveredCells(const ZoneItem* cell) const {
  std::vector<ZoneItem*> cells;
  if (!cell) return cells;
  for (const JudgePos& offset : judgePos) {
    auto it = GameStatic::zoneTtemDic.find({cell->pos.xIndex + offset.x, cell->pos.yIndex + offset.y});
    if (it != GameStatic::zoneTtemDic.end() && it->second) cells.push_back(it->second.get());
  }
  return cells;
}

// Tests bounds, existence and unlocking, but not whether another piece stands there, because
// Occupy displaces such pieces. SeatFree adds that test where displacing is not wanted.
bool TowersItem::isCanBuild(const ZoneItem* cell) const {
  if (!cell) return false;
  for (const JudgePos& offset : judgePos) {
    const ZonePool::ItemPos p{cell->pos.xIndex + offset.x, cell->pos.yIndex + offset.y};
    // Columns run from 0 to kColumns - 1 and rows from 1 - kRows up to 0, the top row. A shape two
    // columns wide anchored in column 0 needs column -1 and is refused; one two rows tall anchored
    // in row 0 needs row 1 and is refused too.
    if (p.yIndex < 1 - ZonePool::kRows || p.yIndex > 0 || p.xIndex < 0 || p.xIndex >= ZonePool::kColumns) return false;
    auto it = GameStatic::zoneTtemDic.find(p);
    if (it == GameStatic::zoneTtemDic.end() || !it->second) return false;
    if (!it->second->isUnLock) return false;
  }
  return true;
}

// Moves the picture left and up so that its bottom-right cell lies on the piece's own position,
// which is what gets aligned with the anchor cell.
void TowersItem::ShiftPicture() {
  engine::Transform* picture = Picture();
  if (!picture) return;
  const Vec2 size = PictureSize(*picture, judgePos);
  const bool wide = WiderThanOneCell(size.x), tall = WiderThanOneCell(size.y);
  // A picture 440 wide moves by -(220 - 110) = -110, and one 660 tall moves up by 330 - 110 = 220.
  // A one-cell dimension stays centred at 0.
  SetAnchored(*picture, {wide ? -(size.x / 2 - kHalfCell) : 0, tall ? size.y / 2 - kHalfCell : 0});
  // A tray piece grows to full size when lifted; the grab point stays under the finger.
  DragEvent* drag = dragEvent.get();
  // The anchor tells a board piece from the others, so this must run before enterMainZone is
  // changed. For a picture 440 wide the grab offset changes by 110 * 0.64 = 70.4.
  if (drag && drag->isStayGap && !enterMainZone) {
    if (wide) drag->GapPos.x += (size.x / 2 - kHalfCell) * kTrayScale;
    if (tall) drag->GapPos.y -= (size.y / 2 - kHalfCell) * kTrayScale;
  }
}

// The anchor link is kept through the drag: ReturnToPool needs it to find the seat the piece was
// lifted from.
void TowersItem::DragBeginCallback() {
  // A glide still under way would pull the piece from under the finger.
  if (move_) StopRoutine(move_);
  move_ = {};
  // Must be false before the first drag step, or ShowGreenZone would place the piece as soon as it
  // passed over a fitting cell.
  isEndDrag = false;
  GameAction::RemoveItemPool.Raise(&transform());
  PlaySound("选取装备未放下");
  if (tower) ShiftPicture();
  if (ZanCunItem* slot = zanCunItem.get()) slot->DragCunFang(this);
  GameAction::DargMask.Raise(true);
  CreateLightning();
}

// Runs while the finger moves and changes no board links. With no cell within 110 units it leaves
// the current highlight alone.
void TowersItem::DragCallback() {
  ZoneItem* cell = NearestCell(kMoveCellDistance);
  if (!cell) return;
  if (isCanBuild(cell))
    ShowGreenZone(cell);
  else
    ShowRedZone(cell);
  if (!cell->gameObject().activeSelf()) GameAction::SetTowerShowEffect.Raise(tower.get(), true, nullptr);
}

// During a drag this raises highlight events and returns; after the release it places the piece,
// then plays the sound and the first-time bubble and voice. The caller must have tested the fit,
// since nothing is checked here.
void TowersItem::ShowGreenZone(ZoneItem* cell) {
  if (!cell) return;
  if (!isEndDrag) {
    GameAction::ShowGreenItem.Raise(CoveredCells(cell));
    GameAction::SetTowerShowEffect.Raise(tower.get(), false, cell);
    return;
  }
  Occupy(cell);
  // Raised after Occupy, so listeners find the cells and the anchor already linked to the piece.
  GameAction::EndingDarg.Raise();
  GameAction::SetTowerShowEffect.Raise(tower.get(), true, cell);
  PlaySound("选取装备放到格子中");
  ShowDesTitle();
  PlayTowerSetAudio();
}

// The refusal side of ShowGreenZone: it highlights during a drag and sends the piece back after
// one.
void TowersItem::ShowRedZone(ZoneItem* cell) {
  if (!isEndDrag) {
    std::vector<ZoneItem*> cells = CoveredCells(cell);
    // Also true for an empty list, so a shape with no cell on the board ends the highlight like
    // one lying wholly on locked cells.
    if (std::none_of(cells.begin(), cells.end(), [](const ZoneItem* c) { return c->isUnLock; }))
      GameAction::EndingDarg.Raise();
    GameAction::ShowRedItem.Raise(cells);
    return;
  }
  GameAction::EndingDarg.Raise();
  // Forced, because a piece lifted from the tray has no anchor and would otherwise be ignored by
  // ReturnToPool.
  ReturnToPool(true);
}

// Does not test the fit; callers do that or, when restoring a run, accept the cell as given.
void TowersItem::Occupy(ZoneItem* cell) {
  std::vector<ZoneItem*> cells = CoveredCells(cell);
  // The anchor is linked even if the lookup does not yield it, because OnBoard depends on that
  // cell referring back to the piece.
  if (std::find(cells.begin(), cells.end(), cell) == cells.end()) cells.insert(cells.begin(), cell);
  for (ZoneItem* c : cells) {
    TowersItem* other = c->towersItem.get();
    // A displaced piece covering several of these cells is met once per cell. Its first return
    // clears its anchor, so the later calls find none and do nothing.
    if (other && other != this) other->ReturnToPool(false);
    c->towersItem = this;
    // Only the anchor is marked, whatever a cell held before.
    c->m_isMainItem = false;
  }
  enterMainZone = cell;
  // After the loop, which has just cleared the mark on each covered cell including this one.
  cell->SetIsMainItem(true);
  SetPosition(cell->transform().position(), nullptr);
  if (engine::Transform* layer = ItemZonePool.get()) transform().SetParent(layer);
}

// Ends the highlight phase, then resolves the drop, at once for an unlocked piece and after the
// video offer for a locked one.
void TowersItem::DragEndCallback() {
  isEndDrag = true;
  DestroyLightning();
  if (!isLock) {
    DargEndFun();
    return;
  }
  // The answer may come after the piece is gone, so the callback holds a Ref and tests it first. A
  // declined offer returns the piece still locked.
  engine::Ref<TowersItem> self(this);
  OpenVideoOffer([self](bool watched) {
    TowersItem* piece = self.get();
    if (!piece) return;
    if (watched) {
      piece->isLock = false;
      if (engine::GameObject* cover = piece->lockImage.get()) cover->world().Destroy(cover);
      piece->DargEndFun();
      return;
    }
    GameAction::EndingDarg.Raise();
    piece->ReturnToPool(true);
  });
}

// Each step returns once it has dealt with the piece, so the order sets the priority: merge within
// 125, slot within 150, cell within 115, tray merge within 250, otherwise the return. A drop 120
// units from a cell, with no piece or slot near, passes the cell step and reaches the tray step.
void TowersItem::DargEndFun() {
  GameAction::HideBaoZiEffet.Raise();
  const Vec3 at = DropPoint();

  // Only the nearest piece is tried; a mergeable one farther away does not count.
  TowersItem* nearest = nullptr;
  // Inactive pieces are skipped. If the nearest active piece cannot merge, the drop goes on to the
  // slot and the cells.
  float best = kMergeDistance;
  for (TowersItem* other : gameObject().world().FindObjectsOfType<TowersItem>()) {
    if (other == this || !other->isActiveAndEnabled()) continue;
    float d = engine::Distance(other->transform().position(), at);
    if (d < best) {
      best = d;
      nearest = other;
    }
  }
  if (nearest) {
    if (int result = JudgeHeCheng(nearest->m_battleTowersExcelItem, m_battleTowersExcelItem)) {
      MergeInto(*nearest, result);
      return;
    }
  }

  ZanCunItem* slot = zanCunItem.get();
  if (slot && slot->gameObject().activeInHierarchy() && engine::Distance(slot->transform().position(), at) < kSlotDistance) {
    // A piece in the slot covers no cells, so it keeps no anchor cell either.
    enterMainZone.reset();
    // Called after the anchor is cleared, so the slot receives a piece that no longer counts as
    // standing on the board.
    slot->isCunFang(this);
    GameAction::EndingDarg.Raise();
    return;
  }

  // A near cell settles the drop either way: one that does not fit sends the piece back without
  // trying the tray merge below.
  if (ZoneItem* cell = NearestCell(kDropCellDistance)) {
    if (isCanBuild(cell))
      ShowGreenZone(cell);
    else
      ShowRedZone(cell);
    return;
  }

  if (ItemPool* tray = itemPool.get()) {
    engine::Transform* entry = nullptr;
    float nearestEntry = kTrayDistance;
    for (const engine::Ref<engine::Transform>& ref : tray->PoolTrans) {
      engine::Transform* t = ref.get();
      // The lifted piece may still be listed, and at distance zero it would win against its
      // neighbours.
      if (!t || t == &transform()) continue;
      float d = engine::Distance(t->position(), at);
      if (d < nearestEntry) {
        nearestEntry = d;
        entry = t;
      }
    }
    // The nearest entry alone is tried, and it may be a transform without a TowersItem; both that
    // and a failed match lead to the return below.
    if (TowersItem* target = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr) {
      if (int result = JudgeHeCheng(target->m_battleTowersExcelItem, m_battleTowersExcelItem)) {
        MergeInto(*target, result);
        return;
      }
    }
  }

  GameAction::EndingDarg.Raise();
  ReturnToPool(true);
}

// The order of the two rows does not matter. Same-level merging comes first, so a pair that could
// also form a hybrid takes the next level.
int TowersItem::JudgeHeCheng(const battleTowersExcelItem* itemOne, const battleTowersExcelItem* itemTwo) {
  if (!itemOne || !itemTwo) return 0;
  // Compares the successors, not the ids: two rows that both have nextID 102 yield 102. Zero marks
  // a top level and must be excluded, or two different top-level rows would match.
  if (itemOne->nextID != 0 && itemOne->nextID == itemTwo->nextID) return itemOne->nextID;
  GameController* gc = GameController::Instance;
  if (!gc || !gc->towerBuilder) return 0;
  SynthesisStrategyManger* recipes = SynthesisStrategyManger::instance.get();
  for (int id : gc->towerBuilder->ZaJiaoID) {
    const battleTowersExcelItem* hybrid = BattleRow(id);
    // Two ids are read below, so a row without a list or with fewer entries is passed over.
    if (!hybrid || !hybrid->CompositionID || hybrid->CompositionID->size() < 2) continue;
    const int c0 = (*hybrid->CompositionID)[0], c1 = (*hybrid->CompositionID)[1];
    const bool match = (itemOne->id == c0 && itemTwo->id == c1) || (itemTwo->id == c0 && itemOne->id == c1);
    // A matching recipe that is not enabled does not end the search; a later id with the same pair
    // can still be returned.
    if (match && recipes && recipes->CanSysId(id)) return id;
  }
  return 0;
}

// The new tower is made while the old one still exists, so a failure leaves the target's tower,
// row and shape unchanged. It does not touch the other piece, which the callers destroy.
bool TowersItem::BuildResultTower(TowersItem& target, int resultId) {
  const battleTowersExcelItem* row = BattleRow(resultId);
  GameController* gc = GameController::Instance;
  TowerBuilder* builder = gc ? gc->towerBuilder.get() : nullptr;
  if (!row || !builder) {
    engine::log::Error("merge into battle-tower row {}: {}", resultId, row ? "no tower builder" : "the row does not exist");
    return false;
  }
  engine::Transform* parent = target.towersResParent ? target.towersResParent.get() : &target.transform();
  // The builder takes the id from this field, so it must be set before GetProduct.
  builder->CreateId = resultId;
  engine::GameObject* made = builder->GetProduct(parent);
  if (!made) {
    engine::log::Error("merge into battle-tower row {}: its tower could not be built; both pieces stay as they were",
                       resultId);
    return false;
  }
  engine::GameObject* old = target.tower.get();
  engine::Transform* oldPicture = target.Picture();
  // Copied now because the old picture is destroyed before the new tower is finished. The new
  // picture thus keeps the shift ShiftPicture may have given the old one.
  const Vec2 pictureAt = oldPicture ? AnchoredOf(*oldPicture) : Vec2{};
  if (old) made->transform().SetPosition(old->transform().position());
  if (engine::Transform* picture = made->transform().Find("tower")) SetAnchored(*picture, pictureAt);
  if (old) old->world().DestroyImmediate(old);
  target.tower = made;
  if (target.OnBoard()) target.enterMainZone->SetIsMainItem(true);
  SetAnchored(made->transform(), {0, 0});
  // Before the lock is renewed, because SetAdLock names and sizes the cover by the new seat type
  // and shape.
  target.SetData(row);
  // The cover went with the old picture; a locked target stays locked under a new one.
  if (target.isLock) {
    // SetAdLock returns at once for a piece already locked, so the flag is dropped first to get a
    // new cover made.
    target.isLock = false;
    target.SetAdLock();
  }
  return true;
}

void TowersItem::CreateMergeEffect(engine::Transform* parent, engine::Transform* at) {
  engine::GameObject* effect = MakeGameObject("Effect/普通合成", parent);
  if (effect && at) effect->transform().SetPosition(at->position());
}

// The target survives with the result's row and the dragged piece is destroyed. If the build
// fails, the dragged piece goes back as after a refused drop.
void TowersItem::MergeInto(TowersItem& target, int resultId) {
  // Read before the build, which overwrites the target's seat type.
  const SeatType before = target.towersItemSeatType;
  if (!BuildResultTower(target, resultId)) {
    GameAction::EndingDarg.Raise();
    ReturnToPool(true);
    return;
  }
  const battleTowersExcelItem* result = target.m_battleTowersExcelItem;
  AddLevelBadge(target.Picture(), result->Level);
  engine::GameObject* draggedTower = tower.get();
  // The lines below still use this piece and its tower, so they rely on Destroy taking effect
  // later, unlike the DestroyImmediate used for the replaced tower.
  gameObject().world().Destroy(&gameObject());
  GameAction::SetTowerShowEffect.Raise(draggedTower, true, nullptr);
  PlaySound("8装备升级、合成音效");
  GameAction::EndingDarg.Raise();
  CreateMergeEffect(Grandparent(*this), target.Picture());
  if (result->seatType != before) {
    // The target's cells were chosen for its former shape. Unforced, so a target in the tray or
    // slot, which has no anchor, stays where it is.
    target.ReturnToPool(false);
  } else if (target.OnBoard()) {
    // Clears the first-time flag so that ShowDesTitle shows the bubble for the result even if its
    // type was seen before.
    GameStatic::TowersItemShowDes[result->Type] = false;
    target.ShowDesTitle();
  }
}

// Unlike a drop, the surviving piece is picked by shape: the one whose seat type equals the
// hybrid's. For a hybrid of type FourSeat, a FourSeat piece is kept and a OneSeat partner
// consumed. If both fit, this piece is kept, and its cells stay valid because its shape does not
// change.
void TowersItem::SynthesisHeTipClick(TowersItem* towerItem) {
  if (!towerItem) {
    engine::log::Error("杂交出错：towerItem = null");
    return;
  }
  const int resultId = JudgeHeCheng(towerItem->m_battleTowersExcelItem, m_battleTowersExcelItem);
  const battleTowersExcelItem* result = resultId ? BattleRow(resultId) : nullptr;
  if (!result) return;
  TowersItem* kept = towersItemSeatType == result->seatType             ? this
                     : towerItem->towersItemSeatType == result->seatType ? towerItem
                                                                          : nullptr;
  // Keeping either piece would leave a piece whose shape is not the hybrid's.
  if (!kept) {
    engine::log::Warning("hybrid {}: neither piece has its seat type {}; nothing is merged", resultId,
                         SeatTypeName(result->seatType));
    return;
  }
  TowersItem* consumed = kept == this ? towerItem : this;
  // Nothing has been removed yet, so a failed build leaves both pieces in place.
  if (!BuildResultTower(*kept, resultId)) return;
  kept->SetLevelFoodTip(kept->Picture());
  // Only the consumed piece leaves the tray's list: the kept one is still a tray piece.
  if (ItemPool* tray = itemPool ? itemPool.get() : consumed->itemPool.get()) tray->RemoveItemPool(&consumed->transform());
  // Cells are matched by their own link, not by the consumed piece's shape, so each board cell
  // still naming it is freed before it is destroyed.
  for (ZoneItem* cell : BoardCells()) {
    if (cell->towersItem != consumed) continue;
    cell->towersItem.reset();
    cell->m_isMainItem = false;
  }
  if (ZanCunItem* slot = zanCunItem ? zanCunItem.get() : consumed->zanCunItem.get()) slot->DragCunFang(consumed);
  consumed->enterMainZone.reset();
  gameObject().world().Destroy(&consumed->gameObject());
  if (kept->OnBoard()) {
    GameStatic::TowersItemShowDes[result->Type] = false;
    kept->ShowDesTitle();
  }
  PlaySound("8装备升级、合成音效");
  GameAction::EndingDarg.Raise();
  CreateMergeEffect(Grandparent(*this), kept->Picture());
}

// Unforced, it acts just on a piece that has an anchor, which makes repeated calls harmless. It
// does not clear the cells' links itself.
void TowersItem::ReturnToPool(bool isNotThing) {
  if (!enterMainZone && !isNotThing) return;
  // A cancelled drag sends the lifted piece back without a release: its links go here.
  if (!isEndDrag) {
    isEndDrag = true;
    DestroyLightning();
  }
  // Remembered before the reset, as the hidden-tray case needs the seat again.
  ZoneItem* seat = enterMainZone.get();
  enterMainZone.reset();
  // A hidden tray hears no return: the piece would hang under the drag layer, off the board and
  // out of the saved run, so it goes back to the seat it was lifted from.
  ItemPool* tray = itemPool.get();
  if (isNotThing && seat && tray && !tray->isActiveAndEnabled() && SeatFree(*seat)) {
    // SeatFree has ruled out other pieces on these cells, so Occupy displaces none and cannot lead
    // back into another return.
    Occupy(seat);
    GameAction::SetTowerShowEffect.Raise(tower.get(), true, seat);
    return;
  }
  GameAction::ItemReturnToPool.Raise(&transform());
}

// Cells that still name this piece count as free, since a lifted piece may keep its links until it
// is placed elsewhere.
bool TowersItem::SeatFree(const ZoneItem& seat) const {
  if (!isCanBuild(&seat)) return false;
  const std::vector<ZoneItem*> cells = CoveredCells(&seat);
  return std::all_of(cells.begin(), cells.end(),
                     [this](const ZoneItem* c) { return !c->towersItem || c->towersItem == this; });
}

// A missing entry and one set to false both count as not yet shown, and either becomes true. A
// type gives true, then false, and true again once a merge has reset its entry to false.
bool TowersItem::FirstTime(std::map<int32_t, bool>& shown, int32_t type) {
  auto [it, added] = shown.emplace(type, true);
  if (added) return true;
  if (it->second) return false;
  it->second = true;
  return true;
}

void TowersItem::ShowDesTitle() {
  const battleTowersExcelItem* row = m_battleTowersExcelItem;
  // The test order matters: FirstTime uses up the flag, so it must not run without a row. A bubble
  // that cannot be made has used it up as well.
  if (!row || !FirstTime(GameStatic::TowersItemShowDes, row->Type)) return;
  engine::GameObject* bubble = MakeGameObject("TitleDes", Grandparent(*this));
  if (!bubble) return;
  bubble->transform().SetLocalScale(Vec3::one() * 0.6f);
  if (auto* group = bubble->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
  engine::Ref<engine::GameObject> ref(bubble);
  engine::Ref<TowersItem> self(this);
  // The wait is as long as a glide, so the picture's position is read about when the piece reaches
  // its cell. Until then the bubble stays invisible at 0.6 of its size. Both objects may vanish
  // meanwhile, hence the two references.
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [ref, self] {
    engine::GameObject* go = ref.get();
    if (!go) return;
    TowersItem* piece = self.get();
    engine::Transform* picture = piece ? piece->Picture() : nullptr;
    // The piece was merged away meanwhile: its bubble goes with it.
    if (!picture || !piece->m_battleTowersExcelItem) {
      go->world().Destroy(go);
      return;
    }
    engine::tween::Scale(go->transform(), 1, 0.15f);
    if (auto* group = go->GetComponent<engine::CanvasGroup>()) {
      group->alpha = 0;
      engine::Ref<engine::CanvasGroup> fading(group);
      engine::tween::Value(0, 1, 0.15f, [fading](float alpha) {
        if (engine::CanvasGroup* g = fading.get()) g->alpha = alpha;
      }).SetLink(*go);
    }
    if (engine::Transform* des = go->transform().Find("Des"))
      if (auto* text = des->gameObject().GetComponent<engine::Text>()) text->text = piece->m_battleTowersExcelItem->Bubble;
    const Vec3 at = picture->position();
    const Vec2 size = PictureSize(*picture, piece->judgePos);
    // Half the picture's height above its position: 220 units up for a picture 440 tall.
    go->transform().SetPosition({at.x, at.y + size.y / 2, 0});
    // Counted from this callback, so the bubble lasts about 1.2 s from its creation.
    go->world().Destroy(go, 1.0f);
  });
}

void TowersItem::PlayTowerSetAudio() {
  const battleTowersExcelItem* row = m_battleTowersExcelItem;
  if (!row || !FirstTime(GameStatic::TowersItemShowVedio, row->Type)) return;
  const int r = gameObject().world().random().Range(0, 100);
  // Values 0 to 32 play the first sound, 33 to 65 the one ending in 1, and 66 upwards the one
  // ending in 2.
  PlaySound(r <= 32 ? "装备上阵场景音效" : r > 65 ? "装备上阵场景音效2" : "装备上阵场景音效1");
}

// The lock holds even when no cover can be made: isLock alone decides what a release or a tap
// does, and the cover is just its picture.
void TowersItem::SetAdLock() {
  if (towersItemSeatType == SeatType::None) towersItemSeatType = SeatType::OneSeat;
  if (isLock) return;
  isLock = true;
  engine::Transform* picture = Picture();
  // Hung under the picture when there is one, so it moves with it and disappears when a merge
  // replaces the tower.
  engine::GameObject* cover =
      MakeGameObject(fmt::format("TowerItemLock/{}", SeatTypeName(towersItemSeatType)), picture ? picture : &transform());
  if (!cover) return;
  cover->transform().SetLocalPosition({0, 0, 0});
  if (picture) engine::RectOf(*cover).SetSizeDelta(PictureSize(*picture, judgePos));
  lockImage = cover;
}

// Without a panel the callback runs at once with false, so a locked piece is treated as if the
// offer had been declined and a drag still gets its ending.
void TowersItem::OpenVideoOffer(std::function<void(bool)> onResult) {
  VideoPanel* panel = VideoPanel::Create("tower piece " + gameObject().name());
  if (!panel) {
    onResult(false);
    return;
  }
  engine::Transform* picture = Picture();
  auto* image = picture ? picture->gameObject().GetComponent<engine::Image>() : nullptr;
  // The offer shows the picture at its own size, shrunk when it is taller than one cell.
  if (picture)
    panel->InitPanel(image ? image->sprite : nullptr, PictureSize(*picture, judgePos), std::move(onResult));
  else
    panel->InitPanel(static_cast<const engine::Sprite*>(nullptr), std::move(onResult));
}

// A tap on a locked piece offers the video and, if watched, just unlocks it where it is. A tap on
// an unlocked piece opens its details.
void TowersItem::PointClick() {
  if (isLock) {
    engine::Ref<TowersItem> self(this);
    OpenVideoOffer([self](bool watched) {
      TowersItem* piece = self.get();
      if (!piece || !watched) return;
      piece->isLock = false;
      if (engine::GameObject* cover = piece->lockImage.get()) cover->world().Destroy(cover);
    });
    return;
  }
  engine::GameObject* towerObject = tower.get();
  auto* variant = towerObject ? towerObject->GetComponent<TowerPersonalProperty>() : nullptr;
  if (!variant) return;
  const towersExcelItem* card = nullptr;
  // Tested before the general case because a hybrid is also a TowerPersonalProperty; its first son
  // supplies the card. The card may be null, and the event is raised all the same.
  if (auto* hybrid = dynamic_cast<HybridizeTowerPeosonalProperty*>(variant))
    card = hybrid->mySons.empty() ? nullptr : hybrid->mySons[0];
  else if (variant->towersExcelItem)
    card = &*variant->towersExcelItem;
  GameAction::ShowBattleTowerDetailPlane.Raise(card, m_battleTowersExcelItem);
}

void TowersItem::PointDownClick() {
  if (ZanCunItem* slot = zanCunItem.get()) slot->ClickDownCunFang(this);
}

void TowersItem::PointUpClick() {
  if (ZanCunItem* slot = zanCunItem.get()) slot->ClickUpCunFang(this);
}

// Takes the lift steps and then Occupy directly, skipping the fit test, the sounds and the
// first-time bubble and voice.
void TowersItem::ToGreenZone(ZoneItem* cell) {
  if (!cell) {
    engine::log::Error("tower piece {} was restored onto no cell; it stays where it is", gameObject().name());
    return;
  }
  isEndDrag = false;
  GameAction::RemoveItemPool.Raise(&transform());
  // Before Occupy sets the anchor, because ShiftPicture corrects the grab offset for pieces
  // without one.
  if (tower) ShiftPicture();
  Occupy(cell);
}

void TowersItem::ToZanCun() {
  isEndDrag = false;
  GameAction::RemoveItemPool.Raise(&transform());
  if (tower) ShiftPicture();
  enterMainZone.reset();
  if (ZanCunItem* slot = zanCunItem.get()) {
    // Lift before store, the same order in which a dragged piece meets the slot.
    slot->DragCunFang(this);
    slot->isCunFang(this);
  }
  GameAction::EndingDarg.Raise();
}

// A running glide is stopped first, or two routines would pull the piece toward different targets.
// The callback may be empty.
void TowersItem::SetPosition(engine::Vec3 position, std::function<void()> callback) {
  if (move_) StopRoutine(move_);
  move_ = StartRoutine(Move(position, std::move(callback)));
}

// Parameters are taken by value because the routine goes on after its caller has returned.
engine::Routine TowersItem::Move(engine::Vec3 target, std::function<void()> callback) {
  float elapsed = 0;
  while (elapsed < kGlideSeconds) {
    co_await engine::WaitEndOfFrame{};
    // Interpolates from the current position, not from the start, so the approach is not linear.
    // At 0.05 s a frame the factors 0, 0.25, 0.5 and 0.75 leave about 9% of the way; the
    // assignment after the loop makes the end exact.
    transform().SetPosition(engine::Lerp(transform().position(), target, elapsed / kGlideSeconds));
    elapsed += gameObject().world().time().deltaTime;
  }
  transform().SetPosition(target);
  // Cleared before the callback, so a callback that starts a new glide keeps its routine id.
  move_ = {};
  if (callback) callback();
}

// Empty for a piece without an anchor.
std::vector<ZoneItem*> TowersItem::GetAreaZonnItem() const { return CoveredCells(enterMainZone.get()); }

void TowersItem::SetLevelFoodTip(engine::Transform* parent) { AddLevelBadge(parent, 5); }

// Partners are rows with the same id, and both pieces need a picture, as the link runs between the
// two pictures. The links go into a list shared by all pieces, which DestroyLightning empties when
// the drag ends.
void TowersItem::CreateLightning() {
  DataManager* dm = DataManager::Instance();
  if (dm && dm->playerData.isCloseTowerLight) return;
  const battleTowersExcelItem* row = m_battleTowersExcelItem;
  // A top-level piece merges with nothing; hybrid partners show their badge instead.
  if (!row || row->nextID == 0) return;
  engine::Transform* mine = Picture();
  if (!mine || !GameManager::Instance) return;
  engine::Transform* parent = Grandparent(*this);
  for (TowersItem* other : gameObject().world().FindObjectsOfType<TowersItem>()) {
    if (other == this || !other->isActiveAndEnabled() || !other->m_battleTowersExcelItem) continue;
    if (other->m_battleTowersExcelItem->id != row->id) continue;
    engine::Transform* theirs = other->Picture();
    if (!theirs) continue;
    engine::GameObject* link = MakeGameObject("Effect/闪电链接", parent);
    // If one link cannot be made the rest are not tried; those already made stay listed and are
    // removed as usual.
    if (!link) return;
    if (LightningLink* l = link->GetComponent<LightningLink>()) l->Initialized(mine, theirs);
    GameStatic::lightningLink.emplace_back(link);
  }
}

// Static because the list belongs to the current drag, not to a piece. A second call finds it
// empty, and links already gone are skipped.
void TowersItem::DestroyLightning() {
  for (const engine::Ref<engine::GameObject>& link : GameStatic::lightningLink)
    if (link) link->world().Destroy(link.get());
  GameStatic::lightningLink.clear();
}
