/*
 * Checks the pop-up that adds ten power, either for a hundred diamonds or for a video, at most
 * five times a day each way. PowerWorld boots a game and runs it to the hub; a test then sets up
 * the player's record, opens the pop-up with the hub's button and presses its buttons by path.
 * Results are read back from the record, the tips, the sounds, the sent events and the stored
 * text. Open has to come before Click, and it empties the event list. The tests of the day change
 * move the server clock by hand, because the counters are reset by the open pop-up's own step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "menus/PowerPanel.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/save_log.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::RunToHub;
using testing_support::TestNow;

namespace {

std::vector<std::string> EventNames() { return testing_support::SentEventNames(); }
int Plays(const char* clip) { return testing_support::ClipPlays(clip); }

const std::string kHub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)";
const std::string kPopUp = "Canvas/PowerPanel(Clone)";

// The constructor cannot stop a test, so it leaves the result of the run in atHub, and each test
// asserts on that first.
struct PowerWorld {
  GameWorld g;
  bool atHub = false;

  explicit PowerWorld(std::unique_ptr<engine::SettingsStore> store = nullptr) : g(std::move(store)) {
    g.Boot();
    atHub = RunToHub(g.player);
    // Today's counters unless a test says otherwise.
    player().timeDiaByPower = TestNow().ToGeneralString();
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  // A reference into the game manager, so that a test can assign a new time and the next frame
  // works with it.
  engine::DateTime& severTime() { return GameManager::Instance->severTime; }

  // The list is cleared before the click, so the opening's own event is the first one in it. The
  // result is a failure when something lies over the button, which the first test relies on.
  testing::AssertionResult Open() {
    TDAnalyticsManager::instance().sent.clear();
    return ClickPath(g.player, kHub + "/topImage/Power/but_AddPower");
  }
  testing::AssertionResult Click(const std::string& button) {
    return ClickPath(g.player, kPopUp + "/parent/" + button);
  }
  // Looked up by path at each call, so it gives null as soon as the pop-up has been destroyed.
  engine::GameObject* PopUp() { return g.world.Find(kPopUp); }
  std::string PopUpText(const std::string& name) {
    engine::GameObject* go = g.world.Find(kPopUp + "/parent/" + name);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    // A missing object or text gives a marker that no expected text equals, so the test fails with
    // a readable message instead of following a null pointer.
    return t ? t->text : "<none>";
  }
  std::string PowerText() {
    return g.world.Find(kHub + "/topImage/Power/text_Power")->GetComponent<engine::Text>()->text;
  }
  std::string Saved() { return g.store().GetString("PlayerData.txt", ""); }
};

using testing_support::Tipped;

TEST(PowerPanel, OpensOverTheHubFadingInWithTheCountsLeftTodayAndTakesEveryTouch) {
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  // Five a day are allowed each way, so 2 used leave 3 and 5 used leave 0.
  w.player().DiaByPower = 2;
  w.player().VedioByPower = 5;
  ASSERT_TRUE(w.Open());
  ASSERT_NE(w.PopUp(), nullptr);
  EXPECT_EQ(EventNames(), std::vector<std::string>{"UI_LivePlus_Open"});
  EXPECT_EQ(w.PopUpText("TextOne"), "今日剩余3次");
  EXPECT_EQ(w.PopUpText("TextTwo"), "今日剩余0次");
  auto* group = w.PopUp()->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Slightly longer than the fade. The alpha of 0 just before shows that the pop-up really starts
  // invisible and does not simply appear.
  w.g.player.Seconds(0.35);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  // The blocker lies over the hub: its power "+" cannot be reached.
  EXPECT_FALSE(ClickPath(w.g.player, kHub + "/topImage/Power/but_AddPower"));
}

// One row of the diamond test: the state before the press and what the press must lead to.
struct DiamondCase {
  const char* name;
  int bought;  // diamond top-ups already today
  int diamond;
  bool granted;
  const char* tip;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the bytes of
// the struct.
void PrintTo(const DiamondCase& c, std::ostream* os) { *os << c.name; }

// Carries nothing but the parameter. The world is built in the test body, where a failed run to
// the hub can still end the test.
class PowerPanelDiamonds : public testing::TestWithParam<DiamondCase> {};

TEST_P(PowerPanelDiamonds, BuyTenPowerForAHundredOrRefuseWithATipAndStayOpen) {
  const DiamondCase& c = GetParam();
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  // Starting at 28 makes the purchase pass the 30 shown as the limit: 28 + 10 gives 38/30, so
  // bought power is not cut off at it.
  w.player().power = 28;
  w.player().diamond = c.diamond;
  w.player().DiaByPower = c.bought;
  ASSERT_TRUE(w.Open());
  // Counted after the opening, so the comparison below covers this one press and not the earlier
  // click on the hub's button.
  const int clicks = Plays("1按钮点击");
  // Removes the opening's event; a refused purchase can then be checked by an empty list, and a
  // granted one by the first two entries.
  TDAnalyticsManager::instance().sent.clear();
  ASSERT_TRUE(w.Click("GetOne"));

  EXPECT_EQ(Plays("1按钮点击"), clicks + 1);
  EXPECT_TRUE(Tipped(c.tip));
  if (c.granted) {
    EXPECT_EQ(w.player().diamond, c.diamond - 100);
    EXPECT_EQ(w.player().power, 38);
    EXPECT_EQ(w.player().DiaByPower, c.bought + 1);
    EXPECT_EQ(w.PowerText(), "38/30");
    const auto& sent = TDAnalyticsManager::instance().sent;
    // Fatal, because the lines below index the first two events. Their order matters too: the
    // spending is reported before the gain.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].name, "GemConsume");
    EXPECT_EQ(std::get<int>(sent[0].properties.at("scene")), 1);
    EXPECT_EQ(std::get<std::string>(sent[0].properties.at("object")), "体力");
    EXPECT_EQ(std::get<int>(sent[0].properties.at("number")), 100);
    EXPECT_EQ(sent[1].name, "One_Power_Number");
    EXPECT_EQ(std::get<int>(sent[1].properties.at("num")), 10);
    // The count and the power are looked for in the stored text, since changes held just in memory
    // would be lost with the process.
    EXPECT_NE(w.Saved().find("\"DiaByPower\":" + std::to_string(c.bought + 1)), std::string::npos);
    EXPECT_NE(w.Saved().find("\"power\":38"), std::string::npos);
    // The closing animation lasts 0.3 s; 0.35 s is past its end, when the pop-up has been
    // destroyed.
    w.g.player.Seconds(0.35);
    EXPECT_EQ(w.PopUp(), nullptr);
  } else {
    EXPECT_EQ(w.player().diamond, c.diamond);
    EXPECT_EQ(w.player().power, 28);
    EXPECT_EQ(w.player().DiaByPower, c.bought);
    EXPECT_FALSE(Tipped("购买成功！"));
    EXPECT_TRUE(EventNames().empty());
    // Well beyond the length of the closing animation, so a pop-up that had begun to close would
    // be gone by now.
    w.g.player.Seconds(1);
    EXPECT_NE(w.PopUp(), nullptr);
  }
}

// Each limit is tried from both sides: 4 and 5 purchases, 99 and 100 diamonds. The sixth purchase
// has 500 diamonds and the one with 99 has no earlier purchases, so just one reason can refuse
// each of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerPanelDiamonds,
    testing::Values(DiamondCase{"FifthOfTheDaySucceeds", 4, 500, true, "购买成功！"},
                    DiamondCase{"SixthIsRefused", 5, 500, false, "今日购买体力已达上限！"},
                    DiamondCase{"NinetyNineDiamondsAreNotEnough", 0, 99, false, "钻石不足！"},
                    DiamondCase{"ExactlyAHundredLeavesNone", 0, 100, true, "购买成功！"}),
    [](const testing::TestParamInfo<DiamondCase>& info) { return std::string(info.param.name); });

struct VideoCase {
  const char* name;
  int watched;  // video top-ups already today
  // How the next video ends. Without a value the test sets nothing and the game's default answer
  // applies.
  std::optional<AdOutcome> outcome;
  int coupons;
  bool granted;
  const char* tip;  // nullptr: none of the pop-up's tips
  bool closes;
  // Which transform the closing shrinks: the pop-up's root when true, its child "parent" when
  // false.
  bool ownTransformScaled;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class PowerPanelVideos : public testing::TestWithParam<VideoCase> {};

TEST_P(PowerPanelVideos, GrantTenPowerOnlyForAWatchedVideoAndCloseOnAnyAnswer) {
  const VideoCase& c = GetParam();
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  w.player().power = 28;
  w.player().VedioByPower = c.watched;
  w.player().freeAdCouponsCount = c.coupons;
  // Has to be set before the press, which asks for the video at once.
  if (c.outcome) NextAdOutcome::Of(w.g.world).Set(*c.outcome);
  ASSERT_TRUE(w.Open());
  TDAnalyticsManager::instance().sent.clear();
  ASSERT_TRUE(w.Click("GetTwo"));

  if (c.tip) {
    EXPECT_TRUE(Tipped(c.tip));
  }
  // Searched by name and not by position, as the video may report events of its own around this
  // one.
  const std::vector<std::string> events = EventNames();
  if (c.granted) {
    EXPECT_EQ(w.player().power, 38);
    EXPECT_EQ(w.player().VedioByPower, c.watched + 1);
    EXPECT_EQ(w.PowerText(), "38/30");
    EXPECT_NE(std::find(events.begin(), events.end(), "Ad_GetPower_Success"), events.end());
    EXPECT_NE(w.Saved().find("\"VedioByPower\":" + std::to_string(c.watched + 1)), std::string::npos);
  } else {
    EXPECT_EQ(w.player().power, 28);
    EXPECT_EQ(w.player().VedioByPower, c.watched);
    EXPECT_FALSE(Tipped("获取体力成功！"));
    EXPECT_EQ(std::find(events.begin(), events.end(), "Ad_GetPower_Success"), events.end());
  }
  // The refused row sets an outcome of Watched for this check: it still waits to be used, so no
  // video was requested.
  if (!c.closes) {
    // Refused before any video was asked for.
    EXPECT_TRUE(NextAdOutcome::Of(w.g.world).Peek().has_value());
    w.g.player.Seconds(1);
    EXPECT_NE(w.PopUp(), nullptr);
    return;
  }
  // 0.2 s is in the middle of the 0.3 s animation, so one of the two transforms is already below 1
  // while the other has kept its full size. The further 0.15 s lead past the end.
  w.g.player.Seconds(0.2);
  ASSERT_NE(w.PopUp(), nullptr);
  const float root = w.PopUp()->transform().localScale().x;
  const float body = w.g.world.Find(kPopUp + "/parent")->transform().localScale().x;
  EXPECT_LT(c.ownTransformScaled ? root : body, 1);
  EXPECT_FLOAT_EQ(c.ownTransformScaled ? body : root, 1);
  w.g.player.Seconds(0.15);
  EXPECT_EQ(w.PopUp(), nullptr);
}

// A coupon row and the fifth row leave the outcome unset. The closed video has no tip to look for,
// and the unavailable one is the row in which the root shrinks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerPanelVideos,
    testing::Values(
        VideoCase{"FifthOfTheDayIsPaid", 4, std::nullopt, 0, true, "获取体力成功！", true, false},
        VideoCase{"SixthIsRefused", 5, AdOutcome::Watched, 0, false, "今日免费获取体力已达上限！", false, false},
        VideoCase{"ACouponPaysLikeAVideo", 0, std::nullopt, 1, true, "获取体力成功！", true, false},
        VideoCase{"AClosedVideoGrantsNothing", 0, AdOutcome::Closed, 0, false, nullptr, true, false},
        VideoCase{"NoVideoClosesShrinkingThePopUpItself", 0, AdOutcome::Unavailable, 0, false,
                  "暂无广告,请稍后重试", true, true}),
    [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

TEST(PowerPanel, EverySaveThatHoldsATopUpsPowerHoldsItsPaymentAndItsCount) {
  // Each completed save is what a process killed right after it leaves: power without its
  // count would allow a sixth top-up that day.
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "diamonds");
    std::vector<testing_support::SaveLogStore::State> saves;
    // The store appends to saves through the pointer, so saves is declared before the world and
    // destroyed after it.
    PowerWorld w(std::make_unique<testing_support::SaveLogStore>(std::vector<std::string>{"PlayerData.txt"}, &saves));
    ASSERT_TRUE(w.atHub);
    // With 10 before and 20 after, the power in a save tells whether that save already holds the
    // top-up.
    w.player().power = 10;
    w.player().diamond = 500;
    w.player().DiaByPower = 4;
    w.player().VedioByPower = 4;
    if (video) NextAdOutcome::Of(w.g.world).Set(AdOutcome::Watched);
    ASSERT_TRUE(w.Open());
    saves.clear();
    ASSERT_TRUE(w.Click(video ? "GetTwo" : "GetOne"));
    // A few more frames let saves that come after the press itself enter the list as well.
    w.g.player.Frames(3);
    int paid = 0;
    for (size_t i = 0; i < saves.size(); ++i) {
      const auto p = engine::json::FromJson<PlayerData>(saves[i]["PlayerData.txt"]);
      ASSERT_TRUE(p) << "save " << i;
      // Saves from before the grant may show the old count and are passed over.
      if (p->power < 20) continue;
      ++paid;
      // Both counters start at 4, so the fifth top-up must read 5. Diamonds go from 500 to 400
      // when they pay and stay at 500 when a video does.
      EXPECT_EQ(video ? p->VedioByPower : p->DiaByPower, 5) << "save " << i;
      EXPECT_EQ(p->diamond, video ? 500 : 400) << "save " << i;
    }
    // Without a paying save the loop would have checked nothing and passed.
    EXPECT_GE(paid, 1);
  }
}

TEST(PowerPanel, ClicksDuringTheClosingAnimationNeitherGrantNorCloseAgain) {
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  w.player().diamond = 1000;
  w.player().power = 28;
  ASSERT_TRUE(w.Open());
  // The handle turns false when the object is destroyed, so it can be tested after the end of the
  // pop-up, where a plain pointer would dangle.
  engine::Ref<engine::GameObject> popUp(w.PopUp());
  ASSERT_TRUE(w.Click("GetOne"));
  // 0.1 s into the 0.3 s animation, so the pop-up is still there to be pressed.
  w.g.player.Seconds(0.1);
  const int backSounds = Plays("2所有返回或关闭按钮");
  // The three clicks must arrive. That they change nothing is then the pop-up's doing and not the
  // result of a button that could no longer be hit.
  ASSERT_TRUE(w.Click("GetOne"));
  ASSERT_TRUE(w.Click("GetTwo"));
  ASSERT_TRUE(w.Click("Close"));

  // One purchase out of 1000 diamonds: 900 left, 38 power and a count of 1. A second one would
  // show as 800.
  EXPECT_EQ(w.player().diamond, 900);
  EXPECT_EQ(w.player().power, 38);
  EXPECT_EQ(w.player().DiaByPower, 1);
  EXPECT_EQ(w.player().VedioByPower, 0);
  const std::vector<std::string> events = EventNames();
  EXPECT_EQ(std::count(events.begin(), events.end(), "GemConsume"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "UI_LivePlus_Close"), 0);
  EXPECT_EQ(Plays("2所有返回或关闭按钮"), backSounds);
  // Gone once the first animation ends, and the hub takes touches again.
  w.g.player.Seconds(0.2);
  EXPECT_FALSE(popUp);
  EXPECT_TRUE(ClickPath(w.g.player, kHub + "/topImage/Power/but_AddPower"));
}

TEST(PowerPanel, TheCloseButtonSoundsReportsAndDestroysThePopUpAfterThreeTenthsOfASecond) {
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  w.player().diamond = 1000;
  ASSERT_TRUE(w.Open());
  const int backSounds = Plays("2所有返回或关闭按钮");
  ASSERT_TRUE(w.Click("Close"));
  EXPECT_EQ(Plays("2所有返回或关闭按钮"), backSounds + 1);
  EXPECT_EQ(EventNames().back(), "UI_LivePlus_Close");
  // 0.25 s and then 0.1 s more put the end of the animation between the two checks: still there
  // and shrinking at the first, gone at the second.
  w.g.player.Seconds(0.25);
  ASSERT_NE(w.PopUp(), nullptr);
  EXPECT_LT(w.g.world.Find(kPopUp + "/parent")->transform().localScale().x, 1);
  w.g.player.Seconds(0.1);
  EXPECT_EQ(w.PopUp(), nullptr);
  EXPECT_EQ(w.player().diamond, 1000);
}

TEST(PowerPanel, ANewServerDayEmptiesTheCountersAtTheFirstStepButTheTextsOnlyAtTheNextOpening) {
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  w.severTime() = TestNow();
  // Eight in the morning of the same date. The stamp differs from the clock in its time but not in
  // its day, so it must not cause a reset.
  w.player().timeDiaByPower = TestNow().Date().AddSeconds(8 * 3600).ToGeneralString();
  w.player().DiaByPower = 3;
  w.player().VedioByPower = 5;
  ASSERT_TRUE(w.Open());
  // Earlier the same day: nothing resets.
  w.g.player.Frames(5);
  EXPECT_EQ(w.player().DiaByPower, 3);
  EXPECT_EQ(w.player().VedioByPower, 5);

  ASSERT_TRUE(w.Click("Close"));
  w.g.player.Seconds(0.5);
  const engine::DateTime tomorrow = TestNow().AddDays(1);
  w.severTime() = tomorrow;
  ASSERT_TRUE(w.Open());
  // The texts are written while opening, before the pop-up's first step, and so still show
  // yesterday's counts: 5 - 3 = 2 and 5 - 5 = 0.
  EXPECT_EQ(w.PopUpText("TextOne"), "今日剩余2次");
  EXPECT_EQ(w.PopUpText("TextTwo"), "今日剩余0次");
  EXPECT_EQ(w.player().DiaByPower, 3);

  // A single frame is enough for the day check to empty both counters, move the stamp to the new
  // day and save.
  w.g.player.Frame();
  EXPECT_EQ(w.player().DiaByPower, 0);
  EXPECT_EQ(w.player().VedioByPower, 0);
  EXPECT_EQ(w.player().timeDiaByPower, tomorrow.ToGeneralString());
  EXPECT_NE(w.Saved().find("\"VedioByPower\":0"), std::string::npos);
  // The reset does not rewrite the texts; the next opening does, as the 5 and 5 below show.
  EXPECT_EQ(w.PopUpText("TextOne"), "今日剩余2次");
  EXPECT_EQ(w.PopUpText("TextTwo"), "今日剩余0次");

  ASSERT_TRUE(w.Click("Close"));
  w.g.player.Seconds(0.5);
  ASSERT_TRUE(w.Open());
  EXPECT_EQ(w.PopUpText("TextOne"), "今日剩余5次");
  EXPECT_EQ(w.PopUpText("TextTwo"), "今日剩余5次");

  // With the pop-up gone no day passes for the counters.
  w.player().VedioByPower = 2;
  ASSERT_TRUE(w.Click("Close"));
  w.g.player.Seconds(0.5);
  w.severTime() = tomorrow.AddDays(1);
  // The clock is another day ahead, yet the 2 stays, because the day check runs in the pop-up's
  // step and there is no pop-up.
  w.g.player.Frames(5);
  EXPECT_EQ(w.player().VedioByPower, 2);
}

TEST(PowerPanel, TheDayCheckReadsTheTickingServerClockWhateverItsSecond) {
  // A new day read at second 0 resets like one read at second 5; a clock put back a day
  // resets nothing.
  struct Case {
    engine::DateTime read;
    int left;
  };
  const engine::DateTime midnight = engine::DateTime::FromCivil(2026, 12, 28);
  // The stamp below is one second before midnight, on the 27th. Midnight and five seconds later
  // are the 28th and leave 0; two days back is the 26th, earlier than the stamp, and leaves the 5.
  for (const Case& c : {Case{midnight, 0}, Case{midnight.AddSeconds(5), 0}, Case{midnight.AddDays(-2), 5}}) {
    SCOPED_TRACE(c.read.ToGeneralString());
    PowerWorld w;
    ASSERT_TRUE(w.atHub);
    w.player().timeDiaByPower = midnight.AddSeconds(-1).ToGeneralString();
    w.player().DiaByPower = 5;
    // The device clock, re-read when the game goes to the background.
    w.g.clock->Set(c.read);
    // Pausing and resuming makes the game take over the device clock set above. The assertion that
    // follows confirms it, as the rest would otherwise test the old time.
    w.g.world.SetApplicationPaused(true);
    w.g.world.SetApplicationPaused(false);
    ASSERT_EQ(w.severTime(), c.read);
    ASSERT_TRUE(w.Open());
    w.g.player.Frame();
    EXPECT_EQ(w.player().DiaByPower, c.left);
  }
}

TEST(PowerPanel, ADayOfTheCountersFarAheadOfTheClockIsTakenBackOnceAndTheNextDayEmptiesThem) {
  PowerWorld w;
  ASSERT_TRUE(w.atHub);
  engine::log::Capture cap;
  w.severTime() = TestNow();
  w.player().timeDiaByPower = TestNow().AddDays(400).ToGeneralString();
  w.player().DiaByPower = 5;
  ASSERT_TRUE(w.Open());
  w.g.player.Frames(5);
  // Today's purchases stay counted.
  EXPECT_EQ(w.player().DiaByPower, 5);
  EXPECT_EQ(w.player().timeDiaByPower, TestNow().ToGeneralString());
  // Five frames have passed but one warning is expected: the first step writes today's date into
  // the stamp, so the later ones find nothing ahead of the clock.
  int warnings = 0;
  for (const engine::log::Line& line : cap.Lines())
    warnings += line.level == engine::log::Level::Warning && line.text.find("ahead of the clock") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  // Shows that the corrected stamp works as usual: the next day empties the counter, where a stamp
  // 400 days ahead would have held it back.
  w.severTime() = TestNow().AddDays(1);
  w.g.player.Frame();
  EXPECT_EQ(w.player().DiaByPower, 0);
}

TEST(PowerPanel, AnEmptyOrUnreadableDayOfTheCountersCountsAsYesterday) {
  for (const char* stamp : {"", "27.12.2026"}) {
    SCOPED_TRACE(stamp);
    PowerWorld w;
    ASSERT_TRUE(w.atHub);
    engine::log::Capture cap;
    w.severTime() = TestNow();
    w.player().timeDiaByPower = stamp;
    w.player().DiaByPower = 5;
    ASSERT_TRUE(w.Open());
    w.g.player.Frame();
    EXPECT_EQ(w.player().DiaByPower, 0);
    EXPECT_EQ(w.player().timeDiaByPower, TestNow().ToGeneralString());
    // Compares two truth values, so the warning must appear for the stamp that has text and must
    // be absent for the other.
    EXPECT_EQ(cap.Contains(engine::log::Level::Warning, "\"27.12.2026\" is unreadable"), *stamp != '\0');
  }
}

}  // namespace
