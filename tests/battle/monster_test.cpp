// One monster: damage entries, debuff offers, movement along the path, speed changes that
// overlap, arrival, death and the boss look.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "battle/monsters/FinallyPoint.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/log.hpp"
#include "engine/physics2d.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/battle_recording_buffs.hpp"

using testing_support::BattleWorld;

namespace {

// Puts one monster at the start of the path on an opened battle screen, then strikes, slows,
// freezes or moves it by hand. The screen is still paused after the fixture's set-up, so a monster
// that dies or arrives stays in the wave's remMonsters until a test clears both the pause and the
// building flag and runs a frame. Tests of the removal itself take that second step, and the
// others read the monster's fields, the screen's list of damage texts or the recorded buff offers
// directly.
class Monster : public ::testing::Test {
 protected:
  Monster() {
    b.OpenBattle(1, {1011});
    m = b.PlaceMonsters({{0, 0.0f}}).front();
  }
  // Needs at least one text in the list, so call it only after a hit that shows one.
  const DesertBattlePlane::HpTextCommend& LastText() const { return b.plane->hitText.back(); }
  // One frame of movement driven by hand; the paused battle screen does not run the wave.
  void Move(int frames) {
    // The clock steps before UpdateMove, so each move uses the time of its own frame; sixty rounds
    // make one second.
    for (int i = 0; i < frames; ++i) {
      b.player.Frame();
      m->UpdateMove();
    }
  }

  BattleWorld b;
  // Borrowed from the wave. After a frame in which the wave may remove the monster, the tests read
  // only the wave, the screen or the recorder, not this pointer.
  MonsterPic* m = nullptr;
};

// One strike and its expected outcome, where damage is the health lost and text is what flies up,
// with its minus sign.
struct HitCase {
  const char* what;
  int entry;  // 0 Hit, 1 HitWithType(type 3), 2 HitWithoutDef
  int value;
  int defense;
  float ratio;
  int damage;
  int textType;
  const char* text;
};

// Hit takes the magnitude less the defence, times the ratio: a value of -120 against defence 20 at
// 1.5 gives (120 - 20) * 1.5 = 150. The sign only picks the look, 4 for negative and 0 for
// positive. The typed entry does not use the magnitude: -7 deals 1, while 0 stays 0.
TEST_F(Monster, DamageEntriesUseTheMagnitudeDefenceAndTheDamageTakenRatio) {
  const HitCase cases[] = {
      {"a critical hit shows the critical look", 0, -120, 20, 1, 100, 4, "-100"},
      {"a plain hit", 0, 120, 20, 1, 100, 0, "-100"},
      {"a deepened hit", 0, -120, 20, 1.5f, 150, 4, "-150"},
      {"a typed hit skips defence", 1, 50, 20, 1, 50, 3, "-50"},
      {"a negative typed hit deals 1", 1, -7, 0, 1, 1, 3, "-1"},
      {"a typed hit of 0 deals 0 and still shows", 1, 0, 0, 1, 0, 3, "-0"},
      {"a hit without defence shows plainly", 2, 30, 20, 1, 30, 0, "-30"},
  };
  for (const HitCase& c : cases) {
    // Health is refilled for each row, so no row can reach zero, after which later hits would be
    // ignored.
    m->hp = 1000;
    m->defense = c.defense;
    m->finllayHitRatio = c.ratio;
    if (c.entry == 0) m->Hit(c.value);
    if (c.entry == 1) m->HitWithType(c.value, 3);
    if (c.entry == 2) m->HitWithoutDef(c.value);
    EXPECT_EQ(m->hp, 1000 - c.damage) << c.what;
    EXPECT_EQ(LastText().type, c.textType) << c.what;
    EXPECT_EQ(LastText().text, c.text) << c.what;
  }
}

// A hit of 10 against defence 20 leaves nothing, so a small random damage takes its place. With
// ten equally likely values, 300 hits make it practically certain that both 5 and 14 turn up.
TEST_F(Monster, AHitBelowTheDefenceStillDealsFiveToFourteen) {
  m->defense = 20;
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    // Without the refill the hits would soon use up 1000 health, as each takes at least 5.
    m->hp = 1000;
    m->Hit(10);
    seen.insert(1000 - m->hp);
  }
  // The set is sorted, so its two ends are the smallest and largest damage, and everything else
  // seen lies between them.
  EXPECT_EQ(*seen.begin(), 5);
  EXPECT_EQ(*seen.rbegin(), 14);
}

// The lowest int has no positive counterpart in int, so taking its magnitude there would overflow.
// The second half checks the subtraction: health just above the lowest int must stop at that limit
// and not wrap round to a large positive number.
TEST_F(Monster, AnExtremeHitValueNeitherOverflowsNorWrapsTheHealth) {
  m->hp = 1000;
  m->defense = 0;
  m->Hit(std::numeric_limits<int>::min());
  EXPECT_LT(m->hp, 0);
  EXPECT_TRUE(m->isIdle);
  // Cleared by hand, because the first hit killed the monster and a dead one would ignore the
  // second.
  m->isIdle = false;
  m->hp = std::numeric_limits<int>::min() + 10;
  m->HitWithType(std::numeric_limits<int>::max(), 1);
  EXPECT_EQ(m->hp, std::numeric_limits<int>::min());
}

