// The battle screen's damage meter window and its recipe book.
#include <fmt/format.h>

#include <algorithm>

#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/DesertBattlePlaneFind.hpp"
#include "battle/screen/TranslateManger.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "data/DataManager.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// The level sent with the analytics reports, 1 when there is no GameManager.
int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// Gives null without a GameManager, so callers test the result before using it.
engine::GameObject* MakeGame(std::string_view path, engine::Transform* parent) {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->GetGameObjectResource(FactoryType::GameFactory, path, parent) : nullptr;
}

void DestroyChildren(engine::Transform* parent) {
  if (!parent) return;
  // Works on a copy of the list, so destroying a child cannot disturb the loop.
  const std::vector<engine::Transform*> children = parent->children();
  for (engine::Transform* child : children) child->gameObject().world().Destroy(&child->gameObject());
}

// The re-sort waits this long, so hits in between only change numbers.
constexpr float kResortSeconds = 1.0f;

}  // namespace

// ---- damage meter ----

void DesertBattlePlane::InitTranslate() {
  // May run again on the same screen: a meter component that is already there is cleared and kept,
  // and only a newly added one gets Init with this screen.
  engine::Transform& root = transform();
  const std::string s = "ShakeParent/";
  translateDataPar = FindOn<engine::Transform>(root, s + "TranslatePar/Scroll View (1)/Viewport/Content");
  translateBut = FindOn<engine::Button>(root, s + "tongji");
  closeTransPlane = FindOn<engine::Button>(root, s + "TranslatePar/Button (Legacy)");
  tranlateGame = FindOn<engine::GameObject>(root, s + "TranslatePar");
  if (engine::Button* b = translateBut.get()) b->onClick.AddListener(this, &DesertBattlePlane::OpneTranlatePar);
  if (engine::Button* b = closeTransPlane.get()) b->onClick.AddListener(this, &DesertBattlePlane::CloseTranlatePar);
  // Old rows are forgotten in both places together; the list gives the order, the map finds a row
  // by type.
  translateItems.clear();
  translateItemDic.clear();
  if (TranslateManger* meter = GetComponent<TranslateManger>()) {
    meter->Clear();
    translateManger = meter;
    return;
  }
  TranslateManger& meter = gameObject().AddComponent<TranslateManger>();
  meter.Init(this);
  translateManger = &meter;
}

// Empties the meter for a new count. A re-sort already waiting may still fire afterwards, which
// does no harm because SortTranslate accepts an empty list.
void DesertBattlePlane::ClearTranslate() {
  for (const engine::Ref<TranslateItem>& row : translateItems)
    if (TranslateItem* r = row.get()) r->gameObject().world().Destroy(&r->gameObject());
  translateItems.clear();
  translateItemDic.clear();
  // Lowered so the next ChaneValue can start a fresh wait.
  isRefing = false;
  if (TranslateManger* meter = translateManger.get()) meter->Clear();
}

// Quality counts from 1, so quality 1 reads entry 0; zero, negative or too large values give null.
// GetBarSprite below counts from 0 instead.
const engine::Sprite* DesertBattlePlane::GetSprite(int quality) const {
  return quality >= 1 && size_t(quality) <= sprites.size() ? sprites[size_t(quality - 1)] : nullptr;
}

const engine::Sprite* DesertBattlePlane::GetBarSprite(int index) const {
  return index >= 0 && size_t(index) < barSprites.size() ? barSprites[size_t(index)] : nullptr;
}

// Adds one meter row and files it under its type, which is how ChaneValue finds it later. Calling
// it again for a type points the map at the newer row.
void DesertBattlePlane::ShowTranslate(const std::string& iconName, int quality, int type) {
  engine::GameObject* go = MakeGame("TranslatetItem", translateDataPar.get());
  if (!go) return;
  TranslateItem* row = go->GetComponent<TranslateItem>();
  if (!row) row = &go->AddComponent<TranslateItem>();
  row->Init(iconName, quality, this);
  translateItems.emplace_back(row);
  translateItemDic[type] = row;
}

