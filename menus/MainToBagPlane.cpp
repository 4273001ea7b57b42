/*
 * Shows the player's towers in three card lists (line-up, bench and still locked) and swaps a
 * bench tower into the line-up. The lists in DataManager's bagData are the source:
 * CreatTowerIconInBattlePar sorts them and rebuilds the cards from them, so a change is made in
 * the record first and then redrawn. ShowDray starts the placing mode, in which the line-up pulses
 * and a copy of the bench card can be dragged. A tap on a line-up card or a drop onto one both go
 * through ChanceToBattle, then a save, then ShowBag, which ends the mode. The flag isMaxAndSmall
 * holds the mode and decides what a tap on a card means.
 */
#include "menus/MainToBagPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"
#include "platform/GameSDKManager.hpp"

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};

void Tip(const std::string& text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

const towersExcelItem* Row(int id) {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->towersData.GettowersExcelItem(id) : nullptr;
}

template <class T>
T* FindOn(engine::Transform& under, std::string_view path) {
  engine::Transform* t = under.Find(path);
  if (!t) engine::log::Error("MainToBagPlane: the bag has no \"{}\"", path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// An index below zero or past the end gives null, so callers can subtract one from a table value
// without checking it first.
const engine::Sprite* At(const std::vector<const engine::Sprite*>& list, int index) {
  return index >= 0 && size_t(index) < list.size() ? list[size_t(index)] : nullptr;
}

TowerDetailenInfoPlane* DetailPanel(UIFacade* ui) {
  return ui ? ui->GetPanel<TowerDetailenInfoPlane>("TowerDetailenInfoPlane") : nullptr;
}

void RecomputeBuffPool() {
  if (BuffManager* bm = BuffManager::Instance) bm->GetBuffInTheLevel();
}

// A key every id has, so that the sorts compare by one strict, consistent order; an id the
// table lacks sorts after every known one.
int QualityKey(const towersExcelData& towers, int id) {
  const towersExcelItem* row = towers.GettowersExcelItem(id);
  return row ? row->Quality : INT_MAX;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The bag tab

void MainToBagPlane::InitPanel() {
  engine::Transform& self = transform();
  if (engine::Transform* parent = self.parent())
    if (engine::Transform* hub = parent->Find("MainPlaneCopyWithQuillaroPlane(Clone)")) self.SetParent(hub, true);
  battelTowerPar = self.Find("Par1/ToBattleFoodUp (1)");
  notBattelTowerPar = self.Find("Par1/Scroll View/Viewport/Content/Image (2)");
  unLockPar = self.Find("Par1/Scroll View/Viewport/Content/Image (4)");
  if (!battelTowerPar || !notBattelTowerPar || !unLockPar)
    engine::log::Error("MainToBagPlane: the bag lacks one of its card lists; that list stays empty");
  // Runs before the drag area is bound, which is fine because building the cards does not use it.
  CreatTowerIconInBattlePar();
  if (engine::Transform* area = self.Find("Par1/BagDrayPar")) {
    bagDrayPar = &area->gameObject().AddComponent<BagDrayPar>();
    bagDrayPar->Init(this);
  }
  openSynButton = FindOn<engine::Button>(self, "SyTuJian");
  if (openSynButton) openSynButton->onClick.AddListener(this, &MainToBagPlane::OpenSynPlane);
}

// The tab is activated before the rebuild, which remembers whether it was shown and would
// otherwise hide it again. Clearing isMaxAndSmall also ends a pulse left running from an earlier
// visit, and the rebuild replaces the cards it had scaled.
void MainToBagPlane::EnterPanel() {
  gameObject().SetActive(true);
  if (bagDrayPar) bagDrayPar->gameObject().SetActive(false);
  isMaxAndSmall = false;
  CreatTowerIconInBattlePar();
  transform().SetAsLastSibling();
  Singleton<GameSDKManager>::Instance().ShowIntersAd("", nullptr, nullptr, nullptr);
}

void MainToBagPlane::ExitPanel() { gameObject().SetActive(false); }

void MainToBagPlane::ClearChildren(engine::Transform* parent) {
  if (!parent) return;
  // Detached at once, so that the new cards are the only ones the lists and look-ups see; the
  // objects go at the end of the frame, after a handler that started this has returned.
  const std::vector<engine::Transform*> old = parent->children();
  // Walks the copy taken above, because detaching a child changes the parent's own list during the
  // loop.
  for (engine::Transform* child : old) {
    engine::GameObject& go = child->gameObject();
    child->SetParent(nullptr, false);
    go.SetActive(false);
    go.world().Destroy(&go);
  }
}

// Gives a bare card object without a card component; the caller adds BagFoodCard and picks how to
// fill it.
engine::GameObject* MainToBagPlane::NewCard(engine::Transform* parent) {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->GetGameObjectResource(FactoryType::GameFactory, "BagFoodCard", parent) : nullptr;
}

void MainToBagPlane::CreatTowerIconInBattlePar() {
  DataManager* dm = DataManager::Instance();
  GameManager* gm = GameManager::Instance;
  if (!dm || !gm) return;
  // Cards built on an active panel are created, so their destruction takes back the upgrade
  // badges they add. A tab not shown goes back to hidden at the end: left active, it would lie
  // live under the shown tab, its buttons reachable through it.
  const bool shown = gameObject().activeSelf();
  gameObject().SetActive(true);
  // Must come before the cards are built: a line-up card is filled from its index in the list, so
  // sorting afterwards would leave the cards in the wrong order.
  SortTower();
  BagData& bag = dm->bagData;

  ClearChildren(battelTowerPar.get());
  int count = 0;
  if (battelTowerPar && bag.BattleTowerItems_id) {
    const std::vector<int>& lineUp = *bag.BattleTowerItems_id;
    for (size_t i = 0; i < lineUp.size(); ++i) {
      // Empty entries and the fixed tower get no card. The index i still counts them, so it can
      // run ahead of count.
      if (lineUp[i] == 0 || lineUp[i] == kFixedTower) continue;
      if (engine::GameObject* card = NewCard(battelTowerPar.get())) {
        card->AddComponent<BagFoodCard>().Init(int(i), this);
        ++count;
      }
    }
    // Fills the unlocked places that have no tower. With lockNum at 5 and 3 cards built, two open
    // slots follow, as long as kShownSlots allows them.
    for (; count < bag.lockNum && count < kShownSlots; ++count)
      if (engine::GameObject* slot = gm->GetGameObjectResource(FactoryType::GameFactory, "LockPic", battelTowerPar.get()))
        slot->AddComponent<LockPic>().Init(0);
    // The remaining places are locked, kShownSlots - lockNum of them, and each gets its zero-based
    // place number, from lockNum up to kShownSlots - 1. LockPic picks its text by that number.
    for (int j = 0; j <= kShownSlots - 1 - bag.lockNum; ++j)
      if (engine::GameObject* slot = gm->GetGameObjectResource(FactoryType::GameFactory, "LockPic", battelTowerPar.get()))
        slot->AddComponent<LockPic>().Init(1, bag.lockNum + j);
  }

  ClearChildren(notBattelTowerPar.get());
  if (notBattelTowerPar) {
    bool any = false;
    // Iterates over a copy, and a record without a bench list counts as an empty one.
    for (int id : bag.UnBattleTowers.value_or(std::vector<int>{})) {
      if (id == 0) continue;
      if (engine::GameObject* card = NewCard(notBattelTowerPar.get())) {
        // The third argument selects the overload that takes a tower id. Without it the id would
        // be read as a line-up index.
        card->AddComponent<BagFoodCard>().Init(id, this, true);
        any = true;
      }
    }
    // An empty bench keeps its place in the list.
    if (!any)
      if (engine::GameObject* slot = gm->GetGameObjectResource(FactoryType::GameFactory, "LockPic", notBattelTowerPar.get())) {
        slot->AddComponent<LockPic>().Init(0);
        slot->AddComponent<engine::CanvasGroup>().alpha = 0;
      }
  }

  ClearChildren(unLockPar.get());
  if (unLockPar)
    for (int id : bag.unLockTower.value_or(std::vector<int>{}))
      if (engine::GameObject* card = NewCard(unLockPar.get())) card->AddComponent<BagFoodCard>().ShowUnLockTower(id, this);

  if (fitter) {
    // Switched off during the rebuild and on again a little later, when the replaced cards are
    // gone and the new ones are in place.
    fitter->SetEnabled(false);
    engine::Ref<MainToBagPlane> self(this);
    Singleton<TimerManager>::Instance().CreateTimer(0.1f, [self] {
      MainToBagPlane* live = self.get();
      if (!live || !live->fitter) return;
      // A visible tab waits for the end of the frame in a routine; a hidden one gets the fitter
      // back directly, so it is not left switched off.
      if (live->gameObject().activeInHierarchy())
        live->StartRoutine(live->RefreshFitter());
      else
        live->fitter->SetEnabled(true);
    });
  }
  if (!shown) gameObject().SetActive(false);
}

engine::Routine MainToBagPlane::RefreshFitter() {
  co_await engine::WaitEndOfFrame{};
  if (fitter) fitter->SetEnabled(true);
}

// Ends the placing mode, after a swap or from the close button. The buff pool is worked out again
// because the line-up may have changed, and the rebuild also drops the scale the pulse left on the
// slots.
void MainToBagPlane::ShowBag() {
  isMaxAndSmall = false;
  if (bagDrayPar) bagDrayPar->gameObject().SetActive(false);
  RecomputeBuffPool();
  CreatTowerIconInBattlePar();
}

// Starts the placing mode for a bench tower. From here a tap on a line-up card swaps it out
// instead of opening its details.
void MainToBagPlane::ShowDray(const towersExcelItem& item) {
  isMaxAndSmall = true;
  StartRoutine(StarConMaxToMin());
  if (bagDrayPar) bagDrayPar->Show(item);
}

// Scales the line-up slots between 1 and 0.85 until isMaxAndSmall is cleared. The scale moves by
// 0.2 a second, so each way takes about 0.75 seconds.
engine::Routine MainToBagPlane::StarConMaxToMin() {
  isMaxAndSmall = true;
  float s = 1;
  bool rising = true;
  while (isMaxAndSmall) {
    // The children are read anew each frame, so cards replaced by a rebuild are not touched
    // through old pointers.
    if (battelTowerPar)
      for (engine::Transform* slot : battelTowerPar->children()) slot->SetLocalScale({s, s, s});
    const float step = engine::World::Current().time().deltaTime / 5;
    s += rising ? step : -step;
    // The direction follows from which limit was passed, not from flipping a flag, so a short
    // frame that leaves the scale just outside the range cannot turn it round again.
    if (s > 1 || s < 0.85f) rising = s < 0.85f;
    co_await engine::WaitNextFrame{};
  }
}

void MainToBagPlane::ShowTowerDetailed(int toweRId, bool isInBattle, bool isUnlock) {
  TowerDetailenInfoPlane* detail = DetailPanel(mUIFacade);
  if (!detail) {
    engine::log::Error("MainToBagPlane: no tower detail panel; the card {} opens nothing", toweRId);
    return;
  }
  // The tower is shown first and the panel is then adjusted for a card outside the line-up or for
  // a locked one.
  detail->ShowTower(toweRId);
  if (!isInBattle) detail->ChanceToShangZheng();
  if (isUnlock) detail->HidBut();
}

void MainToBagPlane::OpenSynPlane() {
  if (DesertBattlePlane* battle = DesertBattlePlane::Registered())
    battle->ShowSynPlane();
  else
    engine::log::Error("MainToBagPlane: no battle screen to open the recipe book on");
}

// Qualities count from 1, the sprites from 0: quality 1 takes the first sprite and quality 0 gives
// null.
const engine::Sprite* MainToBagPlane::GetSpriteWithQua(int quality) const { return At(towerQuaSprites, quality - 1); }

// Takes a zero-based index, so callers pass the row's seatType less one. The sprites are held by
// the detail panel, and without that panel there is no picture.
const engine::Sprite* MainToBagPlane::GetSprte(int seatType) const {
  TowerDetailenInfoPlane* detail = DetailPanel(mUIFacade);
  return detail ? At(detail->seatType, seatType) : nullptr;
}

// Matches by name, so a grey sprite must carry the same name as the coloured one it stands in for.
const engine::Sprite* MainToBagPlane::GetGrayAtkSprite(std::string_view name) const {
  for (const engine::Sprite* s : grayAtkTypeSprites)
    if (s && s->name == name) return s;
  return nullptr;
}

const engine::Sprite* MainToBagPlane::GetUnLockIocnBgSprtes(int v) const { return At(unlockBgSprites, v); }

void MainToBagPlane::SortTower() {
  if (DataManager* dm = DataManager::Instance()) SortTower(dm->bagData, dm->towersData);
}

bool MainToBagPlane::SortWithQuiaty(const towersExcelData& towers, int x, int y) {
  // Empty entries go after every tower, so the order is strict and the same on every rebuild.
  if ((x == 0) != (y == 0)) return y == 0;
  // Two empty entries count as equal, which a strict order requires. A list of {0, quality 3,
  // quality 1} becomes {quality 1, quality 3, 0}.
  if (x == 0) return false;
  return QualityKey(towers, x) < QualityKey(towers, y);
}

// Orders locked towers by unlockValue, lowest first; an id without a row goes last.
bool MainToBagPlane::SortByLockNum(const towersExcelData& towers, int x, int y) {
  const towersExcelItem* a = towers.GettowersExcelItem(x);
  const towersExcelItem* b = towers.GettowersExcelItem(y);
  return (a ? a->unlockValue : INT_MAX) < (b ? b->unlockValue : INT_MAX);
}

bool MainToBagPlane::SortByQulity(const towersExcelData& towers, int x, int y) {
  return QualityKey(towers, x) < QualityKey(towers, y);
}

// Changes the record's lists in place: line-up and bench by quality, locked towers by unlock
// value. Indexes into the line-up taken before this call may point at other towers afterwards.
void MainToBagPlane::SortTower(BagData& bag, const towersExcelData& towers) {
  // Stable: towers of one quality keep the order the record has, so what is shown is what is
  // saved, rebuild after rebuild.
  if (bag.BattleTowerItems_id)
    std::stable_sort(bag.BattleTowerItems_id->begin(), bag.BattleTowerItems_id->end(),
                     [&](int x, int y) { return SortWithQuiaty(towers, x, y); });
  if (bag.unLockTower)
    std::stable_sort(bag.unLockTower->begin(), bag.unLockTower->end(),
                     [&](int x, int y) { return SortByLockNum(towers, x, y); });
  if (bag.UnBattleTowers)
    std::stable_sort(bag.UnBattleTowers->begin(), bag.UnBattleTowers->end(),
                     [&](int x, int y) { return SortByQulity(towers, x, y); });
}

// Puts myItem in item1's place and sends item1 to the bench. With line-up {11, 12, 0} and bench
// {21}, swapping 12 for 21 gives {11, 21, 0} and {12}. Returns false and changes nothing if item1
// is not in the line-up. Saving and redrawing are left to the caller.
bool MainToBagPlane::ChanceToBattle(BagData& bag, int item1, int myItem) {
  // An id of 0 is refused because the search below would match an empty entry and put a 0 on the
  // bench.
  if (!bag.BattleTowerItems_id || item1 == 0) return false;
  std::vector<int>& lineUp = *bag.BattleTowerItems_id;
  auto slot = std::find(lineUp.begin(), lineUp.end(), item1);
  if (slot == lineUp.end()) return false;
  *slot = myItem;
  if (!bag.UnBattleTowers) bag.UnBattleTowers.emplace();
  std::vector<int>& bench = *bag.UnBattleTowers;
  if (auto it = std::find(bench.begin(), bench.end(), myItem); it != bench.end()) bench.erase(it);
  // Added at the end; the next rebuild sorts it into its place.
  bench.push_back(item1);
  return true;
}

// Counts the towers the player placed, without the fixed one. LineUpComplete does count the fixed
// one.
int MainToBagPlane::DeployedCount(const BagData& bag) {
  if (!bag.BattleTowerItems_id) return 0;
  return int(std::count_if(bag.BattleTowerItems_id->begin(), bag.BattleTowerItems_id->end(),
                           [](int id) { return id != 0 && id != kFixedTower; }));
}

bool MainToBagPlane::LineUpComplete(const BagData& bag) {
  const int cards = bag.BattleTowerItems_id
                        ? int(std::count_if(bag.BattleTowerItems_id->begin(), bag.BattleTowerItems_id->end(),
                                            [](int id) { return id != 0; }))
                        : 0;
  // The extra 1 is for the fixed tower, which takes up an entry but none of the lockNum places.
  // With lockNum at 4, five filled entries are needed.
  return cards >= bag.lockNum + 1;
}

// ---------------------------------------------------------------------------------------------
// Cards

engine::GameObject* BagCardBase::ChildObject(std::string_view path) const {
  engine::Transform* t = transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// Returns how many fragments of a type the player holds. An empty count map is first filled from
// debrisType, where the position is the type and the value is the count: {0, 7, 0, 3} becomes 7 of
// type 1 and 3 of type 3.
int BagCardBase::GetPlayerDebrisNum(int type) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return 0;
  BagData& bag = dm->bagData;
  if (!bag.debrisNum) bag.debrisNum.emplace();
  if (bag.debrisNum->empty() && bag.debrisType)
    for (size_t k = 0; k < bag.debrisType->size(); ++k)
      if (int n = (*bag.debrisType)[k]; n != 0) (*bag.debrisNum)[int(k)] += n;
  // Looked up with find, since the index operator would add a zero entry to the record for each
  // type asked about.
  auto it = bag.debrisNum->find(type);
  return it == bag.debrisNum->end() ? 0 : it->second;
}

void BagCardBase::ShowItemSuiPian(const towersExcelItem& row) {
  // Points at the table row itself. The swaps take their ids from it, so a card without a row
  // cannot take part in one.
  myItem = &row;
  if (auto* t = ChildAt<engine::Text>("name")) t->text = row.Name;
  if (auto* t = ChildAt<engine::Text>("towerLevel")) t->text = fmt::format("等级{0}", row.Level);
  const int n = GetPlayerDebrisNum(row.Type);
  auto* count = ChildAt<engine::Text>("Text (Legacy)");
  // With 30 fragments of 40 the count is red and the bar stands at 0.75; from 40 on the colour
  // changes and OnFragmentsEnough runs, which each kind of card handles in its own way.
  if (n < row.LevelNum) {
    if (count) count->text = fmt::format("<color=red>{0}</color> /{1}", n, row.LevelNum);
  } else {
    if (count) count->text = fmt::format("<color=#61F9F0>{0}</color> /{1}", n, row.LevelNum);
    OnFragmentsEnough(row);
  }
  // A top-level row needs no fragments: its bar stays full.
  if (auto* bar = ChildAt<engine::Image>("suiPianJinDu/Image (1)"))
    bar->SetFillAmount(row.LevelNum != 0 ? float(n) / float(row.LevelNum) : 1.0f);
  if (auto* button = ChildAt<engine::Button>("Button (Legacy)")) {
    // Cleared first, so a card filled twice still answers a tap once.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(this, &BagCardBase::OnPointerClick);
  }
  // Needs mainToBagPlane, which is why the fill methods set it before calling this one.
  if (auto* shape = ChildAt<engine::Image>("atkType"))
    shape->sprite = mainToBagPlane ? mainToBagPlane->GetSprte(int(row.seatType) - 1) : nullptr;
}

void BagCardBase::OnFragmentsEnough(const towersExcelItem& row) {
  // A row that asks for no fragments also reaches this hook, since no count is below 0, but it has
  // no next level to offer.
  if (row.LevelNum == 0) return;
  if (engine::GameObject* money = ChildObject("ImageMoney")) money->SetActive(false);
  if (engine::GameObject* arrow = ChildObject("LevelUp")) arrow->SetActive(true);
}

// Shared by the line-up, bench and dragged cards. The plane and the id are set even when the row
// is missing, and false tells the caller that the card has no content.
bool BagCardBase::Fill(int id, MainToBagPlane* plane, bool inBattle) {
  mainToBagPlane = plane;
  toweRId = id;
  const towersExcelItem* row = Row(id);
  if (!row) {
    engine::log::Error("MainToBagPlane: tower card {} has no row; its card stays blank", id);
    return false;
  }
  imageIcon = ChildAt<engine::Image>("Image");
  iconBg = GetComponent<engine::Image>();
  ShowItemSuiPian(*row);
  if (imageIcon && GameManager::Instance) imageIcon->sprite = GameManager::Instance->GetTexturePackerSprite(row->IconPath);
  if (iconBg && plane) iconBg->sprite = plane->GetSpriteWithQua(row->Quality);
  isInBattle = inBattle;
  return true;
}

// Here i is an index into the line-up; an index out of range or an empty entry leaves the card as
// it came.
void BagFoodCard::Init(int i, MainToBagPlane* plane) {
  DataManager* dm = DataManager::Instance();
  if (!dm || !dm->bagData.BattleTowerItems_id) return;
  const std::vector<int>& lineUp = *dm->bagData.BattleTowerItems_id;
  if (i < 0 || size_t(i) >= lineUp.size() || lineUp[size_t(i)] == 0) return;
  Fill(lineUp[size_t(i)], plane, true);
}

// Here i is a tower id. The unnamed flag exists to tell this overload from the one that takes an
// index.
void BagFoodCard::Init(int i, MainToBagPlane* plane, bool) { Fill(i, plane, false); }

void BagFoodCard::ShowUnLockTower(int i, MainToBagPlane* plane) {
  mainToBagPlane = plane;
  toweRId = i;
  // Despite its name, the flag marks a tower that is still locked. It must be set before
  // ShowItemSuiPian, whose fragment hook would otherwise add an upgrade badge for it.
  isUnlock = true;
  const towersExcelItem* row = Row(i);
  if (!row) {
    engine::log::Error("MainToBagPlane: locked tower {} has no row; its card stays blank", i);
    return;
  }
  imageIcon = ChildAt<engine::Image>("Image");
  iconBg = GetComponent<engine::Image>();
  // Filled like an ordinary card first and then greyed. The steps below depend on this order: they
  // hide the arrow it may have switched on and read the coloured shape sprite it has set.
  ShowItemSuiPian(*row);
  std::string gray = row->IconPath;
  // Swaps the folder part of the path for the grey set; 14 is the length of "TowerIcon360px". A
  // path without that part is used as it is.
  if (size_t at = gray.find("TowerIcon360px"); at != std::string::npos) gray.replace(at, 14, "GraytowerIcon");
  if (imageIcon && GameManager::Instance) imageIcon->sprite = GameManager::Instance->GetTexturePackerSprite(gray);
  if (iconBg && plane) iconBg->sprite = plane->GetUnLockIocnBgSprtes(2);
  if (auto* t = ChildAt<engine::Text>("name")) t->color = kGrey;
  if (engine::GameObject* count = ChildObject("Text (Legacy)")) count->SetActive(false);
  if (auto* t = ChildAt<engine::Text>("Text (Legacy) (1)")) {
    t->gameObject().SetActive(true);
    t->text = row->locktDes;
    t->fontSize = 40;
    t->color = kGrey;
  }
  for (const char* hidden : {"suiPianJinDu", "ImageMoney", "towerLevel", "LevelUp"})
    if (engine::GameObject* go = ChildObject(hidden)) go->SetActive(false);
  // The coloured sprite's name is the key to the grey one, so it is read before being replaced.
  if (auto* shape = ChildAt<engine::Image>("atkType"))
    shape->sprite = plane && shape->sprite ? plane->GetGrayAtkSprite(shape->sprite->name) : nullptr;
}

// Adds one upgrade badge when the tower is unlocked and the coins cover GoldNum: a price of 600
// with 500 coins adds none. isCreatBagImagePoint keeps a second fill from adding another.
void BagFoodCard::OnFragmentsEnough(const towersExcelItem& row) {
  BagCardBase::OnFragmentsEnough(row);
  DataManager* dm = DataManager::Instance();
  if (isUnlock || row.GoldNum == 0 || !dm || dm->playerData.coin < row.GoldNum || isCreatBagImagePoint) return;
  RedPointSystem::Instance().AddNode(RedPointKey::BagTowersUpLevel);
  isCreatBagImagePoint = true;
}

// Takes back the badge this card added, so that rebuilding the lists does not pile up the count.
void BagFoodCard::OnDestroy() {
  if (!isCreatBagImagePoint) return;
  isCreatBagImagePoint = false;
  RedPointSystem::Instance().DeleteNode(RedPointKey::BagTowersUpLevel);
}

// In the placing mode a tap swaps this card's tower for the one being placed; otherwise it opens
// the details and may move the beginner's guide on.
void BagFoodCard::OnPointerClick() {
  MainToBagPlane* plane = mainToBagPlane.get();
  if (!plane) return;
  if (plane->isMaxAndSmall) {
    BagDrayPar* area = plane->bagDrayPar.get();
    DataManager* dm = DataManager::Instance();
    if (!area || !area->drayItem || !myItem || !dm) return;
    // A bench or locked card has no line-up entry to give up: the tap changes nothing.
    if (!MainToBagPlane::ChanceToBattle(dm->bagData, myItem->id, area->drayItem->id)) return;
    Tip(area->drayItem->Name + "替换" + myItem->Name + "成功");
    dm->SaveData(true);
    // The rebuild detaches this very card and marks it for destruction, so nothing that uses it
    // may follow.
    plane->ShowBag();
    return;
  }
  PlayEffect("1按钮点击");
  plane->ShowTowerDetailed(toweRId, isInBattle, isUnlock);
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  // The guide goes on from step 13 to 14 on the first tap at level state 1. The short delay lets
  // the detail panel open first.
  if (!dm || !guide || guide->guiteIndex != 13 || dm->playerData.levelState != 1) return;
  engine::Ref<MainToBagPlane> bag(plane);
  Singleton<TimerManager>::Instance().CreateTimer(0.1f, [bag] {
    NewPlayerGuideManger* g = NewPlayerGuideManger::instance;
    if (!g) return;
    g->ShowGuideWithID(14);
    engine::GameObject* hub = engine::World::Current().Find("MainPlaneCopyWithQuillaroPlane(Clone)");
    // Without the marker object the guide step is still shown, but its circle is not moved.
    if (engine::Transform* pos = hub ? hub->transform().Find("guitePos2") : nullptr)
      if (auto* rect = pos->gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 at = rect->anchoredPosition();
        g->SetCirPosWioutMask(at.x, at.y);
      }
  });
}

// ---------------------------------------------------------------------------------------------
// The dragged copy

void BagFoodCardDary::Init(int i, MainToBagPlane* plane, bool) {
  if (!Fill(i, plane, false)) return;
  transform().SetLocalPosition({0, 0, 0});
}

// Leaves the base version out: the copy is short-lived and adds no badge, and its arrow moves.
void BagFoodCardDary::OnFragmentsEnough(const towersExcelItem&) {
  if (engine::GameObject* money = ChildObject("ImageMoney")) money->SetActive(false);
  engine::GameObject* arrow = ChildObject("LevelUp");
  if (!arrow) return;
  arrow->SetActive(true);
  StartRoutine(BobArrow(&arrow->transform()));
}

// Moves the arrow 10 units up and back while the tab is visible. t changes by 2 a second, so each
// way takes about half a second.
engine::Routine BagFoodCardDary::BobArrow(engine::Transform* arrowTransform) {
  // Held by reference because the copy can be destroyed while the routine waits. The loop tests
  // it, and it is tested again after the wait.
  engine::Ref<engine::GameObject> arrow(&arrowTransform->gameObject());
  const engine::Vec3 start = arrowTransform->localPosition();
  const engine::Vec3 top{start.x, start.y + 10, 0};
  float t = 0;
  bool rising = true;
  while (mainToBagPlane && mainToBagPlane->gameObject().activeInHierarchy() && arrow) {
    const float dt = engine::World::Current().time().deltaTime;
    co_await engine::WaitForSeconds{dt};
    t += rising ? 2 * dt : -2 * dt;
    if (t > 1) rising = false;
    if (t < 0) rising = true;
    // A long frame can carry t past either end; clamping keeps the arrow between its two positions
    // until the direction turns.
    const float k = std::clamp(t, 0.0f, 1.0f);
    if (arrow) arrow->transform().SetLocalPosition(start + (top - start) * k);
  }
}

// While dragged, the copy lies under the pointer and would be hit itself. With its hits off, the
// drop finds the card beneath.
void BagFoodCardDary::CatchHits(bool v) {
  if (auto* own = GetComponent<engine::Image>()) own->raycastTarget = v;
  if (auto* button = ChildAt<engine::Image>("Button (Legacy)")) button->raycastTarget = v;
}

void BagFoodCardDary::OnBeginDrag(engine::PointerEventData&) {
  if (isDray) CatchHits(false);
}

void BagFoodCardDary::OnDrag(engine::PointerEventData& eventData) {
  if (isDray) transform().SetPosition({eventData.position.x, eventData.position.y, 0});
}

void BagFoodCardDary::OnEndDrag(engine::PointerEventData& eventData) {
  if (!isDray) return;
  engine::GameObject* under = eventData.pointerCurrentRaycast.get();
  // The hit lands on a child of a card, such as its button, so the card component is looked for on
  // the parent.
  engine::Transform* parent = under ? under->transform().parent() : nullptr;
  BagFoodCard* target = parent ? parent->gameObject().GetComponent<BagFoodCard>() : nullptr;
  DataManager* dm = DataManager::Instance();
  MainToBagPlane* plane = mainToBagPlane.get();
  // ChanceToBattle comes last in the condition, so the record is touched when both towers are
  // known. A drop on a bench or locked card is refused there and the copy goes back.
  if (target && target->myItem && myItem && dm && plane &&
      MainToBagPlane::ChanceToBattle(dm->bagData, target->myItem->id, myItem->id)) {
    Tip(myItem->Name + "替换" + target->myItem->Name + "成功");
    dm->SaveData(true);
    // Hides the drag area, so the copy is left as it is; the next Show replaces it.
    plane->ShowBag();
    return;
  }
  transform().SetLocalPosition({0, 0, 0});
  // Hits go back on after a failed drop, or the copy could not be picked up again.
  CatchHits(true);
}

// ---------------------------------------------------------------------------------------------
// The drag area and the slots

void BagDrayPar::Init(MainToBagPlane* plane) {
  mainToBagPlane = plane;
  if (engine::Transform* t = transform().Find("Button (Legacy)")) close = t->gameObject().GetComponent<engine::Button>();
  if (close) {
    // The handler holds a reference to the tab and tests it, so a tap after the tab is gone does
    // nothing.
    engine::Ref<MainToBagPlane> bag(plane);
    close->onClick.AddListener([bag] {
      if (MainToBagPlane* live = bag.get()) live->ShowBag();
    });
  }
}

// Opens the drag area with a single new copy of the bench card. Copies from an earlier round are
// detached first, so the holder does not collect them.
void BagDrayPar::Show(const towersExcelItem& excelItem) {
  gameObject().SetActive(true);
  engine::Transform* holder = transform().GetChild(1);
  GameManager* gm = GameManager::Instance;
  DataManager* dm = DataManager::Instance();
  if (!holder || !gm || !dm) return;
  const std::vector<engine::Transform*> old = holder->children();
  for (engine::Transform* child : old) {
    engine::GameObject& go = child->gameObject();
    child->SetParent(nullptr, false);
    go.SetActive(false);
    go.world().Destroy(&go);
  }
  const std::vector<int> bench = dm->bagData.UnBattleTowers.value_or(std::vector<int>{});
  // The tower must be on the bench: a swap takes it from there, and one that is already placed
  // would end up in the line-up twice.
  if (std::find(bench.begin(), bench.end(), excelItem.id) == bench.end()) {
    engine::log::Error("MainToBagPlane: tower {} to place is not on the bench; nothing to drag", excelItem.id);
    return;
  }
  engine::GameObject* card = gm->GetGameObjectResource(FactoryType::GameFactory, "BagFoodCard", holder);
  if (!card) return;
  auto& copy = card->AddComponent<BagFoodCardDary>();
  copy.Init(excelItem.id, mainToBagPlane.get(), true);
  copy.SetDray();
  // Remembered for the tap path, where the copy itself is not at hand. If the tower has no row
  // this is null, and taps then swap nothing.
  drayItem = copy.myItem;
}

void LockPic::Init(int v) {
  if (v != 0) return;
  // An open slot: no lock, no text.
  for (int i = 1; i >= 0; --i)
    if (engine::Transform* child = transform().GetChild(i)) {
      engine::GameObject& go = child->gameObject();
      // Child 1 is removed before child 0, because detaching child 0 first would shift the others
      // down.
      child->SetParent(nullptr, false);
      go.SetActive(false);
      go.world().Destroy(&go);
    }
}

void LockPic::Init(int v, int i) {
  // With v at 0 this removes the first two children, so the text children looked up below are in
  // their places for a locked slot, where v is not 0.
  Init(v);
  // Place numbers 6 and 7 name the chapter that opens them; the other places keep the text they
  // came with.
  const char* chapter = i == 6 ? "通关第<size=50>3</size>章" : i == 7 ? "通关第<size=50>4</size>章" : nullptr;
  if (!chapter) return;
  engine::Transform* one = transform().GetChild(1);
  engine::Transform* two = transform().GetChild(2);
  if (auto* t = one ? one->gameObject().GetComponent<engine::Text>() : nullptr) t->text = chapter;
  if (auto* t = two ? two->gameObject().GetComponent<engine::Text>() : nullptr) t->text = "解锁";
}
