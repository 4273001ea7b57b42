/*
 * Builds the pools of buff ids for a battle, draws offers from them and applies the picks. Init
 * fills the general pools first and then calls GetBuffInTheLevel, which adds the deployed cards'
 * own ids. Each call of GetBuffId stores its id in selectedBuffId, which later calls avoid until
 * Clear empties it. AddBuff records a pick in buffs, and InZheChancedBuff reads that list to keep
 * some owned ids from being offered again. Inside the rolls an id of 0 means nothing was drawn.
 */
#include "battle/buffs/BuffManager.hpp"

#include <algorithm>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"

namespace {

// Redraws for one offer before the manager stops rolling and takes the first acceptable id.
constexpr int kMaxRedraws = 1000;

bool Contains(const std::vector<int32_t>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The buff ids of a card row, or none (logged) for a card the table lacks.
const std::vector<int32_t>* CardBuffs(const DataManager& dm, int card) {
  const towersExcelItem* row = dm.towersData.GettowersExcelItem(card);
  if (!row) {
    engine::log::Error("card {} of the bag has no tower-card row; its buffs are left out", card);
    return nullptr;
  }
  // The result points into the table's row rather than to a copy; a row without a buff list gives
  // null too, but without a log.
  return row->buffs ? &*row->buffs : nullptr;
}

const BuffExcelItem* BuffRow(const DataManager& dm, int id) {
  const BuffExcelItem* row = dm.buffExcelData.GetBuffExcelItem(id);
  if (!row) engine::log::Error("buff {} named by a tower card has no row in the buff table; it is left out", id);
  return row;
}

// A buff row with a value list that is present and empty is a hybrid recipe.
bool IsRecipe(const BuffExcelItem& row) { return row.buffValuesID && row.buffValuesID->empty(); }

}  // namespace

void BuffManager::OnDestroy() {
  GameAction::AddRound.Remove(this, &BuffManager::AddRound);
  // Another manager may have taken over Instance in its OnCreate already; the check keeps this one
  // from wiping it.
  if (Instance == this) Instance = nullptr;
}

// The rolls here draw through the two virtual RandomRange overloads, so a subclass that overrides
// them controls the outcome.
int BuffManager::RandomRange(int minInclusive, int maxExclusive) {
  return engine::World::Current().random().Range(minInclusive, maxExclusive);
}

float BuffManager::RandomRange(float a, float b) { return engine::World::Current().random().Range(a, b); }

void BuffManager::Init(DesertBattlePlane* plane) {
  if (engine::GameObject* tips = gameObject().world().Find("TipCanvas"))
    buffPar = &tips->transform();
  else
    engine::log::Warning("BuffManager: no \"TipCanvas\" in the scene; tower-buff effects have no parent");
  desertBattlePlane = plane;
  for (auto* list : {&canInTheLevelChanceBuff, &selectedBuffId, &allGeneralBuffs, &GreenGeneralBuffs,
                     &BlueGeneralBuffs, &PurpleBuffs, &allSpecialBuffs})
    list->clear();
  if (DataManager* dm = DataManager::Instance()) {
    for (const BuffExcelItem& row : dm->buffExcelData.items) {
      if (row.buffMainType != BuffMainType::General) continue;
      // A general buff whose quality is not 1, 2 or 3 gets into this list but into no colour pool,
      // so no offer roll can give it.
      allGeneralBuffs.push_back(row.id);
      if (row.Quality == 1) {
        GreenGeneralBuffs.push_back(row.id);
      } else if (row.Quality == 2) {
        if (row.id != kCoinBuff) BlueGeneralBuffs.push_back(row.id);
      } else if (row.Quality == 3) {
        // These three ids have roll ranges of their own in BuffOfRoll; leaving them here as well
        // would give them a second chance to be drawn.
        if (row.id != kExpBuff && row.id != kRoundBuff && row.id != kCoinBuff) PurpleBuffs.push_back(row.id);
      }
    }
  }
  // Must follow the loop above, because it copies allGeneralBuffs into the level's list.
  GetBuffInTheLevel();
  addHitWithRound = 0;
  isAddRound = false;
  isInNewPlatGuite = false;
  bloodRangeRad = 1;
  boomProbility = 1;
  count = 0;
  // Clearing before adding leaves a single subscription when Init runs again; with two, each wave
  // would count twice. It also drops every other subscriber of this action.
  GameAction::AddRound.Clear();
  GameAction::AddRound.Add(this, &BuffManager::AddRound);
}

void BuffManager::AddTocanInTheLevelChanceBuff(int v) {
  if (!Contains(canInTheLevelChanceBuff, v)) canInTheLevelChanceBuff.push_back(v);
}

void BuffManager::GetBuffInTheLevel() {
  allSpecialBuffs.clear();
  SynthesisStrategyManger* recipes = SynthesisStrategyManger::instance.get();
  if (recipes) recipes->Clear();
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (const auto& lineUp = dm->bagData.BattleTowerItems_id) {
    for (int card : *lineUp) {
      // A card id of 0 is skipped silently, while an unknown card is logged by CardBuffs.
      if (card == 0) continue;
      const std::vector<int32_t>* ids = CardBuffs(*dm, card);
      if (!ids) continue;
      for (int id : *ids) {
        const BuffExcelItem* row = BuffRow(*dm, id);
        if (!row || !row->buffValuesID) continue;
        if (IsRecipe(*row)) {
          if (recipes) recipes->lockSynthesis(id);
        } else {
          AddTocanInTheLevelChanceBuff(id);
          // Unlike the level's list, this one keeps duplicates, which act as weight: with entries
          // {A, A, B} a special roll gives A two times in three.
          allSpecialBuffs.push_back(id);
        }
      }
    }
  }
  SetUnBattleSyn();
  for (int id : allGeneralBuffs) AddTocanInTheLevelChanceBuff(id);
  // Runs last, once the recipe ids of both the line-up and the bench have gone through
  // lockSynthesis.
  if (recipes) recipes->UnlockSynthesis();
}

void BuffManager::SetUnBattleSyn() {
  SynthesisStrategyManger* recipes = SynthesisStrategyManger::instance.get();
  DataManager* dm = DataManager::Instance();
  if (!recipes || !dm || !dm->bagData.UnBattleTowers) return;
  for (int card : *dm->bagData.UnBattleTowers) {
    if (card == 0) continue;
    const std::vector<int32_t>* ids = CardBuffs(*dm, card);
    if (!ids) continue;
    for (int id : *ids)
      if (const BuffExcelItem* row = BuffRow(*dm, id); row && IsRecipe(*row)) recipes->lockSynthesis(id);
  }
}

int BuffManager::RandomEntry(const std::vector<int32_t>& pool, const char* poolName) {
  if (pool.empty()) {
    engine::log::Info("BuffManager: the offer roll chose the {} pool, which is empty; it is rolled again", poolName);
    return 0;
  }
  return pool[size_t(RandomRange(0, int(pool.size())))];
}

// The bounds are inclusive and tested in rising order, so each range starts just after the
// previous one. Of 1000 rolls, 601 are special, 168 green, 164 blue, 15 purple, 15 give 9910, 18
// give 9911 and the last 19, 981 to 999, give 9912.
int BuffManager::BuffOfRoll(int r) {
  if (r <= kSpecialRollMax) return RandomEntry(allSpecialBuffs, "special");
  if (r <= kGreenRollMax) return RandomEntry(GreenGeneralBuffs, "green");
  if (r <= kBlueRollMax) return RandomEntry(BlueGeneralBuffs, "blue");
  if (r <= kPurpleRollMax) return RandomEntry(PurpleBuffs, "purple");
  if (r <= kExpBuffRollMax) return kExpBuff;
  if (r <= kRoundBuffRollMax) return kRoundBuff;
  return kCoinBuff;
}

int BuffManager::RandomBuffIDWithNew() {
  int r = 0;
  if (rateUp) {
    r = kRaisedRoll;
    // The flag is spent on this one roll, and a redraw after it is an ordinary one.
    rateUp = false;
    engine::log::Info("{}概率提高后获得的buff", r);
  } else {
    r = RandomRange(0, 1000);
  }
  return BuffOfRoll(r);
}

int BuffManager::GetSpecialBuff() {
  const int s = RandomRange(0, 100);
  // Rolls 31 to 99 take the ordinary path, 69 in 100; the other 31 choose evenly among the purple
  // ids and the coin buff. With no purple ids the index can only be 0, which is the coin buff.
  if (s > kGuideOrdinaryAbove) return RandomBuffIDWithNew();
  // The coin buff is one more entry after the purple ones.
  const int i = RandomRange(0, int(PurpleBuffs.size()) + 1);
  return i == int(PurpleBuffs.size()) ? kCoinBuff : PurpleBuffs[size_t(i)];
}

// Owned special buffs and the ids 9910 and 9911 are blocked for the rest of the battle; other
// general buffs may be picked repeatedly.
bool BuffManager::InZheChancedBuff(int n) const {
  return std::any_of(buffs.begin(), buffs.end(), [n](const Buff& b) {
    return b.id == n && (b.mainType == BuffMainType::Special || n == kExpBuff || n == kRoundBuff);
  });
}

bool BuffManager::Acceptable(int id) const { return id != 0 && !Contains(selectedBuffId, id) && !InZheChancedBuff(id); }

int BuffManager::GetBuffId() {
  // Every id a roll can give, in roll order; when none is acceptable no roll can end well.
  std::vector<int32_t> candidates = allSpecialBuffs;
  for (const auto* pool : {&GreenGeneralBuffs, &BlueGeneralBuffs, &PurpleBuffs})
    candidates.insert(candidates.end(), pool->begin(), pool->end());
  candidates.insert(candidates.end(), {kExpBuff, kRoundBuff, kCoinBuff});
  auto first = std::find_if(candidates.begin(), candidates.end(), [this](int id) { return Acceptable(id); });
  if (first == candidates.end()) {
    engine::log::Warning("BuffManager: every buff that can be offered is drawn or owned already; no offer");
    return 0;
  }
  int id = 0;
  // Starting from 0, which is never acceptable, forces at least one draw. The cap ends the loop
  // when the acceptable ids are too rare to come up or lie in pools the current mode seldom
  // reaches.
  for (int draw = 0; draw < kMaxRedraws && !Acceptable(id); ++draw)
    id = isInNewPlatGuite ? GetSpecialBuff() : RandomBuffIDWithNew();
  if (!Acceptable(id)) {
    engine::log::Warning("BuffManager: {} rolls found no buff to offer; buff {} is offered", kMaxRedraws, *first);
    id = *first;
  }
  // Stored before returning, so the next call for the same offer cannot repeat this id.
  selectedBuffId.push_back(id);
  return id;
}

void BuffManager::Clear() { selectedBuffId.clear(); }

void BuffManager::AddBuff(int v) {
  DataManager* dm = DataManager::Instance();
  const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(v) : nullptr;
  if (!row) {
    engine::log::Error("BuffManager: picked buff {} has no row in the buff table; it is not added", v);
    return;
  }
  Buff buff(*row);
  if (buff.id == kExpBuff || buff.id == kRoundBuff) count += 1;
  buffs.push_back(buff);
  // Stable, so picks with the same id stay in the order they were made.
  std::stable_sort(buffs.begin(), buffs.end(), [](const Buff& x, const Buff& y) { return SortById(x, y) < 0; });
  if (DesertBattlePlane* plane = desertBattlePlane) {
    // Passes the local copy, since sorting may have moved the stored one. The pointer is valid
    // only during this call.
    plane->HalfWayHaveAbuff(&buff);
    plane->UpdateBuffPoolUI();
  }
}

void BuffManager::Claer() {
  buffs.clear();
  isInNewPlatGuite = false;
}

void BuffManager::AddRound() {
  if (isAddRound) addHitWithRound = std::min(addHitWithRound + 1, kMaxRounds);
}

engine::Vec3 BuffManager::GetCarbPos() {
  DesertBattlePlane* plane = desertBattlePlane;
  MonsterPic* m = plane ? plane->GetLastMonster() : nullptr;
  const int n = plane ? int(plane->monsterPath.size()) : 0;
  if (!m || n < 2) {
    engine::log::Warning("BuffManager: a crab shot with no live monster on a path; it lands at the path's start");
    return n > 0 ? plane->monsterPath.front() : engine::Vec3{};
  }
  // A path of n points has n - 1 segments, so the last one starts at index n - 2 and seg + 1 below
  // stays in range.
  const int lastSegment = n - 2;
  const int i = std::clamp(int(m->nowPosIndex), 0, lastSegment);
  // Picks the monster's segment or the next one, and only its own when that is the last. With 5
  // points, index 1 gives segment 1 or 2, and index 3 gives 3.
  const int seg = RandomRange(i, i < lastSegment ? i + 2 : n - 1);
  // On the monster's own segment the draw starts from time1; on the next segment all of it is
  // open.
  float t = RandomRange(seg > i ? 0.0f : m->time1, 1.0f);
  // On the last segment a draw past the middle is replaced by one in the first half, which keeps
  // the landing point away from the path's end.
  if (t > 0.5f && seg == lastSegment) t = RandomRange(0.0f, 0.5f);
  return engine::Lerp(plane->monsterPath[size_t(seg)], plane->monsterPath[size_t(seg) + 1], std::clamp(t, 0.0f, 1.0f));
}

MonsterPic* BuffManager::GetMonsterWithDivision(int v, MonsterPic* monster) {
  return desertBattlePlane ? desertBattlePlane->GetMonsterWithDivision(monster, v) : nullptr;
}
