// The tower-buff registry and a tower's buffs over a wave: innate and picked buffs, who takes
// which, and the release when the build phase returns.
#include <gtest/gtest.h>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/TowerBuilder.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"
#include "support/GameFixture.hpp"
#include "support/battle_fixture.hpp"
#include "support/battle_test_buffs.hpp"

using testing_support::BattleWorld;
using testing_support::LoggingTowerBuff;
using testing_support::RegisterLoggingBuff;

namespace {

// Checks how a buff id becomes a live buff on a tower. The registry tests look ids up through
// GameStatic::GetBuffClass, which hands out a new initialised object for a registered class, or
// null with or without a log line. The fixture tests put logging buffs under two value ids, send
// picks to two built towers by event or direct call, and then read the shared logs and the towers'
// attack values. Applying and releasing must balance: whatever a wave adds to a tower's attack is
// gone once the build phase returns.
Buff Picked(int id) { return Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(id)); }

TEST(TowerBuffRegistry, ListsTheThirtySixTowerBuffIds) {
  const auto& table = BuffInstanceCS::Table();
  ASSERT_EQ(table.size(), 36u);
  EXPECT_EQ(table.front().id, 1051);
  EXPECT_EQ(table.front().className, "BaoCandiBaseBuff1");
  EXPECT_EQ(table.back().id, 90019);
  // These ids must stay out of the table, because Register refuses what the table does not list; a
  // later test relies on that with 10004.
  for (int monsterOnly : {10004, 90020, 90036, 99999})
    for (const auto& e : table) EXPECT_NE(e.id, monsterOnly);
}

TEST(TowerBuffRegistry, AFreshGameHoldsEveryTowerBuffUnderItsOwnClass) {
  testing_support::GameWorld g;
  g.Boot();
  for (const auto& e : BuffInstanceCS::Table()) {
    std::unique_ptr<ITowersBuffBase> made = GameStatic::GetBuffClass(e.id);
    // The assertion ends the test at the first id without a buff, since the next lines dereference
    // the object.
    ASSERT_NE(made, nullptr) << e.id;
    EXPECT_EQ(made->buffValueId(), e.id);
    EXPECT_EQ(testing_support::ClassNameOf(*made), e.className) << e.id;
  }
  // The innate buffs of the support towers, the qilin hybrid and the duck are there.
  for (int innate : {1021, 1031, 1041, 9051, 10010}) EXPECT_NE(GameStatic::GetBuffClass(innate), nullptr) << innate;
}

TEST(TowerBuffRegistry, AnIdWithoutATowerBuffGivesNothingAndAnUnbuiltClassIsLoggedOnce) {
  testing_support::GameWorld g;
  g.BuildDataManagerOnly();  // nothing registered
  // Capturing starts after the set-up, so the line counts below cover the lookups alone.
  engine::log::Capture cap;
  EXPECT_EQ(GameStatic::GetBuffClass(0), nullptr);
  EXPECT_EQ(GameStatic::GetBuffClass(10004), nullptr);  // a monster debuff only
  // An id that is no tower buff is an ordinary answer and stays silent; a listed id whose class
  // was never registered, as with 1021 below, earns a warning.
  EXPECT_TRUE(cap.Lines().empty());

  EXPECT_EQ(GameStatic::GetBuffClass(1021), nullptr);
  // The repeated lookup still returns null but adds no second line, so a lookup made every wave
  // cannot flood the log.
  EXPECT_EQ(GameStatic::GetBuffClass(1021), nullptr);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "1021 (BaoZiTowerBaseBuff)"));
}

TEST(TowerBuffRegistry, ABuffWhoseValueRowIsMissingIsALoggedMissAndTheOthersStillCome) {
  testing_support::GameWorld g;
  g.Boot();
  // Boot has already registered both classes. This leaves a value row for 99005 and none for
  // 99004, so the miss comes from the data and not from the registry, and it is logged as an error
  // instead of a warning.
  DataManager::Instance()->buffValueExcelData.Init(R"([{"id": 99005, "buffType": 57, "buffNum1": 20}])");
  engine::log::Capture cap;
  EXPECT_EQ(GameStatic::GetBuffClass(99004), nullptr);
  EXPECT_EQ(GameStatic::GetBuffClass(99004), nullptr);
  ASSERT_EQ(cap.Lines().size(), 1u);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "99004"));
  EXPECT_NE(GameStatic::GetBuffClass(99005), nullptr);
}

