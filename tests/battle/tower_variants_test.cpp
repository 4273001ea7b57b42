// The shooting tower kinds on the battle screen, built by the tower builder from the shipped rows:
// what each kind's own rule does to its shots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/buffs/Buff.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/projectiles/Bullect.hpp"
#include "battle/projectiles/CrabBullect.hpp"
#include "battle/projectiles/SpineRote.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/BulletBuffTowers.hpp"
#include "battle/towers/CornTowerProperty.hpp"
#include "battle/towers/CrabTowerProperty.hpp"
#include "battle/towers/CrayTowerProperty.hpp"
#include "battle/towers/FishTowerProperty.hpp"
#include "battle/towers/SauasgeTowerProperty.hpp"
#include "battle/towers/SugarHuLuTowerProperty.hpp"
#include "battle/towers/ZhenHuluTowerProperty.hpp"
#include "battle/towers/ZongZiTowerProperty.hpp"
#include "data/DataManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

using Meter = std::vector<std::pair<int, int64_t>>;

// Builds real towers on a battle screen, lets them fire at monsters that mostly stand still, and
// checks the rule that sets each kind apart. Open starts the battle and records each reported hit
// in meter as a tower type and a signed value, negative for a critical; Run then clears the
// building and pause flags so the towers start to work. Tests shape a tower by setting its fields
// between building it and running frames. Most of them read the meter, the tower's current bullet
// or its target afterwards.
class Variants : public ::testing::Test {
 protected:
  void Open(const std::vector<int>& cards) {
    b.OpenBattle(1, cards);
    GameAction::TranslateHit.Add([this](int type, int64_t v) { meter.emplace_back(type, v); });
  }
  // The battle runs without the two-second countdown.
  void Run() {
    // No wave start is raised here, so towers fight with just the buffs the test gave them.
    GameController::Instance->isBuilding = false;
    GameController::Instance->SetIsPause(false);
  }
  // Monsters that stand still with plenty of health.
  std::vector<MonsterPic*> Standing(const std::vector<BattleWorld::Spot>& spots, int hp = 100000) {
    // The default health is high enough that a monster outlasts the shots a test needs.
    return b.PlaceStandingMonsters(spots, hp);
  }
  std::vector<Bullect*> InFlight() const {
    std::vector<Bullect*> shots;
    // The pool can also hold switched-off objects and ones that are no bullets; both are left out.
    for (engine::Transform* t : GameController::Instance->EffectPool->children())
      if (auto* p = t->gameObject().GetComponent<Bullect>(); p && t->gameObject().activeSelf()) shots.push_back(p);
    return shots;
  }
  // The row is dereferenced at once, so the id must exist in the loaded buff table.
  static Buff Picked(int id) { return Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(id)); }

  BattleWorld b;
  Meter meter;
};

// Every kind's template carries its class; set-up takes the card's skills as the accepted picks
// and adds the bullet-buff id the kind's hits carry.
TEST(VariantSetUp, EachKindCarriesItsClassItsCardsSkillsAndItsBulletBuff) {
  struct Case {
    int row;
    int card;
    std::function<bool(TowerPersonalProperty*)> isKind;
    std::vector<int> bulletBuffs;
  };
  // The null pointer passed in carries nothing but a type. The returned check casts the tower to
  // it, so a tower of another class gives false.
  auto is = [](auto* kind) {
    return [](TowerPersonalProperty* t) { return dynamic_cast<decltype(kind)>(t) != nullptr; };
  };
  const std::vector<Case> cases = {
      {1011, 1011, is((ZongZiTowerProperty*)nullptr), {}},
      {1031, 1031, is((ZhenHuluTowerProperty*)nullptr), {}},
      {1041, 1041, is((CrayTowerProperty*)nullptr), {1009}},
      {1051, 1051, is((SugarHuLuTowerProperty*)nullptr), {1004}},
      {1071, 1071, is((CornTowerProperty*)nullptr), {}},
      {1081, 1081, is((FishTowerProperty*)nullptr), {1008}},
      {1091, 1091, is((HamburgTowerProperty*)nullptr), {1011}},
      {1101, 1101, is((CrabTowerProperty*)nullptr), {1007}},
      {1111, 1111, is((SauasgeTowerProperty*)nullptr), {1006}},
      {1131, 1131, is((QilinIceElementTowerProperty*)nullptr), {1012}},
  };
  for (const Case& c : cases) {
    // Each case gets a world of its own, so no tower or pick from an earlier case can affect it.
    BattleWorld b;
    b.OpenBattle(1, {c.card});
    TowerPersonalProperty* t = b.BuildTower(c.row, {0, 0});
    ASSERT_NE(t, nullptr) << c.row;
    EXPECT_TRUE(c.isKind(t)) << c.row;
    EXPECT_EQ(t->chanceBuffIDs, c.bulletBuffs) << c.row;
    // The accepted picks must equal the card's own list, which is what lets ReceiveBuff take a
    // Special later.
    EXPECT_EQ(t->buffID, DataManager::Instance()->towersData.GettowersExcelItem(c.card)->buffs) << c.row;
  }
}

