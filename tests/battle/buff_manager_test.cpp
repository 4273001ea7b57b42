// The battle buff manager: its pools from the shipped buff table and the line-up, the offer
// roll's boundaries with its raised and guide forms, the redraws of an offer, picks sorted and
// counted, the wave counter, and the crab landing point. The manager's draws are scripted.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/GameFixture.hpp"
#include "support/battle_fixture.hpp"

namespace {

// A manager whose integer and real draws come from lists; every draw's bounds are kept.
class ScriptedBuffManager : public BuffManager {
 public:
  // Handed out front first, so a test lists the values in the order the code under test draws
  // them: normally the roll, then the index into the pool it landed in.
  std::deque<int> ints;
  std::deque<float> reals;
  // The bounds are stored before the script is consulted, so an unscripted draw leaves an entry as
  // well, and the size of this list is the number of integer draws made.
  std::vector<std::pair<int, int>> intBounds;
  std::vector<std::pair<float, float>> realBounds;
  // With the list empty a draw gives its lower bound instead of failing the test.
  bool lowerWhenEmpty = false;

 protected:
  // Replaces the manager's own integer draw. When the script has run out it still returns lo, so
  // the code under test carries on and the test can report its other expectations too.
  int RandomRange(int lo, int hi) override {
    intBounds.emplace_back(lo, hi);
    if (ints.empty()) {
      if (!lowerWhenEmpty) ADD_FAILURE() << "an unscripted draw from " << lo << " to " << hi;
      return lo;
    }
    const int v = ints.front();
    ints.pop_front();
    // The upper bound is exclusive unless both bounds are equal: 0..3 takes 0, 1 or 2. With equal
    // bounds any value from lo upwards passes. A value outside is reported but still returned, so
    // the run goes on with it.
    EXPECT_TRUE(v >= lo && (v < hi || lo == hi)) << v << " is outside " << lo << ".." << hi;
    return v;
  }
  // Real draws are stricter when the script is empty, as lowerWhenEmpty has no say here, but a
  // scripted value is not held against its bounds. Tests compare realBounds themselves.
  float RandomRange(float a, float b) override {
    realBounds.emplace_back(a, b);
    if (reals.empty()) {
      ADD_FAILURE() << "an unscripted real draw";
      return a;
    }
    const float v = reals.front();
    reals.pop_front();
    return v;
  }
};

// Sets just the two fields by which the offer tests tell owned buffs apart: a special is refused
// by id, while a general with the same id check may return unless it is one of the one-time buffs.
Buff Owned(int id, BuffMainType type) {
  Buff b;
  b.id = id;
  b.mainType = type;
  return b;
}

// A manager on its own object over the shipped tables; no battle screen.
struct ManagerWorld {
  // Owns the objects behind the two pointers below, so they are good for as long as this member
  // lives.
  testing_support::GameWorld game;
  ScriptedBuffManager* bm = nullptr;
  SynthesisStrategyManger* recipes = nullptr;

