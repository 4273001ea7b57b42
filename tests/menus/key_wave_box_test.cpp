// The key-wave boxes of the battle tab: which boxes open by the level's state and best wave,
// the payout after the animation, the taken box, the preview of a shut one and the badges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "framework/GameManager.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/UIFacade.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"
#include "support/ui_hub.hpp"

using testing_support::ShopWorld;
using testing_support::Tipped;

namespace {

const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";

// The shop world plus the battle tab. The tab stays null when the hub was not reached, which is
// why each test asserts both before it calls Show.
struct BoxWorld : ShopWorld {
  MainToBattlePlane* tab = nullptr;
  BoxWorld() {
    if (UIFacade* ui = testing_support::Hub()) tab = ui->GetPanel<MainToBattlePlane>("MainToBattlePlane");
  }
  // Sets everything the boxes depend on and redraws the tab. levelState is the number of cleared
  // levels: those up to it are cleared, the next one is the frontier and later ones are locked.
  // With levelState 0, level 1 is the frontier and level 2 is locked.
  void Show(int levelState, int level, int bestWave) {
    player().levelState = levelState;
    player().LevelRoundNum = bestWave;
    GameManager::Instance->nowLevel = level;
    tab->UpdateUI();
  }
  // What box k shows: "Open", "Get" or "Lock".
  std::string Look(int k) {
    // Boxes are numbered from 1 in the scene but from 0 in the claim records, so Box2 of level 1
    // is record [1][1].
    const std::string box = kTab + "/BoxBtns/Box" + std::to_string(k);
    for (const char* part : {"Open", "Get", "Lock"})
      if (Active(box + "/" + part)) return part;
    // Reached when none of the three parts is active.
    return "none";
  }
  int Center() { return RedPointSystem::Instance().GetRedpointNum(RedPointKey::BattleSweep_Center); }
};

// A level's state and best wave, with the look expected of its three boxes from left to right.
struct StateCase {
  const char* name;
  int levelState;
  int level;
  int bestWave;
  std::vector<std::string> looks;  // level 1's key waves are 2, 3 and 4
};
// Found by GoogleTest through the argument type, so a failure prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class KeyWaveBoxStates : public testing::TestWithParam<StateCase> {};

TEST_P(KeyWaveBoxStates, ABoxOpensOnAClearedLevelOrOnceTheBestWavePassedItsKeyWave) {
  const StateCase& c = GetParam();
  BoxWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  w.Show(c.levelState, c.level, c.bestWave);
  std::vector<std::string> looks;
  int claimable = 0;
  for (int k = 1; k <= 3; ++k) {
    looks.push_back(w.Look(k));
    claimable += looks.back() == "Get";
  }
  EXPECT_EQ(looks, c.looks);
  // The centre badge must equal the number of boxes showing Get, so the looks and the badge cannot
  // drift apart.
  EXPECT_EQ(w.Center(), claimable);
  EXPECT_EQ(w.TextAt(kTab + "/BoxBtns/Box1/Des"), "第2波");
}

// The best wave must exceed the key wave: with keys 2, 3 and 4, a best wave of 2 opens nothing, 3
// opens the first box and 5 opens all. A cleared level needs no wave, and on a locked one even 9
// does not help.
INSTANTIATE_TEST_SUITE_P(
    Levels, KeyWaveBoxStates,
    testing::Values(StateCase{"frontier_no_wave", 0, 1, 0, {"Lock", "Lock", "Lock"}},
                    StateCase{"frontier_wave_equal_to_key", 0, 1, 2, {"Lock", "Lock", "Lock"}},
                    StateCase{"frontier_past_the_first_key", 0, 1, 3, {"Get", "Lock", "Lock"}},
                    StateCase{"frontier_past_all", 0, 1, 5, {"Get", "Get", "Get"}},
                    StateCase{"just_cleared_never_reached", 1, 1, 0, {"Get", "Get", "Get"}},
                    StateCase{"locked", 0, 2, 9, {"Lock", "Lock", "Lock"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows one box through its timeline: the click only starts the animation, the payout and its
// save are there by 0.6 seconds, and the opening flag is down by 0.95, after which the reward
// pop-up is checked.
TEST(KeyWaveBoxes, OpeningABoxPaysItsRowAfterTheAnimationRecordsItAndShowsTheRewardOnce) {
  BoxWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  w.Show(1, 1, 0);
  PlayerData& p = w.player();
  // Level 1's second box: 5 power and 2 green fragments.
  const KeyWaveRewardExcelItem* row = DataManager::Instance()->keyWaveRewardExcelData.GetKeyWaveRewardExcelItem(10012);
  ASSERT_NE(row, nullptr);
  // Taken before the click, since the payout is checked as a gain over these amounts.
  const int power = p.power, coins = p.coin;
  ASSERT_TRUE(w.Click(kTab + "/BoxBtns/Box2/Get"));
  EXPECT_TRUE(w.tab->boxIsOpening);
  EXPECT_FALSE(w.Active(kTab + "/BoxBtns/Box2/Get"));
  EXPECT_EQ(p.power, power);  // not before the animation
  // The arrows do nothing while it opens.
  ASSERT_TRUE(w.Click(kTab + "/right"));
  EXPECT_EQ(GameManager::Instance->nowLevel, 1);
  w.game.player.Seconds(0.6);
  EXPECT_EQ(p.power, power + row->PhysicalPower);
  EXPECT_EQ(p.coin, coins + row->Gold);
  EXPECT_TRUE((*p.boxRewardLevelRecord)[1][1]);
  EXPECT_TRUE((*w.StoredPlayer().boxRewardLevelRecord)[1][1]);
  // Checked while the animation may still be running and before any pop-up is closed: payout and
  // record reach the store together, so a restart can neither lose the reward nor pay it twice.
  EXPECT_EQ(w.StoredPlayer().power, power + row->PhysicalPower);
  w.game.player.Seconds(0.35);
  EXPECT_FALSE(w.tab->boxIsOpening);
  w.Settle();
  const std::vector<std::string> tiles = w.TileTexts();
  ASSERT_FALSE(tiles.empty());
  EXPECT_EQ(tiles.front(), "X5");
  EXPECT_EQ(w.Look(2), "Open");
  // The cleared level began with three claimable boxes and one is now taken.
  EXPECT_EQ(w.Center(), 2);
  // Taken: the box only says so.
  w.gift().Close();
  ASSERT_TRUE(w.Click(kTab + "/BoxBtns/Box2/Open"));
  EXPECT_TRUE(Tipped("已经领取过了"));
  EXPECT_EQ(p.power, power + row->PhysicalPower);
}

TEST(KeyWaveBoxes, LeavingTheTabWhileABoxOpensUndoesTheOpeningAndTheBoxOpensLater) {
  BoxWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  w.Show(3, 2, 0);
  PlayerData& p = w.player();
  const int power = p.power, coins = p.coin;
  ASSERT_TRUE(w.Click(kTab + "/BoxBtns/Box1/Get"));
  // Short enough to leave before the payout, which the test above expects by 0.6 seconds.
  w.game.player.Seconds(0.1);
  const std::string bar = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/downImage/";
  ASSERT_TRUE(w.Click(bar + "ShopToggle"));
  ASSERT_TRUE(w.Click(bar + "BattleToggle"));
  // Far longer than the whole opening, so a payout still pending from the abandoned one would show
  // up in the checks below.
  w.game.player.Seconds(5);
  // Nothing paid, nothing recorded, the box claimable again and the arrows alive.
  EXPECT_FALSE(w.tab->boxIsOpening);
  EXPECT_EQ(p.power, power);
  EXPECT_EQ(p.coin, coins);
  EXPECT_FALSE((*p.boxRewardLevelRecord)[2][0]);
  EXPECT_FALSE((*w.StoredPlayer().boxRewardLevelRecord)[2][0]);
  // Back on the tab the carousel stands on the frontier; the arrows lead back to level 2.
  ASSERT_EQ(GameManager::Instance->nowLevel, 4);
  // The frontier is level 4, as three levels are cleared, so two steps left pass 3 and reach 2.
  // Each step gets a second before the next click.
  for (int level : {3, 2}) {
    ASSERT_TRUE(w.Click(kTab + "/left"));
    w.game.player.Seconds(1);
    ASSERT_EQ(GameManager::Instance->nowLevel, level);
  }
  EXPECT_EQ(w.Look(1), "Get");
  EXPECT_FALSE(w.Active(kTab + "/BoxBtns/Box1/OpenAnimator"));
  // Opened again, it pays once.
  ASSERT_TRUE(w.Click(kTab + "/BoxBtns/Box1/Get"));
  w.game.player.Seconds(1);
  EXPECT_FALSE(w.tab->boxIsOpening);
  EXPECT_TRUE((*w.StoredPlayer().boxRewardLevelRecord)[2][0]);
  // Measured from the amount before the first, abandoned opening, so a single payment of 90 is all
  // that passes.
  EXPECT_EQ(p.coin, coins + 90);
  EXPECT_EQ(w.Look(1), "Open");
}

TEST(KeyWaveBoxes, AShutBoxPreviewsItsNonZeroAmountsOnly) {
  BoxWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  w.Show(0, 1, 0);
  ASSERT_TRUE(w.Click(kTab + "/BoxBtns/Box2/Lock"));
  // The preview window is the parent of the container that holds the tiles; a missing parent
  // becomes null and fails the assert below.
  engine::GameObject* preview = w.tab->boxGiftpar->parent() ? &w.tab->boxGiftpar->parent()->gameObject() : nullptr;
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->activeInHierarchy()) << preview->name();
  w.Settle();
  std::vector<std::string> counts;
  // The amount is the text on the second child of each tile.
  for (engine::Transform* tile : w.tab->boxGiftpar->children())
    counts.push_back(tile->GetChild(1)->gameObject().GetComponent<engine::Text>()->text);
  // 5 power and 2 green fragments.
  EXPECT_EQ(counts, (std::vector<std::string>{"+5", "+2"}));
}

// The one level whose boxes are left unclaimed, and which arrow must light for it.
struct ArrowCase {
  const char* name;
  int unclaimedLevel;
  bool left;
  bool right;
};
void PrintTo(const ArrowCase& c, std::ostream* os) { *os << c.name; }

class KeyWaveArrowBadges : public testing::TestWithParam<ArrowCase> {};

TEST_P(KeyWaveArrowBadges, AnArrowLightsForAnUnclaimedBoxOfAClearedLevelOnItsSide) {
  const ArrowCase& c = GetParam();
  BoxWorld w;
  ASSERT_TRUE(w.atHub && w.tab);
  // Marks every box of every recorded level as taken except those of the chosen level, keeping the
  // number of flags, so that a lit arrow can come from that level alone.
  for (auto& [level, flags] : *w.player().boxRewardLevelRecord)
    flags.assign(flags.size(), level != c.unclaimedLevel);
  // Levels 1 to 5 are cleared and level 3 is shown, so 1 and 2 lie to the left, 4 and 5 to the
  // right, and 6 is the frontier.
  w.Show(5, 3, 0);
  EXPECT_EQ(w.Active(kTab + "/left/LeftRedPoint"), c.left);
  EXPECT_EQ(w.Active(kTab + "/right/RightRedPoint"), c.right);
  RedPointSystem& badges = RedPointSystem::Instance();
  // One is expected although all boxes of the level are unclaimed: the badge does not count single
  // boxes.
  EXPECT_EQ(badges.GetRedpointNum(RedPointKey::BattleSweep_Left), c.left ? 1 : 0);
  EXPECT_EQ(badges.GetRedpointNum(RedPointKey::BattleSweep_Right), c.right ? 1 : 0);
}

// Level 3 lights neither arrow because it is the one on screen; 6 and 9 lie to the right but are
// not cleared, so their unclaimed boxes do not count.
INSTANTIATE_TEST_SUITE_P(Sides, KeyWaveArrowBadges,
                         testing::Values(ArrowCase{"level_1_left", 1, true, false},
                                         ArrowCase{"level_5_right", 5, false, true},
                                         ArrowCase{"shown_level_neither", 3, false, false},
                                         ArrowCase{"frontier_never", 6, false, false},
                                         ArrowCase{"locked_never", 9, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