TEST_F(Variants, PickedStrongerDebuffsTakeThePlaceOfTheKindsOwnOnce) {
  Open({1041, 1081});
  TowerPersonalProperty* cray = b.BuildTower(1041, {0, 0});
  TowerPersonalProperty* fish = b.BuildTower(1081, {0, 0});
  // Two plain ids: only one goes per pick.
  cray->chanceBuffIDs.push_back(1009);
  fish->chanceBuffIDs.push_back(1008);
  // The pick must be listed here, or ReceiveBuff would pass it over and swap nothing.
  cray->buffID = std::vector<int>{9063};
  fish->buffID = std::vector<int>{9051};
  Buff burn = Picked(9063), poison = Picked(9051);
  cray->ReceiveBuff(&burn);
  fish->ReceiveBuff(&poison);
  // The list was 1009, 1009; the pick removes one of them and adds its own id at the end.
  EXPECT_EQ(cray->chanceBuffIDs, (std::vector<int>{1009, 9063}));
  EXPECT_EQ(fish->chanceBuffIDs, (std::vector<int>{1008, 9051}));
  // Another tower's pick id changes nothing of the kind's own.
  Buff other = Picked(9063);
  fish->ReceiveBuff(&other);
  EXPECT_EQ(fish->chanceBuffIDs, (std::vector<int>{1008, 9051}));
}

TEST_F(Variants, TheCornHitsHarderTheFartherItsShotFliesAndACritStaysACrit) {
  Open({1071});
  struct Case {
    float distance;
    float critRate;
    // The fraction is cut off and not rounded: 500 gives 45 x 1.6098 = 72.4, so 72, and the
    // critical 144.9 gives -144. At 1000 it is 99.9, so 99.
    int64_t expected;  // 45 x (1 + d / 0.82 / 1000), doubled and negative on a crit
  };
  for (const Case& c : {Case{100, 0, 50}, Case{500, 0, 72}, Case{500, 1, -144}, Case{1000, 0, 99}}) {
    meter.clear();
    MonsterPic* m = Standing({{0, 0.5f}})[0];
    // Moved to the origin by hand so that the tower's offset below is exactly the distance the
    // shot flies.
    m->transform().SetPosition({0, 0});
    TowerPersonalProperty* corn = b.BuildTower(1071, {0, -c.distance});
    corn->CriticalRate = c.critRate;
    corn->chanceBuffIDs = {2005};  // given by another tower: the corn's shots do not carry it
    Run();
    ASSERT_TRUE(b.player.RunUntil([&] { return corn->bullectGo.get() != nullptr; }, 10));
    EXPECT_TRUE(corn->bullectGo->GetComponent<Bullect>()->buffsId.empty());
    ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 120));
    EXPECT_EQ(meter.front(), (std::pair<int, int64_t>{7, c.expected})) << c.distance;
    // The old corn has to go before the next case, or its shots would reach the meter too.
    corn->gameObject().world().Destroy(&corn->gameObject());
    b.player.Frame();
  }
}

