/*
 * Boots the game with a fake clock and store, plays through to the main hub and checks what the
 * player sees there, what is saved and which analytics events go out. HubWorld does the booting
 * and finds objects by path under the hub, so a test acts through clicks, frames or direct calls
 * and then reads texts and active flags. Player data, sent events, badges and the developer switch
 * live in singletons or statics shared with the game code, so a test clears the event list just
 * before the step it measures. Stored power is the thread through the first half: it grows by one
 * every 180 seconds up to 30, either caught up from a saved stamp or counted live.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIManager.hpp"
#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/sdk/VeyPublisher.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;
using testing_support::TestNow;

namespace {

// Names come in the order sent, from the same list that tests empty through TDAnalyticsManager, so
// an index here matches the index in its sent vector.
std::vector<std::string> EventNames() { return testing_support::SentEventNames(); }
int Plays(const char* clip) { return testing_support::ClipPlays(clip); }

const std::string kHub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)";

// A booted game standing on the hub. The hub pointer stays null when the hub is not reached, which
// is why tests assert it before doing anything else.
struct HubWorld {
  GameWorld g;
  MainPlaneCopyWithQuillaroPlane* hub = nullptr;

  explicit HubWorld(bool developer = false) {
    // Set before Boot so that the hub is already built under the wanted setting. It is a static,
    // so assigning it in both cases also undoes what an earlier test left.
    DeveloperSwitch::on = developer;
    g.Boot();
    if (!RunToHub(g.player)) return;
    hub = Hub()->GetPanel<MainPlaneCopyWithQuillaroPlane>("MainPlaneCopyWithQuillaroPlane");
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  engine::GameObject* At(const std::string& path) { return g.world.Find(kHub + "/" + path); }
  // A missing object counts as not active, and so does one that is itself on but hangs under a
  // parent that is off.
  bool Active(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    engine::GameObject* go = At(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  testing::AssertionResult Click(const std::string& path) { return ClickPath(g.player, kHub + "/" + path); }
};

// Uses the pattern the game itself saves with, so stamps can be compared as plain strings;
// anything finer than the pattern holds is lost.
std::string Stamp(engine::DateTime t) { return t.Format(kLastPowerChangePattern); }

TEST(MainHub, AFreshSaveOpensOnTheBattleTabWithPowerFilledAndTheBarsOnTop) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  // A new record has no power stamp: the catch-up fills power to the cap and stamps now.
  EXPECT_EQ(w.player().power, 30);
  EXPECT_EQ(w.player().lastPowerChange, Stamp(TestNow()));
  EXPECT_EQ(w.Text("topImage/Power/text_Power"), "30/30");
  EXPECT_EQ(w.Text("topImage/Coin/text_Icon"), std::to_string(w.player().coin));
  // With power at the cap the countdown rests at one whole interval of 180 seconds.
  EXPECT_FLOAT_EQ(w.hub->reTime, 180);

  for (const char* tab : {"MainToShopPlane(Clone)", "MainToBagPlane(Clone)", "MainToActivityPlane(Clone)"})
    EXPECT_FALSE(w.Active(tab)) << tab;
  EXPECT_TRUE(w.Active("MainToBattlePlane(Clone)"));
  EXPECT_TRUE(w.Active("downImage/BattleToggle/greenImage"));
  EXPECT_FALSE(w.Active("downImage/BagToggle/greenImage"));
  // The bag tab is entered and left once on the way to the battle tab.
  std::vector<std::string> events = EventNames();
  // Events sent before the bag tab first opens are skipped; only the three from there on are
  // compared, in order.
  auto open = std::find(events.begin(), events.end(), "UI_Towers_Open");
  ASSERT_NE(open, events.end());
  EXPECT_EQ(std::vector<std::string>(open, open + 3),
            (std::vector<std::string>{"UI_Towers_Open", "UI_Towers_Close", "UI_Battle_Open"}));

  // The tabs hang under the hub, drawn below its two bars.
  const auto& children = w.hub->transform().children();
  // Guards the size() - 2 index below, which would wrap around on an empty list. Later children
  // are drawn over earlier ones, so the two bars must be the last two.
  ASSERT_GE(children.size(), 2u);
  EXPECT_EQ(children[children.size() - 2]->gameObject().name(), "topImage");
  EXPECT_EQ(children.back()->gameObject().name(), "downImage");
  // The hub hides the banner the build phase showed.
  EXPECT_EQ(Korvane::VeyPublisher::Of(w.g.world).bannerPosition, "");
}

// One starting record and what a single RePowerTime call must make of it. The countdown is the
// number of seconds left until the next unit.
struct CatchUpCase {
  const char* name;
  int power;
  std::string stamp;  // empty: no stamp
  int powerAfter;
  float countdown;
  std::string stampAfter;
  int units;  // one "One_Power_Number" event of 1 for each
};

void PrintTo(const CatchUpCase& c, std::ostream* os) { *os << c.name; }

class MainHubCatchUp : public testing::TestWithParam<CatchUpCase> {};

// Overwrites the record the boot has already filled, then runs the catch-up by hand. The saved
// text must hold the resulting power even in cases that grant nothing, so the call saves each
// time, not just after a grant.
TEST_P(MainHubCatchUp, GrantsTheUnitsEarnedSinceTheStampAndCountsTheRestTowardsTheNext) {
  const CatchUpCase& c = GetParam();
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  w.player().power = c.power;
  // An empty string in the table becomes a missing stamp, which is a different input from an
  // unreadable one such as "yesterday".
  w.player().lastPowerChange = c.stamp.empty() ? std::nullopt : std::optional<std::string>(c.stamp);
  TDAnalyticsManager::instance().sent.clear();

  EXPECT_NEAR(w.hub->RePowerTime(), c.countdown, 0.01);
  EXPECT_EQ(w.player().power, c.powerAfter);
  EXPECT_EQ(w.player().lastPowerChange, c.stampAfter);
  std::vector<int> reported;
  for (const AnalyticsEvent& e : TDAnalyticsManager::instance().sent)
    if (e.name == "One_Power_Number") reported.push_back(std::get<int>(e.properties.at("num")));
  // Builds a list of as many ones as units are expected, so five units must arrive as five events
  // of 1 and not as one event of 5.
  EXPECT_EQ(reported, std::vector<int>(size_t(c.units), 1));
  // Every grant is saved.
  EXPECT_NE(w.g.store().GetString("PlayerData.txt", "").find(fmt::format("\"power\":{}", c.powerAfter)),
            std::string::npos);
}

// The expected stamps are exact strings made from this time, so the clock of each booted world has
// to start at the same moment.
const engine::DateTime kNow = TestNow();
// Whole intervals are granted and the remainder is kept by moving the stamp: 1000 s is 5 units of
// 180 s, with 100 s left over, so the stamp becomes now minus 100 s and 80 s remain. Reaching the
// cap drops the remainder instead: from 29, 400 s would give 2 units, but one fits, and the stamp
// becomes now.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainHubCatchUp,
    testing::Values(
        CatchUpCase{"FiveUnitsIn1000s", 20, Stamp(kNow.AddSeconds(-1000)), 25, 80, Stamp(kNow.AddSeconds(-100)), 5},
        CatchUpCase{"OneUnitThenTheCap", 29, Stamp(kNow.AddSeconds(-400)), 30, 180, Stamp(kNow), 1},
        CatchUpCase{"AboveTheCapNothingGrows", 35, Stamp(kNow.AddSeconds(-400)), 35, 180, Stamp(kNow), 0},
        CatchUpCase{"NotYetAUnit", 10, Stamp(kNow.AddSeconds(-30)), 10, 150, Stamp(kNow.AddSeconds(-30)), 0},
        // A clock put back leaves the stamp ahead of it: the wait starts anew, one unit long.
        CatchUpCase{"StampInTheFutureStartsTheWaitAnew", 10, Stamp(kNow.AddSeconds(100)), 10, 180, Stamp(kNow), 0},
        CatchUpCase{"StampCenturiesAheadStartsTheWaitAnew", 10, "9000-01-01 00:00:00", 10, 180, Stamp(kNow), 0},
        CatchUpCase{"UnreadableStampFillsUp", 12, "yesterday", 30, 180, Stamp(kNow), 18},
        CatchUpCase{"NoStampFillsUp", 0, "", 30, 180, Stamp(kNow), 30},
        CatchUpCase{"AStampDaysOldFillsUp", 2, Stamp(kNow.AddDays(-3)), 30, 180, Stamp(kNow), 28},
        CatchUpCase{"ExactlyOneInterval", 5, Stamp(kNow.AddSeconds(-180)), 6, 180, Stamp(kNow), 1}),
    [](const testing::TestParamInfo<CatchUpCase>& info) { return std::string(info.param.name); });

// Five days are worth 2400 units, which would not lift -10000 above zero, so a result of 30 shows
// that the stock was raised to zero first. INT_MIN is tried as well because 30 minus INT_MIN does
// not fit in an int.
TEST(MainHub, ATamperedStockFarBelowZeroIsReadAsZeroSoTheCatchUpAtStartGrantsThirtyUnits) {
  for (int stock : {-10000, INT_MIN}) {
    SCOPED_TRACE(stock);
    GameWorld g;
    PlayerData saved;
    saved.playerID = "tampered";
    saved.Version = "0.1";
    saved.levelState = 3;
    saved.power = stock;
    saved.lastPowerChange = Stamp(TestNow().AddDays(-5));
    // The record goes into the store before Boot, since loading is the step under test; HubWorld
    // cannot be used because its constructor boots at once.
    g.store().SetString("PlayerData.txt", engine::json::ToJson(saved));
    g.Boot();
    ASSERT_TRUE(RunToHub(g.player));
    EXPECT_EQ(DataManager::Instance()->playerData.power, 30);
    int units = 0;
    for (const AnalyticsEvent& e : TDAnalyticsManager::instance().sent)
      if (e.name == "One_Power_Number") {
        EXPECT_EQ(std::get<int>(e.properties.at("num")), 1);
        ++units;
      }
    EXPECT_EQ(units, 30);
  }
}

// The first call moves the stamp to 100 s ago. Ten seconds later 110 s have passed since it,
// leaving 70 s and no further unit; with the stamp left at 1000 s ago the same five units would be
// paid again.
TEST(MainHub, ARestartLaterContinuesTheCountdownWithoutGrantingTwice) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  w.player().power = 20;
  w.player().lastPowerChange = Stamp(TestNow().AddSeconds(-1000));
  ASSERT_NEAR(w.hub->RePowerTime(), 80, 0.01);
  w.g.clock->Advance(10);
  EXPECT_NEAR(w.hub->RePowerTime(), 70, 0.01);
  EXPECT_EQ(w.player().power, 25);
}

// Unlike the catch-up, a unit gained while the hub is open sends no event. Sixty frames are one
// second, so the unit falls due halfway and about 179.5 s remain, shown as 2:59.
TEST(MainHub, TheLiveCountdownGrantsAUnitWithoutReportingAndStopsAtTheCap) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  w.player().power = 28;
  w.hub->reTime = 0.5f;
  TDAnalyticsManager::instance().sent.clear();
  w.g.player.Frames(60);
  EXPECT_EQ(w.player().power, 29);
  EXPECT_EQ(w.Text("topImage/Power/text_Power"), "29/30");
  EXPECT_EQ(w.Text("topImage/Power/FlashTime"), "2:59");
  EXPECT_EQ(w.player().lastPowerChange, Stamp(w.g.world.clock().LocalNow()));
  EXPECT_TRUE(EventNames().empty());

  w.hub->reTime = 0.1f;
  w.g.player.Frames(30);
  EXPECT_EQ(w.player().power, 30);
  EXPECT_EQ(w.Text("topImage/Power/FlashTime"), "");
  // Ten more seconds at the cap: a spent countdown that went on granting every frame would carry
  // power past 30 here.
  w.g.player.Frames(600);
  EXPECT_EQ(w.player().power, 30);
}

// Fractions are cut off, not rounded: 59.9 gives 0:59 and 179.6 gives 2:59. 125 is two minutes and
// 5 seconds, padded to 2:05.
TEST(MainHub, TheCountdownShowsMinutesAndTwoDigitSeconds) {
  const std::pair<float, const char*> cases[] = {{179.6f, "2:59"}, {180, "3:00"}, {5, "0:05"},
                                                 {59.9f, "0:59"},  {60, "1:00"},  {125, "2:05"}, {0, "0:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MainPlaneCopyWithQuillaroPlane::TimeShow(seconds), text);
}

TEST(MainHub, TheRefreshReportsOnlyChangedBalancesButAlwaysSaves) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  int couponEvents = 0;
  // The handler captures a local by reference while the action is static, so it must be removed
  // before the test returns or a later raise would write to a dead variable.
  auto token = GameAction::ChancefreeAdCouponsIcon.Add(std::function<void(int)>([&](int) { ++couponEvents; }));
  TDAnalyticsManager::instance().sent.clear();
  // A change that is no balance: it must reach the store without causing an event.
  w.player().levelState = 7;
  w.hub->UpdatePanel();
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(couponEvents, 0);
  EXPECT_NE(w.g.store().GetString("PlayerData.txt", "").find("\"levelState\":7"), std::string::npos);

  w.player().coin += 250;
  w.player().diamond = 42;
  w.player().freeAdCouponsCount = 3;
  w.hub->UpdatePanel();
  ASSERT_EQ(EventNames(), (std::vector<std::string>{"Current_Coin_hold", "Current_Gem_hold"}));
  EXPECT_EQ(std::get<int>(TDAnalyticsManager::instance().sent[1].properties.at("num")), 42);
  EXPECT_EQ(w.Text("topImage/Diamond/text_Diamond"), "42");
  EXPECT_EQ(w.Text("topImage/Coupons/but_Coupons/text_freeAdCoupons"), "3");
  EXPECT_EQ(couponEvents, 1);
  GameAction::ChancefreeAdCouponsIcon.Remove(token);
}

TEST(MainHub, ClickingATabShowsItsPanelHidesTheOtherAndKeepsTheBarsOnTop) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  TDAnalyticsManager::instance().sent.clear();
  // The click sound is compared with an earlier count, so plays before this point do not matter.
  const int sounds = Plays("1按钮点击");
  ASSERT_TRUE(w.Click("downImage/ShopToggle"));
  EXPECT_TRUE(w.Active("MainToShopPlane(Clone)"));
  EXPECT_FALSE(w.Active("MainToBattlePlane(Clone)"));
  EXPECT_TRUE(w.Active("downImage/ShopToggle/greenImage"));
  EXPECT_FALSE(w.Active("downImage/BattleToggle/greenImage"));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"UI_Battle_Close", "UI_Shop_Open"}));
  EXPECT_EQ(Plays("1按钮点击"), sounds + 1);
  EXPECT_EQ(w.hub->transform().children().back()->gameObject().name(), "downImage");

  // The selected tab's toggle stays on when touched again, and the tab is entered again.
  TDAnalyticsManager::instance().sent.clear();
  ASSERT_TRUE(w.Click("downImage/ShopToggle"));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"UI_Shop_Open"}));
  EXPECT_TRUE(w.Active("MainToShopPlane(Clone)"));

  ASSERT_TRUE(w.Click("downImage/ActivityToggle"));
  EXPECT_TRUE(w.Active("MainToActivityPlane(Clone)"));
  EXPECT_FALSE(w.Active("MainToShopPlane(Clone)"));
}

TEST(MainHub, TheCoinPlusButtonSwitchesToTheShop) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  ASSERT_TRUE(w.Click("topImage/Coin/but_AddIcon"));
  EXPECT_TRUE(w.Active("MainToShopPlane(Clone)"));
  EXPECT_FALSE(w.Active("MainToBattlePlane(Clone)"));
  EXPECT_EQ(EventNames().back(), "UI_CoinPlus_Click");
}

// With the switch off, the handler is also called directly, so hiding the button is not the only
// thing that keeps the diamond from being given. The inner block ends the first world before the
// second one boots on the same singletons.
TEST(MainHub, TheFreeDiamondTestButtonExistsOnlyBehindTheDeveloperSwitch) {
  {
    HubWorld w;
    ASSERT_NE(w.hub, nullptr);
    EXPECT_FALSE(w.Active("topImage/Diamond/but_AddDiamond"));
    EXPECT_FALSE(w.Click("topImage/Diamond/but_AddDiamond"));
    w.hub->AddDiamond();
    EXPECT_EQ(w.player().diamond, 0);
  }
  HubWorld w(/*developer=*/true);
  ASSERT_NE(w.hub, nullptr);
  const int before = w.player().alldiamond;
  TDAnalyticsManager::instance().sent.clear();
  ASSERT_TRUE(w.Click("topImage/Diamond/but_AddDiamond"));
  EXPECT_EQ(w.player().diamond, 1);
  EXPECT_EQ(w.player().alldiamond, before + 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Total_Gem_Number", "One_Gem_Number", "Current_Gem_hold"}));
  EXPECT_EQ(w.Text("topImage/Diamond/text_Diamond"), "1");
  EXPECT_EQ(Plays("13战斗外所有获得钻石音效"), 1);
}

