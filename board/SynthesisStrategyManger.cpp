/*
 * Tracks which hybrid recipes are enabled in a battle and translates between recipe buff ids,
 * hybrid rows and ingredient rows. Init derives the ingredient maps from the tower table, and
 * lockSynthesis then enables recipes one at a time. UnlockSynthesis lists what is left, so it
 * belongs after the last lockSynthesis call. Clear empties the three battle lists but keeps the
 * maps.
 */
#include "board/SynthesisStrategyManger.hpp"

#include <algorithm>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "framework/GameAction.hpp"

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

SynthesisStrategyManger::SynthesisStrategyManger() {
  ityems = {
      {9031, {"ym4_360", "thl4_360", "ym5_360", "玉米投手", "冰糖葫芦", "糖衣大炮", std::nullopt, std::nullopt}},
      {9062, {"x4_360", "px4_360", "x5_360", "麻辣小龙虾", "红衣大闸蟹", "虾兵蟹将", "通关2章解锁", "外围技能3级解锁"}},
      {9072, {"h4_360", "xc4_360", "h5_360", "夹心汉堡", "香肠忍者", "双肠汉堡王", "通关5章解锁", "外围技能3级解锁"}},
      {9103, {"j4_360", "y4_360", "j5_360", "飞天烤鸭", "烤鱼大亨", "烤界双骄", "通关5章解锁", "外围技能5级解锁"}},
      {9113, {"rs4_360", "bz4_360", "rs5_360", "补气之王", "包租婆", "包参帝", "通关6章解锁", "外围技能5级解锁"}},
      {9124, {"xg4_360", "qq4_360", "xg5_360", "麒麟冰沙瓜", "雪糕刺客", "烈日双雄", "通关8章解锁", "外围技能7级解锁"}},
  };
  // The order differs from the book's: 2002 leads to 9103 and 2004 to 9062, so never pair the two
  // lists by index.
  hyBird = {{2001, 9031}, {2002, 9103}, {2003, 9072}, {2004, 9062}, {2005, 9113}, {2006, 9124}};
}

void SynthesisStrategyManger::OnDestroy() {
  GameAction::CreatSynTip.Remove(this, &SynthesisStrategyManger::CheacSynId);
  // A newer manager may already have taken over instance; only the current holder may clear it.
  if (instance == this) instance = nullptr;
}

void SynthesisStrategyManger::Init(DesertBattlePlane* plane) {
  desertBattlePlane = plane;
  allSynId.clear();
  sonToFatert.clear();
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  for (const battleTowersExcelItem& row : dm->battleTowersExcelData.items) {
    if (!row.CompositionID || row.CompositionID->size() < 2) continue;
    const int c0 = (*row.CompositionID)[0], c1 = (*row.CompositionID)[1];
    // Stored both ways, so either ingredient finds the other. An ingredient listed by two rows
    // keeps the later one.
    allSynId[c0] = c1;
    allSynId[c1] = c0;
    sonToFatert[c0] = row.id;
    sonToFatert[c1] = row.id;
  }
}

void SynthesisStrategyManger::Clear() {
  lockScucess.clear();
  unLockScucess.clear();
  lockBattleId.clear();
}

const SynthesisItem* SynthesisStrategyManger::Recipe(int id) const {
  for (const auto& [key, item] : ityems)
    if (key == id) return &item;
  return nullptr;
}

bool SynthesisStrategyManger::Enabled(int recipeId) const { return Contains(lockScucess, recipeId); }

void SynthesisStrategyManger::lockSynthesis(int id) {
  if (!Recipe(id)) return;
  lockScucess.push_back(id);
  DataManager* dm = DataManager::Instance();
  // The ingredients come from the hybrid's row: id 9072 gives row 2003, whose CompositionID is
  // read.
  const battleTowersExcelItem* hybrid = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(GetBId(id)) : nullptr;
  if (!hybrid || !hybrid->CompositionID) return;
  for (int ingredient : *hybrid->CompositionID)
    if (!Contains(lockBattleId, ingredient)) lockBattleId.push_back(ingredient);
}

void SynthesisStrategyManger::UnlockSynthesis() {
  for (const auto& [id, item] : ityems)
    if (!Enabled(id)) unLockScucess.push_back(id);
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->ShowSynDate();
}

// Goes from ingredient to hybrid to recipe. The at() call finds its key because Init fills both
// maps with the same ingredients.
int SynthesisStrategyManger::GetId(int id) const {
  auto son = sonToFatert.find(id);
  if (son == sonToFatert.end()) return 0;
  for (const auto& [hybrid, recipe] : hyBird)
    if (hybrid == son->second) return Enabled(recipe) ? allSynId.at(id) : 0;
  return 0;
}

// Takes a hybrid row, not a recipe id: 2004 tests whether 9062 is enabled.
bool SynthesisStrategyManger::CanSysId(int id) const {
  for (const auto& [hybrid, recipe] : hyBird)
    if (hybrid == id) return Enabled(recipe);
  return false;
}

int SynthesisStrategyManger::GetBId(int iD) const {
  for (const auto& [hybrid, recipe] : hyBird)
    if (recipe == iD) return hybrid;
  return 0;
}

int SynthesisStrategyManger::GetBuffId(const std::string& name3) const {
  for (const auto& [id, item] : ityems)
    if (item.name3 == name3) return id;
  return 0;
}

void SynthesisStrategyManger::CheacSynId(int battleTowerId) {
  auto it = std::find(lockBattleId.begin(), lockBattleId.end(), battleTowerId);
  if (it == lockBattleId.end()) return;
  // Erased before the highlight, so later towers of this row no longer trigger it.
  lockBattleId.erase(it);
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->ShowHigtlightWithSynButton();
}