TEST_F(Variants, TheCornsSpeedRampShortensEachCooldownByItsStepUpToItsLastStep) {
  Open({1071});
  Standing({{0, 0.5f}});
  auto* corn = dynamic_cast<CornTowerProperty*>(b.BuildTower(1071, {0, 0}));
  ASSERT_NE(corn, nullptr);
  // The base value must be set along with the live one, since the ramp works from the base; a full
  // timeVal makes the first shot due at once.
  corn->baseAtkCD = corn->attackCD = corn->timeVal = 2;
  corn->isAddAtkSpeed = true;
  corn->maxCount = 3;
  corn->speedAddRote = 10;
  Run();
  std::vector<double> shots;
  engine::GameObject* last = nullptr;
  for (int frame = 0; frame < 60 * 9; ++frame) {
    b.player.Frame();
    // The tower keeps just its latest bullet, so a changed pointer marks a new shot.
    if (corn->bullectGo.get() && corn->bullectGo.get() != last) {
      last = corn->bullectGo.get();
      shots.push_back(frame / 60.0);
    }
  }
  ASSERT_GE(shots.size(), 6u);
  // Each step takes 10 percent of the base cooldown of 2: 1.8, 1.6, 1.4. After three steps the
  // count is at its maximum and the wait stays at 1.4. The six shots need 7.6 seconds, which fits
  // into the nine that run.
  const std::vector<double> waits = {1.8, 1.6, 1.4, 1.4, 1.4};
  // The tolerance is about four frames, as shots can fall on whole frames only.
  for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(shots[i + 1] - shots[i], waits[i], 0.07) << i;
  EXPECT_EQ(corn->addSpeedCount, 3);
}

TEST_F(Variants, TheCrabLandsOnThePathWaitsAndHitsTheFirstMonsterToWalkIntoItWithASplash) {
  Open({1101});
  // Two monsters side by side at the path's start, standing while the crab flies.
  std::vector<MonsterPic*> ms = Standing({{0, 0.0f}, {0, 0.03f}}, 1000);
  TowerPersonalProperty* crab = b.BuildTower(1101, {450, -900});
  crab->CriticalRate = 0;
  Run();
  // The reference turns null when the crab is destroyed, which is how the test tells a waiting
  // crab from a spent one.
  engine::Ref<CrabBullect> thrown;
  // The crab lies in the layer behind the monsters and not in the effect pool, so InFlight would
  // not find it.
  engine::Transform* backLayer = b.plane->transform().Find("ShakeParent/monseterBackPar");
  ASSERT_TRUE(b.player.RunUntil([&] {
    for (engine::Transform* t : backLayer->children())
      if (auto* c = t->gameObject().GetComponent<CrabBullect>()) thrown = c;
    return thrown.get() != nullptr;
  }, 10));
  EXPECT_EQ(thrown->value, 55);
  // Changed after the first throw, because a long cooldown set earlier could have kept that throw
  // from happening.
  crab->attackCD = crab->baseAtkCD = 1000;  // one crab only
  // A point on the path ahead of the monsters: on its first or second segment.
  const engine::Vec3 landing = thrown->pos;
  const std::vector<engine::Vec3>& path = b.plane->monsterPath;
  auto onSegment = [&](int i) {
    // A point lies on a segment when its distances to the two ends add up to the segment's length;
    // half a unit is allowed for rounding.
    return std::abs(engine::Distance(path[i], landing) + engine::Distance(landing, path[i + 1]) -
                    engine::Distance(path[i], path[i + 1])) < 0.5f;
  };
  EXPECT_TRUE(onSegment(0) || onSegment(1)) << landing.x << "," << landing.y;
  // Long enough for the flight to end, so the crab should now rest on its landing point.
  b.player.Seconds(1.1);
  ASSERT_TRUE(thrown.get()) << "no monster was near the crab's way";
  EXPECT_LT(engine::Distance(thrown->transform().position(), landing), 0.5f);
  b.player.Seconds(2);
  EXPECT_TRUE(thrown.get()) << "it waits where it landed";
  EXPECT_TRUE(meter.empty());

  // This flag was holding the monsters in place; once it is cleared they walk into the crab.
  b.plane->isPasueWithBuffPlane = false;
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 60 * 20));
  EXPECT_FALSE(thrown.get());
  // The whole meter is searched because the splash reports hits too, and the direct hit need not
  // come first.
  EXPECT_NE(std::find(meter.begin(), meter.end(), std::pair<int, int64_t>{10, 55}), meter.end());
  // The explosion reaches the monster walking beside the one it hit.
  for (MonsterPic* m : ms) EXPECT_LT(m->hp, 1000);
}

