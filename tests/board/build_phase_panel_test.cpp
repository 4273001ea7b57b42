// The build phase panel as the player meets it: entered over the battle screen, pieces dragged from
// its tray onto its board, the four bottom-bar buttons with their guards, limits, texts and
// analytics, the hand-over to the wave and back, the idle hint, the coupon looks and the drag mask.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/automation_ad.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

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

// A finger released over a cell puts the piece there however many moves the drag takes: the drag
// begins, and takes its grab offset, just past the threshold as under a finger.
TEST(BuildPhasePanel, ATrayPieceDraggedOntoACellLandsThereInAnyNumberOfSteps) {
  struct Case {
    int rowId;
    const char* shape;
  };
  const Case cases[] = {{1011, "one cell"}, {1031, "vertical"}, {1041, "horizontal"}, {1091, "L"}};
  for (const Case& c : cases)
    for (int steps : {3, 10, 100}) {
      BuildPanelWorld w;
      ZoneItem* cell = w.panel->zonePool->GetZoneItem(17);  // 2,-3
      ASSERT_NE(cell, nullptr);
      std::vector<TowersItem*> made = w.panel->itemPool->RefreshItemPoolWithDataId({c.rowId});
      ASSERT_EQ(made.size(), 1u);
      w.player.Frame();
      TowersItem& piece = *made[0];
      const std::optional<engine::Vec2> from = engine::automation::ScreenPointOf(piece.towersResParent->gameObject());
      const std::optional<engine::Vec2> to = engine::automation::ScreenPointOf(cell->gameObject());
      ASSERT_TRUE(from && to);
      engine::automation::DragPointer(*w.input, *from, *to, steps, [&w] { w.player.Frame(); });
      w.player.Seconds(0.5);
      ZoneItem* anchor = piece.enterMainZone.get();
      ASSERT_NE(anchor, nullptr) << c.shape << " in " << steps << " steps went back to the tray";
      EXPECT_EQ(anchor->gameObject().name(), "2,-3") << c.shape << " in " << steps << " steps";
      EXPECT_EQ(w.BoardCount(), 1) << c.shape << " in " << steps << " steps";
    }
}

// The guide's finger starts from the first bun, fish or dumpling piece of the tray's row, the
// panel's "ItemParent/Content"; without one it is not moved.
TEST(BuildPhasePanel, TheGuidesFingerStartsFromTheFirstGuidedPieceOfTheTrayRow) {
  struct Case {
    std::vector<int> tray;
    const char* from;  // the tray piece's name, or none
  };
  const Case cases[] = {{{1011, 1071, 1021}, "1"}, {{1991, 1081}, "0"}, {{1011, 1051}, nullptr}};
  for (const Case& c : cases) {
    BuildPanelWorld w;
    w.panel->itemPool->RefreshItemPoolWithDataId(c.tray);
    w.player.Frame();
    engine::Transform* row = w.panel->transform().Find("ItemParent/Content");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->childCount(), int(c.tray.size())) << "the tray's pieces are in the row";
    const engine::Vec3 at = w.panel->GetFishPos();
    if (!c.from) {
      EXPECT_EQ(at, engine::Vec3{}) << c.tray.size();
      continue;
    }
    engine::Transform* piece = row->Find(c.from);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(at, piece->position()) << c.from;
    EXPECT_NE(at, engine::Vec3{});
  }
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

TowersItem* FirstTrayTower(BuildPanelWorld& w) {
  TowersItem* piece = nullptr;
  for (size_t i = 0; i < w.TrayCount() && !piece; ++i) piece = w.TrayPiece(i);
  return piece;
}