// Takes the new total for a type, not an amount to add. The number is redrawn at once, while the
// order is settled later: changes at 0, 0.3 and 0.9 seconds lead to a single sort at 1 second.
void DesertBattlePlane::ChaneValue(int type, int64_t hitValue) {
  auto it = translateItemDic.find(type);
  if (TranslateItem* row = it == translateItemDic.end() ? nullptr : it->second.get()) {
    row->value = hitValue;
    row->ShowValue();
  }
  // While a re-sort is waiting, later changes rely on it, because it reads the values only when it
  // runs.
  if (isRefing) return;
  isRefing = true;
  engine::Ref<DesertBattlePlane> self(this);
  // Used purely as a timer, so the per-step callback is empty. The link ties it to this object,
  // and the Ref covers the screen being gone when it completes.
  engine::tween::Value(0, 1, kResortSeconds, [](float) {})
      .OnComplete([self] {
        if (DesertBattlePlane* p = self.get()) p->SortTranslate();
      })
      .SetLink(gameObject());
}

// Orders from high to low: 50 against 80 gives 1, so 80 goes first. It compares instead of
// subtracting, since a 64-bit difference may not fit the int result.
int DesertBattlePlane::SortByValue(const TranslateItem& x, const TranslateItem& y) {
  if (x.value < y.value) return 1;
  if (x.value > y.value) return -1;
  return 0;
}

void DesertBattlePlane::SortTranslate() {
  // Must come first: the sort and the loop below dereference each row without a test.
  std::erase_if(translateItems, [](const engine::Ref<TranslateItem>& r) { return !r; });
  // A stable sort keeps rows with equal values in their present order, so ties do not swap places
  // at each refresh.
  std::stable_sort(translateItems.begin(), translateItems.end(),
                   [](const engine::Ref<TranslateItem>& a, const engine::Ref<TranslateItem>& b) {
                     return SortByValue(*a, *b) < 0;
                   });
  // After the sort the first row holds the largest value, and every row is given that same figure
  // for its length.
  const int64_t top = translateItems.empty() ? 0 : translateItems.front()->value;
  for (size_t i = 0; i < translateItems.size(); ++i) {
    TranslateItem* row = translateItems[i].get();
    // Moves the row on screen to match its place in the list.
    row->transform().SetSiblingIndex(int(i));
    row->SetTextLengeth(top);
    row->ChanceTextIcon(int(i));
  }
  // Lowered at the end, so the next changed value starts a new wait.
  isRefing = false;
}

// The same button opens and closes the window. Its first child is shown only while the window is
// closed, so the two are always set to opposite states.
void DesertBattlePlane::OpneTranlatePar() {
  engine::GameObject* window = tranlateGame.get();
  if (!window) return;
  const bool open = !window->activeSelf();
  window->SetActive(open);
  engine::Button* button = translateBut.get();
  if (button && button->transform().childCount() > 0) button->transform().GetChild(0)->gameObject().SetActive(!open);
  if (open)
    TDAnalyticsManager::instance().UI_Statistics_Open(NowLevel());
  else
    TDAnalyticsManager::instance().UI_Statistics_Close(NowLevel());
}

void DesertBattlePlane::CloseTranlatePar() {
  engine::GameObject* window = tranlateGame.get();
  if (window) window->SetActive(!window->activeSelf());
  engine::Button* button = translateBut.get();
  // Brings back the button's first child, which OpneTranlatePar hid when the window opened.
  if (button && button->transform().childCount() > 0) button->transform().GetChild(0)->gameObject().SetActive(true);
  TDAnalyticsManager::instance().UI_Statistics_Close(NowLevel());
}

// ---- recipe book ----

void DesertBattlePlane::SetSynthesis() {
  SynthesisStrategyManger* recipes = GetComponent<SynthesisStrategyManger>();
  if (!recipes) recipes = &gameObject().AddComponent<SynthesisStrategyManger>();
  synthesisManger = recipes;
  engine::Transform& root = transform();
  const std::string book = "ShakeParent/HyBridStrategy";
  // Looked up only while unset, so a book already found is kept.
  if (!sysPlanePar) sysPlanePar = FindOn<engine::Transform>(root, book);
  lockSynSuccesPar = FindOn<engine::Transform>(root, book + "/Image1/Scroll View (1)/Viewport/Content/par1");
  unlockSynSuccesPar = FindOn<engine::Transform>(root, book + "/Image1/Scroll View (1)/Viewport/Content/par2");
  // Comes last, so the component receives a screen whose list parents are already assigned.
  recipes->Init(this);
}

