/*
 * Builds the seat board from the children of ZoneContent and keeps its cells in two views, a list
 * by index and a map by grid position. Init fills both and waitToHide then switches the layout
 * off, so the lookups, ShowPool and MoveTowersItem have nothing to work on until Init has run.
 * During a drag, GameAction events reach the paint methods, which remember the coloured cells in
 * GreenLight and RedLight so that a later call can reset them. The paint rules are static and take
 * both lists as arguments, which lets another grid use them.
 */
#include "board/ZonePool.hpp"

#include <algorithm>
#include <string>

#include "board/DargModelPanel.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "engine/log.hpp"
#include "engine/ui_layout.hpp"
#include "framework/BasePanel.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"

namespace {

bool Contains(const std::vector<ZoneItem*>& list, const ZoneItem* cell) {
  return std::find(list.begin(), list.end(), cell) != list.end();
}

std::vector<engine::Ref<ZoneItem>> Refs(const std::vector<ZoneItem*>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

// Takes the remainder modulo 8 and rounds an even one down to the odd number below: level 12
// leaves 4 and gets set 3, level 15 leaves 7 and gets set 7. Levels below 1 are treated as level
// 1.
int ZonePool::ArtSetOfLevel(int level) {
  if (level < 1) {
    engine::log::Warning("board art asked for level {}; the first level's art is used", level);
    level = 1;
  }
  int r = level % 8;
  if (r == 0) return 1;  // levels 8, 16, ...
  return r % 2 == 1 ? r : r - 1;
}

// Null is a normal result here; MoveTowersItem passes it through dynamic_cast, which yields null
// again.
BasePanel* ZonePool::FindDargModelPanel() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<BasePanel>("DargModelPanel");
}

void ZonePool::Init() {
  zoneItems.clear();
  GridPointToZoneItem.clear();
  GameManager* gm = GameManager::Instance;
  const int art = ArtSetOfLevel(gm ? gm->nowLevel : 1);
  const engine::Sprite* picture = gm ? gm->GetSprite(fmt::format("ScenePic/{0}/gezi_s", art)) : nullptr;
  if (!ZoneContent) {
    engine::log::Error("the seat board has no ZoneContent; it has no cells");
    return;
  }
  int k = 0;
  for (engine::Transform* child : ZoneContent->children()) {
    ZoneItem* cell = child->gameObject().GetComponent<ZoneItem>();
    if (!cell) {
      engine::log::Error("board child {} is not a cell; it is left out", child->gameObject().name());
      continue;
    }
    if (cell->bg) cell->bg->sprite = picture;
    cell->sprites[0] = picture;
    // k counts cells, not children, so a child that was left out makes no gap in the positions.
    // The eighth cell has k = 7 and gets {2, -1}.
    cell->pos = PosOfIndex(k);
    GameStatic::zoneTtemDic.emplace(cell->pos, cell);
    cell->Show();
    // The name serves as a key: GetIndex compares names, and the edit grid names its cells the
    // same way.
    cell->gameObject().SetName(fmt::format("{},{}", cell->pos.xIndex, cell->pos.yIndex));
    zoneItems.emplace_back(cell);
    GridPointToZoneItem[cell->pos] = cell;
    ++k;
  }
  waitToHide();
}

void ZonePool::waitToHide() {
  // The layout goes off first, so hiding a cell never moves the others.
  if (ZoneContent)
    if (auto* grid = ZoneContent->gameObject().GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
  for (const engine::Ref<ZoneItem>& cell : zoneItems)
    if (cell) cell->SetToItemType();
}

ZoneItem* ZonePool::GetZoneItem(int index) const {
  if (index < 0 || index >= int(zoneItems.size())) {
    engine::log::Warning("board cell {} asked for; the board has cells 0 to {}", index, int(zoneItems.size()) - 1);
    return nullptr;
  }
  return zoneItems[size_t(index)].get();
}

// Matching by name rather than by pointer lets a cell of the edit grid find its counterpart here,
// since both carry names such as "2,-1".
int ZonePool::GetIndex(const ZoneItem* enterMainZone) const {
  if (!enterMainZone) return -1;
  const std::string& name = enterMainZone->gameObject().name();
  for (size_t i = 0; i < zoneItems.size(); ++i)
    if (zoneItems[i] && zoneItems[i]->gameObject().name() == name) return int(i);
  return -1;
}

std::vector<int> ZonePool::GetAlivingPool() const {
  std::vector<int> out;
  for (size_t i = 0; i < zoneItems.size(); ++i)
    if (zoneItems[i] && zoneItems[i]->gameObject().activeSelf()) out.push_back(int(i));
  return out;
}

// The listed cells that are still hidden are returned, not shown; showing them is left to the
// caller. Shown cells that are not listed are locked and hidden at once.
std::vector<ZoneItem*> ZonePool::ShowPool(const std::vector<int>& playerHaveSquare) {
  for (int index : playerHaveSquare) {
    if (index < 0 || index >= int(zoneItems.size()) || !zoneItems[size_t(index)]) {
      engine::log::Warning("the saved owned cells name cell {}, which the board lacks; it is skipped", index);
      continue;
    }
    zoneItems[size_t(index)]->isAling = true;
  }
  std::vector<ZoneItem*> out;
  for (const engine::Ref<ZoneItem>& ref : zoneItems) {
    ZoneItem* cell = ref.get();
    if (!cell) continue;
    bool shown = cell->gameObject().activeSelf();
    if (cell->isAling && !shown) {
      out.push_back(cell);
    } else if (!cell->isAling && shown) {
      cell->isUnLock = false;
      cell->gameObject().SetActive(false);
    }
  }
  return out;
}

// Works in two passes: the first lifts the pieces off their cells, the second sets them down. With
// an offset of {1, 0} and pieces on 0,0 and 1,0, a single pass would overwrite the piece on 1,0
// before it had been read.
std::map<ZonePool::ItemPos, engine::Ref<TowersItem>> ZonePool::MoveTowersItem(ItemPos offsetPos) {
  std::map<ItemPos, engine::Ref<TowersItem>> moved;
  std::vector<std::pair<ItemPos, bool>> order;  // in index order, with each cell's anchor flag
  for (auto& [p, ref] : GridPointToZoneItem) {
    ZoneItem* cell = ref.get();
    if (!cell || !cell->towersItem) continue;
    moved[p] = cell->towersItem;
    order.emplace_back(p, cell->m_isMainItem);
    cell->towersItem.reset();
    cell->m_isMainItem = false;
  }
  for (const auto& [p, wasMain] : order) {
    ItemPos target{p.xIndex + offsetPos.xIndex, p.yIndex + offsetPos.yIndex};
    auto it = GridPointToZoneItem.find(target);
    ZoneItem* cell = it == GridPointToZoneItem.end() ? nullptr : it->second.get();
    TowersItem* piece = moved[p].get();
    if (!cell) {
      engine::log::Error("a piece on cell {},{} was moved off the board to {},{}; it keeps no cell there", p.xIndex,
                         p.yIndex, target.xIndex, target.yIndex);
      // The old cell was emptied in the first pass, so this part of the piece now covers nothing,
      // though the returned map still lists it.
      continue;
    }
    // The piece goes in before the anchor flag, because SetIsMainItem concerns the piece on this
    // cell.
    cell->towersItem = piece;
    cell->SetIsMainItem(wasMain);
    if (wasMain && piece) piece->enterMainZone = cell;
  }
  if (auto* panel = dynamic_cast<DargModelPanel*>(FindDargModelPanel())) panel->setGZBJSizePos();
  waitToHide();
  return moved;
}

// Finds the cell by position, not by the piece's stored anchor. The limit is on the squared
// distance, so 1e-10 allows a gap of just under 0.00001 units.
ZoneItem* ZonePool::GetTowerIndex(const TowersItem* towersItem) const {
  if (!towersItem) return nullptr;
  engine::Vec3 at = towersItem->transform().position();
  for (const engine::Ref<ZoneItem>& cell : zoneItems)
    if (cell && (cell->transform().position() - at).SqrMagnitude() < 1e-10f) return cell.get();
  return nullptr;
}

// The resets come before the highlights, so a cell that was red and now fits ends up green. Green
// cells that stay in obj are not reset in between. The red list keeps its entries, which are
// simply reset again by a later call.
void ZonePool::PaintGreen(Lights& green, Lights& red, const std::vector<ZoneItem*>& obj) {
  for (const engine::Ref<ZoneItem>& cell : red)
    if (cell) cell->NormalAction();
  for (const engine::Ref<ZoneItem>& cell : green)
    if (cell && !Contains(obj, cell.get())) cell->NormalAction();
  for (ZoneItem* cell : obj)
    if (cell) cell->HightAction();
  green = Refs(obj);
}

// The mirror of PaintGreen, with the roles of the two lists swapped.
void ZonePool::PaintRed(Lights& green, Lights& red, const std::vector<ZoneItem*>& obj) {
  for (const engine::Ref<ZoneItem>& cell : green)
    if (cell) cell->NormalAction();
  for (const engine::Ref<ZoneItem>& cell : red)
    if (cell && !Contains(obj, cell.get())) cell->NormalAction();
  for (ZoneItem* cell : obj)
    if (cell) cell->RedAction();
  red = Refs(obj);
}

// Neither list is emptied, so resetting the same cells twice is expected.
void ZonePool::PaintNormal(const Lights& green, const Lights& red) {
  for (const engine::Ref<ZoneItem>& cell : green)
    if (cell) cell->NormalAction();
  for (const engine::Ref<ZoneItem>& cell : red)
    if (cell) cell->NormalAction();
}

void ZonePool::ShowGreenItem(const std::vector<ZoneItem*>& obj) { PaintGreen(GreenLight, RedLight, obj); }

void ZonePool::ShowRedItem(const std::vector<ZoneItem*>& obj) { PaintRed(GreenLight, RedLight, obj); }

void ZonePool::EndingDarg() { PaintNormal(GreenLight, RedLight); }

// Each handler added here has its matching Remove in OnDisable; a new one needs both.
void ZonePool::OnEnable() {
  GameAction::ShowGreenItem.Add(this, &ZonePool::ShowGreenItem);
  GameAction::ShowRedItem.Add(this, &ZonePool::ShowRedItem);
  GameAction::EndingDarg.Add(this, &ZonePool::EndingDarg);
}

void ZonePool::OnDisable() {
  GameAction::ShowGreenItem.Remove(this, &ZonePool::ShowGreenItem);
  GameAction::ShowRedItem.Remove(this, &ZonePool::ShowRedItem);
  GameAction::EndingDarg.Remove(this, &ZonePool::EndingDarg);
}