// A wave start hides the tray; a board piece let go off the board then has no tray to go to.
TEST(BuildPhasePanel, ABoardPieceLetGoOffTheBoardWhileTheTrayIsHiddenGoesBackToItsSeat) {
  BuildPanelWorld w;
  TowersItem* piece = FirstTrayTower(w);
  ASSERT_NE(piece, nullptr);
  w.DragToCell(*piece, 17);
  w.player.Seconds(0.5);
  ZoneItem* seat = w.panel->zonePool->GetZoneItem(17);
  ASSERT_EQ(piece->enterMainZone.get(), seat);
  auto dragOff = [&] {
    w.PressAndMove(testing_support::ScreenCenterOf(piece->towersResParent->gameObject()), {645, 300}, 10);
    EXPECT_TRUE(GameController::Instance->isDraging) << "lifted";
    w.ReleasePointer();
    w.player.Seconds(1);
  };
  w.panel->itemPool->gameObject().SetActive(false);
  dragOff();
  EXPECT_EQ(piece->transform().parent(), &w.panel->ItemZonePool->transform());
  EXPECT_EQ(piece->enterMainZone.get(), seat);
  EXPECT_TRUE(piece->OnBoard());
  EXPECT_EQ(w.panel->transform().parent()->childCount(), 1) << "nothing hangs on the drag layer";
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);

  w.panel->itemPool->gameObject().SetActive(true);
  dragOff();
  EXPECT_TRUE(w.panel->itemPool->Holds(&piece->transform())) << "a shown tray takes it";
  EXPECT_EQ(w.BoardCount(), 0);
}

// Every wave start fades the build background out; every return fades it back in.
TEST(BuildPhasePanel, TheBuildBackgroundFadesBackInWhenTheBuildPhaseReturnsAfterAWave) {
  BuildPanelWorld w;
  TowersItem* piece = FirstTrayTower(w);
  ASSERT_NE(piece, nullptr);
  w.DragToCell(*piece, 17);
  w.player.Seconds(0.5);
  engine::CanvasGroup* bg = w.panel->Bg->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(bg, nullptr);
  ASSERT_TRUE(w.Click("Bottom/BattleBtn"));
  ASSERT_TRUE(w.RunUntilWaveRuns());
  EXPECT_FALSE(w.panel->Bg->activeSelf());
  EXPECT_FLOAT_EQ(bg->alpha, 0);
  w.plane->TheRoundIsOver();  // the wave reports its end
  w.player.Seconds(3);
  ASSERT_TRUE(GameController::Instance->isBuilding);
  EXPECT_TRUE(w.panel->Bg->activeSelf());
  EXPECT_FLOAT_EQ(bg->alpha, 1) << "the second build phase is drawn on its background";
}

struct RefreshCase {
  int coins;
  bool accepted;
  bool red;  // the Refresh texts once the press is done
};

// Refresh costs 15 battle coins: with exactly 15 it goes through and leaves 0, so its texts turn
// red; with 14 it is refused and the tray keeps its pieces.
TEST(BuildPhasePanel, RefreshPaysFifteenCoinsAndTurnsItsTextsRedBelowTheNextPrice) {
  const RefreshCase cases[] = {{15, true, true}, {14, false, false}, {40, true, false}};
  for (const RefreshCase& c : cases) {
    BuildPanelWorld w;
    w.plane->coinNum = c.coins;
    w.panel->SetRefreshTextColor({1, 1, 1, 1});
    std::vector<engine::GameObject*> before;
    for (const auto& entry : w.panel->itemPool->PoolTrans) before.push_back(entry ? &entry->gameObject() : nullptr);
    const int boxCount = w.panel->itemPool->refCreatBoxCount;
    TDAnalyticsManager::instance().sent.clear();
    ASSERT_TRUE(w.Click("Bottom/RefreshBtn")) << c.coins;
    EXPECT_EQ(w.plane->coinNum, c.accepted ? c.coins - 15 : c.coins) << c.coins;
    EXPECT_EQ(w.panel->itemPool->refCreatBoxCount, boxCount + (c.accepted ? 1 : 0)) << c.coins;
    EXPECT_EQ(Count(SentEventNames(), "Silver_Refresh_Button"), c.accepted ? 1 : 0) << c.coins;
    std::vector<engine::GameObject*> after;
    for (const auto& entry : w.panel->itemPool->PoolTrans) after.push_back(entry ? &entry->gameObject() : nullptr);
    EXPECT_EQ(after != before, c.accepted) << c.coins << ": a refresh draws new pieces";
    for (const char* text : {"Text", "TextNum"}) {
      engine::Transform* t = w.panel->RefreshBtn->transform().Find(text);
      ASSERT_NE(t, nullptr) << text;
      const engine::Color color = t->gameObject().GetComponent<engine::Text>()->color;
      EXPECT_EQ(color.g == 0 && color.b == 0, c.red) << c.coins << " " << text;
    }
    EXPECT_EQ(w.panel->refPoolText->text, fmt::format("再刷{0}次必出格子", 5 - w.panel->itemPool->refCreatBoxCount));
  }
}