// Health of exactly 0 already counts as dead. From then on all three entries must leave health,
// texts, buff offers and the removal queue as they were, or one death would be handled several
// times.
TEST_F(Monster, AtZeroHealthItIsQueuedOnceAndIgnoresEveryLaterHit) {
  auto& rec = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  m->hp = 30;
  m->Hit(30);
  EXPECT_TRUE(m->isIdle);
  ASSERT_EQ(b.wave()->remMonsters.size(), 1u);
  size_t texts = b.plane->hitText.size();
  m->Hit(50);
  m->HitWithType(50, 1);
  m->HitWhitBuffId(50, {1004});
  EXPECT_EQ(m->hp, 0);
  EXPECT_EQ(b.plane->hitText.size(), texts);
  EXPECT_TRUE(rec.offers.empty());
  EXPECT_EQ(b.wave()->remMonsters.size(), 1u);
}

// The recorder notes each offer in order. The combined 99999 comes before the ordinary debuffs,
// whatever the order of the ids passed in, and each offer keeps the sign of -50 although health
// falls by 50.
TEST_F(Monster, HitsWithBuffsOfferTheDebuffsFirstWithTheSignedValue) {
  auto& rec = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  m->hp = 1000;
  // Row 1012 names 10012; row 9122's first value is 90028, so with 1012 it gives 99999 instead.
  m->HitWhitBuffId(-50, {1012, 9122, 1004});
  EXPECT_EQ(rec.ids(), (std::vector<int>{99999, 10012, 10004}));
  for (const auto& o : rec.offers) EXPECT_EQ(o.hitValue, -50);
  EXPECT_EQ(m->hp, 950);
  rec.offers.clear();
  m->HitWhitBuffId(50, {9122});
  EXPECT_TRUE(rec.offers.empty()) << "row 9122 is never offered by itself";
  EXPECT_EQ(m->hp, 900);
}

// Two debuffs are offered and the recorder accepts only 10004, so one is held. It ticks once per
// UpdateMove, three times here.
TEST_F(Monster, ADebuffThatAcceptsIsHeldAndEndsOnceAtRemoval) {
  auto& rec = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  rec.kept = {10004};
  m->HitWhitBuffId(10, {1004, 1006});
  EXPECT_EQ(m->ibuffs.size(), 1u);
  Move(3);
  EXPECT_EQ(rec.ticks, 3);
  m->hp = 1;
  m->Hit(100);
  GameController::Instance->SetIsPause(false);
  GameController::Instance->isBuilding = false;
  // The second frame is there to show a removal that wrongly ran again.
  b.player.Frames(2);
  EXPECT_EQ(rec.removals, 1);
}

TEST_F(Monster, ABuffRowThatIsMissingIsLoggedAndTheHitStillLands) {
  engine::log::Capture cap;
  m->hp = 100;
  m->HitWhitBuffId(40, {424242});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "424242"));
  EXPECT_EQ(m->hp, 60);
}

// One way of walking for a second from the start of the first segment; the progress is a fraction
// of that segment.
struct MoveCase {
  const char* what;
  float speedFactor;
  bool frozen;
  float gameSpeed;
  float progressAfterOneSecond;
};

// Progress is speed times seconds over length: 90 / 900 = 0.1. A factor of 0.3 is lifted to 0.6,
// so 54 / 900 = 0.06.
TEST_F(Monster, ItMovesBySpeedFlooredSlowsFreezeAndGameSpeed) {
  // Monster 101 walks at 90 units a second; the first segment is 900 long.
  const MoveCase cases[] = {
      {"plain", 1, false, 1, 0.1f},
      {"slowed below 60 percent moves at 60 percent", 0.3f, false, 1, 0.06f},
      {"slowed to 80 percent", 0.8f, false, 1, 0.08f},
      {"frozen", 1, true, 1, 0.0f},
      {"game speed 2 crosses in half the time", 1, false, 2, 0.2f},
  };
  for (const MoveCase& c : cases) {
    m->nowPosIndex = 0;
    m->time1 = 0;
    if (c.speedFactor != 1) m->AddSpeedFactor(c.speedFactor);
    if (c.frozen) m->Freeze();
    GameController::Instance->gameSpeed = c.gameSpeed;
    Move(60);
    EXPECT_NEAR(m->time1, c.progressAfterOneSecond, 0.002f) << c.what;
    if (c.speedFactor != 1) m->RemoveSpeedFactor(c.speedFactor);
    if (c.frozen) m->Unfreeze();
    // Holds in the game speed 2 row too: speed() leaves the game speed out, which counts only in
    // the movement.
    EXPECT_FLOAT_EQ(m->speed(), m->rawSpeed) << c.what;
  }
}

