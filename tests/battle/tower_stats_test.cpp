// Tower stats from the card and the battle row, and the signed attack value of one shot.
#include <gtest/gtest.h>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

namespace {

// Feeds towers hand-made cards and battle rows, lets ResetValue work out their stats, and then
// fires single shots through CalculateAttackValue. The stat table shows how one row number changes
// attack, cooldown or skill, for ordinary towers and hybrids alike. The shot tests set the stats
// directly and read the sign of the result, where a negative value means a critical hit. Card, row
// and rates must be in place before ResetValue is called.
struct StatCase {
  const char* what;
  bool hybrid;
  int cardAttack;
  float cardSpeed;
  float cardSkill;
  // Chooses the stat that num changes: 1 attack, 2 cooldown, 3 skill, 4 an attack factor that
  // counts for hybrids alone; 0 changes nothing.
  int rowAttack;
  // Normally added to the chosen stat, as in 40 + 5 = 45. The value 99 is a marker and not an
  // amount: it scales attack or skill by the level and halves the cooldown.
  float num;
  int level;
  // The share taken off the cooldown, so 2.0 x (1 - 0.5) = 1.0, and 0 leaves it whole.
  float cdRate;
  float atk, cd, skill;
};

TEST(TowerStats, CardAndBattleRowGiveAttackCooldownAndSkill) {
  // For a hybrid, row attack 4 with 0.5 gives 40 x (1 + 0.5) = 60, and the level of 5 plays no
  // part. Row attack 1 with 99 does use it: 40 x 5 = 200.
  const StatCase cases[] = {
      {"Num adds to the attack", false, 40, 1.2f, 0.1f, 1, 5, 1, 0, 45, 1.2f, 0.1f},
      {"Num 99 multiplies the attack by the level", false, 40, 1.2f, 0.1f, 1, 99, 3, 0, 120, 1.2f, 0.1f},
      {"Num adds to the cooldown", false, 40, 1.5f, 0.1f, 2, 0.5f, 1, 0, 40, 2.0f, 0.1f},
      {"Num 99 halves the cooldown whatever the level", false, 40, 2.0f, 0.1f, 2, 99, 4, 0, 40, 1.0f, 0.1f},
      {"Num adds to the skill", false, 40, 1.2f, 0.2f, 3, 1, 1, 0, 40, 1.2f, 1.2f},
      {"Num 99 multiplies the skill by the level", false, 40, 1.2f, 0.2f, 3, 99, 2, 0, 40, 1.2f, 0.4f},
      {"the cooldown never drops below 0.4", false, 40, 0.3f, 0.1f, 0, 0, 1, 0, 40, 0.4f, 0.1f},
      {"the template rate shortens the cooldown", false, 40, 2.0f, 0.1f, 0, 0, 1, 0.5f, 40, 1.0f, 0.1f},
      {"an attack factor is no case of an ordinary tower", false, 40, 1.0f, 0.1f, 4, 0.5f, 5, 0, 40, 1.0f, 0.1f},
      {"a hybrid's attack factor raises the attack", true, 40, 1.0f, 0.1f, 4, 0.5f, 5, 0, 60, 1.0f, 0.1f},
      {"a hybrid's attack factor 99 changes nothing", true, 40, 1.0f, 0.1f, 4, 99, 5, 0, 40, 1.0f, 0.1f},
      {"a hybrid scales its first card with Num 99", true, 40, 1.0f, 0.1f, 1, 99, 5, 0, 200, 1.0f, 0.1f},
  };
  engine::World world;
  for (const StatCase& c : cases) {
    ::towersExcelItem card;
    card.Attack = c.cardAttack;
    card.AttackSpeed = c.cardSpeed;
    card.SkillValue = c.cardSkill;
    ::battleTowersExcelItem row;
    row.Attack = c.rowAttack;
    row.Num = c.num;
    row.Level = c.level;
    engine::GameObject& go = world.CreateObject(c.what);
    TowerPersonalProperty* p = nullptr;
    if (c.hybrid) {
      auto& h = go.AddComponent<HybridizeTowerPeosonalProperty>();
      // A hybrid takes its card by pointer from mySons, so the card has to live through
      // ResetValue; an ordinary tower keeps a copy.
      h.mySons = {&card};
      p = &h;
    } else {
      p = &go.AddComponent<TowerPersonalProperty>();
      p->towersExcelItem = card;
    }
    p->battleTowersExcelItem = row;
    p->attackCDRate = c.cdRate;
    p->ResetValue();
    EXPECT_FLOAT_EQ(p->atkValue, c.atk) << c.what;
    // The base values start equal to the live ones, which gives later changes something to be
    // measured against.
    EXPECT_FLOAT_EQ(p->baseAtkValue, c.atk) << c.what;
    EXPECT_FLOAT_EQ(p->attackCD, c.cd) << c.what;
    EXPECT_FLOAT_EQ(p->baseAtkCD, c.cd) << c.what;
    EXPECT_FLOAT_EQ(p->timeVal, c.cd) << c.what << ": a new tower fires at its first chance";
    EXPECT_FLOAT_EQ(p->SkillValue, c.skill) << c.what;
    EXPECT_FLOAT_EQ(p->CriticalValue, 1) << c.what;
    EXPECT_TRUE(p->hasStats()) << c.what;
  }
}

TEST(TowerStats, WithoutACardTheTowerHasNoStatsToFireWith) {
  engine::World world;
  ::battleTowersExcelItem row;
  // The row alone points at the attack, but without a card there is nothing to add to, and the
  // attack stays 0.
  row.Attack = 1;
  auto& plain = world.CreateObject("plain").AddComponent<TowerPersonalProperty>();
  plain.battleTowersExcelItem = row;
  plain.ResetValue();
  EXPECT_FALSE(plain.hasStats());
  EXPECT_FLOAT_EQ(plain.atkValue, 0);

  auto& hybrid = world.CreateObject("hybrid").AddComponent<HybridizeTowerPeosonalProperty>();
  hybrid.battleTowersExcelItem = row;
  // The list has entries but no cards, so ResetValue has to check the pointers and not just the
  // size.
  hybrid.mySons = {nullptr, nullptr};
  hybrid.ResetValue();
  EXPECT_FALSE(hybrid.hasStats());
}

struct ShotCase {
  float rate;
  float baoZi;
  float expected;
};

TEST(TowerStats, TheCriticalHitDoublesTheAttackAndNegatesTheValue) {
  // The flat bonus comes after the doubling: -(100 x 2 + 5) = -205, not -210. A rate above 1 is
  // simply a sure critical.
  const ShotCase cases[] = {{1.0f, 5, -205}, {0.0f, 5, 105}, {2.0f, 0, -200}};
  engine::World world;
  auto& p = world.CreateObject("t").AddComponent<TowerPersonalProperty>();
  for (const ShotCase& c : cases) {
    p.atkValue = 100;
    p.CriticalValue = 1;
    p.CriticalRate = c.rate;
    p.baoZiAddAtk = c.baoZi;
    // The hit is drawn at random, so repeating it shows that rates of 0 and 1 leave nothing to
    // chance.
    for (int i = 0; i < 20; ++i) EXPECT_FLOAT_EQ(p.CalculateAttackValue(), c.expected) << "rate " << c.rate;
  }
}

TEST(TowerStats, ARateOfOneTenthIsCriticalForDrawsZeroToNine) {
  engine::World world;
  auto& p = world.CreateObject("t").AddComponent<TowerPersonalProperty>();
  p.atkValue = 10;
  p.CriticalValue = 1;
  p.CriticalRate = 0.1f;
  int criticals = 0;
  for (int i = 0; i < 2000; ++i) {
    // A copy is drawn from, which leaves the world's own generator where it was, so the shot gets
    // the same number.
    engine::Random peek = world.random();  // the draw the shot is about to make
    int r = peek.Range(0, 100);
    bool critical = p.CalculateAttackValue() < 0;
    // The rate is compared in hundredths: 0.1 x 100 = 10, so a draw of 9 is critical and 10 is
    // not.
    EXPECT_EQ(critical, r < 10) << "draw " << r;
    criticals += critical;
  }
  // Makes sure the loop met at least one critical.
  EXPECT_GT(criticals, 0);
}

TEST(TowerStats, TheSupportersCriticalBonusAddsToTheRate) {
  engine::World world;
  auto& p = world.CreateObject("t").AddComponent<TowerPersonalProperty>();
  p.atkValue = 10;
  p.CriticalValue = 1;
  p.CriticalRate = 0;
  p.renshenIsAddCritical = 1;
  // The rates sum to 0 + 1, so the hit is sure: -(10 x 2) = -20.
  EXPECT_FLOAT_EQ(p.CalculateAttackValue(), -20);
}

}  // namespace
