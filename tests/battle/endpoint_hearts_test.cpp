// The end point's three hearts: what arrivals cost, the fall in a normal and an endless run, the
// revive, the restore of a continued battle, and arrivals while the fall is being handled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "battle/monsters/FinallyPoint.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Fixture around the end point of a freshly opened battle. The tests feed arrivals through the
// plane's FinallyPointHit, or walk monsters to the end of the path, then compare the heart count
// with the icons on screen and with the revive offers.
class EndPoint : public ::testing::Test {
 protected:
  EndPoint() {
    b.OpenBattle(1, {1011});
    end = b.plane->finallyPoint.get();
  }

  int IconsShown() const {
    int n = 0;
    // Children without an "hp" object are skipped, so the end point may hold other things beside
    // the hearts.
    for (engine::Transform* heart : end->transform().children())
      if (engine::Transform* icon = heart->Find("hp")) n += icon->gameObject().activeSelf();
    return n;
  }
  int Plays(const char* effect) const {
    auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
    auto it = sounds.find(effect);
    // A sound that was never loaded gives -1, which keeps it apart from one that is loaded but has
    // not played.
    return it == sounds.end() ? -1 : int(it->second->events().size());
  }
  // Counts the reports of the revive window and also checks that each names level 1; a report
  // without that property makes at() throw and fails the test.
  int ReviveReports() const {
    int n = 0;
    for (const AnalyticsEvent& e : TDAnalyticsManager::instance().sent)
      if (e.name == "UI_Revive_Open") {
        ++n;
        EXPECT_EQ(std::get<int>(e.properties.at("level")), 1);
      }
    return n;
  }

  BattleWorld b;
  FinallyPoint* end = nullptr;
};

TEST_F(EndPoint, TheBattleScreenCarriesItWithThreeHeartsShown) {
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(&end->transform(), b.plane->transform().Find("ShakeParent/FinallyPoint"));
  EXPECT_EQ(end->GetHp(), 3);
  EXPECT_EQ(IconsShown(), 3);
}

// One run of arrivals, given as monster qualities, with the hearts expected after it and again
// after the revive. Quality 2 is the boss; the others cost one heart each.
struct ArrivalCase {
  const char* what;
  int restored;  // hearts restored first, -1 for a fresh battle
  std::vector<int> qualities;
  int hearts;
  bool fell;
  int revived;  // hearts after the revive
};

TEST_F(EndPoint, ArrivalsCostAHeartABossAllAndTheReviveGivesBackWhatTheLastOneTook) {
  // The revive returns what the last counted arrival took. For {1, 2} the first leaves 3 - 1 = 2,
  // the boss takes those 2, and the revive gives 2. In the last row nothing was left to take, and
  // the revive still gives one.
  const ArrivalCase cases[] = {
      {"two ordinary arrivals", -1, {1, 3}, 1, false, 2},
      {"three ordinary arrivals empty the hearts", -1, {1, 1, 1}, 0, true, 1},
      {"a boss at three hearts takes all three", -1, {2}, 0, true, 3},
      {"a boss after one arrival", -1, {1, 2}, 0, true, 2},
      {"an arrival at one heart", 1, {1}, 0, true, 1},
      {"arrivals after the fall change nothing", -1, {1, 1, 1, 1, 2, 1}, 0, true, 1},
      {"a continued battle with no hearts left still revives with one", 0, {1}, 0, true, 1},
  };
  for (const ArrivalCase& c : cases) {
    b.OpenBattle(1, {1011});  // a new battle resets the end point
    if (c.restored >= 0) b.plane->SetHp(c.restored);
    // The number of offers is compared as a difference, so the result does not depend on what
    // earlier cases left in the counter.
    const int offers = b.plane->againLivingEnters;
    for (int q : c.qualities) b.plane->FinallyPointHit(q);
    EXPECT_EQ(end->GetHp(), c.hearts) << c.what;
    EXPECT_EQ(IconsShown(), c.hearts) << c.what;
    EXPECT_EQ(end->hasFallen(), c.fell) << c.what;
    EXPECT_EQ(b.plane->againLivingEnters - offers, c.fell ? 1 : 0) << c.what;
    // Stands for the player accepting the revive.
    end->Ref();
    EXPECT_EQ(end->GetHp(), c.revived) << c.what;
    EXPECT_EQ(IconsShown(), c.revived) << c.what;
    EXPECT_TRUE(end->isAli);
  }
}

TEST_F(EndPoint, EachArrivalAsksThePlatformForAVibrationOnlyWhileVibrationIsOn) {
  struct Case {
    bool vibration;
    std::vector<int> qualities;
    int requests;
  };
  // A boss takes three hearts but asks for a single vibration, because requests are counted per
  // arrival and not per heart.
  for (const Case& c : {Case{true, {1, 3}, 2}, Case{false, {1, 3}, 0}, Case{true, {2}, 1}}) {
    b.OpenBattle(1, {1011});
    DataManager::Instance()->playerData.isZhenDong = c.vibration;
    // The manager is a singleton and its counter carries over from case to case, so only the
    // increase is checked.
    const int before = Singleton<GameSDKManager>::Instance().zhenDongRequests;
    for (int q : c.qualities) b.plane->FinallyPointHit(q);
    EXPECT_EQ(Singleton<GameSDKManager>::Instance().zhenDongRequests - before, c.requests)
        << c.vibration << " " << c.qualities.size();
  }
}