// desTextState goes from 0 (hidden) to 1 (growing) and 2 (shown), then back to 0. A touch in state
// 2 restarts the two-second wait: 180 frames after the hint was seen full size, 3 s, it is still
// up because the last touch is 1.5 s old.
TEST(MainHub, TheCouponHintGrowsStaysTwoSecondsAfterTheLastTouchAndShrinks) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  engine::Transform& hint = w.At("topImage/Coupons/text_Coupons")->transform();
  EXPECT_FLOAT_EQ(hint.localScale().x, 0);
  ASSERT_TRUE(w.Click("topImage/Coupons/but_Coupons"));
  EXPECT_EQ(w.hub->desTextState, 1);
  w.g.player.Frames(10);
  ASSERT_TRUE(w.Click("topImage/Coupons/but_Coupons"));  // ignored while growing
  w.g.player.Frames(25);
  EXPECT_EQ(w.hub->desTextState, 2);
  EXPECT_FLOAT_EQ(hint.localScale().x, 1);

  w.g.player.Frames(90);  // 1.5 s shown
  ASSERT_TRUE(w.Click("topImage/Coupons/but_Coupons"));
  w.g.player.Frames(90);  // 1.5 s after the touch: still shown
  EXPECT_EQ(w.hub->desTextState, 2);
  w.g.player.Frames(40);
  EXPECT_EQ(w.hub->desTextState, 0);
  w.g.player.Frames(10);
  EXPECT_FLOAT_EQ(hint.localScale().x, 0);
}

