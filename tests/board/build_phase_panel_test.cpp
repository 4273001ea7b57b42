// The build phase panel as the player meets it: entered over the battle screen, pieces dragged from
// its tray onto its board, the four bottom-bar buttons with their guards, limits, texts and
// analytics, the hand-over to the wave and back, the idle hint, the coupon looks and the drag mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"

namespace {

using testing_support::BuildPanelWorld;
using testing_support::SentEventNames;

int Count(const std::vector<std::string>& names, const std::string& name) {
  return int(std::count(names.begin(), names.end(), name));
}

TEST(BuildPhasePanel, ItLiesOverTheBattleScreenAndABuildPhaseOffersThreeDraws) {
  BuildPanelWorld w;
  ASSERT_NE(w.panel, nullptr);
  engine::Transform* parent = w.panel->transform().parent();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent, w.plane->transform().Find("ShakeParent/DragParent"));
  EXPECT_TRUE(w.panel->gameObject().activeInHierarchy());
  EXPECT_TRUE(GameController::Instance->isBuilding);
  EXPECT_FALSE(GameController::Instance->gameover());
  EXPECT_EQ(w.TrayCount(), 3u);
  EXPECT_TRUE(w.panel->ZanCun->activeSelf()) << "level 2 has the slot";
}

TEST(BuildPhasePanel, BattleOnAnEmptyBoardIsRefusedAndAPlacedPieceStartsTheWave) {
  BuildPanelWorld w;
  ASSERT_TRUE(w.Click("Bottom/BattleBtn"));
  EXPECT_TRUE(testing_support::Tipped("好歹有个能打的"));
  EXPECT_EQ(Count(SentEventNames(), "Battle_Start_Button"), 0);
  EXPECT_EQ(w.plane->nowMonserQueue, -1);

  TowersItem* piece = nullptr;
  for (size_t i = 0; i < w.TrayCount() && !piece; ++i) piece = w.TrayPiece(i);
  ASSERT_NE(piece, nullptr);
  w.DragToCell(*piece, 17);
  w.player.Seconds(0.5);
  ASSERT_EQ(w.BoardCount(), 1);
  ASSERT_TRUE(w.Click("Bottom/BattleBtn"));
  EXPECT_EQ(Count(SentEventNames(), "Battle_Start_Button"), 1);
  EXPECT_EQ(w.plane->nowMonserQueue, 0);
  EXPECT_FALSE(GameController::Instance->isBuilding);
  EXPECT_FALSE(w.panel->Bottom->activeSelf());
  EXPECT_FALSE(w.panel->itemPool->gameObject().activeSelf());
}

TEST(BuildPhasePanel, TheSlowDebuffCountsTheCandiedHawsPiecesOnTheBoard) {
  BuildPanelWorld w;
  ASSERT_TRUE(SpeedLower::GetBinJiLinCount);
  EXPECT_EQ(SpeedLower::GetBinJiLinCount(), 0);
  // Drag every tray piece onto the board, then count the candied haws (type 5) among them.
  int cell = 0;
  for (size_t i = 0; i < w.TrayCount(); ++i)
    if (TowersItem* piece = w.TrayPiece(i)) {
      w.DragToCell(*piece, 5 * (1 + 2 * cell++) + 1);
      w.player.Seconds(0.5);
    }
  int haws = 0;
  for (engine::Transform* t : w.panel->ItemZonePool->transform().children())
    if (TowersItem* p = t->gameObject().GetComponent<TowersItem>())
      haws += p->m_battleTowersExcelItem && p->m_battleTowersExcelItem->Type == 5;
  EXPECT_EQ(SpeedLower::GetBinJiLinCount(), haws);
  EXPECT_EQ(w.panel->GetBinJiLinCount(), haws);
}

}  // namespace