TEST_F(Variants, ACrabIsNotSpentOnAMonsterAlreadyAtZeroHealthAndIsGoneInTheBuildPhase) {
  Open({1101});
  std::vector<MonsterPic*> ms = Standing({{0, 0.5f}, {2, 0.5f}});
  TowerPersonalProperty* crab = b.BuildTower(1101, {0, 0});
  Run();
  // The crab is placed by hand instead of thrown, which lets the test decide the frame in which it
  // touches the monster.
  engine::GameObject& go = *GameController::Instance->GetGameObjectResource("CabButtle", &b.plane->transform());
  // It starts 500 units off, out of reach, so that the first frame passes without a hit.
  go.transform().SetPosition(ms[0]->transform().position() + engine::Vec3{500, 0, 0});
  auto& c = go.AddComponent<CrabBullect>();
  c.Init(crab->chanceBuffIDs, 60, static_cast<CrabTowerProperty*>(crab));
  c.towerType = 10;
  engine::Ref<CrabBullect> probe = &c;
  b.player.Frame();
  // The monster is already at zero but still on the field during the next frame, the one moment in
  // which a crab could be wasted on it.
  ms[0]->Hit(1000000);  // killed by another tower; it leaves the field next frame
  ASSERT_TRUE(ms[0]->isIdle);
  go.transform().SetPosition(ms[0]->transform().position());
  // Earlier hits of type 10 are dropped, so an entry of 60 found below could come from this crab
  // alone.
  meter.erase(std::remove_if(meter.begin(), meter.end(), [](auto& e) { return e.first == 10; }), meter.end());
  b.player.Frame();
  EXPECT_TRUE(probe.get()) << "the crab still waits";
  for (auto& e : meter) EXPECT_NE(e, (std::pair<int, int64_t>{10, 60}));
  // A crab that never met a monster is cleared by the build phase and does not wait for the next
  // wave.
  b.ReturnToBuilding();
  b.player.Frame();
  EXPECT_FALSE(probe.get());
}

TEST_F(Variants, TheCrabsBoomCountAddsTenPercentPerCountedHit) {
  Open({1101});
  auto* crab = dynamic_cast<CrabTowerProperty*>(b.BuildTower(1101, {0, 0}));
  // The attack is cut to a whole number before the bonus: 100.7 becomes 100, and ten hits double
  // it to 200. Scaling first would give 201.
  for (auto [count, expected] : {std::pair{0, 100}, {4, 140}, {10, 200}}) {
    crab->boomCount = count;
    engine::GameObject& go = b.world.CreateObject("crab");
    auto& c = go.AddComponent<CrabBullect>();
    c.Init(crab->chanceBuffIDs, 100.7f, crab);
    EXPECT_EQ(c.value, expected) << count;
  }
  // Hits are counted only while the tower carries the boom buff.
  crab->boomCount = 0;
  crab->AtkAddCount();
  EXPECT_EQ(crab->boomCount, 0);
  // This id in the tower's list is what switches the counting on; before it, the same call left
  // the count at 0.
  crab->chanceBuffIDs.push_back(9081);
  crab->AtkAddCount();
  crab->AtkAddCount();
  EXPECT_EQ(crab->boomCount, 2);
  // The event resets the count, so the bonus does not build up for ever.
  GameAction::ClearBornCount.Raise();
  EXPECT_EQ(crab->boomCount, 0);
}