TEST_F(EndPoint, ABossArrivingWithOthersInOneFrameCostsThreeHeartsAndFallsOnce) {
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // The boss first, two ordinary monsters level with it, all on the last step of the path.
  const int last = int(b.plane->monsterPath.size()) - 2;
  // The boss stands first in the list and slightly ahead, so its arrival is handled before the
  // other two. At 0.999 and 0.998 of the step a single frame brings them to the end.
  std::vector<MonsterPic*> ms = b.PlaceMonsters({{last, 0.999f}, {last, 0.998f}, {last, 0.998f}});
  ms[0]->quality = 2;
  // Holding the queue keeps the lost wave alive after the plane has replaced it, so its isOver
  // flag can still be read.
  std::shared_ptr<MonsterQueue> field = b.plane->queues[0];
  b.plane->isPasueWithBuffPlane = false;
  GameController::Instance->SetIsPause(false);
  const int hurt = Plays("9守卫装备掉血声音");
  b.player.Frame();

  EXPECT_EQ(end->GetHp(), 0);
  EXPECT_EQ(Plays("9守卫装备掉血声音") - hurt, 1) << "the later arrivals of the frame are not counted";
  EXPECT_EQ(b.plane->againLivingEnters, 1);
  EXPECT_EQ(ReviveReports(), 1);
  EXPECT_TRUE(GameController::Instance->isPause());
  // One wave ended and rebuilt, one step back: the next start replays the lost wave.
  EXPECT_TRUE(field->isOver);
  EXPECT_NE(b.plane->queues[0], field);
  // The index falls from 0 to -1, so the next wave start moves it back to 0 and plays the same
  // wave again.
  EXPECT_EQ(b.plane->nowMonserQueue, -1);
  EXPECT_EQ(b.plane->queues[0]->monserIds.size(), 8u) << "level 1's first wave, from its row";
  end->Ref();
  EXPECT_EQ(end->GetHp(), 3);
}

TEST_F(EndPoint, ArrivalsWhileTheReviveIsOfferedChangeNothing) {
  b.plane->FinallyPointHit(2);
  ASSERT_EQ(b.plane->againLivingEnters, 1);
  const int step = b.plane->nowMonserQueue;
  b.plane->FinallyPointHit(1);
  b.plane->FinallyPointHit(2);
  EXPECT_EQ(b.plane->againLivingEnters, 1);
  EXPECT_EQ(b.plane->nowMonserQueue, step);
  // The later arrivals took nothing. Had they overwritten this value, the revive would no longer
  // give back the boss's three hearts.
  EXPECT_EQ(end->resurrectionHp, 3);
  // After the revive the next fall is a fall of its own.
  end->Ref();
  b.plane->FinallyPointHit(2);
  EXPECT_EQ(b.plane->againLivingEnters, 2);
}

TEST_F(EndPoint, InAnEndlessRunTheFallEndsTheRunOnce) {
  b.StartWave();
  b.plane->isEndLess = true;
  // One heart left, so the first ordinary arrival already causes the fall and the second one comes
  // after it.
  b.plane->SetHp(1);
  GameController::Instance->SetIsPause(false);
  const int lostSound = Plays("11游戏失败、结算");
  b.plane->FinallyPointHit(1);
  b.plane->FinallyPointHit(1);
  EXPECT_EQ(end->GetHp(), 0);
  EXPECT_EQ(Plays("11游戏失败、结算") - lostSound, 1);
  // A single entry shows that the end of the run was handled once, although two monsters arrived.
  EXPECT_EQ(b.plane->endPlanePassRounds, (std::vector<int>{0}));
  EXPECT_TRUE(GameController::Instance->isPause());
  EXPECT_EQ(b.plane->againLivingEnters, 0);
  EXPECT_EQ(b.plane->nowMonserQueue, 0) << "the endless run's wave is not rebuilt";
  EXPECT_EQ(ReviveReports(), 0);
}

TEST_F(EndPoint, AContinuedBattleRestoresItsHeartsWithinThree) {
  struct Case {
    int stored;
    int hearts;
    bool logged;
  };
  // Values outside 0 to 3 are pulled to the nearer end and logged: 5 becomes 3 and -1 becomes 0.
  // Zero is a valid stored value and logs nothing.
  const Case cases[] = {{2, 2, false}, {3, 3, false}, {0, 0, false}, {5, 3, true}, {-1, 0, true}};
  for (const Case& c : cases) {
    // A new capture for each case, so that a warning from one row cannot satisfy the check of the
    // next.
    engine::log::Capture cap;
    b.plane->SetHp(c.stored);
    EXPECT_EQ(end->GetHp(), c.hearts) << c.stored;
    EXPECT_EQ(IconsShown(), c.hearts) << c.stored;
    EXPECT_EQ(cap.Contains(engine::log::Level::Warning, "hearts cannot be restored"), c.logged) << c.stored;
  }
}

TEST_F(EndPoint, ANewBattleGivesBackThreeHeartsAfterAFall) {
  b.plane->FinallyPointHit(2);
  ASSERT_TRUE(end->hasFallen());
  b.plane->ClearFowardMonster();
  EXPECT_EQ(end->GetHp(), 3);
  EXPECT_FALSE(end->hasFallen());
  // The heart count alone would not show that arrivals are counted again; this hit must bring 3
  // down to 2.
  b.plane->FinallyPointHit(1);
  EXPECT_EQ(end->GetHp(), 2);
}

}  // namespace
