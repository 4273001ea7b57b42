// Explosions, tears and ice storms around a target, the chance rolls against the shipped texts,
// the damage-taken mark, the battle-wide setters and the poison cloud left at death.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/effects/Poisonouse.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/debuff_field.hpp"

using testing_support::DebuffField;

namespace {

// The health from which losses are counted; the tests kill with twice as much.
constexpr int kHp = 100000;

// A target, a monster just inside the range, one just outside and a dead one close by.
struct Ring {
  // Turns a range into a distance on the field by dividing by 0.82: a range of 150 reaches about
  // 182.9, so the neighbours stand at about 181.9 and 183.9. They lie on different axes, which
  // tests the distance in both directions.
  explicit Ring(float rangeUnits) : f(4) {
    const float r = rangeUnits / 0.82f;
    f.Place(0, {0, 0, 0});
    f.Place(1, {r - 1, 0, 0});
    f.Place(2, {0, r + 1, 0});
    f.Place(3, {10, 0, 0});
    // Marks it dead without removing it, so it stays in the field well within range and only this
    // flag can spare it.
    f.m(3).isIdle = true;
  }
  int lost(size_t i) const { return kHp - f.m(i).hp; }
  DebuffField f;
};

// The expected loss belongs to a hit of 200: half is 100, 40 percent is 80 and 60 percent is 120.
// The meter code is the entry under which the damage has to be credited.
struct SplashCase {
  const char* what;
  int valueId;
  float rangeUnits;
  int roll;  // the chance roll drawn, or -1
  int insideLoses;
  int meterCode;
};

TEST(Splash, EachHitsTheLiveMonstersInsideItsRangeButNotTheTargetAndCreditsItsTowerType) {
  const SplashCase cases[] = {
      {"the crab's explosion, half the hit", 10007, 150, -1, 100, 10},
      {"the hamburger's, 40 percent", 10011, 150, -1, 80, 9},
      {"the double-sausage king's, 60 percent", 20003, 250, -1, 120, 107},
      {"the claws' tear, half", 20004, 200, -1, 100, 108},
      {"the ice storm deals the whole hit", 90028, 200, 30, 200, 5},
      {"the burning sun's ice, the whole hit", 20006, 300, 9, 200, 110},
  };
  for (const SplashCase& c : cases) {
    Ring ring(c.rangeUnits);
    // A level state above 0 keeps the burning sun at its normal chance, which is doubled before
    // the first cleared level.
    DataManager::Instance()->playerData.levelState = 3;
    if (c.roll >= 0) ring.f.NextRollIs(c.roll);
    // False because these debuffs do their work at once and leave nothing on the target.
    EXPECT_FALSE(ring.f.Offer(c.valueId, 200)) << c.what;
    EXPECT_EQ(ring.lost(0), 0) << c.what << ": the target is not splashed";
    EXPECT_EQ(ring.lost(1), c.insideLoses) << c.what;
    EXPECT_EQ(ring.lost(2), 0) << c.what << ": just outside";
    EXPECT_EQ(ring.lost(3), 0) << c.what << ": dead";
    // One monster alone is hit, so the credited sum must equal its loss; a hit on the target, the
    // dead or the outer one would show up here too.
    EXPECT_EQ(ring.f.Metered(c.meterCode), c.insideLoses) << c.what;
    ring.f.Offer(c.valueId, 0);
    EXPECT_EQ(ring.lost(1), c.insideLoses) << c.what << ": an offer of 0 does nothing";
  }
}

TEST(Splash, TheIceStormSlowsWhatItHitsAndTheFrozenTargetsIceBreaksOntoItsNeighbours) {
  Ring storm(200);
  storm.f.NextRollIs(0);
  storm.f.Offer(90028, 100);
  EXPECT_EQ(storm.f.m(1).iceCount, 1) << "the storm's hits carry the slow of buff 9041";
  EXPECT_LT(storm.f.m(1).speed(), storm.f.m(1).rawSpeed);

  Ring ice(150);
  // The target is not frozen yet, so this offer must do nothing; the same offer after the freeze
  // hits the neighbour for half of 200.
  ice.f.Offer(10012, 200);
  EXPECT_EQ(ice.lost(1), 0) << "only a frozen target breaks";
  ice.f.NextRollIs(0);
  ASSERT_TRUE(ice.f.Offer(90036, 200));
  ice.f.NextRollIs(49);
  ice.f.Offer(10012, 200);
  EXPECT_EQ(ice.lost(1), 100);
  EXPECT_EQ(ice.f.Metered(13), 100);
}

// Rolls 19 and 20 are the two sides of the doubled chance: 0 to 19 succeed, twenty of a hundred.
TEST(Splash, TheBurningSunCallsTheBuffsOffAndIsTwiceAsLikelyBeforeTheFirstClearedLevel) {
  Ring ring(300);
  int raised = 0;
  GameAction::RemBuff.Add([&] { ++raised; });
  DataManager::Instance()->playerData.levelState = 0;
  ring.f.NextRollIs(19);
  ring.f.Offer(20006, 100);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(ring.lost(1), 100);
  ring.f.NextRollIs(20);
  ring.f.Offer(20006, 100);
  // A failed roll must not call the buffs off either, so the count stays at the one from the first
  // offer.
  EXPECT_EQ(raised, 1);
}

// This debuff does nothing on arrival. It waits on the monster and draws its chance only when the
// monster leaves the field, with the damage worked from the hit that brought it.
TEST(Splash, AStormedMonsterThatLeavesTheFieldMayShatterOntoThoseAround) {
  Ring ring(200);
  ring.f.m(0).HitWhitBuffId(200, {1012, 9122});
  ASSERT_EQ(ring.f.m(0).ibuffs.size(), 1u) << "held till it leaves";
  ring.f.m(0).HitWhitBuffId(200, {1012, 9122});
  EXPECT_EQ(ring.f.m(0).ibuffs.size(), 1u) << "one per monster";
  ring.f.m(0).Hit(kHp * 2);
  // Shifts the indexes down by one: lost(0) now reads the neighbour inside the range and lost(1)
  // the one outside.
  ring.f.ms.erase(ring.f.ms.begin());
  // Set only after the hits, so that it is the roll drawn on leaving. The debuff's chance is 30,
  // and a roll of 30 still succeeds.
  ring.f.NextRollIs(30);
  ring.f.RunOneWaveFrame();
  EXPECT_EQ(ring.lost(0), 120) << "60 percent of the hit";  // what was monster 1
  EXPECT_EQ(ring.lost(1), 0);
  EXPECT_EQ(ring.f.Metered(13), 120);
}

// A chance debuff fires on exactly as many of the hundred rolls as its buff's text promises.
struct ChanceCase {
  int valueId;
  int textBuffId;
};

// Runs through all rolls from 0 to 99 and so counts the successes exactly, with no randomness
// left. The range of 150 is not above that of any splash listed, so neighbour 1 can always be
// reached.
TEST(Chance, EveryChanceDebuffFiresOnAsManyOfTheHundredRollsAsItsBuffsTextSays) {
  const ChanceCase cases[] = {{90036, 9121}, {90028, 9042}, {99999, 9122}, {10012, 1012}, {20006, 2006}, {20005, 2005}};
  for (const ChanceCase& c : cases) {
    Ring ring(150);
    DataManager::Instance()->playerData.levelState = 3;
    MonsterPic& target = ring.f.m(0);
    // This one works only on a frozen target. One freeze lasts for the whole loop, since no time
    // passes in it.
    if (c.valueId == 10012) {
      ring.f.NextRollIs(0);
      ASSERT_TRUE(ring.f.Offer(90036, 100));
    }
    int fired = 0;
    for (int r = 0; r < 100; ++r) {
      // A success may have killed the target or hurt the neighbour, so both are restored before
      // each roll; otherwise one success would be counted again for every later roll.
      target.hp = kHp;
      target.isIdle = false;
      ring.f.m(1).hp = kHp;
      // Made and driven directly, without the monster holding it, so that the rule of one per
      // monster cannot refuse the later rounds.
      std::shared_ptr<IbuffBase> d = ring.f.Make(c.valueId);
      if (c.valueId == 99999) {
        // Attached before the roll is set, because its chance is drawn on removal and not here.
        ASSERT_TRUE(d->ABuffToMonster(&target, 100));
      }
      ring.f.NextRollIs(r);
      // For the debuff that acts on removal the comma expression removes it and yields false, so
      // its success is read from the neighbour's loss alone.
      bool kept = c.valueId == 99999 ? (d->ABuffRemoveMonster(), false) : d->ABuffToMonster(&target, 100);
      // Undoes what was kept, such as a freeze, so that the next roll meets the monster as it was.
      if (kept) d->ABuffRemoveMonster();
      // Success shows in one of three ways: the debuff is kept, the target is dead, or the
      // neighbour has lost health. Joined by "or", they add at most one per roll.
      fired += kept || target.isIdle || ring.lost(1) > 0;
    }
    const std::string text = DataManager::Instance()->buffExcelData.GetBuffExcelItem(c.textBuffId)->Des;
    std::smatch percent;
    // Takes the first number followed by a percent sign in the text; the assertion guards the read
    // of the captured group below.
    ASSERT_TRUE(std::regex_search(text, percent, std::regex("(\\d+)%"))) << text;
    EXPECT_EQ(fired, std::stoi(percent[1])) << c.valueId << " against \"" << text << "\"";
  }
}

TEST(Deepen, TheTargetAndEveryMonsterAroundItDeadOrAliveTakeMoreDamageOnce) {
  Ring ring(150);
  ring.f.Offer(90029, 100);
  // Unlike the splashes, the mark reaches the target itself and the dead monster, index 3; only
  // the one outside, index 2, stays at 1.
  const float deepened[] = {1.2f, 1.2f, 1.0f, 1.2f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(ring.f.m(i).finllayHitRatio, deepened[i]) << "monster " << i;
    EXPECT_EQ(ring.f.m(i).ibuffs.size(), deepened[i] > 1 ? 1u : 0u) << "monster " << i << " carries the mark";
  }
  // A second mark would multiply the ratio to 1.44; it has to stay at 1.2.
  ring.f.Offer(90029, 100);
  EXPECT_FLOAT_EQ(ring.f.m(0).finllayHitRatio, 1.2f) << "a monster is deepened once";
  // Without defence the loss is the hit times the ratio alone, 100 x 1.2 = 120.
  ring.f.m(1).defense = 0;
  ring.f.m(1).Hit(100);
  EXPECT_EQ(ring.lost(1), 120) << "a fifth more, with no rounding lost";
  ring.f.Tick(30);
  EXPECT_EQ(ring.f.m(0).ibuffs.size(), 1u) << "the mark stays and does nothing";
}

// n1 and n2 are written into the debuff's row; the last three are the manager's numbers expected
// afterwards. Each row changes one of them at most, and the others have to read 1.
struct SetterCase {
  const char* what;
  int valueId;
  int n1;
  float n2;
  float poison;
  int radius;
  float boom;
};

// The range factor is divided in whole numbers: 200 gives 2, 150 gives 1 and 50 gives 0. The
// poison factor keeps its fraction, 150 giving 1.5, and the explosion number is added on top of
// one, 50 giving 1.5.
TEST(Setter, EachSetsItsBattleWideNumberAlsoFromAPickedBuffsOfferOfZero) {
  const SetterCase cases[] = {
      {"the poison factor", 90022, 0, 150, 1.5f, 1, 1},
      {"the shipped range of twice", 90026, 200, 0, 1, 2, 1},
      {"a range factor in whole hundreds", 90026, 150, 0, 1, 1, 1},
      {"below a hundred the splash has no range", 90026, 50, 0, 1, 0, 1},
      {"the explosion damage", 90027, 50, 0, 1, 1, 1.5f},
  };
  for (const SetterCase& c : cases) {
    DebuffField f;
    // Written before the offer, as a debuff reads its row when it is made.
    f.Row(c.valueId).buffNum1 = c.n1;
    f.Row(c.valueId).buffNum2 = c.n2;
    EXPECT_FALSE(f.Offer(c.valueId, 0)) << c.what;
    BuffManager& bm = *BuffManager::Instance;
    EXPECT_FLOAT_EQ(bm.MethsisProBility, c.poison) << c.what;
    EXPECT_EQ(bm.bloodRangeRad, c.radius) << c.what;
    EXPECT_FLOAT_EQ(bm.boomProbility, c.boom) << c.what;
  }
}

TEST(Setter, TheHamburgerSplashGrowsWithTheRangeAndDamageFactorsAndVanishesAtZero) {
  Ring ring(300);
  BuffManager::Instance->bloodRangeRad = 2;
  BuffManager::Instance->boomProbility = 1.5f;
  // Moves the outer monster to about 364.9, which only a doubled range of 150 reaches.
  ring.f.Place(2, {0, 2 * 150 / 0.82f - 1, 0});
  ring.f.Offer(10011, 200);
  EXPECT_EQ(ring.lost(2), 120) << "1.5 x 40 percent of 200, at up to twice the range";
  BuffManager::Instance->bloodRangeRad = 0;
  ring.f.Offer(10011, 200);
  // Offered while the factor is still 0, to show that the deepening uses the same range factor but
  // marks its target regardless of it.
  ring.f.Offer(90029, 200);
  EXPECT_EQ(ring.lost(2), 120) << "a factor of 0 reaches nobody";
  EXPECT_FLOAT_EQ(ring.f.m(1).finllayHitRatio, 1) << "and the deepening only its target";
  EXPECT_FLOAT_EQ(ring.f.m(0).finllayHitRatio, 1.2f);
}

// Clouds lie under the lower effect parent, not the forward one that holds the poison markers.
// Each comparison adds 0 or 1.
int Clouds() {
  int n = 0;
  for (engine::Transform* t : EffectManger::instance->GetDownPar()->children())
    n += t->gameObject().GetComponent<Poisonouse>() != nullptr;
  return n;
}

TEST(Cloud, AMonsterPoisonedThreeTimesLeavesOneCloudOfTheFirstHitWhichHurtsThoseInside) {
  DebuffField f(2);
  engine::log::Capture log;
  // Frozen directly and not by a debuff, so no timer lets them go and the second monster stays
  // inside the cloud.
  for (MonsterPic* m : f.ms) m->Freeze();  // both stand on one spot
  f.Tick();
  EXPECT_TRUE(f.Offer(90023, 200));  // 50 percent of 200
  // The first offer is still held and keeps its value: half of 200 is 100, and the later hits of
  // 1000 must not raise it to 500.
  EXPECT_FALSE(f.Offer(90023, 1000));
  EXPECT_FALSE(f.Offer(90023, 1000));
  EXPECT_TRUE(log.Contains("添加毒雾BUff"));
  f.m(0).Hit(kHp * 2);
  // The cloud appears on the dead monster's tick, before its removal. Since both could make one,
  // the count is taken here and again after the removal.
  f.Tick();  // the dead monster's tick leaves the cloud
  EXPECT_TRUE(log.Contains("产生毒雾"));
  EXPECT_EQ(Clouds(), 1);
  // The battle runs: the monster is removed and the cloud works.
  GameController::Instance->SetIsPause(false);
  GameController::Instance->isBuilding = false;
  f.b.player.Frames(3);
  EXPECT_EQ(Clouds(), 1) << "its removal leaves no second cloud";
  Poisonouse* cloud = nullptr;
  for (engine::Transform* t : EffectManger::instance->GetDownPar()->children())
    if (auto* p = t->gameObject().GetComponent<Poisonouse>()) cloud = p;
  ASSERT_NE(cloud, nullptr);
  EXPECT_EQ(cloud->hitValue, 100);
  EXPECT_EQ(kHp - f.m(1).hp, 100) << "hit as it is inside";
  // The cloud hits on entry and then once a second, so just over a second brings the second hit of
  // 100. With the 2.1 s below, its life of three seconds is exceeded.
  f.b.player.Seconds(1.05);
  EXPECT_EQ(kHp - f.m(1).hp, 200) << "and again after a second inside";
  f.b.player.Seconds(2.1);
  EXPECT_EQ(Clouds(), 0) << "gone after its three seconds";
  EXPECT_EQ(f.Metered(8), kHp - f.m(1).hp) << "the dead monster under the cloud credits nothing";
}

}  // namespace