// Factors and freezes are kept apart: speed() is 0 while a freeze is held, and factors added or
// removed meanwhile show once it ends. Saving the speed at a freeze and putting it back afterwards
// would bring back a slow or dash that had already ended.
TEST_F(Monster, SpeedChangesThatOverlapLeaveNeitherAFastNorAStoppedMonster) {
  const float raw = m->rawSpeed;
  ASSERT_GT(raw, 0);
  // A slow that ends while frozen.
  m->AddSpeedFactor(0.5f);
  m->Freeze();
  m->RemoveSpeedFactor(0.5f);
  EXPECT_EQ(m->speed(), 0);
  m->Unfreeze();
  EXPECT_FLOAT_EQ(m->speed(), raw);
  // A dash that starts during a freeze and ends after it.
  m->Freeze();
  m->AddSpeedFactor(3);
  EXPECT_EQ(m->speed(), 0);
  m->Unfreeze();
  EXPECT_FLOAT_EQ(m->speed(), 3 * raw);
  m->RemoveSpeedFactor(3);
  EXPECT_FLOAT_EQ(m->speed(), raw);
  // A dash that ends during a freeze, with two freezes overlapping.
  m->AddSpeedFactor(3);
  m->Freeze();
  // Freezes are counted, so two starts need two ends before the monster walks again.
  m->Freeze();
  m->RemoveSpeedFactor(3);
  m->Unfreeze();
  EXPECT_EQ(m->speed(), 0);
  m->Unfreeze();
  EXPECT_FLOAT_EQ(m->speed(), raw);
  // Dash after dash, each end taking back its own start, many times over.
  for (int i = 0; i < 1000; ++i) {
    m->AddSpeedFactor(3);
    m->RemoveSpeedFactor(3);
  }
  EXPECT_FLOAT_EQ(m->speed(), raw);
}

TEST_F(Monster, AFactorThatWouldStopTheMonsterForGoodIsRefused) {
  engine::log::Capture cap;
  m->AddSpeedFactor(0);
  m->AddSpeedFactor(-1);
  EXPECT_FLOAT_EQ(m->speed(), m->rawSpeed);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "speed factor"));
  m->Unfreeze();  // more ends than starts change nothing
  EXPECT_FLOAT_EQ(m->speed(), m->rawSpeed);
}

TEST_F(Monster, TheLastSegmentBringsItToTheEndPointWhichTakesItsQualityAndGivesNoExperience) {
  // The path has one segment fewer than it has points, so size - 2 is where the last segment
  // begins.
  m->nowPosIndex = int(b.plane->monsterPath.size()) - 2;
  m->time1 = 0.999f;
  Move(1);
  EXPECT_TRUE(m->isReachEnd);
  EXPECT_EQ(b.plane->finallyPoint->hp, 2);
  ASSERT_EQ(b.wave()->remMonsters.size(), 1u);
  GameController::Instance->SetIsPause(false);
  GameController::Instance->isBuilding = false;
  b.player.Frame();
  EXPECT_TRUE(b.wave()->monsters.empty());
  EXPECT_EQ(b.plane->playerExp, 0);
}

// The experience comes when the wave removes the monster, not at the hit, hence the frame in
// between. The death effect outlives the monster and clears itself within 1.1 seconds.
TEST_F(Monster, AKilledMonsterGivesItsExperienceAndLeavesItsDeathEffect) {
  m->hp = 10;
  m->Hit(100);
  GameController::Instance->SetIsPause(false);
  GameController::Instance->isBuilding = false;
  b.player.Frame();
  EXPECT_EQ(b.plane->playerExp, 15);
  EXPECT_TRUE(b.wave()->monsters.empty());
  // The layer also carries the hit's flying damage number.
  auto deathEffects = [&] {
    int n = 0;
    for (engine::Transform* t : b.plane->hitHpBarPar->children()) n += t->gameObject().name() == "MonsterDeathAnimator(Clone)";
    return n;
  };
  EXPECT_EQ(deathEffects(), 1);
  b.player.Seconds(1.1);
  EXPECT_EQ(deathEffects(), 0);
}

TEST_F(Monster, ABossIsTwiceAsBigWithThriceTheTriggerAndIsAnnounced) {
  auto boss = b.PlaceMonsters({{0, 0.0f}}, 301).front();
  auto* circle = boss->GetComponent<engine::CircleCollider2D>();
  // Read before the boss look is applied, as that changes it. The effective radius includes the
  // object's scale, so a trigger three times as large on a body twice the size gives 3 * 2 = 6.
  const float radius = circle->EffectiveRadius();
  boss->SetBossTeZheng();
  EXPECT_FLOAT_EQ(boss->transform().localScale().x, 2);
  EXPECT_FLOAT_EQ(circle->EffectiveRadius(), radius * 6);
  EXPECT_EQ(boss->offset, (engine::Vec3{0, 50, 0}));
  auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sounds.find("Boss来袭");
  ASSERT_NE(it, sounds.end());
  EXPECT_EQ(it->second->events().size(), 1u);

  m->SetBossTeZheng();  // quality 1: nothing
  EXPECT_FLOAT_EQ(m->transform().localScale().x, 1);
  EXPECT_EQ(m->offset, (engine::Vec3{0, 0, 0}));
}

}  // namespace
