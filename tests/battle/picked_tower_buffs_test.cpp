// The tower buffs a player picks: what each does to a tower and what its release takes back.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/tower/GeneralTowerBuffs.hpp"
#include "battle/buffs/tower/PepperBaseBuff.hpp"
#include "battle/buffs/tower/PickedTowerBuffs.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/CornTowerProperty.hpp"
#include "battle/towers/CrabTowerProperty.hpp"
#include "battle/towers/CrayTowerProperty.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "battle/towers/SauasgeTowerProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/towers/ZongZiTowerProperty.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "data/DataManager.hpp"
#include "engine/random.hpp"
#include "framework/GameStatic.hpp"
#include "support/GameFixture.hpp"

namespace {

// The shipped tables with the picked tower buffs registered, and towers made by hand.
class PickedBuffs : public ::testing::Test {
 public:
  // The tables must be loaded before the picked buffs are registered and used. The BuffManager
  // belongs to the world in g and carries the wave count that the tests of 99011 set by hand.
  PickedBuffs() {
    g.BuildDataManagerOnly();
    RegisterPickedTowerBuffs();
    buffManager = &g.world.CreateObject("BuffManager").AddComponent<BuffManager>();
  }

  // Current and base values start equal, so a percentage can be read off directly: 30 percent of
  // an attack of 100 shows as 130. The world owns the tower, and the reference holds until a test
  // destroys its object.
  template <class T = TowerPersonalProperty>
  T& MakeTower(float atk = 100, float cd = 1) {
    T& t = g.world.CreateObject("tower").AddComponent<T>();
    t.atkValue = t.baseAtkValue = atk;
    t.attackCD = t.baseAtkCD = cd;
    t.CriticalValue = 1;
    return t;
  }

  // Rows for the ids with these numbers, in place of the shipped ones.
  void SetRows(const std::vector<std::pair<int, int>>& rows) {
    std::string json = "[";
    for (size_t i = 0; i < rows.size(); ++i)
      json += fmt::format("{}{{\"id\": {}, \"buffNum1\": {}}}", i ? "," : "", rows[i].first, rows[i].second);
    DataManager::Instance()->buffValueExcelData.Init(json + "]");
  }

  // Applies the buff of an id to a tower the way the tower does: it then holds it.
  ITowersBuffBase* Apply(int id, TowerPersonalProperty& t) {
    std::unique_ptr<ITowersBuffBase> b = GameStatic::GetBuffClass(id);
    EXPECT_NE(b, nullptr) << id;
    if (!b) return nullptr;
    b->BuffToTowers(&t, 0);
    // The list takes over ownership here, so callers get a plain pointer they must not delete. It
    // stays good when more buffs are applied, because a growing list moves the owning pointers and
    // not the buffs.
    t.towersBuffs.push_back(std::move(b));
    return t.towersBuffs.back().get();
  }

