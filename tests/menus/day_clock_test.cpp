// The server day clock of the online-rewards panel: the day reset at a cold start on a new day
// (reaching the panels set up after the clock), once however often the main scene loads, at
// midnight inside a run, never for a clock put back; and the countdown to midnight.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/SceneStates.hpp"
#include "framework/UIFacade.hpp"
#include "menus/OnlineRewardsPlane.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"

using engine::DateTime;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;
using testing_support::TestNow;

namespace {

// A save from an earlier day: today's online time, all six slots claimed, today's check-in made.
PlayerData PlayedOn(DateTime day) {
  PlayerData p;
  p.playerID = "old-player";
  p.Version = "0.1";
  p.boxRewardLevelRecord.emplace();
  p.boxRewardLevelToId.emplace();
  p.levelState = 3;
  p.timeDay = day.ToGeneralString();
  p.onelineTime = 1234;
  p.getOnLineGitf = std::vector<bool>(6, true);
  p.checkinDay = 2;
  p.isGetGift = true;
  return p;
}

struct ClockWorld {
  GameWorld g;
  int dayChanges = 0;
  int checkIns = 0;
  bool atHub = false;

  explicit ClockWorld(std::optional<DateTime> savedDay = std::nullopt, DateTime start = TestNow()) {
    g.clock->Set(start);
    if (savedDay) g.store().SetString("PlayerData.txt", engine::json::ToJson(PlayedOn(*savedDay)));
    g.Boot();
    Count();
    atHub = RunToHub(g.player);
    g.player.Frames(2);
  }
  // Boot empties the events: the counters subscribe after it, as the panels do.
  void Count() {
    shopToken = GameAction::RefShopAndActivityPlane.Add([this] { ++dayChanges; });
    checkToken = GameAction::refDailyCheck.Add([this] { ++checkIns; });
  }
  ~ClockWorld() {
    GameAction::RefShopAndActivityPlane.Remove(shopToken);
    GameAction::refDailyCheck.Remove(checkToken);
  }
  HandlerToken shopToken, checkToken;
  PlayerData& player() { return DataManager::Instance()->playerData; }
  // Device clock and frames in step, one second at a time.
  void Play(int seconds) {
    for (int i = 0; i < seconds; ++i) {
      g.clock->Advance(1);
      g.player.Seconds(1);
    }
  }
  bool Reload() {
    Hub()->ChangeSceneState(std::make_unique<MainSceneState>(Hub()));
    bool ok = RunToHub(g.player);
    g.player.Frames(2);
    return ok;
  }
};

TEST(DayClock, AColdStartOnANewDayResetsOnceReachingTheCheckInSetUpAfterTheClock) {
  ClockWorld w(TestNow().AddDays(-1));
  ASSERT_TRUE(w.atHub);
  EXPECT_EQ(w.dayChanges, 1);
  EXPECT_EQ(w.checkIns, 1);
  // The check-in panel is initialised after the clock's panel, yet its day opened.
  EXPECT_FALSE(w.player().isGetGift);
  EXPECT_EQ(w.player().checkinDay, 2);
  EXPECT_LT(w.player().onelineTime, 1.0f);
  EXPECT_EQ(*w.player().getOnLineGitf, std::vector<bool>(6, false));
  EXPECT_EQ(w.player().timeDay, TestNow().ToGeneralString());

  // Loading the main scene again the same day runs no reset: today's claim stays made.
  w.player().isGetGift = true;
  ASSERT_TRUE(w.Reload());
  EXPECT_EQ(w.dayChanges, 1);
  EXPECT_TRUE(w.player().isGetGift);
}

TEST(DayClock, AStartOnTheSavedDayResetsNothing) {
  ClockWorld w(TestNow().Date().AddSeconds(60));
  ASSERT_TRUE(w.atHub);
  EXPECT_EQ(w.dayChanges, 0);
  EXPECT_TRUE(w.player().isGetGift);
  EXPECT_EQ(*w.player().getOnLineGitf, std::vector<bool>(6, true));
}

TEST(DayClock, MidnightInsideTheRunResetsOnceWhateverSecondTheRunStartedOn) {
  for (int second : {0, 5, 59}) {
    SCOPED_TRACE(second);
    const DateTime start = DateTime::FromCivil(2026, 12, 27, 23, 58, second);
    ClockWorld w(start, start);
    ASSERT_TRUE(w.atHub);
    ASSERT_EQ(w.dayChanges, 0);
    w.Play(120);
    EXPECT_EQ(w.dayChanges, 1);
    EXPECT_FALSE(w.player().isGetGift);
    EXPECT_EQ(DateTime::ParseGeneral(*w.player().timeDay)->Date(), DateTime::FromCivil(2026, 12, 28));
    EXPECT_EQ(GameManager::Instance->severTime.Date(), DateTime::FromCivil(2026, 12, 28));
    w.Play(30);
    EXPECT_EQ(w.dayChanges, 1);
  }
}

TEST(DayClock, AClockPutBackADayGrantsNoSecondDayAndTheNextRealDayStillResets) {
  ClockWorld w(TestNow());
  ASSERT_TRUE(w.atHub);
  ASSERT_EQ(w.dayChanges, 0);
  engine::log::Capture cap;
  // Back a day, then the re-read of going to the background.
  w.g.clock->Set(TestNow().AddDays(-1));
  w.g.world.SetApplicationPaused(true);
  w.g.world.SetApplicationPaused(false);
  w.g.player.Seconds(2);
  EXPECT_EQ(w.dayChanges, 0);
  EXPECT_TRUE(w.player().isGetGift);
  EXPECT_EQ(*w.player().getOnLineGitf, std::vector<bool>(6, true));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "nothing resets"));
  // Forward to the saved day: still the same day.
  w.g.clock->Set(TestNow());
  ASSERT_TRUE(w.Reload());
  EXPECT_EQ(w.dayChanges, 0);
  // The day after: a reset.
  w.g.clock->Set(TestNow().AddDays(1));
  ASSERT_TRUE(w.Reload());
  EXPECT_EQ(w.dayChanges, 1);
  EXPECT_FALSE(w.player().isGetGift);
}

