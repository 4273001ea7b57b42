// One wave: pre-creation, release timing, the per-frame order, removal, the end of the wave and
// the target queries.
#include <gtest/gtest.h>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/battle_recording_buffs.hpp"

using testing_support::BattleWorld;

namespace {

// Checks how a wave parks its monsters in perMonster, releases them into monsters, and drops those
// queued in remMonsters during Update. Some tests build a separate wave and step the clock and
// Update by hand, which gives exact frame numbers; others place monsters straight on the field or
// let the battle screen run the wave. The target queries work on the field list, whose order
// Update keeps with the foremost monster first.
class Wave : public ::testing::Test {
 protected:
  Wave() { b.OpenBattle(1, {1011}); }

  // A wave of its own, driven by hand one frame at a time (the paused battle screen leaves it).
  std::shared_ptr<MonsterQueue> Make(const char* ids, const char* intervals, float hpRate = 1) {
    auto q = std::make_shared<MonsterQueue>(ids, b.plane->monsterPath, b.plane->monsterPar.get(), b.plane, intervals,
                                            hpRate, 1.0f);
    // Creates and parks the monsters, which has to happen before the first Update can release one.
    q->StarCreatMonster();
    return q;
  }
  // The frames (1 = the wave's first) at which the field grew, over the given number of frames.
  std::vector<int> ReleaseFrames(MonsterQueue& q, int frames, float dt = 1.0f / 60) {
    // The clock steps before Update, so the wave sees this frame's time. A frame is noted once
    // however many monsters it released.
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
      size_t before = q.monsters.size();
      b.world.Step(dt);
      q.Update();
      if (q.monsters.size() > before) at.push_back(f);
    }
    return at;
  }
  // Counts the plays of the sound that marks a wave's end, so the number shows how often that end
  // was acted on.
  int RoundOverSounds() {
    auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
    return int(sounds.find("7金币掉落")->second->events().size());
  }

  BattleWorld b;
};

// The first monster skips its interval, so the 2 is never waited for. The second waits the next
// interval, 1 s or 60 frames, and the last interval repeats when the list runs out: 1, 61, 121,
// 181. A lone 3 serves every gap, 180 frames each.
TEST_F(Wave, TheFirstMonsterComesAtOnceAndTheNextOnesAtTheLaterIntervals) {
  auto q = Make("101,101,101,101", "2,1");
  EXPECT_EQ(ReleaseFrames(*q, 200), (std::vector<int>{1, 61, 121, 181}));
  auto single = Make("101,101,101", "3");
  EXPECT_EQ(ReleaseFrames(*single, 400), (std::vector<int>{1, 181, 361}));
}

// The bad id is skipped, leaving two monsters, and without intervals the gap falls back to one
// second: frames 1 and 61.
TEST_F(Wave, AWaveRowWithoutIntervalsOrWithAMalformedIdIsLoggedAndStillPlays) {
  engine::log::Capture cap;
  auto q = Make("101,x,101", "");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "no release intervals"));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"x\" is not a number"));
  EXPECT_EQ(ReleaseFrames(*q, 70), (std::vector<int>{1, 61}));
}

// At most one monster leaves per Update. The five seconds cover the later one-second gaps as well,
// so the other two follow on the very next frames.
TEST_F(Wave, ALongFrameReleasesOneMonsterAndTheClockKeepsTheRest) {
  auto q = Make("101,101,101", "1");
  b.world.Step(5.0f);
  q->Update();
  EXPECT_EQ(q->monsters.size(), 1u);
  EXPECT_EQ(ReleaseFrames(*q, 2), (std::vector<int>{1, 2}));
}

// A parked monster keeps its table health of 100; the rate makes it 150 only on release. The buff
// offer carries a hit value of 0 because no hit caused it.
TEST_F(Wave, HealthRateAndPickedBuffsAreGivenAtRelease) {
  auto& rec = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  rec.buffs = {Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(9007))};  // value 99007
  auto q = Make("101", "1", 1.5f);
  EXPECT_EQ(q->perMonster.front()->hp, 100);
  ReleaseFrames(*q, 1);
  EXPECT_EQ(q->monsters.front()->hp, 150);
  ASSERT_EQ(rec.offers.size(), 1u);
  EXPECT_EQ(rec.offers[0].valueId, 99007);
  EXPECT_EQ(rec.offers[0].hitValue, 0);
}

