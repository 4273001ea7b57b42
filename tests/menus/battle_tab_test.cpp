// The battle tab: the carousel's steps at both ends and the texts of the level it lands on, the
// step button's cycle, and the start with its power and line-up checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "board/DargModelPanel.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;

namespace {

const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";

// Boots a whole game per test and runs it to the hub. If the hub isn't reached, tab stays null, so
// a test has to assert tab before it uses Progress or Slide, which dereference it unchecked.
struct TabWorld {
  GameWorld g;
  MainToBattlePlane* tab = nullptr;

  TabWorld() {
    g.Boot();
    if (!RunToHub(g.player)) return;
    tab = Hub()->GetPanel<MainToBattlePlane>("MainToBattlePlane");
  }
  DataManager& data() { return *DataManager::Instance(); }
  // Puts the progress in place and enters the tab again, as a tab switch does.
  void Progress(int levelState, int stepStored) {
    // levelState is the number of levels cleared, and the tab enters on the one after it:
    // Progress(3, 0) shows level 4. The fields are written first because both calls below work
    // from the stored values.
    data().playerData.levelState = levelState;
    data().playerData.levelChanceValue = stepStored;
    tab->ShowStoredStep();
    tab->EnterPanel();
  }
  engine::GameObject* At(const std::string& path) { return g.world.Find(kTab + "/" + path); }
  // A path that finds nothing counts as not active, so a false result covers both a hidden object
  // and an absent one.
  bool Active(const std::string& path) {
    engine::GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  std::string Text(const std::string& path) {
    engine::GameObject* go = At(path);
    engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  testing::AssertionResult Click(const std::string& path) { return ClickPath(g.player, kTab + "/" + path); }
  // Clicks an arrow and lets the slide run out.
  testing::AssertionResult Slide(const char* arrow) {
    testing::AssertionResult clicked = Click(arrow);
    if (!clicked) return clicked;
    // The wait has a bound, so a slide that never ends can't hang the test. Success only says that
    // the click landed; where the carousel stopped is left to the caller's checks.
    g.player.RunUntil([this] { return !tab->isMoveing; }, 120);
    return testing::AssertionSuccess();
  }
  int NowLevel() const { return GameManager::Instance->nowLevel; }
  // The tips queued or already floating.
  std::vector<std::string> Tips() {
    std::vector<std::string> out;
    // The result mixes the queue with the text of every Text object found in the scene, labels
    // included. It therefore serves to look for one known tip, not to count tips or to prove that
    // there are none.
    if (TipManger* tips = TipManger::instance) out.assign(tips->queue.begin(), tips->queue.end());
    for (engine::Text* t : g.world.FindObjectsOfType<engine::Text>()) out.push_back(t->text);
    return out;
  }
};

// EachRate is a comma-separated list with one entry per wave, so the count is commas plus one:
// "a,b,c" has two commas and gives 3. An empty string would still give 1.
int Waves(const LevelExcelItem& row) { return int(std::count(row.EachRate.begin(), row.EachRate.end(), ',')) + 1; }

TEST(BattleTab, ANewSaveShowsLevelOneWithItsRecordAndNoWayLeft) {
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  EXPECT_EQ(w.NowLevel(), 1);
  EXPECT_FALSE(w.Active("left"));
  EXPECT_TRUE(w.Active("right"));
  EXPECT_TRUE(w.Active("GameStarButton"));
  EXPECT_FALSE(w.Active("Unlock"));
  const LevelExcelItem* one = w.data().levelExcelData.GetLevelExcelItem(1);
  ASSERT_NE(one, nullptr);
  // A new save has no record yet, so the text starts at 0 and takes its total from the level's own
  // row instead of a fixed number.
  EXPECT_EQ(w.Text("jiLu"), "最高记录：0/" + std::to_string(Waves(*one)));
  EXPECT_EQ(w.Text("Titlebg/Text (Legacy)"), one->Name);
  // The right picture is level 2, locked.
  ASSERT_EQ(w.tab->images.size(), 3u);
  // images holds the left, middle and right pictures in that order, so index 2 is the level after
  // the one shown.
  engine::Image* right = w.tab->images[2].get();
  ASSERT_TRUE(right && right->sprite);
  EXPECT_EQ(right->sprite->path, "Pictures/" + w.data().levelExcelData.GetLevelExcelItem(2)->IconPath + "_lock");
  EXPECT_TRUE(right->transform().Find("Image")->gameObject().activeSelf());
  // The sweep is never offered before two levels are cleared, nor the online rewards before one.
  EXPECT_FALSE(w.Active("MopUpButton"));
  EXPECT_FALSE(w.Active("OnlineButton"));
}

// One walk along the carousel: the progress to start from, the arrows to press in turn, and the
// level, look and arrows expected at the end. "frontier" is the first level not yet cleared,
// levelState + 1; levels below it are cleared and those above it are locked.
struct StepCase {
  const char* name;
  int levelState;
  int stepStored;  // 0, 5 or 10
  std::vector<const char*> arrows;
  int level;
  const char* look;  // "locked", "frontier" or "cleared"
  bool leftShown;
  bool rightShown;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class BattleTabSteps : public testing::TestWithParam<StepCase> {};

// Each case enters at its frontier and then slides. With levelState 3 and step 10 the tab starts
// on level 4, one right lands on 14, and a left from there returns to 4. The arrows, texts,
// buttons and middle picture must all agree with the level landed on.
TEST_P(BattleTabSteps, LandOnALevelWithinOneToNAndShowItsState) {
  const StepCase& c = GetParam();
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  ASSERT_EQ(MainToBattlePlane::LevelCount(), 20) << "the cases are written for the shipped twenty levels";
  w.Progress(c.levelState, c.stepStored);
  for (const char* arrow : c.arrows) ASSERT_TRUE(w.Slide(arrow)) << arrow;
  EXPECT_EQ(w.NowLevel(), c.level);
  EXPECT_EQ(w.Active("left"), c.leftShown);
  EXPECT_EQ(w.Active("right"), c.rightShown);
  const std::string look = c.look;
  EXPECT_EQ(w.Active("Unlock"), look == "locked");
  // The start button and the unlock notice exclude each other, so a locked level can be looked at
  // but not started.
  EXPECT_EQ(w.Active("GameStarButton"), look != "locked");
  const LevelExcelItem* row = w.data().levelExcelData.GetLevelExcelItem(c.level);
  ASSERT_NE(row, nullptr);
  if (look == "locked") {
    // The notice names the level before the one shown, as clearing that one unlocks it: level 14
    // asks for 13.
    EXPECT_EQ(w.Text("Unlock/Text (Legacy)"), "通关第" + std::to_string(c.level - 1) + "章节解锁");
    EXPECT_EQ(w.Text("jiLu"), "未解锁");
  } else if (look == "cleared") {
    EXPECT_EQ(w.Text("jiLu"), "已通关");
  } else {
    // Progress sets no wave record, so the frontier level reads 0 out of its row's waves.
    EXPECT_EQ(w.Text("jiLu"), "最高记录：0/" + std::to_string(Waves(*row)));
  }
  // The sweep button only on a cleared level once two are cleared.
  EXPECT_EQ(w.Active("MopUpButton"), look == "cleared" && c.levelState >= 2);
  // The middle picture is the level landed on, with the locked look above the frontier.
  engine::Image* middle = w.tab->images[1].get();
  ASSERT_TRUE(middle && middle->sprite);
  EXPECT_EQ(middle->sprite->path, "Pictures/" + row->IconPath + (look == "locked" ? "_lock" : ""));
  EXPECT_FALSE(w.tab->mask->activeSelf()) << "the mask goes when the slide ends";
}

// The clamped cases are 3 - 5 = -2, which stops at 1, and 15 + 10 = 25, which stops at 20. With
// all 20 cleared there is no level 21 to enter on, so the tab stays on 20 and shows it as cleared.
// The case names become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleTabSteps,
    testing::Values(StepCase{"TenRightFromFourIsALockedFourteen", 3, 10, {"right"}, 14, "locked", true, true},
                    StepCase{"TenRightThenTenLeftIsBackOnFour", 3, 10, {"right", "left"}, 4, "frontier", true, true},
                    StepCase{"OneLeftFromTheFrontierIsCleared", 3, 0, {"left"}, 3, "cleared", true, true},
                    StepCase{"FiveLeftFromThreeStopsAtOne", 2, 5, {"left"}, 1, "cleared", false, true},
                    StepCase{"TenRightFromFifteenStopsAtN", 14, 10, {"right"}, 20, "locked", true, false},
                    StepCase{"AllClearedSitsOnNWithNoWayRight", 20, 0, {}, 20, "cleared", true, false},
                    StepCase{"OneRightFromTheLastButOneIsN", 18, 0, {"right"}, 20, "locked", true, false}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// Two guards are checked apart: the mask that stops a click, and the methods' own refusal, reached
// by calling them directly past the mask.
TEST(BattleTab, TheArrowsDoNothingWhileASlideRunsOrAtTheirEnd) {
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.Progress(5, 0);
  ASSERT_TRUE(w.Click("left"));
  ASSERT_TRUE(w.tab->isMoveing);
  EXPECT_FALSE(w.Click("left")) << "the mask takes the touches while a slide runs";
  w.tab->ChanceLevelToLeft();
  w.g.player.RunUntil([&] { return !w.tab->isMoveing; }, 120);
  // The slide started on level 6 and one step left is 5. Had the second call counted as well, the
  // tab would be on 4.
  EXPECT_EQ(w.NowLevel(), 5);
  w.Progress(20, 0);
  // The right arrow is hidden on the last level, so the method has to be called directly to show
  // that it starts no slide.
  w.tab->ChanceLevelToRight();
  EXPECT_FALSE(w.tab->isMoveing);
  EXPECT_EQ(w.NowLevel(), 20);
}

// The step choice changes in memory only; the stored record has to stay the same text through a
// whole cycle.
TEST(BattleTab, TheStepButtonCyclesOneFiveTenWithoutSaving) {
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  ASSERT_EQ(w.tab->sprites.size(), 3u);
  ASSERT_EQ(w.data().playerData.levelChanceValue, 0);
  // The first frame's server day resets the sweeps and the shop, which save.
  w.g.player.Frames(2);
  // A set timeDay shows that the day change has been handled, so its save is already part of the
  // text kept in before and can't be mistaken for one made by the button.
  ASSERT_TRUE(w.data().playerData.timeDay.has_value());
  const std::string before = w.g.store().GetString("PlayerData.txt");
  // Each pair is the value kept in the player data and the step really used. They differ only for
  // the single step, which is kept as 0 but moves by 1.
  const std::vector<std::pair<int, int>> cycle = {{5, 5}, {10, 10}, {0, 1}};
  for (size_t i = 0; i < cycle.size(); ++i) {
    ASSERT_TRUE(w.Click("chanceLevelSpeed"));
    EXPECT_EQ(w.data().playerData.levelChanceValue, cycle[i].first);
    EXPECT_EQ(w.tab->levelChanceValue, cycle[i].second);
    // The picture follows the cycle: index 1 after the first click, 2 after the second and 0 again
    // after the third.
    EXPECT_EQ(w.tab->chanceLevelText->sprite, w.tab->sprites[(i + 1) % 3]);
  }
  EXPECT_EQ(w.g.store().GetString("PlayerData.txt"), before);
}

// One press of the start button with the power and line-up it meets. An empty tip marks the cases
// where the battle has to start.
struct StartCase {
  const char* name;
  int power;
  int deployed;  // non-zero ids in the line-up
  int lockNum;
  std::string tip;  // empty: the battle starts
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class BattleTabStart : public testing::TestWithParam<StartCase> {};

// A refusal must leave everything as it was: no battle screen, no power spent, and neither of the
// two start events sent.
TEST_P(BattleTabStart, ChecksPowerThenTheLineUpAndOnlyThenFadesIntoTheBattle) {
  const StartCase& c = GetParam();
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  DataManager& dm = w.data();
  dm.playerData.power = c.power;
  std::vector<int> lineUp(9, 0);
  // Fills the first slots with distinct ids 1011, 1021, 1031 and so on, and leaves the rest of the
  // nine at 0, which means empty.
  for (int i = 0; i < c.deployed; ++i) lineUp[size_t(i)] = 1011 + 10 * i;
  dm.bagData.BattleTowerItems_id = lineUp;
  dm.bagData.lockNum = c.lockNum;
  // Events from booting and entering the hub are already in the list. Its length is kept so that
  // only those sent from the click on are searched below.
  const size_t eventsBefore = testing_support::SentEventNames().size();
  ASSERT_TRUE(w.Click("GameStarButton"));
  const bool refused = !c.tip.empty();
  if (refused) {
    // Tips are read before the wait below, so the check doesn't depend on how long a tip stays up.
    std::vector<std::string> tips = w.Tips();
    EXPECT_NE(std::find(tips.begin(), tips.end(), c.tip), tips.end()) << "tip " << c.tip;
  }
  w.g.player.Seconds(1.5f);
  DesertBattlePlane* battle = DesertBattlePlane::Registered();
  ASSERT_NE(battle, nullptr);
  // The battle screen is registered even when the start was refused, so finding it proves nothing;
  // whether it is switched on decides.
  EXPECT_EQ(battle->gameObject().activeSelf(), !refused);
  // A start costs 5 power, so 30 becomes 25 and 5 becomes 0.
  EXPECT_EQ(dm.playerData.power, refused ? c.power : c.power - 5);
  std::vector<std::string> events = testing_support::SentEventNames();
  events.erase(events.begin(), events.begin() + std::ptrdiff_t(eventsBefore));
  auto sent = [&](const char* name) { return std::find(events.begin(), events.end(), name) != events.end(); };
  EXPECT_EQ(sent("Level_Total_In_Count"), !refused);
  EXPECT_EQ(sent("PowerConsume"), !refused);
  // The start button's own report comes with every click.
  EXPECT_TRUE(sent("UI_BattleStart_Click"));
}

// The start dresses the build phase in the art set of the level started.
TEST(BattleTab, AStartPutsUpTheLevelsArtOnTheBuildPhase) {
  TabWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.Progress(3, 0);
  ASSERT_EQ(w.NowLevel(), 4);
  ASSERT_TRUE(w.Click("GameStarButton"));
  w.g.player.Seconds(1.5f);
  DargModelPanel* build = DargModelPanel::Registered();
  ASSERT_NE(build, nullptr);
  ASSERT_TRUE(build->gameObject().activeInHierarchy());
  GameManager& gm = *GameManager::Instance;
  ASSERT_NE(gm.GetSprite("ScenePic/3/bg"), nullptr);
  // Set 1 has to differ from set 3, or the comparisons below would also pass with the wrong set on
  // screen. Level 4 uses set 3, so the set number isn't the level number.
  ASSERT_NE(gm.GetSprite("ScenePic/1/bg"), gm.GetSprite("ScenePic/3/bg"));
  EXPECT_EQ(build->Bg->GetComponent<engine::Image>()->sprite, gm.GetSprite("ScenePic/3/bg"));
  EXPECT_EQ(build->GZBJ->GetComponent<engine::Image>()->sprite, gm.GetSprite("ScenePic/3/gezi_bg"));
}

// Power 4 and 5 stand on either side of the price. With lockNum 6, seven ids are enough and six
// are not. The case with no power and no line-up breaks both rules and expects the power tip,
// which fixes the order of the checks.
INSTANTIATE_TEST_SUITE_P(Cases, BattleTabStart,
                         testing::Values(StartCase{"FourPowerIsTooLittle", 4, 7, 6, "体力不足"},
                                         StartCase{"FivePowerIsEnoughAndLeavesNone", 5, 7, 6, ""},
                                         StartCase{"ALineUpShortOfOneIsRefused", 30, 6, 6, "装备有未上阵位"},
                                         StartCase{"TooLittlePowerIsToldFirst", 0, 0, 6, "体力不足"},
                                         StartCase{"AFullLineUpStarts", 30, 7, 6, ""}),
                         [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