TEST_F(Variants, TheSausageAimsAtTheBossWhereverItIsInTheWave) {
  Open({1111});
  // The boss is the one farthest back and stands in the middle of the list, so neither path order
  // nor list order would choose it by accident.
  std::vector<MonsterPic*> ms = Standing({{3, 0.9f}, {0, 0.1f, false, 301}, {2, 0.5f}});
  MonsterPic* boss = ms[1];
  ASSERT_EQ(boss->quality, 2);
  TowerPersonalProperty* sausage = b.BuildTower(1111, {0, 0});
  Run();
  ASSERT_TRUE(b.player.RunUntil([&] { return sausage->bullectGo.get() != nullptr; }, 10));
  // The shot in flight and the tower's own target must agree, since the override has to happen
  // before the bullet is made.
  EXPECT_EQ(sausage->bullectGo->GetComponent<Bullect>()->targetTrans.get(), &boss->transform());
  EXPECT_EQ(sausage->Desert.get(), &boss->transform());
  // Without a boss the foremost monster.
  boss->Hit(100000000);
  b.plane->isPasueWithBuffPlane = false;  // the wave takes the dead off the field
  EXPECT_TRUE(b.player.RunUntil([&] { return sausage->Desert.get() == &ms[0]->transform(); }, 10));
}

TEST_F(Variants, TheSausageCritsOnlyOnItsDoubleShots) {
  struct Case {
    bool everySecond;
    bool everyThird;
    std::string crits;  // shots 1 to 10, x a sure crit
  };
  for (const Case& c : {Case{false, false, ".........."}, Case{true, false, ".x.x.x.x.x"},
                        Case{false, true, "...x..x..x"}, Case{true, true, ".x.x.x.x.x"}}) {
    // The cadence counts shots from the start, so each case needs a new tower in a new battle.
    BattleWorld w;
    w.OpenBattle(1, {1111});
    Meter hits;
    // One tower and one monster are on the field, so the order of hits is the order of shots.
    GameAction::TranslateHit.Add([&](int, int64_t v) { hits.emplace_back(11, v); });
    // The monster has to survive at least ten hits, some of them doubled.
    for (MonsterPic* m : w.PlaceMonsters({{0, 0.5f}})) m->hp = 1000000;
    w.plane->isPasueWithBuffPlane = true;
    auto* s = dynamic_cast<SauasgeTowerProperty*>(w.BuildTower(1111, {0, 300}));
    s->CriticalRate = 0.9f;  // the card's rate gives way to the cadence
    s->isAtkDoubleOne = c.everySecond;
    s->isAtkDoubleTwo = c.everyThird;
    GameController::Instance->isBuilding = false;
    GameController::Instance->SetIsPause(false);
    ASSERT_TRUE(w.player.RunUntil([&] { return hits.size() >= 10; }, 60 * 30));
    std::string seen;
    // The sign alone shows a critical. With everyThird the sure ones are shots 4, 7 and 10; with
    // both flags set, the pattern of every second shot wins.
    for (size_t i = 0; i < 10; ++i) seen += hits[i].second < 0 ? 'x' : '.';
    EXPECT_EQ(seen, c.crits) << c.everySecond << c.everyThird;
  }
}

TEST_F(Variants, TheCraysSplitShotsGoToTheNeighboursOfItsNewTargetInTheWaveList) {
  Open({1041});
  Standing({{0, 0.2f}, {0, 0.5f}});
  auto* cray = dynamic_cast<CrayTowerProperty*>(b.BuildTower(1041, {0, 600}));
  Run();
  b.player.Frames(2);
  ASSERT_EQ(InFlight().size(), 1u) << "one shot without the split";
  b.player.Seconds(2);
  cray->isDivision = true;
  // A full timer makes the next shot due in the coming frame, so the split shows at once.
  cray->timeVal = cray->attackCD;
  // Bullets from the plain shots may still be flying; remembering them leaves just the new ones to
  // count.
  const std::vector<Bullect*> before = InFlight();
  b.player.Frame();
  std::vector<Bullect*> shots;
  for (Bullect* p : InFlight())
    if (std::find(before.begin(), before.end(), p) == before.end()) shots.push_back(p);
  // Two monsters: the next choice has one neighbour only, so one split shot flies.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_NE(shots[0]->targetTrans.get(), nullptr);
  EXPECT_NE(shots[1]->targetTrans.get(), cray->Desert.get()) << "the split shot goes to the neighbour";
  // The split shot carries the tower's burn id as well, not just the main one.
  for (Bullect* p : shots) EXPECT_EQ(p->buffsId, (std::vector<int>{1009}));
}