// Creation stops at the unknown 999, so 103 after it is not made either and two monsters stay
// parked. The wave must still count as finished once those two are gone.
TEST_F(Wave, AnIdWithoutARowEndsPreCreationAndTheWaveStillEnds) {
  engine::log::Capture cap;
  auto q = Make("101,102,999,103", "1");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "monster 999"));
  EXPECT_EQ(q->perMonster.size(), 2u);
  b.player.Frame();
  EXPECT_EQ(b.plane->monsterPar->childCount(), 2) << "the object made for 999 is not left parked";
  // The screen's own waves are replaced by this one, so from here the screen drives it.
  b.plane->queues = {q};
  b.plane->nowMonserQueue = 0;
  GameController::Instance->SetIsPause(false);
  GameController::Instance->isBuilding = false;
  ASSERT_TRUE(b.player.RunUntil([&] { return q->monsters.size() == 2; }, 200));
  // A kill only queues the monster for removal, so the list does not change under this loop.
  for (auto& m : q->monsters) m->Hit(10000);
  ASSERT_TRUE(b.player.RunUntil([&] { return GameController::Instance->isPause(); }, 600));
  EXPECT_TRUE(q->monsters.empty());
  EXPECT_TRUE(q->isCreatMonsetOver);
}

// The segment decides first, then the progress within it: segment 2 at 0.1 is ahead of segment 0
// at 0.9. Progress of 0.500 and 0.504 is 0.004 apart, so those two count as level and keep their
// order, which stops neighbours from swapping back and forth.
TEST_F(Wave, MonstersAreOrderedForemostFirstAndDrawnOnTop) {
  auto m = b.PlaceMonsters({{0, 0.500f}, {0, 0.504f}, {2, 0.1f}, {0, 0.9f}});
  GameController::Instance->gameSpeed = 0;  // hold them where they are
  b.wave()->Update();
  const auto& order = b.wave()->monsters;
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0].get(), m[2]);
  EXPECT_EQ(order[1].get(), m[3]);
  // Less than a hundredth apart counts as level: they keep their order.
  EXPECT_EQ(order[2].get(), m[0]);
  EXPECT_EQ(order[3].get(), m[1]);
  EXPECT_GT(m[2]->transform().GetSiblingIndex(), m[3]->transform().GetSiblingIndex());
  EXPECT_GT(m[3]->transform().GetSiblingIndex(), m[0]->transform().GetSiblingIndex());
}

// The monster stands second in the field, so towers hear position 1, and only once although it is
// queued twice. Having arrived outranks being killed, so the experience stays at 0.
TEST_F(Wave, RemovalTellsTurnBasedTowersThePositionAndEndsAMonsterQueuedTwiceOnce) {
  auto m = b.PlaceMonsters({{2, 0.5f}, {1, 0.5f}, {0, 0.5f}});
  GameController::Instance->gameSpeed = 0;
  std::vector<int> positions;
  GameAction::TurnsChanceIndex.Add([&](int p) { positions.push_back(p); });
  m[1]->isReachEnd = true;
  b.wave()->HaveOneMonsterIdle(m[1]);
  m[1]->hp = 1;
  m[1]->Hit(50);  // killed after it arrived: queued a second time
  b.wave()->Update();
  EXPECT_EQ(positions, (std::vector<int>{1}));
  EXPECT_EQ(b.wave()->monsters.size(), 2u);
  EXPECT_EQ(b.plane->playerExp, 0) << "an arrived monster gives no experience";
}

// Eight kills at 15 give 120 experience, enough for a level-up pick. While the pick is open the
// wave may not finish; after it the end sound plays once, even if the finished wave is run again.
TEST_F(Wave, TheEndOfTheWaveIsReportedEveryFrameButActedOnOnce) {
  b.StartWave();  // wave 1 of 5
  ASSERT_TRUE(b.RunUntilWaveRuns());
  MonsterQueue* q = b.wave();
  ASSERT_TRUE(b.player.RunUntil([&] { return q->monsters.size() == 8; }, 20 * 60));
  for (auto& m : q->monsters) m->Hit(-10000);
  // Eight kills worth 15 each raise the battle level: the pick holds the wave first.
  ASSERT_TRUE(b.player.RunUntil([&] { return b.plane->isPasueWithBuffPlane; }, 10));
  b.player.Frames(200);
  EXPECT_FALSE(q->isCreatMonsetOver);
  EXPECT_EQ(RoundOverSounds(), 0);
  b.TakeLevelUpPick();
  ASSERT_TRUE(b.player.RunUntil([&] { return RoundOverSounds() > 0; }, 2 * 60));
  EXPECT_TRUE(q->monsters.empty());
  EXPECT_TRUE(GameController::Instance->isPause());
  // Whatever lets the finished wave run again, its end is not acted on a second time.
  for (int i = 0; i < 30; ++i) {
    GameController::Instance->SetIsPause(false);
    b.player.Frame();
  }
  EXPECT_EQ(RoundOverSounds(), 1);
  EXPECT_EQ(b.plane->nowMonserQueue, 0);
}

