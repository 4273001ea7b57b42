// Slows, the permanent slow and freezing, alone and overlapping: how far each acts, the markers
// shown, and that the monster walks at its own speed again once they are over.
#include <gtest/gtest.h>

#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "data/tables/BuffValueExcelData.hpp"
#include "engine/skeleton.hpp"
#include "support/debuff_field.hpp"

using testing_support::DebuffField;

namespace {

// Counts the references that still lead to an object. The size of the list would not do, as an
// entry whose marker has been destroyed gives null here.
int LiveIceMarkers(const MonsterPic& m) {
  int n = 0;
  for (const auto& e : m.iceEffects) n += e.get() != nullptr;
  return n;
}

// Relies on the monster's hierarchy: the skeleton sits on the first child of its first child. A
// change of that order breaks the freeze tests.
engine::SkeletonGraphic* Look(MonsterPic& m) {
  return m.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<engine::SkeletonGraphic>();
}

// The slows begin at frames 0, 10 and 20 and last 90 frames each, so they end at about 90, 100 and
// 110. The checks below fall at frames 92, 102 and 112, each shortly after one more has ended.
TEST(Slow, ThreeSlowsUnderACapOfTwoActTwiceAndEndOneByOneAfterTheFirstExpiry) {
  DebuffField f;  // one ice-qilin piece: two slows of row 10004 act at once
  MonsterPic& m = f.m();
  const float raw = m.rawSpeed;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(f.Offer(10004, 50));
    f.Tick(10);
  }
  // The count takes in every slow held, also the third, which is over the cap; the speed and the
  // markers show only the two that act, 0.8 x 0.8 = 0.64 of the raw speed.
  EXPECT_EQ(m.iceCount, 3);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.8f * 0.8f);
  EXPECT_EQ(LiveIceMarkers(m), 2);
  // 1.5 s each, ten frames apart.
  f.Tick(90 - 30 + 2);
  // Two slows are left and the cap is two, so the one that was only counted now acts in place of
  // the expired one.
  EXPECT_EQ(m.iceCount, 2);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.8f * 0.8f) << "the first expiry removes no slow";
  EXPECT_EQ(LiveIceMarkers(m), 2) << "and no marker";
  f.Tick(10);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.8f);
  EXPECT_EQ(LiveIceMarkers(m), 1);
  f.Tick(10);
  // Count, speed and markers are checked together because each is kept separately and all have to
  // return to their start.
  EXPECT_EQ(m.iceCount, 0);
  EXPECT_FLOAT_EQ(m.speed(), raw);
  EXPECT_EQ(LiveIceMarkers(m), 0);
  EXPECT_TRUE(m.ibuffs.empty());
}

// The order of the offers matters: the two weaker slows fill the cap of two, so the stronger one
// arrives over it and must wait.
TEST(Slow, SlowsOfTwoStrengthsOverTheCapLeaveTheMonsterNeitherFastNorSlowAtTheEnd) {
  DebuffField f;
  MonsterPic& m = f.m();
  const float raw = m.rawSpeed;
  // Two of 20 % act; the 30 % one only counts, and outlasts both.
  f.Offer(10004, 50);
  f.Offer(10004, 50);
  f.Offer(90020, 50);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.8f * 0.8f);
  // Past the 1.5 s of the weaker slows but short of the 2 s of the stronger one, which is now
  // alone and must act with its own 0.7, not with the 0.8 of a slow it replaced.
  f.TickSeconds(1.6);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.7f) << "the counted slow takes over one place";
  f.TickSeconds(0.5);
  EXPECT_FLOAT_EQ(m.speed(), raw);
  EXPECT_EQ(m.iceCount, 0);
}

TEST(Slow, WithoutIceQilinPiecesASlowOnlyCountsAndThePiecesRaiseTheCapToSix) {
  struct CapCase {
    int pieces;
    int hits;
    int acting;
  };
  // Each piece is worth two acting slows up to six in all, so four pieces give 6 and not 8. Every
  // row offers more hits than may act, so that the cap and not the number of hits decides.
  const CapCase cases[] = {{0, 2, 0}, {1, 3, 2}, {2, 5, 4}, {4, 8, 6}};
  for (const CapCase& c : cases) {
    DebuffField f;
    f.SetIceQilinPieces(c.pieces);
    for (int i = 0; i < c.hits; ++i) f.Offer(10004, 50);
    EXPECT_EQ(LiveIceMarkers(f.m()), c.acting) << c.pieces << " pieces";
    // Slows over the cap are counted as well, even with no piece at all, where none acts.
    EXPECT_EQ(f.m().iceCount, c.hits);
    f.TickSeconds(2);
    EXPECT_FLOAT_EQ(f.m().speed(), f.m().rawSpeed) << c.pieces << " pieces";
  }
}

// An offer of 0 comes from picking a buff, not from a hit. The timed slow ignores it, while the
// permanent slow has to act on it.
TEST(Slow, APickedBuffsOfferOfZeroSlowsNothingButThePermanentSlowActsForGood) {
  DebuffField f;
  MonsterPic& m = f.m();
  EXPECT_FALSE(f.Offer(90020, 0));
  EXPECT_EQ(m.iceCount, 0);
  // False although it acts: the permanent slow is not held on the monster as a timed debuff. This
  // one leaves 0.85 of the speed, the next 0.95, and the two multiply.
  EXPECT_FALSE(f.Offer(99009, 0));
  EXPECT_FALSE(f.Offer(99007, 80));
  EXPECT_FLOAT_EQ(m.speed(), m.rawSpeed * 0.85f * 0.95f);
  f.TickSeconds(30);
  EXPECT_FLOAT_EQ(m.speed(), m.rawSpeed * 0.85f * 0.95f);
}