  // Init is left to the tests. Until it runs the pools are empty, so a test that fills them by
  // hand rolls over exactly those entries.
  ManagerWorld() {
    game.BuildDataManagerOnly();
    // Init and GetBuffInTheLevel put the recipe ids of the line-up and bench into this component's
    // lockScucess, where the line-up test reads them back.
    recipes = &game.world.CreateObject("Recipes").AddComponent<SynthesisStrategyManger>();
    bm = &game.world.CreateObject("Buffs").AddComponent<ScriptedBuffManager>();
  }
  // Returns a reference, so a line-up written through it is the one the manager reads at its next
  // Init or GetBuffInTheLevel.
  BagData& bag() { return DataManager::Instance()->bagData; }
  // One made-up id per pool, so a draw's pool shows in its id.
  void OnePerPool() {
    // These ids stay below 9000 on purpose: the boundary test takes a larger id as a single buff
    // that needs no index draw.
    bm->allSpecialBuffs = {501};
    bm->GreenGeneralBuffs = {502};
    bm->BlueGeneralBuffs = {503};
    bm->PurpleBuffs = {504};
  }
};

using Ids = std::vector<int32_t>;

// ---- pools and set-up ----

TEST(BuffManagerPools, InitSortsTheGeneralRowsByQualityKeepsTheSpecialIdsOutAndResetsItsNumbers) {
  // Left-over values are planted in the fields first, so the expectations show which ones Init
  // puts back and which, like MethsisProBility, it leaves alone.
  ManagerWorld w;
  w.bag().BattleTowerItems_id = std::vector<int>{1011};
  w.bm->addHitWithRound = 3;
  w.bm->isAddRound = w.bm->isInNewPlatGuite = true;
  w.bm->bloodRangeRad = 2;
  w.bm->boomProbility = 1.5f;
  w.bm->MethsisProBility = 0.5f;
  w.bm->count = 2;
  w.bm->selectedBuffId = {9001};
  w.bm->canInTheLevelChanceBuff = {77};
  // An older handler is put in the slot first; the size of 1 after Init shows that it was replaced
  // rather than joined.
  GameAction::AddRound.Add([] {});
  w.bm->Init(nullptr);

  // The last three ids are general rows too but stand in none of the quality pools below. The
  // offer roll gives them shares of their own, so adding them to a pool would raise their chance.
  EXPECT_EQ(w.bm->allGeneralBuffs, (Ids{9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9910, 9911, 9912}));
  EXPECT_EQ(w.bm->GreenGeneralBuffs, (Ids{9001, 9004, 9007}));
  // 9912 is a quality-2 general row, yet in no quality pool.
  EXPECT_EQ(w.bm->BlueGeneralBuffs, (Ids{9002, 9005, 9008}));
  EXPECT_EQ(w.bm->PurpleBuffs, (Ids{9003, 9006, 9009}));
  EXPECT_TRUE(w.bm->selectedBuffId.empty());
  // The planted 77 is gone. The list is the special from tower 1011 followed by the twelve general
  // rows in table order.
  EXPECT_EQ(w.bm->canInTheLevelChanceBuff,
            (Ids{9011, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9910, 9911, 9912}));
  EXPECT_EQ(w.bm->addHitWithRound, 0);
  EXPECT_FALSE(w.bm->isAddRound);
  EXPECT_FALSE(w.bm->isInNewPlatGuite);
  EXPECT_EQ(w.bm->bloodRangeRad, 1);
  EXPECT_EQ(w.bm->boomProbility, 1.0f);
  EXPECT_EQ(w.bm->count, 0);
  EXPECT_EQ(w.bm->MethsisProBility, 0.5f) << "only its debuff sets the poison factor";
  ASSERT_NE(w.bm->buffPar.get(), nullptr);
  EXPECT_EQ(w.bm->buffPar->gameObject().name(), "TipCanvas");

  // The wave-start slot holds the manager's handler alone, and a second manager's after its Init.
  EXPECT_EQ(GameAction::AddRound.size(), 1u);
  auto& second = w.game.world.CreateObject("Buffs2").AddComponent<ScriptedBuffManager>();
  second.Init(nullptr);
  // Counting is switched on for both managers, so a first manager that still listened would show a
  // count of 1 as well.
  second.isAddRound = w.bm->isAddRound = true;
  GameAction::AddRound.Raise();
  EXPECT_EQ(GameAction::AddRound.size(), 1u);
  EXPECT_EQ(second.addHitWithRound, 1);
  EXPECT_EQ(w.bm->addHitWithRound, 0);
  // A destroyed manager leaves the slot.
  w.game.world.DestroyImmediate(&second.gameObject());
  EXPECT_TRUE(GameAction::AddRound.empty());
}

TEST(BuffManagerPools, TheLineUpGivesTheSpecialPoolWithRepeatsAndTheLineUpAndBenchEnableRecipes) {
  ManagerWorld w;
  // 1013: 9011, 9012; 1043: 9401 and recipe 9062; 1051 and 1071: recipe 9031; 1012: 9011 again.
  w.bag().BattleTowerItems_id = std::vector<int>{1013, 0, 1043, 4242, 1051, 1071, 1012};
  // The bench: 1025 brings recipe 9113; its own buffs 9021 and 9022 are not offered.
  w.bag().UnBattleTowers = std::vector<int>{1025, 0, 1131};
  // The capture has to be open before Init, because the unknown tower 4242 is reported while the
  // line-up is read. The zeros are empty places and the walk goes on past both.
  engine::log::Capture cap;
  w.bm->Init(nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "4242"));
  // 9011 stands here twice because two towers bring it. The pool draw picks an index uniformly, so
  // it comes up for two of the four indices.
  EXPECT_EQ(w.bm->allSpecialBuffs, (Ids{9011, 9012, 9401, 9011}));
  // Here a repeated special is listed once: 9011 appears at the front and not again before the
  // general rows.
  EXPECT_EQ(w.bm->canInTheLevelChanceBuff,
            (Ids{9011, 9012, 9401, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9910, 9911, 9912}));
  // Recipes come from the line-up in slot order and then from the bench. Repeats are kept, so 9031
  // is there once for 1051 and once for 1071.
  EXPECT_EQ(w.recipes->lockScucess, (std::vector<int>{9062, 9031, 9031, 9113}));

