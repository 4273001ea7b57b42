// Poisons, bleeding, burning and the extra hits: what each tick deals, when the first comes,
// what a second hit changes, and when the debuff ends.
#include <gtest/gtest.h>

#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/debuffs/DamageOverTime.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/effects/PoisonSmall.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/tables/BuffValueExcelData.hpp"
#include "framework/GameController.hpp"
#include "support/debuff_field.hpp"

using testing_support::DebuffField;

namespace {

// The frames (from the hit) in which the monster lost health, and what it lost in each.
struct Ticks {
  // The two lists run side by side: damage[i] was lost in frames[i].
  std::vector<int> frames;
  std::vector<int> damage;
};

// Poison markers on the front layer.
int Markers() {
  // The layer is searched by component, since other effects may hang there; each match adds 1.
  int n = 0;
  for (engine::Transform* t : EffectManger::instance->GetFowardPar()->children())
    n += t->gameObject().GetComponent<PoisonSmall>() != nullptr;
  return n;
}

// Numbers frames from its own start, so they count from the hit only if it is called right after
// the offer. Two losses in one frame come out as one entry with their sum.
Ticks Watch(DebuffField& f, int frames) {
  Ticks t;
  for (int i = 1; i <= frames; ++i) {
    const int before = f.m().hp;
    f.Tick();
    if (f.m().hp != before) {
      t.frames.push_back(i);
      t.damage.push_back(before - f.m().hp);
    }
  }
  return t;
}

struct PoisonCase {
  const char* what;
  int valueId;
  int hit;
  int defense;
  float poisonFactor;
  int perTick;
  // Counted at 60 frames a second, so 360 frames are six seconds.
  std::vector<int> tickFrames;
  int lastsFrames;
};

TEST(Poison, TicksEveryOneAndAHalfSecondsFromHalfASecondForItsDurationScaledByThePoisonFactor) {
  // The first tick comes after 0.5 s and is seen in frame 31, the next ones 90 frames apart. A
  // fifth would fall in frame 391, past the 360 of the long poison. The factor 1.5 turns 90 into
  // 135.
  const PoisonCase cases[] = {
      // 0.5 x (200 - 20) x 1: the critical sign only marks the hit.
      {"a critical hit on defence 20", 90021, -200, 20, 1, 90, {31, 121, 211, 301}, 360},
      {"the poison factor raised by half", 90021, -200, 20, 1.5f, 135, {31, 121, 211, 301}, 360},
      {"the short poison of four seconds", 10008, 100, 0, 1, 30, {31, 121, 211}, 240},
  };
  for (const PoisonCase& c : cases) {
    DebuffField f;
    BuffManager::Instance->MethsisProBility = c.poisonFactor;
    f.m().defense = c.defense;
    ASSERT_TRUE(f.Offer(c.valueId, c.hit)) << c.what;
    // Stops two frames before the end, so the debuff can be seen still held; the three frames
    // further down carry it just past its duration.
    Ticks t = Watch(f, c.lastsFrames - 2);
    EXPECT_EQ(t.frames, c.tickFrames) << c.what;
    for (int d : t.damage) EXPECT_EQ(d, c.perTick) << c.what;
    // The meter gets what the ticks dealt: four ticks of 90 make 360.
    EXPECT_EQ(f.Metered(8), int64_t(c.perTick) * int64_t(c.tickFrames.size())) << c.what;
    EXPECT_EQ(f.b.plane->hitText.back().type, 1) << c.what << ": poison shows green";
    EXPECT_EQ(f.m().ibuffs.size(), 1u) << c.what << ": held until its duration";
    f.Tick(3);
    EXPECT_TRUE(f.m().ibuffs.empty()) << c.what << ": over after its duration";
  }
}

TEST(Poison, ASecondHitRestartsTheDurationAndKeepsTheDamageAndTheMarker) {
  DebuffField f;
  ASSERT_TRUE(f.Offer(90021, 200));
  // Three of the six seconds are used up, with ticks in frames 31 and 121, so a restart can be
  // told from a simple continuation.
  f.TickSeconds(3);
  EXPECT_EQ(Markers(), 1);
  // Taking over the new hit would raise each tick to 500, which the damage check below would show.
  EXPECT_FALSE(f.Offer(90021, 1000)) << "the held poison is restarted, the new one dropped";
  ASSERT_EQ(f.m().ibuffs.size(), 1u);
  EXPECT_EQ(Markers(), 1);
  Ticks t = Watch(f, 60 * 6);
  for (int d : t.damage) EXPECT_EQ(d, 100) << "0.5 x 200 per tick, not the second hit's";
  EXPECT_TRUE(f.m().ibuffs.empty()) << "six seconds after the second hit";
  // Without the restart three seconds would be left, enough for two more ticks; six seconds hold
  // at least four.
  EXPECT_GE(t.frames.size(), 4u);
}

TEST(Poison, TheLastingPoisonTicksOnFrameTimeAndTheLatestHitSetsItsDamage) {
  DebuffField f;
  // Twice the speed would halve the distance between ticks if the poison ran on game time.
  GameController::Instance->gameSpeed = 2;
  ASSERT_TRUE(f.Offer(20002, 300));  // 20 % of 300
  Ticks t = Watch(f, 121);
  EXPECT_EQ(t.frames, (std::vector<int>{31, 121})) << "every 1.5 s of frame time whatever the game speed";
  EXPECT_EQ(t.damage, (std::vector<int>{60, 60}));
  EXPECT_FALSE(f.Offer(20002, 500));
  // The last tick was in frame 121, the final one watched, so the next falls exactly on the 90th
  // frame of this call. It deals 20 % of 500.
  t = Watch(f, 90);
  EXPECT_EQ(t.damage, (std::vector<int>{100}));
  // 3600 frames hold 40 ticks 90 frames apart, the 40 x 100 in the sum below.
  Watch(f, 60 * 60);
  EXPECT_EQ(f.m().ibuffs.size(), 1u) << "it lasts until the monster is removed";
  EXPECT_EQ(f.Metered(8), 60 + 60 + 100 + 40 * 100);
}

struct HurtCase {
  const char* what;
  int valueId;
  int hit;
  int defense;
  int perTick;
  int firstTickFrame;
  int lastsFrames;
  int textType;
  int meterCode;
  // Kept apart from perTick because a bleed is metered before defence and with the sign of its
  // hit: 60 or -60 while the monster loses 50.
  int meterPerTick;
};

TEST(Hurt, BleedingAndBurningTickEachSecondUntilTheirDurationAndThenLeave) {
  // Bleeds tick in frames 61, 121 and 181. The short burn ticks in 31, 91 and 151, and the long
  // one once more in 211. The burn's 20 % of 200 stays 40 although the defence is 10.
  const HurtCase cases[] = {
      // (int)(30 % of 200) = 60, defence takes 10 of each tick; a critical bleed shows as critical.
      {"a bleed", 10005, 200, 10, 50, 61, 241, 0, 10, 60},
      {"a bleed from a critical hit", 10005, -200, 10, 50, 61, 241, 4, 10, -60},
      // 20 % of the magnitude, no defence, the first tick after half a second.
      {"a burn", 10009, -200, 10, 40, 31, 181, 2, 4, 40},
      {"the long burn", 90025, 100, 10, 40, 31, 241, 2, 4, 40},
  };
  for (const HurtCase& c : cases) {
    DebuffField f;
    f.m().defense = c.defense;
    ASSERT_TRUE(f.Offer(c.valueId, c.hit)) << c.what;
    // Watches up to and including the first tick's frame, so an earlier tick would add a second
    // entry and a later one would leave the list empty.
    Ticks t = Watch(f, c.firstTickFrame);
    ASSERT_EQ(t.frames, std::vector<int>{c.firstTickFrame}) << c.what;
    EXPECT_EQ(t.damage.front(), c.perTick) << c.what;
    EXPECT_EQ(f.b.plane->hitText.back().type, c.textType) << c.what;
    // Counts the remaining ticks up to one frame before the end and adds the one already seen. The
    // meter check after the end then also shows that the closing frames deal nothing more.
    const size_t ticks = 1 + Watch(f, c.lastsFrames - c.firstTickFrame - 1).frames.size();
    EXPECT_EQ(f.m().ibuffs.size(), 1u) << c.what << ": still held just before its end";
    f.Tick(2);
    EXPECT_TRUE(f.m().ibuffs.empty()) << c.what << ": gone at its end";
    EXPECT_EQ(f.Metered(c.meterCode), int64_t(c.meterPerTick) * int64_t(ticks)) << c.what;
  }
}

TEST(Hurt, ASecondBleedSetsTheDamageAndRestartsItsFourSeconds) {
  DebuffField f;
  ASSERT_TRUE(f.Offer(10005, 100));  // 30 a tick
  f.TickSeconds(3.5);
  EXPECT_FALSE(f.Offer(10005, 300));  // now 90, and four more seconds
  // The new hit restarts the duration but not the rhythm. It comes at frame 210, so ticks follow
  // after 31, 91, 151 and 211 frames: four within 235. A rhythm begun anew would give three.
  Ticks t = Watch(f, 60 * 4 - 5);
  EXPECT_EQ(t.damage, (std::vector<int>{90, 90, 90, 90}));
  EXPECT_EQ(f.m().ibuffs.size(), 1u);
  f.Tick(10);
  EXPECT_TRUE(f.m().ibuffs.empty());
}

TEST(Hurt, ABleedHitWhileTheOldOneIsLeavingStartsAFreshOne) {
  DebuffField f;
  ASSERT_TRUE(f.Offer(10005, 100));
  // The frame in which the old bleed asks to be dropped.
  while (f.m().remBuffs.empty()) f.Tick();
  // The old bleed is listed for removal but not yet gone, so the offer must look at that list too
  // or it would restart a debuff that is about to be dropped.
  EXPECT_TRUE(f.Offer(10005, 100)) << "a bleed on its way out does not swallow the new hit";
  f.Tick();
  // One entry means the old bleed left and the new one stayed when the removal was carried out.
  ASSERT_EQ(f.m().ibuffs.size(), 1u);
  // 70 frames hold just the fresh bleed's first tick, in frame 61.
  Ticks t = Watch(f, 70);
  EXPECT_EQ(t.damage, std::vector<int>{30});
}

struct InstantCase {
  const char* what;
  int valueId;
  int quality;
  int hit;
  int hp;
  int hpAfter;
  int meterCode;
  int64_t metered;
};

TEST(ExtraHit, EachActsOnceOnTheTargetAndDeclinesAHitOfZero) {
  // The repeated hit loses 20 to defence, so 120 takes 100, yet the meter gets the full signed
  // value. The other two ignore defence: a flat 100, and 5 % of the health left, where 39 gives
  // 1.95 and is cut to 1.
  const InstantCase cases[] = {
      {"an elite takes the hit once more", 10006, 3, 120, 1000, 900, 11, 120},
      {"a boss takes the hit once more", 10006, 2, -120, 1000, 900, 11, -120},
      {"an ordinary monster does not", 10006, 1, 120, 1000, 1000, 11, 0},
      {"a hundred extra, shown red", 90035, 1, 5, 1000, 900, 12, 100},
      {"five percent of the health left", 90031, 1, 5, 1000, 950, 10, 50},
      {"five percent of a small rest", 90031, 1, 5, 39, 38, 10, 1},
  };
  for (const InstantCase& c : cases) {
    DebuffField f;
    f.m().quality = c.quality;
    f.m().hp = c.hp;
    f.m().defense = 20;
    // False here means that nothing is held: the effect is over within the offer itself, so no
    // frame has to pass before the checks.
    EXPECT_FALSE(f.Offer(c.valueId, c.hit)) << c.what;
    EXPECT_EQ(f.m().hp, c.hpAfter) << c.what;
    EXPECT_EQ(f.Metered(c.meterCode), c.metered) << c.what;
    // Health is put back so that the second offer is measured alone.
    f.m().hp = c.hp;
    f.Offer(c.valueId, 0);
    EXPECT_EQ(f.m().hp, c.hp) << c.what << ": a picked buff's offer of 0 does nothing";
  }
}

struct KillCase {
  const char* what;
  int quality;
  int roll;
  bool dies;
};

TEST(ExtraHit, TheInstantKillTakesOnlyOrdinaryMonstersOnRollsBelowItsChance) {
  // Rolls 4 and 5 lie on the two sides of the chance. Boss and elite get 0, the most favourable
  // roll, so their survival comes from the quality and not from luck.
  const KillCase cases[] = {
      {"an ordinary monster on roll 4", 1, 4, true},
      {"an ordinary monster on roll 5", 1, 5, false},
      {"a boss never", 2, 0, false},
      {"an elite never", 3, 0, false},
  };
  for (const KillCase& c : cases) {
    DebuffField f;
    f.m().quality = c.quality;
    f.m().defense = 30;
    // Has to be set before the offer, since the kill is rolled and carried out inside it.
    f.NextRollIs(c.roll);
    f.Offer(20005, 50);
    EXPECT_EQ(f.m().isIdle, c.dies) << c.what;
    // The meter is credited with the hit's 50, not reduced by the defence of 30 and not raised to
    // the health taken.
    EXPECT_EQ(f.Metered(109), c.dies ? 50 : 0) << c.what;
  }
}

}  // namespace

namespace {

TEST(Poison, AMonsterThatDiedBeforeItsTickTakesNoneAndTheMeterIsCreditedNone) {
  // Two poisons, a bleed and a burn, whose first ticks fall in frame 31 or, for the bleed, 61.
  const int ids[] = {10008, 20002, 10005, 10009};
  for (int id : ids) {
    DebuffField f;
    ASSERT_TRUE(f.Offer(id, 200)) << id;
    // 20 frames lie before the first tick of all four, so the monster dies with the debuff held
    // but nothing dealt yet.
    f.Tick(20);
    f.m().Hit(1000000);  // killed in the pass, removed only at the wave's next frame
    // Drops whatever was reported up to the kill, so an entry found later can only come from a
    // debuff that went on ticking.
    f.meter.clear();
    // Brings the total to 90 frames, past both first-tick frames, so a late tick would have had
    // its chance to appear.
    f.Tick(70);
    EXPECT_TRUE(f.meter.empty()) << id;
  }
}

}  // namespace