TEST(TowerBuffRegistry, EveryCallMakesAFreshInitialisedBuffAndLeavesThePrototypeAlone) {
  testing_support::GameWorld g;
  g.BuildDataManagerOnly();
  // The second argument is what the buff adds to a tower's attack while applied; 0 keeps this one
  // neutral.
  auto log = RegisterLoggingBuff(99004, 0);
  std::unique_ptr<ITowersBuffBase> a = GameStatic::GetBuffClass(99004);
  std::unique_ptr<ITowersBuffBase> b = GameStatic::GetBuffClass(99004);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a.get(), b.get());
  EXPECT_TRUE(static_cast<LoggingTowerBuff*>(a.get())->initialised);
  EXPECT_TRUE(static_cast<LoggingTowerBuff*>(b.get())->initialised);
  // The cast holds because the line registering 99004 put a LoggingTowerBuff there.
  auto* prototype = static_cast<LoggingTowerBuff*>(BuffInstanceCS::allTowersBuffs().at(99004).get());
  EXPECT_FALSE(prototype->initialised);
  // The prototype and its copies write to one log, so two lookups give two initialisations and a
  // third would mean the prototype was initialised too.
  EXPECT_EQ(log->initCount, 2);
}

TEST(TowerBuffRegistry, TheSecondSetHoldsAFreshObjectOfEveryRegisteredClass) {
  testing_support::GameWorld g;
  g.Boot();
  GameStatic::SetAllTowerBuffs();
  // Equal sizes together with the lookup of each id below show that both maps hold the same keys.
  ASSERT_EQ(GameStatic::allTowersBuffs.size(), BuffInstanceCS::allTowersBuffs().size());
  for (const auto& [id, prototype] : BuffInstanceCS::allTowersBuffs()) {
    const ITowersBuffBase& copy = *GameStatic::allTowersBuffs.at(id);
    // A shared object would let a change made through one set show up in the other.
    EXPECT_NE(&copy, prototype.get());
    EXPECT_EQ(testing_support::ClassNameOf(copy), testing_support::ClassNameOf(*prototype));
  }
}

TEST(TowerBuffRegistry, RefusesAnIdOutsideItsTable) {
  engine::World world;
  engine::log::Capture cap;
  // The null log does no harm, as the refused buff is never applied or initialised.
  EXPECT_FALSE(BuffInstanceCS::Register(10004, std::make_unique<LoggingTowerBuff>(10004, 0, nullptr)));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "10004"));
  EXPECT_EQ(GameStatic::GetBuffClass(10004), nullptr);
}

class TowerBuffs : public ::testing::Test {
 protected:
  TowerBuffs() {
    // The body runs after the member b is constructed, so a world exists when these are
    // registered. Pick 9001 leads to value id 99001 and adds 10 attack; pick 9011 leads to 90007
    // and adds 1.
    general = RegisterLoggingBuff(99001, 10);  // value of the General buff 9001
    special = RegisterLoggingBuff(90007, 1);   // value of the zongzi's Special buff 9011
    b.OpenBattle(1, {1011, 1071});
    // The zongzi is built first, so its lines come before the corn's in the logs. Their attacks
    // start at 40 and 45.
    zongzi = b.BuildTower(1011, {0, 700});
    corn = b.BuildTower(1071, {0, 200});
  }

  // Declared before b and therefore destroyed after it, so the logs outlive the world's buffs.
  std::shared_ptr<LoggingTowerBuff::Log> general, special;
  BattleWorld b;
  // Borrowed from the world, which owns the towers; a pointer is dead once its tower is destroyed.
  TowerPersonalProperty* zongzi = nullptr;
  TowerPersonalProperty* corn = nullptr;
};

TEST_F(TowerBuffs, AGeneralBuffReachesEveryTowerAndASpecialOnlyTheTowersListingIt) {
  // buffID lists the Special picks this tower accepts. The corn does not list 9011 and so ignores
  // it.
  zongzi->buffID = std::vector<int>{9011};
  Buff g = Picked(9001), s = Picked(9011);
  GameAction::BuffToTowers.Raise(&g);
  GameAction::BuffToTowers.Raise(&s);
  // The trailing number is the skill value handed to the buff. It is 0 here because neither
  // tower's innate id matches the buff's value id.
  EXPECT_EQ(general->lines, (std::vector<std::string>{"apply 99001 to 1011 with 0", "apply 99001 to 1071 with 0"}));
  EXPECT_EQ(special->lines, (std::vector<std::string>{"apply 90007 to 1011 with 0"}));
  // An accepted Special leaves its pick id here for the tower's shots to carry; the General pick
  // leaves none.
  EXPECT_EQ(zongzi->chanceBuffIDs, (std::vector<int>{9011}));
  EXPECT_TRUE(corn->chanceBuffIDs.empty());
}

TEST_F(TowerBuffs, AGeneralBuffAlsoListedIsAppliedTwiceAndReleasedTwice) {
  zongzi->buffID = std::vector<int>{9001};
  Buff g = Picked(9001);
  zongzi->ReceiveBuff(&g);
  // One application for being General and one for being listed: 40 + 10 + 10 = 60. Entering the
  // build phase undoes both, which makes two apply and two release lines.
  EXPECT_FLOAT_EQ(zongzi->atkValue, 60);
  zongzi->EnterBuilding();
  EXPECT_EQ(general->lines.size(), 4u);
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40);
}