  // A change of the line-up rebuilds the special pool and the recipes from scratch.
  w.bag().BattleTowerItems_id = std::vector<int>{1031};
  w.bag().UnBattleTowers = std::vector<int>{};
  // Called without a second Init. Both lists must be emptied before they are filled, or 9011 and
  // the old recipes would remain beside the new result.
  w.bm->GetBuffInTheLevel();
  EXPECT_EQ(w.bm->allSpecialBuffs, (Ids{9301}));
  EXPECT_TRUE(w.recipes->lockScucess.empty());
}

// ---- the offer roll ----

TEST(BuffManagerRoll, EachRollValueAtAPoolBoundaryGivesThatPoolsBuff) {
  // Each pair holds the first and last roll of a share. Out of 1000 the shares are 601 special,
  // 168 green, 164 blue, 15 purple, 15 for 9910, 18 for 9911 and 19 for 9912, which leaves no gap
  // between 0 and 999.
  const struct {
    int r;
    int id;
  } cases[] = {
      {0, 501},     {600, 501},   {601, 502},   {768, 502},   {769, 503},   {932, 503},   {933, 504},
      {947, 504},   {948, 9910},  {962, 9910},  {963, 9911},  {980, 9911},  {981, 9912},  {999, 9912},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    ManagerWorld w;
    w.OnePerPool();
    // The second value is the index into a pool of one. For the single buffs it stays unused,
    // which the count of bounds below confirms.
    w.bm->ints = {c.r, 0};
    w.bm->lowerWhenEmpty = true;
    EXPECT_EQ(w.bm->RandomBuffIDWithNew(), c.id);
    ASSERT_FALSE(w.bm->intBounds.empty());
    EXPECT_EQ(w.bm->intBounds[0], std::make_pair(0, 1000));
    // A pool draw picks its entry uniformly; the single buffs need no further draw.
    EXPECT_EQ(w.bm->intBounds.size(), c.id > 9000 ? 1u : 2u);
  }
}

TEST(BuffManagerRoll, ARaisedRollLandsInThePurplePoolOnceAndTheNextRollIsOrdinary) {
  ManagerWorld w;
  w.OnePerPool();
  w.bm->PurpleBuffs = {504, 505, 506};
  w.bm->rateUp = true;
  // The raised roll uses 2 as an index into the three purple entries and gives 506. The following
  // call uses the two zeros as an ordinary roll of 0 and index 0, which is 501.
  w.bm->ints = {2, 0, 0};
  engine::log::Capture cap;
  EXPECT_EQ(w.bm->RandomBuffIDWithNew(), 506);
  // The roll itself clears the flag, so the raise is spent by one call.
  EXPECT_FALSE(w.bm->rateUp);
  EXPECT_TRUE(cap.Contains("947概率提高后获得的buff"));
  EXPECT_EQ(w.bm->intBounds, (std::vector<std::pair<int, int>>{{0, 3}})) << "no roll is drawn";
  EXPECT_EQ(w.bm->RandomBuffIDWithNew(), 501);
  // The last draw is the index into the special pool, whose single entry makes the range 0 to 1.
  EXPECT_EQ(w.bm->intBounds.back(), std::make_pair(0, 1));
}

