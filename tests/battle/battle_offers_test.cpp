// The battle's two video offers as the player meets them: the revive offer when the base falls in
// a normal level, and the speed-up offer behind the lock button. Each counts a success only for a
// watched video, reports a failed one, and answers once however often its buttons are pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/monsters/FinallyPoint.hpp"
#include "battle/screen/AgainLiving.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "framework/GameController.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::automation::AdOutcome;
using testing_support::BuildPanelWorld;
using testing_support::SentEventNames;

// Plays the revive and speed-up offers with a preset advert outcome and checks the reports, the
// pause and the battle state that follow. WaveWorld brings a battle to a running wave, which the
// revive tests need before the base can fall; tests that stay in the build phase use the plain
// panel world. The outcome has to be set before the button is pressed. Events are counted over the
// whole test and not cleared between steps, so the expected numbers add up from one press to the
// next.
int Count(const std::string& name) {
  const std::vector<std::string> names = SentEventNames();
  return int(std::count(names.begin(), names.end(), name));
}

// A level-2 battle whose first wave runs with one piece on the board.
struct WaveWorld : BuildPanelWorld {
  // Goes the player's way into a wave: it takes the first tower piece found in the tray, drags it
  // to cell 17, presses the battle button and waits until the wave runs. Tests rely on there being
  // exactly this one piece on the board.
  explicit WaveWorld(int level = 2) : BuildPanelWorld(level) {
    TowersItem* piece = nullptr;
    for (size_t i = 0; i < TrayCount() && !piece; ++i) piece = TrayPiece(i);
    if (!piece) {
      // The fatal assertions of the test framework cannot be used in a constructor, so the failure
      // is recorded by hand and the set-up stops before it would use the null piece.
      ADD_FAILURE() << "the tray offers no tower piece";
      return;
    }
    DragToCell(*piece, 17);
    player.Seconds(0.5);
    EXPECT_TRUE(Click("Bottom/BattleBtn"));
    EXPECT_TRUE(RunUntilWaveRuns());
  }
  AgainLiving& revive() const { return *plane->againLiving; }
  void Ad(AdOutcome outcome) { engine::automation::NextAdOutcome::Of(world).Set(outcome); }
  // Presses a button by its place in the scene, as a pointer click. The result carries its own
  // explanation, so a failed assertion can tell why the click did not land.
  testing::AssertionResult ClickOffer(const char* offer, const char* button) {
    return testing_support::ClickPath(
        player, std::string("Canvas/DesertBattlePlane(Clone)/ShakeParent/") + offer + "/" + button);
  }
};

// Tries the three advert outcomes one after another on the same open offer. A closed or
// unavailable video must leave it open for another try, and only the watched one may bring the
// hearts back.
TEST(ReviveOffer, TheBasesFallHoldsTheGameAndOnlyAWatchedVideoRevivesIntoTheBuildPhase) {
  WaveWorld w;
  // The argument 2 is a boss's arrival, which empties all three hearts in one hit; an ordinary
  // monster's 1 takes a single heart.
  w.plane->FinallyPointHit(2);
  ASSERT_TRUE(w.revive().gameObject().activeInHierarchy());
  EXPECT_TRUE(GameController::Instance->isPause());
  EXPECT_EQ(Count("Ad_Revive_Scene"), 1);

  w.Ad(AdOutcome::Closed);
  ASSERT_TRUE(w.ClickOffer("AgainLiving", "again"));
  EXPECT_TRUE(w.revive().gameObject().activeSelf()) << "an unwatched video leaves the offer open";
  EXPECT_EQ(Count("Ad_Revive_Success"), 0) << "no success for a video not watched";
  EXPECT_EQ(w.plane->finallyPoint->hp, 0);

  w.Ad(AdOutcome::Unavailable);
  ASSERT_TRUE(w.ClickOffer("AgainLiving", "again"));
  EXPECT_EQ(Count("Ad_Revive_PlayFall"), 1);
  EXPECT_TRUE(w.revive().gameObject().activeSelf());

  w.Ad(AdOutcome::Watched);
  ASSERT_TRUE(w.ClickOffer("AgainLiving", "again"));
  EXPECT_EQ(Count("Ad_Revive_Success"), 1);
  // Every press counts as a click whatever the video does: one closed, one unavailable and one
  // watched make three.
  EXPECT_EQ(Count("Ad_Revive_Click"), 3);
  EXPECT_EQ(Count("Level_Revive"), 1);
  EXPECT_FALSE(w.revive().gameObject().activeSelf());
  EXPECT_EQ(w.plane->finallyPoint->hp, FinallyPoint::kHearts) << "a boss took all three; all three come back";
  EXPECT_TRUE(GameController::Instance->isBuilding);
  // The first wave had index 0, so the step back gives -1 and the next start lands on 0 again.
  EXPECT_EQ(w.plane->nowMonserQueue, -1) << "the lost wave is played again";
}

