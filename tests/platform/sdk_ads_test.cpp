/*
 * Drives the game's ad and SDK facade in a booted test world and checks which callbacks run, in
 * what order, and what is counted, saved, logged and tipped. A test queues an outcome on the world
 * through NextAdOutcome, asks GameSDKManager for an ad, and compares the recorded callback strings
 * as a whole list, so a missing, extra or reordered call fails. Player data, the manager and the
 * analytics list are reached through singletons, so a world is booted first. The init cases queue
 * their outcomes twice, because booting uses up the first pair.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "support/GameFixture.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::GameWorld;

namespace {

// What a placement saw of one rewarded video.
struct Placement {
  std::vector<std::string> calls;
  // Stays -1 until a close callback runs, so a video that never closed can be told from a coupon
  // count of 0.
  int couponsInsideClose = -1;

  void Ask() {
    // Both callbacks hold this, so the Placement has to outlive the request. The tests look at
    // calls straight after Ask() without running a frame, so the answer must come before
    // ShowVideoAd returns.
    Singleton<GameSDKManager>::Instance().ShowVideoAd(
        "",
        [this](bool rewarded, int code) {
          calls.push_back(std::string(rewarded ? "close true " : "close false ") + std::to_string(code));
          // Read while the callback is still running: this is the moment a caller would grant its
          // reward, so the value shows whether the coupon was already taken by then.
          couponsInsideClose = DataManager::Instance()->playerData.freeAdCouponsCount;
        },
        [this](int code, std::string message) { calls.push_back("error " + std::to_string(code) + ":" + message); });
  }
};

struct AdWorld {
  GameWorld g;
  AdWorld() { g.Boot(); }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  GameSDKManager& sdk() { return Singleton<GameSDKManager>::Instance(); }
  // Adds each comparison as 0 or 1. Events sent during boot are in the list too, so an exact count
  // relies on boot sending none of that name.
  int Sent(const char* name) {
    int n = 0;
    for (const AnalyticsEvent& e : TDAnalyticsManager::instance().sent) n += e.name == name;
    return n;
  }
  // Searches the whole queue, so a tip is found even when others were queued after it.
  bool Tipped(const char* text) {
    const auto& q = TipManger::instance->queue;
    return std::find(q.begin(), q.end(), text) != q.end();
  }
};

TEST(SdkVideo, ACouponIsSpentBeforeTheCallerGrantsAndTheSpendIsSavedWithTheReward) {
  AdWorld w;
  // Starting from two makes a spend of one (2 to 1) distinct from clearing the coupons.
  w.player().freeAdCouponsCount = 2;
  int couponEvent = -1;
  auto token = GameAction::ChancefreeAdCouponsIcon.Add(std::function<void(int)>([&](int n) { couponEvent = n; }));
  // If a video were requested in spite of the coupon, this would turn the result into an error; it
  // also has to be still queued at the end.
  NextAdOutcome::Of(w.g.world).Set(AdOutcome::Unavailable);
  Placement p;
  p.Ask();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"close true 0"}));
  EXPECT_EQ(p.couponsInsideClose, 1);
  EXPECT_EQ(w.player().freeAdCouponsCount, 1);
  // Parsed from the stored text and not from memory, so it proves the spend was written out.
  auto stored = engine::json::FromJson<PlayerData>(w.g.store().GetString("PlayerData.txt"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->freeAdCouponsCount, 1);
  EXPECT_EQ(couponEvent, 1);
  EXPECT_TRUE(w.Tipped("广告卷使用成功"));
  // A coupon is no watched video, and the outcome meant for a video is still waiting.
  EXPECT_EQ(w.sdk().levelAdCount, 0);
  EXPECT_EQ(w.player().AllAdAcount, 0);
  EXPECT_EQ(NextAdOutcome::Of(w.g.world).Peek(), AdOutcome::Unavailable);
  // The handler refers to the local couponEvent, so it must not stay registered after this test
  // returns.
  GameAction::ChancefreeAdCouponsIcon.Remove(token);
}

struct VideoCase {
  const char* name;
  // Empty means that no outcome is queued before the request.
  std::optional<AdOutcome> outcome;
  std::vector<std::string> calls;
  int counted;  // videos counted as watched
  // nullptr skips the tip check; it does not assert that no tip was shown.
  const char* tip;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class SdkVideoOutcome : public testing::TestWithParam<VideoCase> {};

TEST_P(SdkVideoOutcome, TheCallbacksAndCountersFollowWhatTheVideoDid) {
  const VideoCase& c = GetParam();
  AdWorld w;
  if (c.outcome) NextAdOutcome::Of(w.g.world).Set(*c.outcome);
  // Taken after boot, so a later difference comes from the video alone.
  const std::string storedBefore = w.g.store().GetString("PlayerData.txt");
  engine::log::Capture cap;
  Placement p;
  p.Ask();
  EXPECT_EQ(p.calls, c.calls);
  EXPECT_EQ(w.sdk().levelAdCount, c.counted);
  EXPECT_EQ(w.player().AllAdAcount, c.counted);
  EXPECT_EQ(w.Sent("Total_ad_Number"), c.counted);
  // Only a watched video is saved here.
  EXPECT_EQ(w.g.store().GetString("PlayerData.txt") != storedBefore, c.counted > 0);
  if (c.tip) {
    EXPECT_TRUE(w.Tipped(c.tip));
  }
  // An empty optional equals no outcome, so the case with nothing queued expects no error line
  // either.
  EXPECT_EQ(cap.Contains(engine::log::Level::Error, "激励广告加载失败"), c.outcome == AdOutcome::Unavailable);
  // The outcome is used up by the video it was meant for.
  EXPECT_FALSE(NextAdOutcome::Of(w.g.world).Peek() && c.outcome != AdOutcome::Unavailable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdkVideoOutcome,
    testing::Values(VideoCase{"NothingSaidIsWatched", std::nullopt, {"close true 0"}, 1, nullptr},
                    VideoCase{"Watched", AdOutcome::Watched, {"close true 0"}, 1, nullptr},
                    VideoCase{"ClosedEarly", AdOutcome::Closed, {"close false 0"}, 0, nullptr},
                    VideoCase{"Unavailable", AdOutcome::Unavailable, {"error 0:激励广告加载失败"}, 0,
                              "暂无广告,请稍后重试"}),
    [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST(SdkVideo, AWatchedVideoReportsTheNewLifetimeCountAndANewLevelStartsTheLevelCountAgain) {
  AdWorld w;
  // Seven earlier videos plus the two below give 9 for the lifetime and 2 for the level, so mixing
  // up the counters would show.
  w.player().AllAdAcount = 7;
  Placement p;
  p.Ask();
  p.Ask();
  const AnalyticsEvent& last = TDAnalyticsManager::instance().sent.back();
  EXPECT_EQ(last.name, "Total_ad_Number");
  // std::get throws when the property holds another type, so this checks that the count is sent as
  // an int as well as its value.
  EXPECT_EQ(std::get<int>(last.properties.at("total_number")), 9);
  EXPECT_EQ(w.sdk().levelAdCount, 2);
  w.sdk().RefLevelAdCount();
  EXPECT_EQ(w.sdk().GetLevelAdCount(), 0);
}

TEST(SdkInterstitial, WatchCloseRunsOnceAfterTheInterstitialShows) {
  AdWorld w;
  std::vector<std::string> calls;
  w.sdk().ShowIntersAd(
      "", [&] { calls.push_back("loaded"); }, [&] { calls.push_back("closed"); }, [&] { calls.push_back("failed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "closed"}));
  // Empty callbacks are allowed.
  w.sdk().ShowIntersAd("", nullptr, nullptr, nullptr);
}

}  // namespace

namespace {

// The first request uses up the queued outcome and gets the error; the second finds nothing queued
// and counts as watched, hence a total of 1.
TEST(SdkVideo, AnUnavailableVideoAnswersOnlyTheRequestItWasMeantFor) {
  AdWorld w;
  NextAdOutcome::Of(w.g.world).Set(AdOutcome::Unavailable);
  Placement p;
  p.Ask();
  p.Ask();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"error 0:激励广告加载失败", "close true 0"}));
  EXPECT_EQ(w.player().AllAdAcount, 1);
}

struct IntersCase {
  const char* name;
  std::optional<engine::automation::IntersOutcome> outcome;
  std::vector<std::string> calls;
};

void PrintTo(const IntersCase& c, std::ostream* os) { *os << c.name; }

class SdkIntersOutcome : public testing::TestWithParam<IntersCase> {};

// A caller waiting for the close always goes on, and hears it once.
TEST_P(SdkIntersOutcome, WatchCloseRunsExactlyOnceWhateverTheInterstitialDid) {
  const IntersCase& c = GetParam();
  AdWorld w;
  // Interstitials have their own slot beside the video outcome.
  if (c.outcome) NextAdOutcome::Of(w.g.world).inters.Set(*c.outcome);
  std::vector<std::string> calls;
  w.sdk().ShowIntersAd(
      "", [&] { calls.push_back("loaded"); }, [&] { calls.push_back("closed"); }, [&] { calls.push_back("failed"); });
  EXPECT_EQ(calls, c.calls);
  // The next one is not touched by what this one did.
  calls.clear();
  w.sdk().ShowIntersAd(
      "", [&] { calls.push_back("loaded"); }, [&] { calls.push_back("closed"); }, [&] { calls.push_back("failed"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "closed"}));
}

using engine::automation::IntersOutcome;
// An ad that is ready but fails to show has already reported "loaded", so it ends with "closed"
// and never "failed". Only the case with no ad ready gives "failed", and "closed" still follows
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdkIntersOutcome,
    testing::Values(IntersCase{"NothingSaidShowsAndCloses", std::nullopt, {"loaded", "closed"}},
                    IntersCase{"Shown", IntersOutcome::Shown, {"loaded", "closed"}},
                    IntersCase{"NoneReady", IntersOutcome::Unavailable, {"failed", "closed"}},
                    IntersCase{"ReadyButFailsToShow", IntersOutcome::Broken, {"loaded", "closed"}}),
    [](const testing::TestParamInfo<IntersCase>& info) { return std::string(info.param.name); });

struct InitCase {
  const char* name;
  bool initOk;
  bool loginOk;
  std::vector<std::string> calls;
  const char* errorLine;  // nullptr: none
};

void PrintTo(const InitCase& c, std::ostream* os) { *os << c.name; }

class SdkInit : public testing::TestWithParam<InitCase> {};

TEST_P(SdkInit, InitAndLoginReportTheirRealResultsAndTheGameStillStarts) {
  const InitCase& c = GetParam();
  // A plain GameWorld, because AdWorld boots in its constructor and would leave no chance to queue
  // the outcomes first.
  GameWorld g;
  NextAdOutcome::Of(g.world).init.Set(c.initOk);
  NextAdOutcome::Of(g.world).login.Set(c.loginOk);
  // Opened before the boot, so the expected error line may come from the boot or from the direct
  // call below.
  engine::log::Capture cap;
  g.Boot();  // the loading panel's own initialisation takes the outcomes
  NextAdOutcome::Of(g.world).init.Set(c.initOk);
  NextAdOutcome::Of(g.world).login.Set(c.loginOk);
  std::vector<std::string> calls;
  // A fresh facade, so the publisher reports its start again.
  Korvane::KorvaneSdk::ResetStatics();
  Singleton<GameSDKManager>::Instance().KorvaneInit(
      [&] { calls.push_back("init ok"); }, [&] { calls.push_back("login ok"); }, [&] { calls.push_back("login failed"); },
      [&] { calls.push_back("init failed"); });
  EXPECT_EQ(calls, c.calls);
  if (c.errorLine) {
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, c.errorLine));
  }
  // The game plays on to the main hub.
  EXPECT_TRUE(g.player.RunUntil([&] { return g.world.Find("Canvas/MainPlaneCopyWithQuillaroPlane(Clone)") != nullptr; },
                                600));
}

// The last row would let a login succeed, so the absence of "login ok" shows that a failed init
// stops before the login.
INSTANTIATE_TEST_SUITE_P(
    Cases, SdkInit,
    testing::Values(InitCase{"BothSucceed", true, true, {"init ok", "login ok"}, nullptr},
                    InitCase{"LoginFails", true, false, {"init ok", "login failed"}, "登录失败"},
                    InitCase{"InitFailsAndNoLoginIsTried", false, true, {"init failed"}, "Korvane初始化失败"}),
    [](const testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

}  // namespace