struct VideoLimitCase {
  const char* button;
  int granted;  // this run's count before the press
  engine::automation::AdOutcome video;
  bool rewarded;
  const char* tip;  // the refusal's tip, or none
  const char* counterText;
};

// The video cell gives five cell pieces a run and the video super refresh ten refreshes; the press
// past the limit is refused with its tip after its click report. Only a watched video grants.
TEST(BuildPhasePanel, TheVideoButtonsGrantUpToTheirLimitsAndOnlyForAWatchedVideo) {
  using engine::automation::AdOutcome;
  const VideoLimitCase cases[] = {
      {"GetGeZiBtn", 4, AdOutcome::Watched, true, nullptr, "(5/5)"},
      {"GetGeZiBtn", 5, AdOutcome::Watched, false, "本章获取格子已达上限", "(5/5)"},
      {"GetGeZiBtn", 0, AdOutcome::Closed, false, nullptr, "(0/5)"},
      {"SuperRefreshBtn", 9, AdOutcome::Watched, true, nullptr, "(10/10)"},
      {"SuperRefreshBtn", 10, AdOutcome::Watched, false, "当前章节广告刷新已达上限", "(10/10)"},
      {"SuperRefreshBtn", 0, AdOutcome::Closed, false, nullptr, "(0/10)"},
  };
  for (const VideoLimitCase& c : cases) {
    const std::string what = fmt::format("{} at {}", c.button, c.granted);
    BuildPanelWorld w;
    const bool cell = std::string(c.button) == "GetGeZiBtn";
    if (cell)
      w.panel->itemPool->RefreshBoxNum = c.granted;
    else
      w.panel->SuperRefreshNum = c.granted;
    w.panel->SetText();
    const size_t trayBefore = w.TrayCount();
    TDAnalyticsManager::instance().sent.clear();
    engine::automation::NextAdOutcome::Of(w.world).Set(c.video);
    ASSERT_TRUE(w.Click(std::string("Bottom/") + c.button)) << what;
    w.player.Seconds(0.5);
    const std::string prefix = cell ? "Ad_GetLattice_" : "Ad_Get2ndLevelEquipment_";
    const std::vector<std::string> sent = SentEventNames();
    EXPECT_EQ(Count(sent, prefix + "Click"), 1) << what << ": the click is reported before the limit";
    EXPECT_EQ(Count(sent, prefix + "Scene"), c.tip ? 0 : 1) << what;
    EXPECT_EQ(Count(sent, prefix + "Success"), c.rewarded ? 1 : 0) << what;
    EXPECT_EQ(Count(sent, prefix + "GetReward"), c.rewarded ? 1 : 0) << what;
    EXPECT_EQ(Count(sent, prefix + (cell ? "GetRewardFall" : "GetRewardFal")), !c.tip && !c.rewarded ? 1 : 0) << what;
    if (c.tip) {
      EXPECT_TRUE(testing_support::Tipped(c.tip)) << what;
    }
    const int granted = cell ? w.panel->itemPool->RefreshBoxNum : w.panel->SuperRefreshNum;
    EXPECT_EQ(granted, c.granted + (c.rewarded ? 1 : 0)) << what;
    EXPECT_EQ((cell ? w.panel->GetGeZiText : w.panel->SuperRefreshText)->text, c.counterText) << what;
    // A cell piece joins the tray; a super refresh draws three pieces anew.
    if (cell) {
      EXPECT_EQ(w.TrayCount(), trayBefore + (c.rewarded ? 1 : 0)) << what;
    }
  }
}

// The idle hint: after 12 s of building one hint effect comes on; a wave's time does not count.
TEST(BuildPhasePanel, AnIdleHintComesOnAfterTwelveSecondsOfBuildingOnly) {
  BuildPanelWorld w;
  ASSERT_FALSE(w.panel->UIEffectRight.empty());
  auto shown = [&] {
    int n = 0;
    for (const auto& hint : w.panel->UIEffectRight) n += hint && hint->activeSelf();
    return n;
  };
  w.panel->ResetUIEffect();
  w.player.Seconds(11.5);
  EXPECT_EQ(shown(), 0);
  w.player.Seconds(1);
  EXPECT_EQ(shown(), 1);
  w.panel->ResetUIEffect();
  GameController::Instance->isBuilding = false;
  w.player.Seconds(20);
  EXPECT_EQ(shown(), 0) << "no hint while a wave runs";
  EXPECT_FLOAT_EQ(w.panel->UIEffectTime, 0);
}