// The revive turns the building state on at once, but the board needs a while to come back. A
// piece lifted in between could lose its cell or be missing from the saved run, so the drag must
// do nothing until the cover is gone.
TEST(ReviveOffer, NoPieceCanBeLiftedOnTheWayBackToTheBuildPhaseAndTheBoardAndRecordKeepIt) {
  WaveWorld w;
  ASSERT_EQ(w.BoardCount(), 1);
  TowersItem* placed = w.panel->ItemZonePool->transform().GetChild(0)->gameObject().GetComponent<TowersItem>();
  ASSERT_NE(placed, nullptr);
  // The cell is remembered before the fall, so the later checks can show that the piece is still
  // in the same one and not just somewhere on the board.
  ZoneItem* seat = placed->enterMainZone.get();
  ASSERT_NE(seat, nullptr);
  DataManager::Instance()->playerData.guiteIndex = 21;  // past the guide: the run is saved
  w.plane->FinallyPointHit(2);
  w.Ad(AdOutcome::Watched);
  ASSERT_TRUE(w.ClickOffer("AgainLiving", "again"));
  ASSERT_TRUE(GameController::Instance->isBuilding);
  // The round box, the coin and the board's way back take about 1.8 s; the player grabs at once
  // and drags off the board.
  w.PressAndMove(testing_support::ScreenCenterOf(placed->towersResParent->gameObject()), {645, 300}, 10);
  EXPECT_FALSE(GameController::Instance->isDraging) << "nothing was lifted";
  EXPECT_EQ(placed->transform().parent(), &w.panel->ItemZonePool->transform());
  w.ReleasePointer();
  ASSERT_TRUE(w.player.RunUntil([&] { return !w.panel->transform().Find("Mask")->gameObject().activeSelf(); }, 300))
      << "the cover lifts once the build phase is entered";
  EXPECT_TRUE(w.panel->itemPool->gameObject().activeInHierarchy());
  EXPECT_EQ(w.BoardCount(), 1);
  EXPECT_EQ(placed->enterMainZone.get(), seat);
  EXPECT_TRUE(placed->OnBoard());
  // A second child here would be a piece still hanging in the drag layer after the pointer was
  // released.
  EXPECT_EQ(w.panel->transform().parent()->childCount(), 1) << "the drag layer holds the build panel alone";
  const ContinueToChallengeDate& saved = DataManager::Instance()->continueToChallengeDate;
  ASSERT_FALSE(saved.battleTowerId->empty()) << "the build phase's return saved the run";
  // Ids and positions are saved in two matching lists; with a single piece on the board, the first
  // entry of each must describe it.
  EXPECT_EQ(saved.battleTowerId->front(), placed->m_battleTowersExcelItem->id);
  EXPECT_EQ(saved.battleTowerPos->front(), w.panel->zonePool->GetIndex(seat));
  // Building again, the piece moves as ever.
  w.DragToCell(*placed, 22);
  w.player.Seconds(0.5);
  EXPECT_EQ(placed->enterMainZone.get(), w.panel->zonePool->GetZoneItem(22));
}

// The handlers are called directly, which reaches them even after the offer has disappeared.
// Whichever answer comes first has to hold, so neither the second close nor the late revive
// request may have any effect.
TEST(ReviveOffer, ClosingEndsTheBattleOnceHoweverOftenItIsPressed) {
  WaveWorld w;
  w.plane->FinallyPointHit(2);
  engine::Button& close = *w.revive().close;
  close.onClick.Invoke();
  close.onClick.Invoke();
  w.revive().AgainClick();
  EXPECT_EQ(Count("UI_Revive_Close"), 1);
  EXPECT_EQ(Count("UI_GameOver_Open"), 1);
  EXPECT_EQ(Count("Ad_Revive_Click"), 0) << "the offer is answered";
  EXPECT_FALSE(w.revive().gameObject().activeSelf());
  EXPECT_EQ(w.plane->finallyPoint->hp, 0) << "closing never revives";
}