  testing_support::GameWorld g;
  BuffManager* buffManager = nullptr;
};

// Goes from each shipped pick to the value ids it lists, keeps those registered as tower buffs,
// and searches the pick's text for the numbers in their rows. Changing a number without its text,
// or the reverse, fails here.
TEST_F(PickedBuffs, EveryPickTextStatesTheNumbersItsTowerBuffsApply) {
  // These buffs do not read their row's numbers: the pepper, duck and zongzi towers do the work.
  const std::set<int> numbersUnread = {90019, 90032, 90033, 90035};
  DataManager* dm = DataManager::Instance();
  int checked = 0;
  for (const BuffExcelItem& pick : dm->buffExcelData.items) {
    if (!pick.buffValuesID) continue;
    for (int v : *pick.buffValuesID) {
      if (!BuffInstanceCS::allTowersBuffs().count(v) || numbersUnread.count(v)) continue;
      const BuffValueExcelItem* row = dm->buffValueExcelData.GetBuffValueExcelItem(v);
      ASSERT_NE(row, nullptr) << v;
      if (row->buffNum1 != 0) {
        EXPECT_NE(pick.Des.find(fmt::format("{}", row->buffNum1)), std::string::npos) << pick.id << " " << pick.Des;
        ++checked;
      }
      // Only whole numbers are looked for: 5.0 is searched as "5", while 0.5 is skipped because
      // int(0.5) is 0.
      if (row->buffNum2 != 0 && row->buffNum2 == float(int(row->buffNum2))) {
        EXPECT_NE(pick.Des.find(fmt::format("{}", int(row->buffNum2))), std::string::npos) << pick.id << " " << pick.Des;
      }
      // Takes the capped attack ids as one unbroken range. Their texts must also state the limit,
      // read from kMaxPoints so that text and constant cannot drift apart.
      if (v >= AddTowerAtkValue::kId && v <= AddTowerAtkValue3::kId) {
        EXPECT_NE(pick.Des.find(fmt::format("最多提升{}%", AddTowerAtkValue::kMaxPoints)), std::string::npos) << pick.id;
      }
    }
  }
  // Guards against an empty pass: if the filters above skipped nearly everything, the loop would
  // check nothing and still succeed.
  EXPECT_GE(checked, 20);
}

// The three ids draw on one allowance of 80 points, and each buff remembers what it was granted.
// With 50, 50, 50 the grants are 50, 30 and 0, so attack reads 150, 180, 180. Releasing in the
// same order gives back 50, 30 and 0, which reads 130, 100, 100. Taking back the row's full 50
// each time would end at 30.
TEST_F(PickedBuffs, CappedAttackGrantsAtMostEightyPointsAndTheReleasesTakeBackExactlyThat) {
  struct Case {
    const char* what;
    std::vector<int> percents;       // n of 99004, 99005, 99006, applied in that order
    std::vector<float> atkAfter;     // after each application
    std::vector<float> atkReleased;  // after each release, in the same order
  };
  const Case cases[] = {
      {"three of 30", {30, 30, 30}, {130, 160, 180}, {150, 120, 100}},
      {"three of 50", {50, 50, 50}, {150, 180, 180}, {130, 100, 100}},
      {"exactly 80 is granted whole", {40, 40}, {140, 180}, {140, 100}},
      {"one point over the cap", {40, 41}, {140, 180}, {140, 100}},
      {"one buff over the cap alone", {90}, {180}, {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<int, int>> rows;
    for (size_t i = 0; i < c.percents.size(); ++i) rows.push_back({99004 + int(i), c.percents[i]});
    SetRows(rows);
    TowerPersonalProperty& t = MakeTower();
    for (size_t i = 0; i < c.percents.size(); ++i) {
      Apply(99004 + int(i), t);
      EXPECT_FLOAT_EQ(t.atkValue, c.atkAfter[i]) << "application " << i;
      EXPECT_FLOAT_EQ(t.addAtkValueMaxCount, c.atkAfter[i] - 100) << "application " << i;
    }
    for (size_t i = 0; i < t.towersBuffs.size(); ++i) {
      t.towersBuffs[i]->ReleaseBuff();
      EXPECT_NEAR(t.atkValue, c.atkReleased[i], 1e-3) << "release " << i;
    }
    EXPECT_FLOAT_EQ(t.addAtkValueMaxCount, 0);
  }
}

// Both cuts are taken from the base of 1, giving 1 - 0.3 - 0.4 = 0.3; compounding would give 0.42.
// A release sets the base instead of adding its own share back, so the first one already reads 1
// while the second buff is still held.
TEST_F(PickedBuffs, SpeedBuffsTakePercentsOfTheBaseCooldownAndAnyReleaseRestoresTheBase) {
  SetRows({{99002, 30}, {99003, 40}, {90007, 20}, {90008, 20}, {99001, 10}});
  TowerPersonalProperty& t = MakeTower(100, 1);
  Apply(99002, t);
  Apply(99003, t);
  EXPECT_NEAR(t.attackCD, 0.3f, 1e-6);  // nothing clamps the cooldown; the firing test does
  t.towersBuffs[0]->ReleaseBuff();
  EXPECT_FLOAT_EQ(t.attackCD, 1);

  // A base of 2 tells a percentage from a flat cut: 20 percent leaves 1.6, where a flat 0.2 would
  // leave 1.8.
  for (int id : {90007, 90008, 99001}) {
    TowerPersonalProperty& other = MakeTower(100, 2);
    ITowersBuffBase* b = Apply(id, other);
    EXPECT_FLOAT_EQ(other.attackCD, id == 99001 ? 1.8f : 1.6f) << id;
    b->ReleaseBuff();
    EXPECT_FLOAT_EQ(other.attackCD, 2) << id;
  }
}

TEST_F(PickedBuffs, TheWaveAttackGrowsWithTheCountedWavesAndItsReleaseTakesBackWhatItAdded) {
  SetRows({{99011, 10}});
  for (int rounds = 0; rounds <= 4; ++rounds) {
    buffManager->isAddRound = false;
    buffManager->addHitWithRound = rounds;
    TowerPersonalProperty& t = MakeTower();
    ITowersBuffBase* b = Apply(99011, t);
    EXPECT_TRUE(buffManager->isAddRound) << "the buff starts the count";
    EXPECT_FLOAT_EQ(t.atkValue, 100 + 10 * rounds) << rounds << " waves counted";
    // A release that worked out its amount again would go wrong here: with 1 wave counted the
    // tower stands at 110, and taking off 4 times 10 would leave 70. The expected 100 holds only
    // if the buff kept the 10 it added.
    buffManager->addHitWithRound = 4;  // the count grows while the buff is held
    b->ReleaseBuff();
    EXPECT_FLOAT_EQ(t.atkValue, 100) << rounds << " waves counted";
  }
}

TEST_F(PickedBuffs, TheShippedWaveAttackRowGivesFivePercentAWave) {
  buffManager->addHitWithRound = 4;
  TowerPersonalProperty& t = MakeTower();
  Apply(99011, t);
  EXPECT_FLOAT_EQ(t.atkValue, 120);
}

// Rates are fractions, so a row of 10 moves the rate from 0.05 to 0.15. For 90015 a row of 50 adds
// half of the starting critical value, taking 2 to 3, and not a flat 0.5.
TEST_F(PickedBuffs, AttackAndCriticalBuffsOfOneKindChangeTheirStatAndTheReleaseUndoesIt) {
  struct Case {
    int id;
    int n;
    float TowerPersonalProperty::*stat;
    float before, after;
  };
  const Case cases[] = {
      {90001, 30, &TowerPersonalProperty::atkValue, 100, 130},
      {90002, 25, &TowerPersonalProperty::atkValue, 100, 125},
      {90003, 25, &TowerPersonalProperty::atkValue, 100, 125},
      {90013, 10, &TowerPersonalProperty::CriticalRate, 0.05f, 0.15f},
      {90014, 10, &TowerPersonalProperty::CriticalRate, 0.05f, 0.15f},
      {90015, 50, &TowerPersonalProperty::CriticalValue, 2, 3},
      {90016, 50, &TowerPersonalProperty::CriticalValue, 1, 1.5f},
  };
  std::vector<std::pair<int, int>> rows;
  for (const Case& c : cases) rows.push_back({c.id, c.n});
  SetRows(rows);
  for (const Case& c : cases) {
    TowerPersonalProperty& t = MakeTower();
    t.*c.stat = c.before;
    ITowersBuffBase* b = Apply(c.id, t);
    EXPECT_FLOAT_EQ(t.*c.stat, c.after) << c.id;
    b->ReleaseBuff();
    EXPECT_FLOAT_EQ(t.*c.stat, c.before) << c.id;
  }
}

// Each 30 is taken from the base of 100, so the two give 160, where compounding would give 169.
TEST_F(PickedBuffs, AttackPercentsAddUpOverTheBaseInsteadOfCompounding) {
  SetRows({{90001, 30}, {99006, 30}});
  TowerPersonalProperty& t = MakeTower();
  Apply(90001, t);
  Apply(99006, t);
  EXPECT_FLOAT_EQ(t.atkValue, 160);
}

TEST_F(PickedBuffs, ASausageCriticalOfFiftyMakesACriticalShotWorthTwoHundredAndFifty) {
  SetRows({{90016, 50}});
  TowerPersonalProperty& t = MakeTower();
  // A rate of 1 makes the critical certain, so chance plays no part. The critical value goes from
  // 1 to 1.5, the shot is worth 100 * (1 + 1.5) = 250, and the minus sign marks it as critical.
  t.CriticalRate = 1;
  Apply(90016, t);
  EXPECT_FLOAT_EQ(t.CalculateAttackValue(), -250);
}

// A tower of one kind with the switch the buff sets, read back as text.
struct KindCase {
  int id;
  std::function<TowerPersonalProperty&(PickedBuffs&)> make;
  std::function<std::string(TowerPersonalProperty&)> state;
  std::string before, applied, released;
};

class PickedKindBuffs : public PickedBuffs {
 public:
  // Walks one case through its three states, then repeats the buff and its release on a tower of
  // the base type. A buff for one kind must check what it was given before it touches fields only
  // that kind has.
  void Run(const KindCase& c) {
    SCOPED_TRACE(c.id);
    TowerPersonalProperty& t = c.make(*this);
    EXPECT_EQ(c.state(t), c.before);
    ITowersBuffBase* b = Apply(c.id, t);
    EXPECT_EQ(c.state(t), c.applied);
    b->ReleaseBuff();
    EXPECT_EQ(c.state(t), c.released);

    // On a tower of another kind the buff changes nothing.
    TowerPersonalProperty& plain = MakeTower();
    ITowersBuffBase* other = Apply(c.id, plain);
    other->ReleaseBuff();
    EXPECT_FLOAT_EQ(plain.atkValue, 100);
    EXPECT_FLOAT_EQ(plain.attackCD, 1);
  }
};

// A release is not always a plain undo, and the texts record what each one leaves. The sausage and
// zongzi switches go back to false, the cray and the duck keep their new state, and the crab's
// boomCount is untouched by the buff but set to 0 by the release.
TEST_F(PickedKindBuffs, EachSwitchBuffTurnsOnItsKindsBehaviourAndTheReleaseTurnsOffWhatItShould) {
  const KindCase cases[] = {
      {90004,
       [](PickedBuffs& f) -> TowerPersonalProperty& {
         // Built without MakeTower, because this case needs a cooldown that already differs from
         // its base. The release must drop the ramp as well: the step count returns to 0 and the
         // cooldown goes from 0.7 to 1.
         auto& c = f.g.world.CreateObject("corn").AddComponent<CornTowerProperty>();
         c.baseAtkCD = 1;
         c.attackCD = 0.7f;  // three ramp steps taken
         c.addSpeedCount = 3;
         return c;
       },
       [](TowerPersonalProperty& t) {
         auto& c = static_cast<CornTowerProperty&>(t);
         return fmt::format("{} {} {} {} {}", c.isAddAtkSpeed, c.maxCount, c.speedAddRote, c.addSpeedCount, c.attackCD);
       },
       "false 0 0 3 0.7", "true 6 5 3 0.7", "false 0 0 0 1"},
      {90017, [](PickedBuffs& f) -> TowerPersonalProperty& { return f.MakeTower<SauasgeTowerProperty>(); },
       [](TowerPersonalProperty& t) {
         auto& s = static_cast<SauasgeTowerProperty&>(t);
         return fmt::format("{} {}", s.isAtkDoubleOne, s.isAtkDoubleTwo);
       },
       "false false", "false true", "false false"},
      {90018, [](PickedBuffs& f) -> TowerPersonalProperty& { return f.MakeTower<SauasgeTowerProperty>(); },
       [](TowerPersonalProperty& t) {
         auto& s = static_cast<SauasgeTowerProperty&>(t);
         return fmt::format("{} {}", s.isAtkDoubleOne, s.isAtkDoubleTwo);
       },
       "false false", "true false", "false false"},
      {90019, [](PickedBuffs& f) -> TowerPersonalProperty& { return f.MakeTower<ZongZiTowerProperty>(); },
       [](TowerPersonalProperty& t) { return fmt::format("{}", static_cast<ZongZiTowerProperty&>(t).doubleAtk); },
       "false", "true", "false"},
      {90024, [](PickedBuffs& f) -> TowerPersonalProperty& { return f.MakeTower<CrayTowerProperty>(); },
       [](TowerPersonalProperty& t) { return fmt::format("{}", static_cast<CrayTowerProperty&>(t).isDivision); },
       "false", "true", "true"},
      {90030,
       [](PickedBuffs& f) -> TowerPersonalProperty& {
         auto& c = f.MakeTower<CrabTowerProperty>();
         c.boomCount = 4;
         return c;
       },
       [](TowerPersonalProperty& t) { return fmt::format("{}", static_cast<CrabTowerProperty&>(t).boomCount); },
       "4", "4", "0"},
      {90032, [](PickedBuffs& f) -> TowerPersonalProperty& { return f.MakeTower<RoastDuckTowerProperty>(); },
       [](TowerPersonalProperty& t) {
         auto& d = static_cast<RoastDuckTowerProperty&>(t);
         return fmt::format("{} {}", d.isAddNum, d.num);
       },
       "false 1", "true 0", "true 0"},
  };
  for (const KindCase& c : cases) Run(c);
}

TEST_F(PickedBuffs, TheCoinAndTheBoostCritPicksChangeNoTowerValue) {
  for (int id : {99012, 90033}) {
    TowerPersonalProperty& t = MakeTower();
    t.CriticalRate = 0.1f;
    ITowersBuffBase* b = Apply(id, t);
    b->ReleaseBuff();
    EXPECT_EQ(fmt::format("{} {} {} {} {}", t.atkValue, t.attackCD, t.CriticalRate, t.CriticalValue, t.baoZiAddAtk),
              "100 1 0.1 1 0")
        << id;
  }
}

// A pepper buff boosting the target, held by the tower.
PepperBaseBuff& BoostingPepperBuff(TowerPersonalProperty& holder, TowerPersonalProperty& target) {
  auto buff = std::make_unique<PepperBaseBuff>();
  // The hit item is given the address of the buff before ownership moves to the holder. The
  // address stays right, since the move hands over the pointer and leaves the buff where it is.
  buff->hitItems.push_back(std::make_shared<HitItem>(&target, nullptr, HitItem::kTimedBoost, buff.get()));
  holder.towersBuffs.push_back(std::move(buff));
  return static_cast<PepperBaseBuff&>(*holder.towersBuffs.back());
}

// The pick works through the pepper buffs its tower holds and adds 9112 to the towers they boost,
// so the boost is set up before Apply. The second half repeats this with a holder that is no
// pepper tower, whose target must stay without the id.
TEST_F(PickedBuffs, TheExtraHitPickReachesThePeppersOwnBoostsAndNoOtherTower) {
  auto& pepper = MakeTower<PepperTowerProperty>();
  auto& boosted = MakeTower();
  BoostingPepperBuff(pepper, boosted);
  Apply(90035, pepper);
  Apply(90035, pepper);
  EXPECT_EQ(std::count(boosted.chanceBuffIDs.begin(), boosted.chanceBuffIDs.end(), 9112), 1) << "once, however often";

  auto& plain = MakeTower();
  auto& other = MakeTower();
  BoostingPepperBuff(plain, other);
  Apply(90035, plain);
  EXPECT_TRUE(other.chanceBuffIDs.empty());
}

TEST_F(PickedBuffs, AReleaseAfterItsTowerIsGoneTouchesNothing) {
  engine::GameObject& go = g.world.CreateObject("doomed");
  auto& t = go.AddComponent<TowerPersonalProperty>();
  t.baseAtkValue = t.atkValue = 100;
  // Kept outside the tower, unlike in Apply, because buffs in its own list would go down with it
  // and leave nothing to release.
  std::vector<std::unique_ptr<ITowersBuffBase>> held;
  for (int id : {99001, 99004, 99011, 90001, 90015, 90004}) {
    held.push_back(GameStatic::GetBuffClass(id));
    held.back()->BuffToTowers(&t, 0);
  }
  g.world.Destroy(&go);
  g.player.Frame();
  // A tower made now may take the dead one's memory; the releases must not reach it.
  TowerPersonalProperty& next = MakeTower();
  // Each release has to notice that its tower no longer exists. Writing through the old pointer
  // could change next, which must keep 100, 1 and 1.
  for (auto& b : held) b->ReleaseBuff();
  EXPECT_EQ(fmt::format("{} {} {}", next.atkValue, next.attackCD, next.CriticalValue), "100 1 1");
}

// A steamed bun on the board with towers on cells around it.
class BaoZiArea : public PickedBuffs {
 protected:
  BaoZiArea() { bun = &Place<BaoZiTowerProperty>({2, -3}); }

  // A tower on a piece at that cell; the piece covers the extra cells as well.
  template <class T = TowerPersonalProperty>
  T& Place(ZonePool::ItemPos at, std::vector<ZonePool::ItemPos> alsoCovers = {}) {
    // Builds the chain piece, Image, tower, so the piece is two parents up from the tower.
    engine::World& w = g.world;
    engine::GameObject& pieceGo = w.CreateObject("piece");
    engine::GameObject& image = w.CreateObject("Image", &pieceGo.transform());
    TowersItem& piece = pieceGo.AddComponent<TowersItem>();
    engine::GameObject& towerGo = w.CreateObject("tower", &image.transform());
    Tower& tower = towerGo.AddComponent<Tower>();
    tower.pos = at;
    T& t = towerGo.AddComponent<T>();
    t.tower = &tower;
    t.atkValue = t.baseAtkValue = 100;
    t.attackCD = t.baseAtkCD = 1;
    piece.tower = &towerGo;
    alsoCovers.insert(alsoCovers.begin(), at);
    for (const ZonePool::ItemPos& p : alsoCovers) {
      ZoneItem& cell = w.CreateObject("cell").AddComponent<ZoneItem>();
      cell.pos = p;
      cell.towersItem = &piece;
      // The area buffs meet their neighbours cell by cell. Every covered cell leads to the same
      // piece, but only the tower's own cell becomes its enterMainZone.
      GameStatic::zoneTtemDic[p] = &cell;
      if (p == at) piece.enterMainZone = &cell;
    }
    return t;
  }

  BaoZiTowerProperty* bun = nullptr;
};

// The diagonal tower touches the bun only at a corner, and the second bun takes the fourth
// neighbour cell but is no shooting tower, so both must stay unchanged. The other three get 20 on
// baoZiAddAtk, 15 percent off a cooldown of 1 and 15 percent on an attack of 100.
TEST_F(BaoZiArea, TheBunsBuffsReachTheShootingTowersOnTheFourCellsNextToIt) {
  SetRows({{90011, 20}, {90009, 15}, {90012, 15}});
  TowerPersonalProperty& above = Place({2, -2});
  TowerPersonalProperty& left = Place({1, -3});
  TowerPersonalProperty& right = Place({3, -3});
  TowerPersonalProperty& diagonal = Place({1, -2});
  auto& otherBun = Place<BaoZiTowerProperty>({2, -4});
  for (int id : {90011, 90009, 90012}) Apply(id, *bun);
  for (TowerPersonalProperty* t : {&above, &left, &right}) {
    EXPECT_FLOAT_EQ(t->baoZiAddAtk, 20);
    EXPECT_FLOAT_EQ(t->attackCD, 0.85f);
    EXPECT_FLOAT_EQ(t->atkValue, 115);
  }
  for (TowerPersonalProperty* t : {&diagonal, static_cast<TowerPersonalProperty*>(&otherBun)}) {
    EXPECT_FLOAT_EQ(t->baoZiAddAtk, 0);
    EXPECT_FLOAT_EQ(t->atkValue, 100);
  }
  // Entering the build phase releases the buffs the bun holds, which is why Apply has to put them
  // in its list.
  bun->EnterBuilding();
  for (TowerPersonalProperty* t : {&above, &left, &right}) {
    EXPECT_FLOAT_EQ(t->baoZiAddAtk, 0);
    EXPECT_FLOAT_EQ(t->attackCD, 1);
    EXPECT_FLOAT_EQ(t->atkValue, 100);
  }
}

// The bonus goes out per cell and not per tower: the piece covers (2, -2) and (1, -3), both next
// to the bun, so it gets 20 twice.
TEST_F(BaoZiArea, APieceOnTwoOfTheCellsGetsTheBonusTwice) {
  SetRows({{90011, 20}});
  TowerPersonalProperty& wide = Place({2, -2}, {{1, -3}});
  Apply(90011, *bun);
  EXPECT_FLOAT_EQ(wide.baoZiAddAtk, 40);
}

TEST_F(BaoZiArea, ABunWhosePieceIsOffTheBoardReachesNobody) {
  SetRows({{90011, 20}});
  TowerPersonalProperty& below = Place({2, -4});
  engine::Transform* pieceNode = bun->transform().parent()->parent();
  // The cells stay registered, so the cleared enterMainZone alone has to stop the buff; the
  // neighbour at (2, -4) would otherwise get 20.
  pieceNode->gameObject().GetComponent<TowersItem>()->enterMainZone = nullptr;
  Apply(90011, *bun);
  EXPECT_FLOAT_EQ(below.baoZiAddAtk, 0);
}

// The release does not remember whom it gave the bonus; it looks up the neighbours again and takes
// 20 from each. A tower there both times ends at 0, one gone by then keeps its 20, and one that
// came later drops to -20.
TEST_F(BaoZiArea, TheReleaseLooksAtTheBoardAsItIsThen) {
  SetRows({{90011, 20}});
  TowerPersonalProperty& stays = Place({2, -2});
  TowerPersonalProperty& leaves = Place({2, -4});
  Apply(90011, *bun);
  GameStatic::zoneTtemDic.erase({2, -4});
  TowerPersonalProperty& arrives = Place({1, -3});
  bun->EnterBuilding();
  EXPECT_FLOAT_EQ(stays.baoZiAddAtk, 0);
  EXPECT_FLOAT_EQ(leaves.baoZiAddAtk, 20);
  EXPECT_FLOAT_EQ(arrives.baoZiAddAtk, -20);
}

}  // namespace
