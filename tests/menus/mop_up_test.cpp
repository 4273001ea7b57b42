// The sweep and idle pop-up: the free and video sweeps with their refusals, the idle units and
// their carry-over, the daily reset, and the share that pays a reward once more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/player.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/SceneStates.hpp"
#include "framework/UIFacade.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/MopUpPlane.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"
#include "support/ui_hub.hpp"

using engine::automation::AdOutcome;
using testing_support::ShopWorld;
using testing_support::TestNow;
using testing_support::Tipped;

namespace {

const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";
// Built from kTab, which must therefore stay defined above it: globals in one source file are
// initialised from top to bottom.
const std::string kMopUp = kTab + "/MopUpPlane";
const std::string kBottomBar = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/downImage";

// Two levels cleared, the carousel on level 2.
struct MopUpWorld : ShopWorld {
  // Stays null when the hub or its battle tab is not there, so tests check atHub and tab before
  // calling plane(), which dereferences it without a test.
  MainToBattlePlane* tab = nullptr;
  MopUpWorld() {
    if (UIFacade* ui = testing_support::Hub()) tab = ui->GetPanel<MainToBattlePlane>("MainToBattlePlane");
    if (!tab) return;
    // Both values are set before UpdateUI, which redraws the tab from them; the pop-up then works
    // on level 2, whose rewards the tests below count on.
    player().levelState = 2;
    GameManager::Instance->nowLevel = 2;
    tab->UpdateUI();
  }
  MopUpPlane& plane() { return *tab->mopUpPlane; }
  testing::AssertionResult Open() { return Click(kTab + "/MopUpButton"); }
  // The fragments of the tower whose card id is given.
  int CardFragments(int cardId) {
    // Fragments are kept per tower type and not per card, so the card id is first turned into its
    // type through the tower table.
    return testing_support::Fragments(bag(), DataManager::Instance()->towersData.GettowersExcelItem(cardId)->Type);
  }
};

TEST(MopUpPlane, TheSweepButtonOpensThePanelOverTheTabAndHidesTheBottomBarUntilClosed) {
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  ASSERT_TRUE(w.Open());
  EXPECT_TRUE(w.Active(kMopUp));
  EXPECT_FALSE(w.Active(kBottomBar));
  EXPECT_EQ(w.TextAt(kMopUp + "/titleText"), "2.豆浆街口");
  EXPECT_EQ(w.TextAt(kMopUp + "/mopUpCountText"), "今日免费剩余3次");
  ASSERT_TRUE(w.Click(kMopUp + "/but_Close"));
  EXPECT_FALSE(w.Active(kMopUp));
  EXPECT_TRUE(w.Active(kBottomBar));
}

struct SweepCase {
  const char* name;
  int sweeps;
  int power;
  int levelState;
  const char* tip;  // empty: swept
};
void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class MopUpFreeSweeps : public testing::TestWithParam<SweepCase> {};

// A refusal must leave power, sweeps and coins untouched. A paid sweep must show up both in memory
// and in the stored record.
TEST_P(MopUpFreeSweeps, AFreeSweepCostsFivePowerAndPaysTheLevelsSweepRow) {
  const SweepCase& c = GetParam();
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  ASSERT_TRUE(w.Open());
  PlayerData& p = w.player();
  p.mopUpCount = c.sweeps;
  p.power = c.power;
  p.levelState = c.levelState;
  // The panel was opened before the record was changed, so it has to be redrawn for its buttons to
  // match the case.
  w.plane().UpdateUI();
  const int coins = p.coin;
  const int fragments = w.CardFragments(1021);
  // With no free sweeps left the button is hidden and cannot be clicked, so its handler is invoked
  // directly to reach the refusal.
  if (c.sweeps <= 0) {
    w.plane().but_MopUp->onClick.Invoke();
  } else {
    ASSERT_TRUE(w.Click(kMopUp + "/but_MopUp"));
  }
  // Looks at the first character: an empty tip means that the sweep is expected to go through.
  if (*c.tip) {
    EXPECT_TRUE(Tipped(c.tip));
    EXPECT_EQ(p.power, c.power);
    EXPECT_EQ(p.mopUpCount, c.sweeps);
    EXPECT_EQ(p.coin, coins);
    return;
  }
  // Level 2's sweep row: 130 coins and 3 fragments of its tower.
  EXPECT_EQ(p.power, c.power - 5);
  EXPECT_EQ(p.mopUpCount, c.sweeps - 1);
  EXPECT_EQ(p.coin, coins + 130);
  EXPECT_EQ(w.CardFragments(1021), fragments + 3);
  EXPECT_EQ(w.StoredPlayer().power, c.power - 5);
  EXPECT_EQ(w.StoredPlayer().coin, coins + 130);
  w.Settle();
  EXPECT_EQ(w.TileTexts(), (std::vector<std::string>{"X130", "x3"}));
  // The video button takes over once the free sweeps are gone: starting from 1 leaves 0 and shows
  // it, starting from 3 leaves 2 and does not.
  EXPECT_EQ(w.Active(kMopUp + "/but_MopUpVideo"), c.sweeps == 1);
}

// The power cases sit on both sides of the price: 5 is just enough and leaves 0, 4 is refused.
INSTANTIATE_TEST_SUITE_P(Checks, MopUpFreeSweeps,
                         testing::Values(SweepCase{"swept", 3, 5, 2, ""}, SweepCase{"last_free_one", 1, 30, 2, ""},
                                         SweepCase{"no_sweeps_left", 0, 30, 2, "扫荡次数不足"},
                                         SweepCase{"four_power", 3, 4, 2, "体力不足"},
                                         SweepCase{"nothing_cleared", 3, 30, 0, "请通关第一关"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MopUpPlane, VideoSweepsFollowTheFreeOnesForNoPowerAndEndAfterFive) {
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  PlayerData& p = w.player();
  p.mopUpCount = 0;
  // Starts with one video sweep left instead of the daily five, so a single watched video reaches
  // the end.
  p.refVideoSaoDangCount = 1;
  ASSERT_TRUE(w.Open());
  EXPECT_FALSE(w.Active(kMopUp + "/but_MopUp"));
  EXPECT_EQ(w.TextAt(kMopUp + "/mopUpCountText"), "广告获取奖励次数1");
  const int power = p.power, coins = p.coin;
  // A video closed early uses up no try and pays nothing; only the watched one below does both.
  w.NextVideo(AdOutcome::Closed);
  ASSERT_TRUE(w.Click(kMopUp + "/but_MopUpVideo"));
  EXPECT_EQ(p.refVideoSaoDangCount, 1);
  EXPECT_EQ(p.coin, coins);
  w.NextVideo(AdOutcome::Watched);
  ASSERT_TRUE(w.Click(kMopUp + "/but_MopUpVideo"));
  EXPECT_EQ(p.refVideoSaoDangCount, 0);
  EXPECT_EQ(p.coin, coins + 130);
  EXPECT_EQ(p.power, power);
  EXPECT_EQ(w.StoredPlayer().coin, coins + 130);
  w.gift().Close();
  ASSERT_TRUE(w.Click(kMopUp + "/but_MopUpVideo"));
  EXPECT_TRUE(Tipped("扫荡次数太多了，明天再来吧"));
}

// A marker far outside the minutes used in the table. It is compared exactly, so it must be passed
// on unchanged.
constexpr double kToNow = 1e9;

struct IdleCase {
  const char* name;
  double minutesIdle;
  int units;         // paid
  double startMoves;  // minutes; kToNow: to now
  const char* clock;
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

class MopUpIdle : public testing::TestWithParam<IdleCase> {};

// Paying moves the start forward by the paid half hours instead of setting it to now. After 89
// minutes 2 units are paid and the start moves 60 minutes, so 29 minutes still count towards the
// next unit.
TEST_P(MopUpIdle, IdleUnitsAreWholeHalfHoursUpToSixteenAndTheUnfinishedSpanCarriesOver) {
  const IdleCase& c = GetParam();
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  // Read once and later compared exactly with the moved start, so the test relies on this clock
  // standing still while frames run.
  const engine::DateTime now = w.game.clock->LocalNow();
  const engine::DateTime start = now.AddSeconds(-c.minutesIdle * 60);
  w.plane().playerGuaJITime = start;
  ASSERT_TRUE(w.Open());
  w.Settle(2);
  EXPECT_EQ(w.TextAt(kMopUp + "/timeText"), c.clock);
  PlayerData& p = w.player();
  const int coins = p.coin;
  ASSERT_TRUE(w.Click(kMopUp + "/but_GetGift"));
  // Level 2's idle row: 100 coins and 2 green fragments an hour.
  EXPECT_EQ(p.coin, coins + 100 * c.units / 2);
  if (c.units == 0) {
    EXPECT_TRUE(Tipped("等会儿再领取吧"));
  }
  const engine::DateTime moved = c.startMoves == kToNow ? now : start.AddSeconds(c.startMoves * 60);
  EXPECT_EQ(w.plane().playerGuaJITime, moved);
  EXPECT_EQ(p.IDleTime, moved.ToGeneralString());
  EXPECT_EQ(w.StoredPlayer().IDleTime, moved.ToGeneralString());
}

// Ten hours hold 20 half hours, but 16 are paid, and the start jumps to now, so the surplus is
// lost. A start 61 minutes ahead gives -61 / 30, cut towards zero to -2: nothing is paid, yet the
// start moves back 60 minutes and ends one minute ahead of now.
INSTANTIATE_TEST_SUITE_P(Spans, MopUpIdle,
                         testing::Values(IdleCase{"twenty_nine_minutes", 29, 0, 0, "00:29:00"},
                                         IdleCase{"eighty_nine_minutes", 89, 2, 60, "01:29:00"},
                                         IdleCase{"three_units", 95, 3, 90, "01:35:00"},
                                         IdleCase{"just_under_eight_hours", 479, 15, 450, "07:59:00"},
                                         IdleCase{"ten_hours", 600, 16, kToNow, "08:00:00"},
                                         IdleCase{"start_in_the_future", -61, 0, -60, "00:00:00"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rounding happens once, on the total: 75 * 3 / 2 is 112.5 and pays 112, while cutting each unit
// to 37 first would pay 111.
TEST(MopUpPlane, AnIdleRowPaysHalfItsHourlyAmountsPerUnitCutDown) {
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  for (SweepRewardExcelItem& row : DataManager::Instance()->sweepRewardExcelData.items)
    if (row.id > 5900 && row.LevelID == 2) row.GoldReward = 75;
  const int coins = w.player().coin;
  w.plane().GetGuaJiGift(2, 3);
  EXPECT_EQ(w.player().coin, coins + 112);
}

TEST(MopUpPlane, TheServerDayRestoresTheSweepsOnceADay) {
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  PlayerData& p = w.player();
  p.mopUpCount = 3;
  p.refVideoSaoDangCount = 0;
  GameManager::Instance->severTime = TestNow().AddDays(1);
  GameAction::RefShopAndActivityPlane.Raise();
  EXPECT_EQ(p.mopUpCount, 3);
  EXPECT_EQ(p.refVideoSaoDangCount, 5);
  EXPECT_EQ(w.StoredPlayer().refVideoSaoDangCount, 5);
  p.mopUpCount = 1;
  p.refVideoSaoDangCount = 2;
  // Raised again under the same server day: the partly used counts must survive, so the reset
  // hangs on the date and not on the event.
  GameAction::RefShopAndActivityPlane.Raise();
  EXPECT_EQ(p.mopUpCount, 1);
  EXPECT_EQ(p.refVideoSaoDangCount, 2);
}

// The first payment is 130 coins and 3 fragments; the callback pays the same again and the tiles
// change to the sums, 260 and 6.
TEST(MopUpPlane, ASuccessfulShareOfASweepPaysItOnceMoreShowingTheDoubledAmounts) {
  MopUpWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  const int coins = w.player().coin;
  const int fragments = w.CardFragments(1021);
  w.plane().GetMopUpGift(2);
  w.gift().SucceedCallback(true);
  EXPECT_EQ(w.player().coin, coins + 260);
  EXPECT_EQ(w.CardFragments(1021), fragments + 6);
  w.Settle();
  EXPECT_EQ(w.TileTexts(), (std::vector<std::string>{"X260", "x6"}));
  EXPECT_EQ(w.StoredPlayer().coin, coins + 260);
}

// A save played out yesterday: sweeps, free coins and diamonds, re-rolls and the endless tries used.
PlayerData UsedUpYesterday() {
  // One string serves all the date fields below, so each daily reset finds its own stamp a day
  // old.
  const std::string yesterday = TestNow().AddDays(-1).ToGeneralString();
  PlayerData p;
  p.playerID = "old-player";
  p.Version = "0.1";
  p.boxRewardLevelRecord.emplace();
  p.boxRewardLevelToId.emplace();
  p.levelState = 3;
  p.GuiteOver = true;
  p.timeDay = yesterday;
  p.mopUpCount = 0;
  p.refVideoSaoDangCount = 0;
  p.refSaoDangTime = yesterday;
  p.canGetCoin = false;
  p.freeCoinCount = 2;
  p.time = yesterday;
  p.canGetDiamond = false;
  p.freeDiamondCount = 1;
  p.timeDiamond = yesterday;
  p.refCount = 3;
  p.specialRefTime = yesterday;
  return p;
}

TEST(DailyResets, AColdStartOnANewDayRestoresTheSweepsAndTheShopOnceAndAReloadThatDayNothing) {
  testing_support::GameWorld g;
  g.store().SetString("PlayerData.txt", engine::json::ToJson(UsedUpYesterday()));
  g.Boot();
  ASSERT_TRUE(testing_support::RunToHub(g.player));
  // Lets two frames run after the hub is reached before the restored values are read.
  g.player.Frames(2);
  PlayerData& p = DataManager::Instance()->playerData;
  EXPECT_EQ(p.mopUpCount, 3);
  EXPECT_EQ(p.refVideoSaoDangCount, 5);
  EXPECT_TRUE(p.canGetCoin);
  EXPECT_EQ(p.freeCoinCount, 10);
  EXPECT_TRUE(p.canGetDiamond);
  EXPECT_EQ(p.freeDiamondCount, 10);
  EXPECT_EQ(p.refCount, 20);
  EXPECT_EQ(DataManager::Instance()->endLessDate.count, 3);
  // Parses what was really written, since values restored only in memory would be lost at the next
  // start.
  auto stored = engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt", ""));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->refVideoSaoDangCount, 5);
  EXPECT_EQ(stored->freeCoinCount, 10);

  // The day's offers used again; the main scene loads again the same day.
  p.mopUpCount = 1;
  p.refVideoSaoDangCount = 2;
  p.canGetCoin = false;
  p.freeCoinCount = 4;
  p.refCount = 7;
  DataManager::Instance()->endLessDate.count = 1;
  // Saved before the scene change so that the store agrees with memory, whichever of the two the
  // reload reads.
  DataManager::Instance()->SaveData(true);
  testing_support::Hub()->ChangeSceneState(std::make_unique<MainSceneState>(testing_support::Hub()));
  ASSERT_TRUE(testing_support::RunToHub(g.player));
  g.player.Frames(2);
  // Fetched anew after the reload instead of going on with the reference taken before it.
  PlayerData& again = DataManager::Instance()->playerData;
  EXPECT_EQ(again.mopUpCount, 1);
  EXPECT_EQ(again.refVideoSaoDangCount, 2);
  EXPECT_FALSE(again.canGetCoin);
  EXPECT_EQ(again.freeCoinCount, 4);
  EXPECT_EQ(again.refCount, 7);
  EXPECT_EQ(DataManager::Instance()->endLessDate.count, 1);
}

}  // namespace