void DesertBattlePlane::InitSynthesisButton() {
  TujianEffect = FindOn<engine::Transform>(transform(), "ShakeParent/TujianEffect");
  openSynPlane = FindOn<engine::Button>(transform(), "ShakeParent/tujina");
  // Needs SetSynthesis to have run before; without the component the recipe tip event is not
  // connected.
  if (SynthesisStrategyManger* recipes = synthesisManger.get())
    GameAction::CreatSynTip.Add(recipes, &SynthesisStrategyManger::CheacSynId);
  if (engine::Button* open = openSynPlane.get()) open->onClick.AddListener(this, &DesertBattlePlane::OpenSynPlane);
}

// Rebuilds both recipe lists from the component's current ids and leaves the book closed. The old
// rows go first, or each call would add a second set.
void DesertBattlePlane::ShowSynDate() {
  SynthesisStrategyManger* recipes = synthesisManger.get();
  if (!recipes) return;
  DestroyChildren(lockSynSuccesPar.get());
  DestroyChildren(unlockSynSuccesPar.get());
  auto fill = [&](const std::vector<int>& ids, engine::Transform* parent, bool unLock) {
    // Starts empty for each list, so repeats are dropped within a list but not between the two.
    std::vector<int> shown;
    for (int id : ids) {
      // A recipe that two owned cards carry is listed once.
      if (std::find(shown.begin(), shown.end(), id) != shown.end()) continue;
      shown.push_back(id);
      const SynthesisItem* item = recipes->Recipe(id);
      // An id without a recipe gets no row.
      engine::GameObject* row = item ? MakeGame("TrategyItem", parent) : nullptr;
      if (row) SetGoData(row, *item, unLock);
    }
  };
  fill(recipes->lockScucess, lockSynSuccesPar.get(), false);
  fill(recipes->unLockScucess, unlockSynSuccesPar.get(), true);
  if (engine::Transform* book = sysPlanePar.get()) book->gameObject().SetActive(false);
}

// Fills one row, whose first three children are the two ingredients and the result, in that order.
// Each child carries an image and, as its own first child, a label. A row with fewer than three
// children is left as it is.
void DesertBattlePlane::SetGoData(engine::GameObject* go, const SynthesisItem& synthesisItem, bool unLock) {
  if (!go || go->transform().childCount() < 3) return;
  GameManager* gm = GameManager::Instance;
  const std::string* icons[] = {&synthesisItem.icon1, &synthesisItem.icon2, &synthesisItem.icon3};
  const std::string* names[] = {&synthesisItem.name1, &synthesisItem.name2, &synthesisItem.name3};
  auto labelOf = [&](int i) -> engine::Text* {
    engine::Transform* part = go->transform().GetChild(i);
    return part->childCount() > 0 ? part->GetChild(0)->gameObject().GetComponent<engine::Text>() : nullptr;
  };
  for (int i = 0; i < 3; ++i) {
    engine::Transform* part = go->transform().GetChild(i);
    if (auto* image = part->gameObject().GetComponent<engine::Image>(); image && gm)
      image->sprite = gm->GetTexturePackerSprite("NewPlanePicture/TowerIcon360px/" + *icons[i]);
    if (engine::Text* label = labelOf(i)) label->text = *names[i];
  }
  SynthesisStrategyManger* recipes = synthesisManger.get();
  // The recipe is turned into a tower id through its third name: name to buff id, then buff id to
  // battle tower. Without the component it is 0.
  const int hybridId = recipes ? recipes->GetBattleTowerId(recipes->GetBuffId(synthesisItem.name3)) : 0;
  DataManager* dm = DataManager::Instance();
  if (unLock && dm) {
    const battleTowersExcelItem* hybrid = dm->battleTowersExcelData.GetbattleTowersExcelItem(hybridId);
    // CompositionID may be absent or empty, so both are ruled out before its first entry is read
    // as the first ingredient.
    const battleTowersExcelItem* first = hybrid && hybrid->CompositionID && !hybrid->CompositionID->empty()
                                             ? dm->battleTowersExcelData.GetbattleTowersExcelItem((*hybrid->CompositionID)[0])
                                             : nullptr;
    bool locked = false;
    if (first && dm->bagData.unLockTower)
      for (int card : *dm->bagData.unLockTower)
        if (const towersExcelItem* row = dm->towersData.GettowersExcelItem(card); row && row->Type == first->Type)
          locked = true;
    // Replaces the first ingredient's name, set above, with a hint: lockLevel if a matching card
    // was found, otherwise lockBuffLevel. A hint without a value leaves the label blank.
    if (engine::Text* label = labelOf(0)) {
      const std::optional<std::string>& hint = locked ? synthesisItem.lockLevel : synthesisItem.lockBuffLevel;
      label->text = hint.value_or("");
    }
  }
  if (auto* button = go->transform().GetChild(2)->gameObject().GetComponent<engine::Button>())
    button->onClick.AddListener([hybridId] { GameAction::ShowSysTowerData.Raise(hybridId); });
}