// How many warning lines say this.
int Warnings(const engine::log::Capture& cap, std::string_view fragment) {
  int n = 0;
  for (const engine::log::Line& line : cap.Lines())
    n += line.level == engine::log::Level::Warning && line.text.find(fragment) != std::string::npos;
  return n;
}

TEST(DayClock, AStampMoreThanADayAheadOfTheClockIsTakenBackOnceAndTheNextDayResets) {
  engine::log::Capture cap;
  // A phone once set to mid-2027, then corrected.
  const DateTime start = DateTime::FromCivil(2026, 1, 2, 23, 59, 0);
  ClockWorld w(DateTime::FromCivil(2027, 6, 1, 10, 0, 0), start);
  ASSERT_TRUE(w.atHub);
  // Today counts as begun: nothing claimed is granted again before the clock's next day.
  EXPECT_EQ(w.dayChanges, 0);
  EXPECT_TRUE(w.player().isGetGift);
  EXPECT_EQ(*w.player().getOnLineGitf, std::vector<bool>(6, true));
  EXPECT_EQ(DateTime::ParseGeneral(*w.player().timeDay)->Date(), start.Date());
  EXPECT_EQ(Warnings(cap, "ahead of the clock"), 1);
  w.Play(120);
  EXPECT_EQ(w.dayChanges, 1);
  EXPECT_FALSE(w.player().isGetGift);
  EXPECT_EQ(*w.player().getOnLineGitf, std::vector<bool>(6, false));
  // The day after, again; the going to the background saves it.
  w.g.clock->Advance(86400);
  w.g.world.SetApplicationPaused(true);
  w.g.world.SetApplicationPaused(false);
  EXPECT_EQ(w.dayChanges, 2);
  const auto stored = engine::json::FromJson<PlayerData>(w.g.store().GetString("PlayerData.txt", ""));
  ASSERT_TRUE(stored && stored->getOnLineGitf);
  EXPECT_EQ(*stored->getOnLineGitf, std::vector<bool>(6, false));
  EXPECT_EQ(DateTime::ParseGeneral(*stored->timeDay)->Date(), DateTime::FromCivil(2026, 1, 4));
  EXPECT_EQ(Warnings(cap, "ahead of the clock"), 1);
}

TEST(DayClock, AnEmptyOrUnreadableOnlineDayStartsTheDay) {
  for (const char* stamp : {"", "27.12.2026"}) {
    SCOPED_TRACE(stamp);
    GameWorld g;
    PlayerData p = PlayedOn(TestNow());
    p.timeDay = stamp;
    g.store().SetString("PlayerData.txt", engine::json::ToJson(p));
    engine::log::Capture cap;
    g.Boot();
    ASSERT_TRUE(RunToHub(g.player));
    g.player.Frames(2);
    EXPECT_EQ(DataManager::Instance()->playerData.timeDay, TestNow().ToGeneralString());
    EXPECT_FALSE(DataManager::Instance()->playerData.isGetGift);
    EXPECT_EQ(cap.Contains(engine::log::Level::Warning, "\"27.12.2026\" is unreadable"), *stamp != '\0');
  }
}

TEST(DayClock, TheServerTimeTicksASecondPerSecondOfFrames) {
  ClockWorld w(TestNow());
  ASSERT_TRUE(w.atHub);
  const DateTime before = GameManager::Instance->severTime;
  // The device clock stands still: only the tick moves the server time.
  w.g.player.Seconds(10);
  const double moved = GameManager::Instance->severTime.TotalSecondsSince(before);
  EXPECT_GE(moved, 9);
  EXPECT_LE(moved, 10);
}

TEST(DayClock, TheCountdownToMidnight) {
  struct Case {
    DateTime at;
    const char* text;
  };
  const Case cases[] = {{DateTime::FromCivil(2026, 12, 27, 23, 59, 59), "00:00:00"},
                        {DateTime::FromCivil(2026, 12, 27, 0, 0, 0), "23:59:59"},
                        {DateTime::FromCivil(2026, 12, 27, 10, 30, 15, 500), "13:29:43"},
                        {DateTime::FromCivil(2026, 12, 27, 23, 59, 59, 999), "00:00:00"},
                        {DateTime::MaxValue(), "00:00:00"},
                        {DateTime::MinValue(), "23:59:59"}};
  for (const Case& c : cases) EXPECT_EQ(OnlineRewardsPlane::RemainderText(c.at), c.text) << c.at.ToGeneralString();
}

TEST(DayClock, EveryFrameRaisesTheCountdownFromTheTickingClock) {
  ClockWorld w(TestNow(), DateTime::FromCivil(2026, 12, 27, 23, 59, 50));
  ASSERT_TRUE(w.atHub);
  std::vector<std::string> texts;
  const HandlerToken token = GameAction::RefTime.Add([&](const std::string& t) { texts.push_back(t); });
  w.g.player.Seconds(3);
  ASSERT_FALSE(texts.empty());
  EXPECT_LE(texts.back(), "00:00:07");
  EXPECT_GE(texts.back(), "00:00:05");
  GameAction::RefTime.Remove(token);
}

}  // namespace