TEST(BuffManagerRoll, TheGuideRollAbove30IsOrdinaryElseAPurpleBuffOrTheCoinsAsOneMoreEntry) {
  // Values 0 to 30 keep the guide's own draw. With 31 a fresh roll follows, and its 601 is the
  // first green value, so index 0 gives 502. In the guide's draw, index 2 lies one past the two
  // purple entries and stands for the coins.
  const struct {
    const char* name;
    std::deque<int> draws;
    int id;
  } cases[] = {
      {"31 takes the ordinary roll", {31, 601, 0}, 502},
      {"99 takes the ordinary roll", {99, 0, 0}, 501},
      {"30 takes the first purple entry", {30, 0}, 504},
      {"0 takes the last purple entry", {0, 1}, 505},
      {"the entry after the purple ones is the coins", {0, 2}, 9912},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerWorld w;
    w.OnePerPool();
    w.bm->PurpleBuffs = {504, 505};
    w.bm->ints = c.draws;
    EXPECT_EQ(w.bm->GetSpecialBuff(), c.id);
    // An empty script proves the number of draws: two when the guide decides, three when it passes
    // on to the ordinary roll.
    EXPECT_TRUE(w.bm->ints.empty());
    EXPECT_EQ(w.bm->intBounds[0], std::make_pair(0, 100));
    if (c.draws.front() <= 30) {
      EXPECT_EQ(w.bm->intBounds[1], std::make_pair(0, 3));
    }
  }
  // Without purple buffs the guide's own draw always gives the coins.
  ManagerWorld w;
  // With no purple entries the coins' place is index 0, so the second draw can only mean 9912.
  w.bm->ints = {5, 0};
  EXPECT_EQ(w.bm->GetSpecialBuff(), 9912);
}

TEST(BuffManagerRoll, GuideModeMakesTheOfferUseTheGuideRoll) {
  ManagerWorld w;
  w.OnePerPool();
  w.bm->isInNewPlatGuite = true;
  // The same 10 separates the two rolls: it is within the guide's 30 and gives purple, while in
  // the ordinary roll it lies in the special share. The first call recorded 504, so the second
  // one's 501 is not refused as a repeat.
  w.bm->ints = {10, 0};
  EXPECT_EQ(w.bm->GetBuffId(), 504);
  w.bm->isInNewPlatGuite = false;
  w.bm->ints = {10, 0};
  EXPECT_EQ(w.bm->GetBuffId(), 501);
}

// ---- the offer ----

TEST(BuffManagerOffer, RedrawsSkipDrawnIdsOwnedSpecialsOwnedExperienceAndWaveBuffsAndEmptyPools) {
  // A refused id costs the draws that made it. In the first case 0, 0 gives the owned 501, then
  // 601, 0 gives 502. An owned 9910 costs just its roll of 950, since no index follows. In the
  // fifth case 800, 0 gives the already drawn 503, then 990 gives 9912.
  const struct {
    const char* name;
    std::vector<Buff> owned;
    Ids drawn;
    std::deque<int> draws;
    int id;
  } cases[] = {
      {"an owned special is drawn again", {Owned(501, BuffMainType::Special)}, {}, {0, 0, 601, 0}, 502},
      {"an owned general may come again", {Owned(502, BuffMainType::General)}, {}, {601, 0}, 502},
      {"an owned experience buff is drawn again", {Owned(9910, BuffMainType::General)}, {}, {950, 0, 0}, 501},
      {"an owned wave buff is drawn again", {Owned(9911, BuffMainType::General)}, {}, {970, 700, 0}, 502},
      {"an id drawn for this offer is drawn again", {}, {503}, {800, 0, 990}, 9912},
      {"an unowned experience buff is offered", {Owned(501, BuffMainType::Special)}, {}, {948}, 9910},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ManagerWorld w;
    w.OnePerPool();
    w.bm->buffs = c.owned;
    w.bm->selectedBuffId = c.drawn;
    w.bm->ints = c.draws;
    EXPECT_EQ(w.bm->GetBuffId(), c.id);
    EXPECT_TRUE(w.bm->ints.empty()) << "every scripted draw is used";
    // The accepted id is appended, which is what keeps the next draw of the same offer from giving
    // it again.
    EXPECT_EQ(w.bm->selectedBuffId.back(), c.id);
  }
  // A roll into an empty pool is rolled again.
  ManagerWorld w;
  w.OnePerPool();
  w.bm->allSpecialBuffs.clear();
  // The 300 falls in the special share, whose pool is empty, so no index is drawn. The next value
  // is a new roll, 933, the first purple one, and 0 is its index.
  w.bm->ints = {300, 933, 0};
  EXPECT_EQ(w.bm->GetBuffId(), 504);
}