// Turns on the highlight at the recipe book's button; OpenSynPlane turns it off again.
void DesertBattlePlane::ShowHigtlightWithSynButton() {
  if (engine::Transform* t = TujianEffect.get()) t->gameObject().SetActive(true);
}

// Prefers the book under the TipManger holder and falls back to the one on this screen. With
// neither, only the highlight changes.
void DesertBattlePlane::OpenSynPlane() {
  if (engine::Transform* t = TujianEffect.get()) t->gameObject().SetActive(false);
  TipManger* tips = TipManger::instance;
  engine::Transform* holder = tips ? tips->tuJianPar.get() : nullptr;
  engine::GameObject* book = holder && holder->childCount() > 0 ? &holder->GetChild(0)->gameObject() : nullptr;
  // Before the move to the holder the book still lies on this screen.
  if (!book && sysPlanePar) book = &sysPlanePar->gameObject();
  if (book) StartRoutine(ShowIdex(book, false));
}

// Opens the book even when this screen is inactive: the screen is switched on to run the routine,
// and ShowIdex switches it off at its end. If there is no book, it goes back to inactive straight
// away.
void DesertBattlePlane::ShowSynPlane() {
  const bool hidden = !gameObject().activeSelf();
  if (hidden) gameObject().SetActive(true);
  TipManger* tips = TipManger::instance;
  engine::Transform* holder = tips ? tips->tuJianPar.get() : nullptr;
  if (!holder || holder->childCount() == 0) {
    engine::log::Error("DesertBattlePlane: no recipe book under the holder to open");
    if (hidden) gameObject().SetActive(false);
    return;
  }
  StartRoutine(ShowIdex(&holder->GetChild(0)->gameObject(), hidden));
}

// Shows the book by way of a full off-and-on cycle over two frames, kept invisible by an alpha of
// 0 until the last step.
engine::Routine DesertBattlePlane::ShowIdex(engine::GameObject* go, bool isNeedFalse) {
  engine::Ref<engine::GameObject> book(go);
  TDAnalyticsManager::instance().UI_EquipSynthesis_Open(NowLevel());
  engine::CanvasGroup* group = go->GetComponent<engine::CanvasGroup>();
  if (!group) group = &go->AddComponent<engine::CanvasGroup>();
  // The book may be destroyed during a wait, so after the first co_await it is reached only
  // through the Refs, never through go or group.
  engine::Ref<engine::CanvasGroup> alpha(group);
  group->alpha = 0;
  go->SetActive(true);
  co_await engine::WaitEndOfFrame{};
  if (book) book->SetActive(false);
  co_await engine::WaitEndOfFrame{};
  if (book) book->SetActive(true);
  if (engine::CanvasGroup* g = alpha.get()) g->alpha = 1;
  // Last, because the screen has to stay on while its routine still has frames to wait for.
  if (isNeedFalse) gameObject().SetActive(false);
}

// Reports the closing that pairs with the open report sent by ShowIdex.
void DesertBattlePlane::SendOpenHyBridData() { TDAnalyticsManager::instance().UI_EquipSynthesis_Close(NowLevel()); }