TEST_F(Variants, TheCandiedHawsShotCarriesTheStrongerSlowInsteadOfThePlainOne) {
  Open({1051});
  Standing({{0, 0.5f}});
  TowerPersonalProperty* haw = b.BuildTower(1051, {0, 600});
  // The id is added directly and not through a pick, so the plain 1004 stays in the tower's list.
  haw->chanceBuffIDs.push_back(9041);
  Run();
  ASSERT_TRUE(b.player.RunUntil([&] { return haw->bullectGo.get() != nullptr; }, 10));
  // The swap is made for the shot alone: the bullet carries 9041 without 1004, while the tower
  // keeps both. The cray and the fish differ, as a pick changes their own list.
  EXPECT_EQ(haw->bullectGo->GetComponent<Bullect>()->buffsId, (std::vector<int>{9041}));
  EXPECT_EQ(haw->chanceBuffIDs, (std::vector<int>{1004, 9041}));
  EXPECT_NE(haw->bullectGo->GetComponent<SpineRote>(), nullptr);
}

TEST_F(Variants, TheIceLollyHitsHarderEachTimeItKeepsItsTargetUpToFiveSteps) {
  Open({1031});
  std::vector<MonsterPic*> ms = Standing({{1, 0.5f}, {0, 0.5f}});
  TowerPersonalProperty* lolly = b.BuildTower(1031, {0, 600});  // Front, 35, 0.1 a step
  lolly->CriticalRate = 0;
  Run();
  ASSERT_TRUE(b.player.RunUntil([&] { return meter.size() >= 7; }, 60 * 10));
  Meter first(meter.begin(), meter.begin() + 7);
  // Each repeat adds a tenth of 35 with the fraction cut off: 35, 38.5, 42, 45.5, 49, 52.5. The
  // seventh hit equals the sixth because the bonus stops at five steps.
  EXPECT_EQ(first, (Meter{{3, 35}, {3, 38}, {3, 42}, {3, 45}, {3, 49}, {3, 52}, {3, 52}}));
  // A new target starts again without the bonus.
  ms[0]->Hit(100000000);
  b.plane->isPasueWithBuffPlane = false;  // the wave takes the dead off the field
  ASSERT_TRUE(b.player.RunUntil([&] { return lolly->Desert.get() == &ms[1]->transform(); }, 10));
  // Emptied once the tower has turned to the second monster, so the first entry shows the bonus
  // starting from zero.
  meter.clear();
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 60 * 5));
  EXPECT_EQ(meter.front(), (std::pair<int, int64_t>{3, 35}));
}

TEST_F(Variants, TheZongzisSecondBulletFollowsAfterATenthOfASecondAtAnyBattleSpeed) {
  Open({1011});
  Standing({{0, 0.5f}});
  for (float speed : {1.0f, 2.0f}) {
    // Each speed gets a new tower, and the one before is destroyed, so no leftover cooldown shifts
    // the frames.
    auto* zongzi = dynamic_cast<ZongZiTowerProperty*>(b.BuildTower(1011, {0, 600}));
    zongzi->doubleAtk = true;
    GameController::Instance->gameSpeed = speed;
    Run();
    std::vector<int> made;
    engine::GameObject* last = nullptr;
    // Thirty frames are half a second, long enough for the pair and too short for the next regular
    // shot.
    for (int frame = 0; frame < 30; ++frame) {
      b.player.Frame();
      if (zongzi->bullectGo.get() && zongzi->bullectGo.get() != last) {
        last = zongzi->bullectGo.get();
        made.push_back(frame);
      }
    }
    ASSERT_EQ(made.size(), 2u) << speed;
    // The gap is counted in frames of real time: about six at either speed. If the delay followed
    // the battle speed, it would shrink to three at double speed and fall outside the tolerance.
    EXPECT_NEAR((made[1] - made[0]) / 60.0, 0.1, 0.02) << speed;
    zongzi->gameObject().world().Destroy(&zongzi->gameObject());
    b.player.Frame();
  }
}

}  // namespace