TEST(BuffManagerOffer, ThreeDrawsDifferAndAfterClearTheNextOfferMayRepeatThem) {
  ManagerWorld w;
  w.OnePerPool();
  // The first two zeros give 501. Each later call first lands on 501 again and is refused, then
  // takes 700 for the green 502 and 800 for the blue 503.
  w.bm->ints = {0, 0, 0, 0, 700, 0, 0, 0, 800, 0};
  // A braced list is evaluated from left to right, so the three calls use up the script in the
  // order written.
  const Ids offer = {w.bm->GetBuffId(), w.bm->GetBuffId(), w.bm->GetBuffId()};
  EXPECT_EQ(offer, (Ids{501, 502, 503}));
  EXPECT_EQ(w.bm->selectedBuffId, offer);
  // Clear forgets the ids of the offer. The picked buffs are dropped by a different call, Claer,
  // used in the picks test.
  w.bm->Clear();
  EXPECT_TRUE(w.bm->selectedBuffId.empty());
  w.bm->ints = {0, 0};
  EXPECT_EQ(w.bm->GetBuffId(), 501);
}

TEST(BuffManagerOffer, AnOfferWithNothingLeftToGiveEndsWithoutRollingOrAfterItsRedrawsWithTheFirstFreeId) {
  ManagerWorld w;
  w.OnePerPool();
  // Together with the four drawn ids this blocks all seven entries: 501, 9910 and 9911 as owned,
  // the other four as drawn. GetBuffId sees that before rolling, returns 0 and records nothing.
  w.bm->buffs = {Owned(501, BuffMainType::Special), Owned(9910, BuffMainType::General),
                 Owned(9911, BuffMainType::General)};
  w.bm->selectedBuffId = {502, 503, 504, 9912};
  engine::log::Capture cap;
  EXPECT_EQ(w.bm->GetBuffId(), 0);
  EXPECT_TRUE(w.bm->intBounds.empty()) << "nothing is rolled";
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "no offer"));
  EXPECT_EQ(w.bm->selectedBuffId.size(), 4u);

  // Rolls that keep landing on the owned special stop; the first free id in roll order comes.
  w.bm->selectedBuffId = {502};
  // From here each draw gives its lower bound, so each attempt rolls 0 and index 0 and meets the
  // owned 501 again.
  w.bm->lowerWhenEmpty = true;
  // 503, 504 and 9912 are free now. In roll order the special and green pools have nothing to
  // give, so the blue 503 is first.
  EXPECT_EQ(w.bm->GetBuffId(), 503);
  // An attempt takes two draws, a roll and an index, so 2000 draws are 1000 attempts. This bound
  // is what ends the loop when the rolls never reach a free id.
  EXPECT_EQ(w.bm->intBounds.size(), 2000u);
}

// ---- picks and waves ----

TEST(BuffManagerPicks, PicksAreCopiedFromTheirRowsSortedByIdAndTheExperienceAndWaveBuffsCounted) {
  ManagerWorld w;
  engine::log::Capture cap;
  // Picked out of order on purpose. The unknown 4242 is logged and adds no entry, and the second
  // 9004 becomes an entry of its own.
  for (int id : {9911, 9004, 9910, 4242, 9004, 9021}) w.bm->AddBuff(id);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "4242"));
  Ids ids;
  for (const Buff& b : w.bm->buffs) ids.push_back(b.id);
  EXPECT_EQ(ids, (Ids{9004, 9004, 9021, 9910, 9911}));
  // Counts the picks of 9910 and 9911. RandomBuffID widens its ordinary share by this number.
  EXPECT_EQ(w.bm->count, 2);
  // Index 2 holds 9021 because of the sort. The reference points into the list, so its checks have
  // to come before Claer empties it.
  const Buff& bun = w.bm->buffs[2];
  const BuffExcelItem& row = *DataManager::Instance()->buffExcelData.GetBuffExcelItem(9021);
  EXPECT_EQ(bun.des, row.Des);
  EXPECT_EQ(bun.pathIcon, row.IconPath);
  EXPECT_EQ(bun.mainType, BuffMainType::Special);
  EXPECT_EQ(bun.genreType, row.genreType);
  EXPECT_EQ(bun.quality, row.Quality);
  EXPECT_EQ(bun.effectPath, row.effectPath);
  EXPECT_EQ(bun.getCount, 1);
  // The owned special is never offered again; the owned general is.
  EXPECT_TRUE(w.bm->InZheChancedBuff(9021));
  EXPECT_FALSE(w.bm->InZheChancedBuff(9004));

  // A new battle forgets the picks and the guide mode, not the wave counter.
  w.bm->isInNewPlatGuite = true;
  w.bm->addHitWithRound = 2;
  w.bm->Claer();
  EXPECT_TRUE(w.bm->buffs.empty());
  EXPECT_FALSE(w.bm->isInNewPlatGuite);
  EXPECT_EQ(w.bm->addHitWithRound, 2);
}