// The frame fits the unlocked area and the board is shifted so that the area's centre stands
// where the board's scroll view first stood; a cell opened at the left edge widens it.
TEST(BuildPhasePanel, TheFrameFitsTheUnlockedAreaAndTheBoardCentresIt) {
  BuildPanelWorld w;
  auto centre = [&] {
    int maxX = 0, minY = 0, minX = 4, maxY = -6;
    for (const auto& [pos, ref] : GameStatic::zoneTtemDic)
      if (ZoneItem* cell = ref.get(); cell && cell->isUnLock) {
        maxX = std::max(maxX, pos.xIndex);
        minY = std::min(minY, pos.yIndex);
        minX = std::min(minX, pos.xIndex);
        maxY = std::max(maxY, pos.yIndex);
      }
    const engine::Vec3 a = GameStatic::zoneTtemDic.at({maxX, minY})->transform().position();
    const engine::Vec3 b = GameStatic::zoneTtemDic.at({minX, maxY})->transform().position();
    return engine::Vec2{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  };
  w.panel->ResetGZBJSizePos();
  w.panel->setGZBJSizePos();
  const engine::Vec2 startWidth = w.panel->GZBJ->sizeDelta();
  engine::Vec2 c = centre();
  EXPECT_NEAR(c.x, w.panel->scrollViewPos.x, 0.01f);
  EXPECT_NEAR(c.y, w.panel->scrollViewPos.y, 0.01f);
  const engine::Vec3 boardAt = w.panel->ScrollView->position();

  ZoneItem* left = nullptr;
  for (const auto& [pos, ref] : GameStatic::zoneTtemDic)
    if (ZoneItem* cell = ref.get(); cell && !cell->isUnLock && pos.xIndex == 0 && !left) {
      // A row the area already spans, so only the width changes.
      for (const auto& [p2, r2] : GameStatic::zoneTtemDic)
        if (r2 && r2->isUnLock && p2.yIndex == pos.yIndex) left = cell;
    }
  ASSERT_NE(left, nullptr) << "the start area leaves the left column locked";
  left->isUnLock = true;
  w.panel->ResetGZBJSizePos();
  w.panel->setGZBJSizePos();
  c = centre();
  EXPECT_NEAR(c.x, w.panel->scrollViewPos.x, 0.01f);
  EXPECT_NEAR(c.y, w.panel->scrollViewPos.y, 0.01f);
  EXPECT_GT(w.panel->ScrollView->position().x, boardAt.x) << "the board moves right";
  EXPECT_GT(w.panel->GZBJ->sizeDelta().x, startWidth.x);
  EXPECT_FLOAT_EQ(w.panel->GZBJ->sizeDelta().y, startWidth.y);
}

struct CouponCase {
  int coupons;
  const char* superRefresh;
  engine::Vec3 scale;
  const char* geZi;
  float textY;
};

TEST(BuildPhasePanel, TheVideoButtonsWearTheCouponLookWhileTheCountIsOneOrMore) {
  const CouponCase cases[] = {
      {0, "NewPlanePicture/JuanChance/icon_video_ora@1x", {1, 1, 1}, "NewPlanePicture/JuanChance/btn_huoqugezi", -134.77f},
      {1, "NewPlanePicture/ShopPlane/免3 拷贝 5", {0.4f, 0.4f, 0}, "NewPlanePicture/JuanChance/1726823094015_组 cac", -140},
      {-1, "NewPlanePicture/JuanChance/icon_video_ora@1x", {1, 1, 1}, "NewPlanePicture/JuanChance/btn_huoqugezi", -134.77f},
  };
  for (const CouponCase& c : cases) {
    BuildPanelWorld w;
    ASSERT_NE(GameManager::Instance->GetSprite(cases[0].superRefresh), GameManager::Instance->GetSprite(cases[1].superRefresh));
    ASSERT_NE(GameManager::Instance->GetSprite(cases[0].geZi), GameManager::Instance->GetSprite(cases[1].geZi));
    GameAction::ChancefreeAdCouponsIcon.Raise(c.coupons);
    EXPECT_EQ(w.panel->SuperRefreshImage->sprite, GameManager::Instance->GetSprite(c.superRefresh)) << c.coupons;
    EXPECT_EQ(w.panel->SuperRefreshImage->transform().localScale(), c.scale) << c.coupons;
    EXPECT_EQ(w.panel->GetGeZiImage->sprite, GameManager::Instance->GetSprite(c.geZi)) << c.coupons;
    EXPECT_FLOAT_EQ(w.panel->GeZiText->GetComponent<engine::RectTransform>()->anchoredPosition().y, c.textY) << c.coupons;
  }
}

// A piece left in the slot: unless the player asked not to be asked, Battle asks first (its
// report already sent); cancelling keeps the build phase, the yes starts the wave and the slot's
// piece is gone.
TEST(BuildPhasePanel, BattleWithAPieceInTheSlotAsksFirstUnlessTheQuestionIsSwitchedOff) {
  for (const bool pingBi : {false, true}) {
    BuildPanelWorld w;
    TowersItem* onBoard = w.TrayPiece(0);
    TowersItem* stored = w.TrayPiece(1);
    ASSERT_TRUE(onBoard && stored);
    w.DragToCell(*onBoard, 17);
    w.player.Seconds(0.5);
    stored->ToZanCun();
    w.player.Seconds(0.5);
    ZanCunItem* slot = w.panel->ZanCun->GetComponent<ZanCunItem>();
    ASSERT_EQ(slot->CunFangTower.get(), stored);
    DataManager::Instance()->playerData.CunFangPingBi = pingBi;
    TDAnalyticsManager::instance().sent.clear();
    ASSERT_TRUE(w.Click("Bottom/BattleBtn"));
    w.player.Seconds(0.5);
    EXPECT_EQ(Count(SentEventNames(), "Battle_Start_Button"), 1) << pingBi;
    if (!pingBi) {
      engine::GameObject* pop = w.world.Find("Canvas/NormalPopPanel(Clone)");
      ASSERT_TRUE(pop && pop->activeInHierarchy());
      ASSERT_TRUE(testing_support::ClickPath(w.player, "Canvas/NormalPopPanel(Clone)/PopBg/CancelBtn"));
      w.player.Seconds(0.5);
      EXPECT_TRUE(GameController::Instance->isBuilding);
      EXPECT_EQ(w.plane->nowMonserQueue, -1);
      EXPECT_EQ(slot->CunFangTower.get(), stored);
      ASSERT_TRUE(w.Click("Bottom/BattleBtn"));
      w.player.Seconds(0.5);
      ASSERT_TRUE(testing_support::ClickPath(w.player, "Canvas/NormalPopPanel(Clone)/PopBg/SureBtn"));
      w.player.Seconds(0.5);
    }
    EXPECT_FALSE(GameController::Instance->isBuilding) << pingBi;
    EXPECT_EQ(w.plane->nowMonserQueue, 0) << pingBi;
    EXPECT_EQ(slot->CunFangTower.get(), nullptr) << pingBi << ": the slot keeps nothing into the wave";
  }
}

// The furthest progress is stored and reported only when neither the level nor the wave is
// below the stored ones; the records are saved in every case.
TEST(BuildPhasePanel, TheFurthestProgressMovesOnOnlyWhenLevelAndWaveBothReachIt) {
  struct Case {
    int storedLevel, storedWave, wave;  // wave: the index of the wave just played
    bool moves;
  };
  const Case cases[] = {{2, 1, 0, true}, {2, 2, 0, false}, {3, 1, 4, false}, {1, 5, 2, false}};
  for (const Case& c : cases) {
    BuildPanelWorld w;  // level 2
    BuryingPointDate& bp = DataManager::Instance()->buryingPointDate;
    bp.nowLevel = c.storedLevel;
    bp.monsterIndex = c.storedWave;
    w.plane->nowMonserQueue = c.wave;
    w.game.store().SetString("BuryingPointDate.txt", "");
    TDAnalyticsManager::instance().sent.clear();
    w.panel->BuringPointDateSend();
    EXPECT_EQ(bp.nowLevel, c.moves ? 2 : c.storedLevel);
    EXPECT_EQ(bp.monsterIndex, c.moves ? c.wave + 1 : c.storedWave);
    EXPECT_EQ(Count(SentEventNames(), "User_Level"), c.moves ? 1 : 0);
    EXPECT_EQ(Count(SentEventNames(), "Max_Chapter_stage"), c.moves ? 1 : 0);
    EXPECT_NE(w.game.store().GetString("BuryingPointDate.txt", ""), "");
  }
}

}  // namespace