// A node name is a path split by a bar, and its first part decides which tab lights: adding
// "Shop|freeCoin" lights the shop and leaves the bag dark. Both shop offers must go before the
// badge can be dark.
TEST(MainHub, TabBadgesFollowTheirCounters) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  RedPointSystem& badges = RedPointSystem::Instance();
  // The shop lights its free offers of a new day a moment after it is set up; they are taken away here.
  w.g.player.Seconds(0.5);
  badges.DeleteNode("Shop|freeCoin");
  badges.DeleteNode("Shop|freedDiamond");
  EXPECT_FALSE(w.Active("downImage/ShopToggle/RedPoint"));
  badges.AddNode("Shop|freeCoin");
  EXPECT_TRUE(w.Active("downImage/ShopToggle/RedPoint"));
  EXPECT_FALSE(w.Active("downImage/BagToggle/RedPoint"));
  badges.DeleteNode("Shop|freeCoin");
  EXPECT_FALSE(w.Active("downImage/ShopToggle/RedPoint"));
  badges.AddNode("Bag|装备升级");
  EXPECT_TRUE(w.Active("downImage/BagToggle/RedPoint"));
}

TEST(MainHub, AReloadedHubShowsABadgeCountedBeforeItAndTheOldHubHearsNothing) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  // Level 1 cleared with its boxes unclaimed: the battle tab on level 2 lights its left arrow.
  DataManager::Instance()->playerData.levelState = 1;
  Hub()->currentSceneState->ExitScene();  // leaving a battle reloads the main scene
  // The trace still holds the line from the first opening, so the second one is recognised by a
  // count of two.
  auto opened = [] {
    const auto& t = GameTrace::Lines();
    return std::count(t.begin(), t.end(), "hub opened: MainPlaneCopyWithQuillaroPlane") == 2;
  };
  ASSERT_TRUE(w.g.player.RunUntil(opened, 600));
  // Active looks the object up by path and so reaches the new hub, whereas w.hub still holds the
  // pointer to the first one and must not be used from here on.
  EXPECT_TRUE(w.Active("downImage/BattleToggle/RedPoint"));
  // Only the new hub listens: a change reaches one badge, and nothing dangles.
  RedPointSystem::Instance().DeleteNode("Battle|SweepLeft");
  EXPECT_FALSE(w.Active("downImage/BattleToggle/RedPoint"));
  // Would call into the old hub if it had stayed subscribed.
  GameAction::ChancefreeAdCouponsIcon.Raise(1);
}

TEST(MainHub, TheBagTabAtGuideStep12ShowsStep13OnTheBagAnchor) {
  HubWorld w;
  ASSERT_NE(w.hub, nullptr);
  NewPlayerGuideManger::instance->guiteIndex = 12;
  w.player().levelState = 1;
  ASSERT_TRUE(w.Click("downImage/BagToggle"));
  // The click alone does not advance the guide; the step changes during the frames that follow.
  EXPECT_EQ(NewPlayerGuideManger::instance->guiteIndex, 12);
  w.g.player.Frames(10);
  EXPECT_EQ(NewPlayerGuideManger::instance->guiteIndex, 13);
  // The hole and the finger stand on the bag anchor; the test screen needs no tall-screen shift.
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  ASSERT_TRUE(guide->circle && guide->finger);
  // The anchor lies on the bag's first line-up card.
  EXPECT_EQ(guide->circle->anchoredPosition(), engine::Vec2(-420, 830));
  EXPECT_EQ(guide->finger->anchoredPosition(), engine::Vec2(-420, 830));
}

}  // namespace
