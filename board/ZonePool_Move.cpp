/*
 * Runs the board's edit mode on a second grid whose positions and names match those of the real
 * board. Init hides the board, rebuilds the edit cells and calls SetMoveAllItem, which gathers the
 * unlocked area and its tower pieces into the movable block. While the mode is open, the block's
 * mainZone and the edit cells' flags hold the pending result. sureBtnClick then works out the
 * shift, copies the flags to the board, lets the board move its pieces and empties the block's
 * lists, which the next opening relies on.
 */
#include "board/ZonePool_Move.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "data/DataManager.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "menus/GuiteItem.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// A piece without a DragEvent is left as it is.
void SetDrag(TowersItem& piece, bool on) {
  if (DragEvent* drag = piece.dragEvent.get()) drag->SetEnabled(on);
}

void TintPicture(TowersItem& piece, engine::Color color) {
  if (engine::Transform* picture = piece.Picture())
    if (auto* image = picture->gameObject().GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

bool ZonePool_Move::IsOpen() const {
  engine::GameObject* root = Move.get();
  return root && root->activeSelf();
}

ZoneItem* ZonePool_Move::CellAt(ZonePool::ItemPos pos) const {
  auto it = GridPointToZoneItem.find(pos);
  return it == GridPointToZoneItem.end() ? nullptr : it->second.get();
}

// Starting best at the limit lets one comparison do two jobs: a cell exactly 110 away is refused,
// and of two cells both 40 away the earlier one stays.
ZoneItem* ZonePool_Move::NearestCell(engine::Vec3 at) const {
  ZoneItem* nearest = nullptr;
  float best = 110;
  for (const engine::Ref<ZoneItem>& ref : zoneItems) {
    ZoneItem* cell = ref.get();
    if (!cell) continue;
    const float d = engine::Distance(cell->transform().position(), at);
    if (d < best) {
      best = d;
      nearest = cell;
    }
  }
  return nearest;
}

// SetMoveAllItem has to come last, because it looks up edit cells through the map filled here. A
// missing panel is logged but does not stop the mode from opening, while a missing ZoneContent
// ends the setup with the board already hidden.
void ZonePool_Move::Init() {
  if (DargModelPanel* panel = DargModelPanel::Registered()) {
    panel->ResetGZBJSizePos();
    engine::RectTransform* frame = panel->GZBJ.get();
    auto* frameImage = frame ? frame->GetComponent<engine::Image>() : nullptr;
    if (engine::Image* mine = GZBJ.get(); mine && frameImage) mine->sprite = frameImage->sprite;
  } else {
    engine::log::Error("ZonePool_Move: no build panel \"DargModelPanel\"; the board is edited where it stands");
  }
  if (engine::GameObject* root = Move.get()) root->SetActive(true);
  if (ZonePool* board = outZone.get()) board->gameObject().SetActive(false);
  if (engine::GameObject* bar = Bottom.get()) bar->SetActive(false);
  // The stored tower is hidden separately from its slot, and sureBtnClick shows the two separately
  // again.
  if (ZanCunItem* slot = zanCunItem.get()) {
    slot->gameObject().SetActive(false);
    if (TowersItem* stored = slot->CunFangTower.get()) stored->gameObject().SetActive(false);
  }
  zoneItems.clear();
  GridPointToZoneItem.clear();
  const int art = ZonePool::ArtSetOfLevel(NowLevel());
  GameManager* gm = GameManager::Instance;
  const engine::Sprite* locked = gm ? gm->GetSprite(fmt::format("ScenePic/{0}/gezi_s_Lock", art)) : nullptr;
  if (!ZoneContent) {
    engine::log::Error("ZonePool_Move: the edit mode has no ZoneContent; it has no cells");
    return;
  }
  int k = 0;
  for (engine::Transform* child : ZoneContent->children()) {
    ZoneItem* cell = child->gameObject().GetComponent<ZoneItem>();
    if (!cell) continue;
    if (engine::Image* image = cell->bg.get()) image->sprite = locked;
    // The first look is the normal one, so a cell whose highlight is removed goes back to the
    // locked picture.
    cell->sprites[0] = locked;
    // Positions must follow the same index rule as the real board, since the two grids are matched
    // by position here and by name on confirm.
    cell->pos = ZonePool::PosOfIndex(k);
    cell->Show();
    cell->gameObject().SetName(fmt::format("{},{}", cell->pos.xIndex, cell->pos.yIndex));
    zoneItems.emplace_back(cell);
    GridPointToZoneItem[cell->pos] = cell;
    ++k;
  }
  SetMoveAllItem();
}

// Expects the block's Out_ItemPos, judgePos, GeZi and towersItems to be empty, as the end of
// sureBtnClick leaves them; this method resets just storgeItem and mainZone.
void ZonePool_Move::SetMoveAllItem() {
  MoveUnlockItem* block = moveUnlockItem.get();
  ZonePool* board = outZone.get();
  if (!block || !board) {
    engine::log::Error("ZonePool_Move: {}; the area cannot be moved", block ? "no board" : "no area block");
    return;
  }
  block->storgeItem.clear();
  block->mainZone.reset();
  for (const auto& [pos, ref] : board->GridPointToZoneItem) {
    ZoneItem* c = ref.get();
    if (!c || !c->isUnLock) continue;
    const engine::Vec3 at = c->transform().position();
    // An empty list marks the first unlocked cell. The map is walked in index order, so the anchor
    // is the leftmost unlocked cell of the topmost row that has one. startPos keeps its place for
    // the shift worked out on confirm.
    if (block->Out_ItemPos.empty()) {
      block->mainZone = c;
      block->startPos = c->pos;
      block->transform().SetPosition(at);
      if (engine::Transform* mark = block->showImage.get()) mark->SetPosition(at);
    }
    if (editItem) {
      engine::GameObject* picture = gameObject().world().Instantiate(*editItem, &block->transform());
      picture->transform().SetPosition(at);
      picture->SetActive(true);
      block->GeZi.emplace_back(picture);
    }
    if (TowersItem* piece = c->towersItem.get()) {
      if (engine::Transform* target = block->TowerTarget.get()) piece->transform().SetParent(target, true);
      // A piece that covers several cells is entered once per cell. The repeats do no harm,
      // because the steps done per entry give the same result a second time.
      block->towersItems.emplace_back(piece);
      SetDrag(*piece, false);
    }
    block->Out_ItemPos.push_back(c->pos);
    const ZonePool::ItemPos first = block->Out_ItemPos.front();
    // Stores the block's shape relative to its first cell: with a first cell of {1, -2}, the cell
    // {2, -3} is kept as {1, -1}, and the first cell itself as {0, 0}.
    block->judgePos.push_back({c->pos.xIndex - first.xIndex, c->pos.yIndex - first.yIndex});
    // Mirrors the unlocked state onto the edit grid, from which the confirm step copies it back.
    if (ZoneItem* mine = CellAt(c->pos)) {
      mine->moveUnlockItem = block;
      mine->isUnLock = true;
      block->storgeItem.emplace_back(mine);
    }
  }
  SetTrayTowers(false);
}

// Called with false when the area is gathered and with true on confirm, so tray pieces are grey
// and fixed in between. Tray entries that are not tower pieces are passed over.
void ZonePool_Move::SetTrayTowers(bool draggable) {
  ItemPool* tray = itemPool.get();
  if (!tray) return;
  const engine::Color tint = draggable ? engine::Color{1, 1, 1, 1} : engine::Color{0.5f, 0.5f, 0.5f, 1};
  for (const engine::Ref<engine::Transform>& entry : tray->PoolTrans)
    if (TowersItem* piece = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr) {
      SetDrag(*piece, draggable);
      TintPicture(*piece, tint);
    }
}

// Acts just when the guide stands at step 11 and isSaveIndex is not set; any other confirm passes
// straight through. It closes that step, saves it, reports the time since the guide began in
// seconds, and opens the next hint.
void ZonePool_Move::GuideFinishOnConfirm() {
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  DataManager* dm = DataManager::Instance();
  if (!guide || guide->guiteIndex != 11 || !dm || dm->playerData.isSaveIndex) return;
  guide->HidePlayerGuite();
  guide->SavePlayerGuiteIndex(11);
  const engine::DateTime now = gameObject().world().clock().LocalNow();
  TDAnalyticsManager::instance().GuidFinish(float(now.TotalSecondsSince(guide->starNewGuiteTime)));
  DargModelPanel* panel = DargModelPanel::Registered();
  if (panel) panel->Show();
  guide->ShowGuide(GuiteItem(6, 0, -689, "刷新装备部署到格子中，开始战斗吧", FingerType::IDLE, -1000, -602, 62, 535, true, 0,
                             0, 0, true, -190, -1172, 0, 1, 193.3f, -1001, true, ""));
  // The marker is optional; without it the hint keeps the coordinates given to ShowGuide.
  if (panel)
    if (engine::Transform* marker = panel->transform().Find("guitePos2"))
      if (auto* rect = marker->gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 at = rect->anchoredPosition();
        guide->SetCirPosWioutMask(at.x, at.y);
      }
  // The guide is looked up again on the click instead of being captured, since the instance may
  // have changed by then.
  guide->SetButtonAction([] {
    if (NewPlayerGuideManger* g = NewPlayerGuideManger::instance) g->HidePlayerGuite();
  });
}

// The order matters: flags are copied first, then the board is shown, then pieces are moved, and
// the used cell pieces are destroyed last because the earlier steps still read them. The click
// sound plays before the checks, so a refused click is heard too.
void ZonePool_Move::sureBtnClick(bool isShowEffect) {
  GameController* gc = GameController::Instance;
  if (gc) gc->PlayEffectMusic("1按钮点击", 1);
  if (!gc || gc->isDraging || gc->isTowerReturnToPool) return;
  // The C key calls this method whether or not the mode is open, so this check keeps a closed mode
  // from being confirmed.
  if (!IsOpen()) return;
  GuideFinishOnConfirm();
  MoveUnlockItem* block = moveUnlockItem.get();
  ZonePool* board = outZone.get();
  if (!block || !board) {
    engine::log::Error("ZonePool_Move: the edit cannot be confirmed without {}", block ? "a board" : "an area block");
    return;
  }
  // A board without any playable cell had no anchor: nothing moves.
  ZonePool::ItemPos o{};
  // The shift is the anchor's present cell minus its starting cell: from {1, -2} to {2, -2} gives
  // {1, 0}. Positions are subtracted rather than world points, so the result is in whole cells.
  if (ZoneItem* anchor = block->mainZone.get())
    o = {anchor->pos.xIndex - block->startPos.xIndex, anchor->pos.yIndex - block->startPos.yIndex};

  // Undoes what SetMoveAllItem did to the pieces: dragging comes back on and they leave the block
  // for their own layer.
  for (const engine::Ref<TowersItem>& ref : block->towersItems)
    if (TowersItem* piece = ref.get()) {
      SetDrag(*piece, true);
      if (engine::Transform* layer = piece->ItemZonePool.get()) piece->transform().SetParent(layer, true);
    }

  // One cell piece can lie on several cells, so each is collected once and destroyed once.
  std::vector<engine::Ref<UnlockItem>> used;
  for (const engine::Ref<ZoneItem>& ref : zoneItems) {
    ZoneItem* e = ref.get();
    if (!e) continue;
    ZoneItem* real = nullptr;
    if (auto it = board->GridPointToZoneItem.find(e->pos); it != board->GridPointToZoneItem.end()) real = it->second.get();
    // Copied before MoveTowersItem, whose closing waitToHide runs SetToItemType on the board's
    // cells and should find the new flags in place.
    if (real) real->isUnLock = e->isUnLock;
    UnlockItem* piece = e->unlockItem.get();
    if (!piece) continue;
    if (isShowEffect && real) real->ShowHight(0.15f);
    if (std::none_of(used.begin(), used.end(), [piece](const auto& u) { return u.get() == piece; }))
      used.emplace_back(piece);
  }

  SetTrayTowers(true);
  board->gameObject().SetActive(true);
  if (engine::GameObject* bar = Bottom.get()) bar->SetActive(true);
  // On level 1 the slot stays hidden, as Init left it.
  if (NowLevel() != 1)
    if (ZanCunItem* slot = zanCunItem.get()) {
      slot->gameObject().SetActive(true);
      if (TowersItem* stored = slot->CunFangTower.get()) stored->gameObject().SetActive(true);
    }
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SetActive(false);

  const std::map<ZonePool::ItemPos, engine::Ref<TowersItem>> moved = board->MoveTowersItem(o);
  // The old area may overlap the new one. If an anchor moved from 0,0 to 1,0 and 1,0 was also in
  // the old area, this loop clears the flag MoveTowersItem has just set; the loop below sets it
  // again from the piece's enterMainZone.
  for (const ZonePool::ItemPos& p : block->Out_ItemPos) {
    if (auto it = board->GridPointToZoneItem.find(p); it != board->GridPointToZoneItem.end() && it->second)
      it->second->m_isMainItem = false;
    if (ZoneItem* mine = CellAt(p)) mine->towersItem.reset();
  }
  DargModelPanel* panel = DargModelPanel::Registered();
  ZonePool* panelBoard = panel && panel->zonePool ? panel->zonePool.get() : board;
  // The map has an entry per covered cell, so a larger piece comes up more than once and gets the
  // same anchor each time. A piece without an anchor is skipped.
  for (const auto& [old, ref] : moved) {
    TowersItem* piece = ref.get();
    ZoneItem* anchor = piece ? piece->enterMainZone.get() : nullptr;
    if (!anchor) continue;
    for (const engine::Ref<ZoneItem>& cellRef : panelBoard->zoneItems) {
      ZoneItem* cell = cellRef.get();
      // Comparing names lets an anchor that belongs to another grid be swapped for the cell with
      // the same position on the panel's board.
      if (!cell || cell->gameObject().name() != anchor->gameObject().name()) continue;
      cell->SetIsMainItem(true);
      piece->enterMainZone = cell;
      break;
    }
  }
  EndingDarg();
  for (const engine::Ref<UnlockItem>& ref : used)
    if (UnlockItem* piece = ref.get()) piece->gameObject().world().Destroy(&piece->gameObject());
  for (const engine::Ref<engine::GameObject>& picture : block->GeZi)
    if (engine::GameObject* go = picture.get()) go->world().Destroy(go);
  // Out_ItemPos in particular must be empty, or the next SetMoveAllItem would not recognise its
  // first cell and would set no anchor.
  block->GeZi.clear();
  block->towersItems.clear();
  block->judgePos.clear();
  block->Out_ItemPos.clear();
}

void ZonePool_Move::EndingDarg() { ZonePool::PaintNormal(GreenLight, RedLight); }
void ZonePool_Move::ShowGreenItem(const std::vector<ZoneItem*>& obj) { ZonePool::PaintGreen(GreenLight, RedLight, obj); }
void ZonePool_Move::ShowRedItem(const std::vector<ZoneItem*>& obj) { ZonePool::PaintRed(GreenLight, RedLight, obj); }

// Both grids listen to the same three drag events, but each paints from its own pair of light
// lists.
void ZonePool_Move::OnEnable() {
  GameAction::EndingDarg.Add(this, &ZonePool_Move::EndingDarg);
  GameAction::ShowGreenItem.Add(this, &ZonePool_Move::ShowGreenItem);
  GameAction::ShowRedItem.Add(this, &ZonePool_Move::ShowRedItem);
  if (engine::Button* sure = sureBtn.get()) sure->onClick.AddListener([this] { sureBtnClick(true); });
}

void ZonePool_Move::OnDisable() {
  GameAction::EndingDarg.Remove(this, &ZonePool_Move::EndingDarg);
  GameAction::ShowGreenItem.Remove(this, &ZonePool_Move::ShowGreenItem);
  GameAction::ShowRedItem.Remove(this, &ZonePool_Move::ShowRedItem);
  // The listener is a lambda that captures this and leaves no handle to remove it by, so the
  // button's whole list is cleared, including listeners added elsewhere.
  if (engine::Button* sure = sureBtn.get()) sure->onClick.RemoveAllListeners();
}

// The key takes the same path as the button, with the same sound and checks.
void ZonePool_Move::OnUpdate() {
  if (engine::input::GetKeyDown(engine::KeyCode::C)) sureBtnClick(true);
}