// The text counts down to the permanent unlock: 10 - 0 leaves 10 videos and 10 - 9 leaves 1. At 10
// the lock disappears and the third speed is available, as it is on level 1 without any video.
TEST(SpeedUpOffer, TheLockButtonShowsUntilTenVideosAndNeverOnLevelOne) {
  struct Case {
    int level;
    int watched;
    bool lockShown;
    int maxSpeed;
    const char* text;
  };
  const std::vector<Case> cases = {
      {2, 0, true, 2, "是否观看视频，在本局获得3倍速提升 \n（再看10次后，可永久生效）"},
      {2, 9, true, 2, "是否观看视频，在本局获得3倍速提升 \n（再看1次后，可永久生效）"},
      {2, 10, false, 3, nullptr},
      {1, 0, false, 3, nullptr},
  };
  for (const Case& c : cases) {
    BuildPanelWorld w(c.level);
    DataManager::Instance()->playerData.threeGameSpeedCount = c.watched;
    // The panel was already entered while the world was being built, so it is entered again to
    // make it read the changed video count.
    w.plane->EnterPanel();
    ChanceGameSpeedMaxPlane& offer = *w.plane->chanceGameSpeedMaxPlane;
    ASSERT_TRUE(offer.but);
    EXPECT_EQ(offer.but->activeSelf(), c.lockShown) << c.level << "/" << c.watched;
    EXPECT_EQ(w.plane->speeMaxNum, c.maxSpeed) << c.level << "/" << c.watched;
    if (c.text) {
      EXPECT_EQ(offer.text->text, c.text);
    }
  }
}

// Unlike the revive offer, this one closes when no video is available, and because a wave is
// running the game then goes on.
TEST(SpeedUpOffer, AWatchedVideoUnlocksTheThirdSpeedAndCountsOnceAFailedOneClosesTheOffer) {
  WaveWorld w;
  ChanceGameSpeedMaxPlane& offer = *w.plane->chanceGameSpeedMaxPlane;
  offer.Show();
  EXPECT_TRUE(GameController::Instance->isPause());
  EXPECT_EQ(Count("Ad_3xSpeed_Scene"), 1);
  w.Ad(AdOutcome::Unavailable);
  ASSERT_TRUE(w.ClickOffer("ThreeSpeedPlane", "again"));
  EXPECT_EQ(Count("Ad_3xSpeed_PlayFall"), 1);
  EXPECT_FALSE(offer.gameObject().activeSelf());
  EXPECT_FALSE(GameController::Instance->isPause()) << "the wave runs on";

  offer.Show();
  w.Ad(AdOutcome::Watched);
  // Both presses come before another frame runs, so the offer itself has to ignore the second one.
  // Together with the earlier failed try that makes two clicks, but one success and one counted
  // video.
  offer.chanceMaxSpeed->onClick.Invoke();
  offer.chanceMaxSpeed->onClick.Invoke();
  EXPECT_EQ(Count("Ad_3xSpeed_Success"), 1);
  EXPECT_EQ(Count("Ad_3xSpeed_Click"), 2) << "the second press in the same frame does nothing";
  EXPECT_EQ(DataManager::Instance()->playerData.threeGameSpeedCount, 1);
  EXPECT_EQ(w.plane->speeMaxNum, 3);
  // The unlock also switches to the third speed straight away, without another press on the speed
  // button.
  EXPECT_EQ(w.plane->mathGameSpeed, 3);
  EXPECT_FALSE(offer.but->activeSelf());
  EXPECT_FALSE(w.plane->isSettingPause);
}

TEST(SpeedUpOffer, ClosedDuringTheBuildPhaseTheGameStaysHeld) {
  BuildPanelWorld w;
  ChanceGameSpeedMaxPlane& offer = *w.plane->chanceGameSpeedMaxPlane;
  // The offer is opened directly here, so the test raises this flag itself in order to see that
  // closing lowers it.
  w.plane->isSettingPause = true;
  offer.Show();
  offer.close->onClick.Invoke();
  // The second close must be ignored too, which the single closing sound checked at the end
  // confirms.
  offer.close->onClick.Invoke();
  EXPECT_FALSE(offer.gameObject().activeSelf());
  EXPECT_TRUE(GameController::Instance->isPause()) << "building: the next wave unpauses";
  EXPECT_FALSE(w.plane->isSettingPause);
  EXPECT_EQ(testing_support::ClipPlays("2所有返回或关闭按钮"), 1);
}

}  // namespace