TEST_F(TowerBuffs, ASpecialListedTwiceIsAppliedTwiceButCarriedOnce) {
  zongzi->buffID = std::vector<int>{9011, 9011};
  Buff s = Picked(9011);
  zongzi->ReceiveBuff(&s);
  EXPECT_EQ(zongzi->towersBuffs.size(), 2u);
  EXPECT_EQ(zongzi->chanceBuffIDs, (std::vector<int>{9011}));
}

TEST_F(TowerBuffs, TheInnateBuffAndABuffOfTheSameIdGetTheCardsSkillValue) {
  // Making the innate id equal to the value id behind pick 9011 lets both the innate buff and the
  // pick match it, so both receive 0.1 instead of 0.
  zongzi->towerBaseID = 90007;
  zongzi->buffID = std::vector<int>{9011};
  // BeginToBattle reads the picks from the manager, so they must be in place before the call.
  BuffManager::Instance->buffs = {Picked(9001), Picked(9011)};
  zongzi->BeginToBattle();
  // Innate first, then the picked buffs in their order; the card skill of 1011 is 0.1.
  EXPECT_EQ(special->lines, (std::vector<std::string>{"apply 90007 to 1011 with 0.1", "apply 90007 to 1011 with 0.1"}));
  EXPECT_EQ(general->lines, (std::vector<std::string>{"apply 99001 to 1011 with 0"}));
  EXPECT_EQ(zongzi->towersBuffs.size(), 3u);
}

TEST_F(TowerBuffs, EveryWaveStartReleasesWhatIsHeldBeforeApplyingAgain) {
  BuffManager::Instance->buffs = {Picked(9001)};
  b.StartWave();
  EXPECT_FLOAT_EQ(zongzi->atkValue, 50);
  EXPECT_TRUE(zongzi->animator->enabled());
  GameAction::BeginToBattleOnlyWithBuff.Raise();  // between endless waves without the release
  // Without the release first, the second start would stack another 10 and give 60 with two buffs
  // held.
  EXPECT_FLOAT_EQ(zongzi->atkValue, 50);
  EXPECT_EQ(zongzi->towersBuffs.size(), 1u);
  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40);
  EXPECT_FALSE(zongzi->animator->enabled());
  EXPECT_EQ(general->lines.back(), "release 99001 from 1071");
}

TEST_F(TowerBuffs, ABuffPickedDuringTheWaveGoesOnTopOfWhatIsApplied) {
  BuffManager::Instance->buffs = {Picked(9001)};
  b.StartWave();
  Buff again = Picked(9001);
  // A pick made in mid-wave is applied without releasing the earlier one: the zongzi goes 40, 50,
  // 60 and the corn 45, 55, 65. The return to building must then take off both.
  b.plane->HalfWayHaveAbuff(&again);
  EXPECT_FLOAT_EQ(zongzi->atkValue, 60);
  EXPECT_FLOAT_EQ(corn->atkValue, 65);
  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40);
}

TEST_F(TowerBuffs, BuffsTickOnlyInFramesWithALiveTarget) {
  BuffManager::Instance->buffs = {Picked(9001)};
  b.PlaceMonsters({});
  GameController::Instance->isBuilding = false;
  GameAction::BeginToBattle.Raise();
  GameController::Instance->SetIsPause(false);
  // This points into the tower's own list, so it is valid just until the tower releases its buffs.
  auto* buff = static_cast<LoggingTowerBuff*>(zongzi->towersBuffs.front().get());
  b.player.Frames(10);  // nothing on the field to shoot at
  EXPECT_EQ(buff->ticks, 0);
  b.PlaceMonsters({{1, 0.5f}});
  b.player.Frames(10);
  // Ten frames run, but the bound leaves two for the tower to find its target before the buff
  // starts ticking.
  EXPECT_GE(buff->ticks, 8);
}

TEST_F(TowerBuffs, ADestroyedTowerTakesNoMoreBattleEvents) {
  engine::GameObject& go = zongzi->gameObject();
  // The id is copied first, because neither go nor zongzi may be used after the destruction.
  engine::ObjectId id = go.id();
  ASSERT_TRUE(GameController::Instance->towerBuilder->allTower.count(id));
  go.world().Destroy(&go);
  b.player.Frame();
  EXPECT_FALSE(GameController::Instance->towerBuilder->allTower.count(id));
  BuffManager::Instance->buffs = {Picked(9001)};
  b.StartWave();
  // The wave start reaches the corn alone, so the destroyed tower no longer listens to the event.
  EXPECT_EQ(general->lines, (std::vector<std::string>{"apply 99001 to 1071 with 0"}));
}

}  // namespace