struct FreezeRoll {
  int roll;
  bool freezes;
};

TEST(Freeze, FreezesOnRollsUpToItsNumberStopsTheLookAndLetsGoAfterItsTime) {
  // Both sides of the limit: 10 still freezes and 11 does not, so eleven of the hundred rolls, 0
  // to 10, succeed.
  const FreezeRoll rolls[] = {{0, true}, {10, true}, {11, false}, {99, false}};
  for (const FreezeRoll& r : rolls) {
    DebuffField f;
    MonsterPic& m = f.m();
    // The roll must be set before the offer, because the offer draws it.
    f.NextRollIs(r.roll);
    EXPECT_EQ(f.Offer(90036, 50), r.freezes) << "roll " << r.roll;
    if (!r.freezes) {
      EXPECT_FLOAT_EQ(m.speed(), m.rawSpeed);
      continue;
    }
    EXPECT_EQ(m.speed(), 0);
    EXPECT_EQ(Look(m)->timeScale, 0);
    f.Tick();
    const engine::Vec3 at = m.transform().position();
    // Together with the single tick above this makes about 1.42 s, still inside the freeze of 1.5
    // s; the further 0.1 s below leads to about 1.52 s, just past it.
    f.TickSeconds(1.4);
    EXPECT_EQ(m.transform().position(), at) << "a frozen monster stays on its spot";
    f.TickSeconds(0.1);
    EXPECT_FLOAT_EQ(m.speed(), m.rawSpeed);
    EXPECT_EQ(Look(m)->timeScale, 1);
    EXPECT_TRUE(m.ibuffs.empty());
  }
}

TEST(Freeze, AFreezeThatStaysOnZeroNeverFreezesAndASecondFreezeRestartsTheFirst) {
  DebuffField f;
  // The luckiest roll, so that only the offer of 0 can be the reason why nothing freezes.
  f.NextRollIs(0);
  EXPECT_FALSE(f.Offer(90036, 0));
  f.NextRollIs(0);
  ASSERT_TRUE(f.Offer(90036, 50));
  f.TickSeconds(1);
  f.NextRollIs(3);
  // Refused as a second debuff, yet it restarts the time of the one already held. The freeze count
  // stays at 1, so a single release is enough to let the monster go.
  EXPECT_FALSE(f.Offer(90036, 50));
  EXPECT_EQ(f.m().freezeCount(), 1);
  // 2.4 s after the first freeze, which alone would have ended at 1.5 s, and 1.4 s after the
  // second.
  f.TickSeconds(1.4);
  EXPECT_EQ(f.m().speed(), 0) << "frozen 1.5 s from the second freeze";
  f.TickSeconds(0.2);
  EXPECT_FLOAT_EQ(f.m().speed(), f.m().rawSpeed);
}

// On one clock the slow runs from 0 to 2.0 s, the first freeze from 0 to 1.5 s and the second from
// 1.6 to 3.1 s. The checks at 1.6, 2.1 and 3.2 s thus see a freeze end under a slow, a slow end
// under a freeze, and the last freeze end.
TEST(Overlap, SlowsFreezesAndThePermanentSlowEndingInAnyOrderLeaveTheMonsterAtItsOwnSpeed) {
  DebuffField f;
  MonsterPic& m = f.m();
  const float raw = m.rawSpeed;
  f.Offer(99007, 0);  // 5 % for good
  f.Offer(90020, 50);  // 30 % for 2 s
  f.NextRollIs(0);
  ASSERT_TRUE(f.Offer(90036, 50));  // frozen 1.5 s
  EXPECT_EQ(m.speed(), 0);
  f.TickSeconds(1.6);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.95f * 0.7f) << "the freeze ends under the slow";
  f.NextRollIs(0);
  ASSERT_TRUE(f.Offer(90036, 50));  // a freeze that outlasts the slow
  f.TickSeconds(0.5);
  // The slow's factor has to be taken out while the speed reads 0. Dividing that zero would
  // restore nothing, so the next check shows that the factors survive a freeze.
  EXPECT_EQ(m.speed(), 0) << "the slow ends under the freeze";
  f.TickSeconds(1.1);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.95f) << "only the permanent slow is left";
  // A dash that begins during a freeze and ends after it.
  f.NextRollIs(0);
  ASSERT_TRUE(f.Offer(90036, 50));
  // Added while the speed is 0, it must still count after the thaw: 0.95 x 3 = 2.85 of the raw
  // speed. It is taken off again by the same value.
  m.AddSpeedFactor(3);
  f.TickSeconds(1.6);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.95f * 3);
  m.RemoveSpeedFactor(3);
  EXPECT_FLOAT_EQ(m.speed(), raw * 0.95f);
}

TEST(Overlap, AMonsterRemovedWhileSlowedAndFrozenEndsEachDebuffOnce) {
  DebuffField f(2);
  MonsterPic& m = f.m(0);
  f.Offer(10004, 50, 0);
  f.NextRollIs(0);
  ASSERT_TRUE(f.Offer(90036, 50, 0));
  ASSERT_EQ(m.ibuffs.size(), 2u);
  // Follows the monster without keeping it alive, so the check below can tell that it is gone. The
  // plain reference m must not be used after the wave frame.
  engine::Ref<MonsterPic> gone = &m;
  m.Hit(1000000);
  // The fixture's list would otherwise keep a pointer to the removed monster. Afterwards index 0
  // means the one that was second.
  f.ms.erase(f.ms.begin());
  f.RunOneWaveFrame();
  EXPECT_FALSE(gone.get());
  // 200 ticks are over three seconds, longer than either debuff would have lasted.
  f.Tick(200);  // nothing of the removed monster ticks on
  EXPECT_FLOAT_EQ(f.m().speed(), f.m().rawSpeed);
}

}  // namespace