TEST(BuffManagerPicks, AWaveStartCountsOnlyWhileCountingIsOnUpToFour) {
  ManagerWorld w;
  w.bm->Init(nullptr);
  // Counting is still off after Init, so this wave start is heard but must leave the counter at 0.
  GameAction::AddRound.Raise();
  EXPECT_EQ(w.bm->addHitWithRound, 0);
  w.bm->isAddRound = true;
  std::vector<int> seen;
  for (int wave = 0; wave < 6; ++wave) {
    GameAction::AddRound.Raise();
    seen.push_back(w.bm->addHitWithRound);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 4, 4}));
}

TEST(BuffManagerPicks, APickInBattleReachesTheTowersAndTheExperienceBuffSwitchesTheBonusOn) {
  testing_support::BattleWorld b;
  b.OpenBattle(2, {1011, 1031});
  BuffManager* bm = BuffManager::Instance;
  ASSERT_NE(bm, nullptr);
  // The crab landing point reads the monster path through this link; in a real battle it is set
  // without the test's help.
  ASSERT_EQ(bm->desertBattlePlane, b.plane);
  std::vector<int> reached;
  GameAction::BuffToTowers.Add([&reached](Buff* buff) { reached.push_back(buff->id); });
  bm->AddBuff(9004);
  // 9004 is an ordinary general buff. Checking after it shows that the later change comes from
  // 9910 and not from picking as such.
  EXPECT_FALSE(GameController::Instance->isAddEXP);
  bm->AddBuff(9910);
  EXPECT_TRUE(GameController::Instance->isAddEXP);
  EXPECT_EQ(reached, (std::vector<int>{9004, 9910}));
}

// ---- the crab landing point ----

TEST(BuffManagerCrab, TheLandingPointLiesAtOrAheadOfTheMonsterAndNeverInTheLastSegmentsSecondHalf) {
  struct Case {
    const char* name;
    int segment;  // from the end of the path when negative
    float progress;
    int seg;
    std::vector<float> reals;
    std::pair<float, float> firstBounds;
    float t;
  };
  // A path of n points has n - 1 segments, so -2 means the last one. A draw in the monster's own
  // segment starts at its progress, a draw in the next one at 0. In the last segment 0.8 is past
  // the middle, so a second draw is made and 0.25 is taken.
  const Case cases[] = {
      {"its own segment from its progress", 0, 0.3f, 0, {0.6f}, {0.3f, 1}, 0.6f},
      {"the next segment from its start", 0, 0.3f, 1, {0.2f}, {0, 1}, 0.2f},
      {"the last segment's first half", -2, 0.1f, -2, {0.4f}, {0.1f, 1}, 0.4f},
      {"the last segment's second half is drawn again", -2, 0.1f, -2, {0.8f, 0.25f}, {0.1f, 1}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::BattleWorld b;
    b.OpenBattle(2, {1011});
    const int n = int(b.plane->monsterPath.size());
    // Four points give three segments, so neither segment 0 nor segment 1 is the last and the
    // first two cases stay clear of its special rule.
    ASSERT_GE(n, 4);
    const int segment = c.segment < 0 ? n + c.segment : c.segment;
    const int seg = c.seg < 0 ? n + c.seg : c.seg;
    b.PlaceMonsters({{segment, c.progress}});
    // The battle's own manager draws real random numbers, so a scripted one is added beside it and
    // has to be given the plane by hand.
    auto& bm = b.world.CreateObject("Crab").AddComponent<ScriptedBuffManager>();
    bm.desertBattlePlane = b.plane;
    bm.ints = {seg};
    bm.reals.assign(c.reals.begin(), c.reals.end());
    const engine::Vec3 at = bm.GetCarbPos();
    // The upper bound is exclusive. With 6 points, segment 0 draws from 0 to 2 and may land in 0
    // or 1, while the last segment, 4, draws from 4 to 5 and stays where it is, since a next
    // segment would need a point beyond the path.
    EXPECT_EQ(bm.intBounds[0], std::make_pair(segment, segment < n - 2 ? segment + 2 : n - 1));
    EXPECT_EQ(bm.realBounds[0], c.firstBounds);
    if (c.reals.size() > 1) {
      EXPECT_EQ(bm.realBounds[1], std::make_pair(0.0f, 0.5f));
    }
    const engine::Vec3 want = engine::Lerp(b.plane->monsterPath[size_t(seg)], b.plane->monsterPath[size_t(seg) + 1], c.t);
    EXPECT_NEAR(at.x, want.x, 1e-3);
    EXPECT_NEAR(at.y, want.y, 1e-3);
  }
}

}  // namespace