// The end waits out the interval that a further monster would have waited: 3 s, or 180 frames
// after the release.
TEST_F(Wave, TheWaveEndsOneIntervalAfterItsLastRelease) {
  auto q = Make("101", "3");
  // The same wave fills both places, so the one that ends here is not the last in the list.
  b.plane->queues = {q, q};
  b.plane->nowMonserQueue = 0;
  ReleaseFrames(*q, 1);
  q->monsters.front()->Hit(10000);
  int frames = 0;
  while (RoundOverSounds() == 0 && frames < 400) {
    b.world.Step(1.0f / 60);
    q->Update();
    ++frames;
  }
  EXPECT_NEAR(frames, 180, 1);
}

struct PosCase {
  int index;
  std::vector<bool> dead;
  int expected;  // position, -1 for none
};

// Index 2 with the last two dead steps back to 0. When all are dead the first is still returned,
// so a caller may receive a dead monster. An index outside the field gives none.
TEST_F(Wave, ThePositionQueryStepsBackOverTheDeadButNotPastTheFirst) {
  const PosCase cases[] = {
      {2, {false, true, true}, 0},
      {2, {true, true, true}, 0},
      {1, {false, false, true}, 1},
      {5, {false, false, false, false, false}, -1},
      {-1, {false}, -1},
  };
  for (const PosCase& c : cases) {
    std::vector<BattleWorld::Spot> spots;
    for (bool d : c.dead) spots.push_back({0, 0.1f, d});
    auto m = b.PlaceMonsters(spots);
    MonsterPic* got = b.wave()->GetMonsterWithPos(c.index);
    EXPECT_EQ(got, c.expected < 0 ? nullptr : m[size_t(c.expected)]) << "index " << c.index;
  }
}

// The distance is tried towards the rear first, then towards the front. From position 2 a distance
// of 2 would be 4, past the end, so it takes 0; from position 1 both 3 and -1 are outside.
TEST_F(Wave, TheNeighbourQueryLooksAfterThenBefore) {
  auto m = b.PlaceMonsters({{0, 0.3f}, {0, 0.2f}, {0, 0.1f}});
  MonsterQueue& q = *b.wave();
  EXPECT_EQ(q.GetMonsterWithDivision(m[0], 1), m[1]);
  EXPECT_EQ(q.GetMonsterWithDivision(m[2], 2), m[0]);
  EXPECT_EQ(q.GetMonsterWithDivision(m[1], 2), nullptr);
}

// With no monster of quality 2, the one on segment 3 wins as the foremost. Once the one behind it
// is made a boss, quality outranks position.
TEST_F(Wave, TheBossQueryTakesTheLastBossElseTheForemost) {
  auto m = b.PlaceMonsters({{1, 0.1f}, {3, 0.1f}});
  EXPECT_EQ(b.wave()->GetQualityTwoMonster(), m[1]);
  m[0]->quality = 2;
  EXPECT_EQ(b.wave()->GetQualityTwoMonster(), m[0]);
}

TEST_F(Wave, NoRandomTargetWhenEveryMonsterIsDeadOrLeaving) {
  auto m = b.PlaceMonsters({{1, 0.1f}, {1, 0.2f}});
  b.wave()->HaveOneMonsterIdle(m[0]);
  b.wave()->HaveOneMonsterIdle(m[1]);
  EXPECT_EQ(b.wave()->GetRandomMonster(), nullptr);
  // The queue is emptied so that the second check rests on the isIdle flag alone.
  b.wave()->remMonsters.clear();
  m[0]->isIdle = m[1]->isIdle = true;
  EXPECT_EQ(b.wave()->GetRandomMonster(), nullptr);
}

// The second monster is placed dead and is offered the buff all the same, hence two offers.
TEST_F(Wave, ABuffPickedMidWaveReachesEveryMonsterOnTheField) {
  auto& rec = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  b.PlaceMonsters({{1, 0.1f}, {1, 0.2f, true}});
  Buff slow(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(9007));
  b.plane->HalfWayHaveAbuff(&slow);
  EXPECT_EQ(rec.ids(), (std::vector<int>{99007, 99007}));
}

// One monster is on the field and two are still parked; all three objects must go, or the parked
// ones would stay behind under the monster layer.
TEST_F(Wave, EndingAWaveEarlyTakesItsParkedMonstersAlong) {
  auto q = Make("101,101,101", "1");
  ReleaseFrames(*q, 1);
  ASSERT_EQ(q->perMonster.size(), 2u);
  q->Des();
  b.player.Frame();
  EXPECT_EQ(b.plane->monsterPar->childCount(), 0);
  EXPECT_TRUE(q->isOver);
}

}  // namespace