// ---- the two further rolls and the debuff table that no offer uses ----

namespace {

TEST(BuffManagerOtherRolls, TheRollOfNowGivesEachPoolUpToItsBoundary) {
  // The shares of this roll are 500 special, 300 green, 150 blue and 50 purple out of 1000; the
  // three single buffs have none.
  const struct {
    int r;
    int id;
  } cases[] = {{0, 501}, {499, 501}, {500, 502}, {799, 502}, {800, 503}, {949, 503}, {950, 504}, {999, 504}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    ManagerWorld w;
    w.OnePerPool();
    w.bm->ints = {c.r, 0};
    EXPECT_EQ(w.bm->RandomBuffIDNow(), c.id);
    EXPECT_EQ(w.bm->intBounds.front(), std::make_pair(0, 1000));
  }
}

TEST(BuffManagerOtherRolls, TheTwoStepRollTakesSpecialsBelowSixtyAndWidensTheOrdinaryShareWithEachCountedPick) {
  // A first roll below 60 ends in the special pool. Otherwise the second roll is held against 80
  // plus 10 for each counted pick: with one pick 89 is still ordinary and 90 is purple. With two
  // the limit is 100, which no roll reaches, so purple stops coming.
  const struct {
    int count;
    int first;
    int second;  // -1: no second roll
    int id;
  } cases[] = {
      {0, 0, -1, 501},  {0, 59, -1, 501}, {0, 60, 0, 502},  {0, 99, 79, 502}, {0, 99, 80, 504},
      {1, 99, 89, 502}, {1, 99, 90, 504}, {2, 99, 99, 502}, {5, 99, 99, 502},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.first << " " << c.second);
    ManagerWorld w;
    w.OnePerPool();
    w.bm->BlueGeneralBuffs.clear();  // the green and blue draw then shows as 502
    w.bm->count = c.count;
    w.bm->ints = {c.first};
    if (c.second >= 0) w.bm->ints.push_back(c.second);
    // The last value is the index into the chosen pool and has to follow the rolls, since the
    // script is used front first.
    w.bm->ints.push_back(0);
    engine::log::Capture cap;
    EXPECT_EQ(w.bm->RandomBuffID(), c.id);
    EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "第一次随机数是" + std::to_string(c.first)));
    if (c.second >= 0) {
      // The cap matters for larger counts: with 5 picks the sum is 130, but the log must show 100.
      const int below = std::min(80 + 10 * c.count, 100);
      EXPECT_TRUE(cap.Contains(engine::log::Level::Info,
                               "第二次随机数是" + std::to_string(c.second) + ",小于" + std::to_string(below)));
    }
  }
}

TEST(BuffManagerOtherRolls, AnEmptyPoolGivesNoId) {
  ManagerWorld w;
  // Nothing fills the pools here, and 10 falls in the special share of both rolls. Unlike
  // GetBuffId, these two do not roll again on an empty pool but return 0.
  w.bm->ints = {10, 0, 0};
  EXPECT_EQ(w.bm->RandomBuffIDNow(), 0);
  w.bm->ints = {10};
  EXPECT_EQ(w.bm->RandomBuffID(), 0);
}

TEST(BuffManagerOtherRolls, TheDebuffTableHoldsAFreshDebuffForEveryValueIdWithOne) {
  ManagerWorld w;
  w.bm->InitBuffDic();
  for (int id : {10004, 10008, 90023, 90036, 99007, 99999}) {
    // A failed lookup must stop the test here, because at() on the next line would throw for a
    // missing id.
    ASSERT_TRUE(w.bm->buffDic.count(id)) << id;
    EXPECT_NE(w.bm->buffDic.at(id), nullptr);
  }
  for (int towerOnly : {10010, 90030, 90032, 1021, 99001}) EXPECT_FALSE(w.bm->buffDic.count(towerOnly)) << towerOnly;
  // A shared object would let the state of one debuff show up under the other id.
  EXPECT_NE(w.bm->buffDic.at(10004), w.bm->buffDic.at(90020)) << "one object each";
}

}  // namespace
