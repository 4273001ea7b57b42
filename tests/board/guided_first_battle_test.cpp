// The guided first battle of a brand-new save, played by clicks and drags as the guide asks: level 1
// starts by itself, the first placements, the tower detail pop-ups, the guided refresh and merges,
// the battle start and the speed button, the guided pick, then the cell piece and the board edit
// mode, whose confirm saves the guide's progress; the level is then played to its result and the
// confirm goes back to the hub, where the unlock notices take the guide on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "board/BattleTowerDetailPlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "board/ZonePool_Move.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/automation.hpp"
#include "engine/input.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/GameFixture.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::ClickPath;
using testing_support::PathOf;
using testing_support::ScreenCenterOf;

struct GuidedGame {
  testing_support::GameWorld g;
  engine::Player& player = g.player;
  engine::Input& input = engine::Input::Of(g.world);

  GuidedGame() {
    g.guidedFirstStart = true;
    g.Boot();
    EXPECT_TRUE(testing_support::RunToHub(player));
  }
  NewPlayerGuideManger& guide() { return *NewPlayerGuideManger::instance; }
  DargModelPanel& panel() { return *DargModelPanel::Registered(); }
  DesertBattlePlane& plane() { return *DesertBattlePlane::Registered(); }
  ItemPool& tray() { return *panel().itemPool; }
  bool Building() {
    DargModelPanel* p = DargModelPanel::Registered();
    return p && p->gameObject().activeInHierarchy() && GameController::Instance->isBuilding;
  }
  bool ReachStep(int step, int frames = 600) {
    return player.RunUntil([&] { return guide().guiteIndex == step; }, frames);
  }
  testing::AssertionResult Continue() { return ClickPath(player, PathOf(guide().anyNext->transform())); }
  testing::AssertionResult ClickPanel(const char* child) {
    engine::Transform* t = panel().transform().Find(child);
    if (!t) return testing::AssertionFailure() << "no " << child;
    return ClickPath(player, PathOf(*t));
  }
  // The tray's tower piece of the row.
  TowersItem* TrayPiece(int rowId) {
    for (const auto& entry : tray().PoolTrans)
      if (TowersItem* p = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr)
        if (p->m_battleTowersExcelItem && p->m_battleTowersExcelItem->id == rowId) return p;
    return nullptr;
  }
  void Drop(TowersItem& piece, int cell) {
    testing_support::DragTowerToCell(player, input, piece, *panel().zonePool->GetZoneItem(cell));
    player.Seconds(0.5);
  }
  void CloseDetail() {
    BattleTowerDetailPlane* detail = BattleTowerDetailPlane::Registered();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(player.RunUntil([&] { return detail->gameObject().activeInHierarchy(); }, 60));
    player.Seconds(0.5);
    ASSERT_TRUE(ClickPath(player, PathOf(detail->BackBtn->transform())));
    player.Seconds(0.5);
  }
  std::string lastRefusal;
  // Plays the running wave until the build phase is back, taking the first card of a level-up.
  bool PlayWave() {
    return player.RunUntil(
        [&] {
          if (g.world.Find("Canvas/ThreeChancePlane(Clone)/CenterBuff/buffItem1") && plane().isPasueWithBuffPlane) {
            testing::AssertionResult r = ClickPath(player, "Canvas/ThreeChancePlane(Clone)/CenterBuff/buffItem1");
            if (!r) lastRefusal = r.message();
          }
          return Building() && !GameController::Instance->isTowerReturnToPool;
        },
        60 * 60 * 4);
  }
  void Drag(engine::GameObject& picture, DragEvent& drag, engine::Transform& reference, Vec3 target) {
    const Vec2 from = ScreenCenterOf(picture);
    input.PointerDown(from);
    input.PointerMove(from + Vec2{20, 0});
    player.Frame();
    const Vec2 gap = drag.isStayGap ? Vec2(drag.GapPos) : Vec2{};
    const Vec2 offset = Vec2(reference.position()) - Vec2(drag.transform().position());
    const Vec2 to = Vec2(target) - offset - gap;
    input.PointerMove(to);
    player.Frame();
    input.PointerUp(to);
    player.Seconds(0.5);
  }
  // Every tower piece of the tray onto a free unlocked cell (or merged where it lands).
  void PlaceTray() {
    for (int tries = 0; tries < 6; ++tries) {
      TowersItem* piece = nullptr;
      for (const auto& entry : tray().PoolTrans)
        if (TowersItem* p = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr)
          if (p->gameObject().activeInHierarchy() && !p->isLock) piece = p;
      if (!piece) return;
      ZoneItem* free = nullptr;
      for (int i = 0; i < ZonePool::kCells && !free; ++i)
        if (ZoneItem* c = panel().zonePool->GetZoneItem(i); c && c->isUnLock && !c->towersItem) free = c;
      if (!free) return;
      testing_support::DragTowerToCell(player, input, *piece, *free);
      player.Seconds(0.5);
    }
  }
  bool ResultOpen() {
    engine::GameObject* end = g.world.Find("Canvas/GameEndPlane(Clone)");
    return end && end->activeInHierarchy();
  }
};

bool PickOpen(GuidedGame& game) {
  engine::GameObject* pick = game.g.world.Find("Canvas/ThreeChancePlane(Clone)");
  return pick && pick->activeInHierarchy() && game.plane().isPasueWithBuffPlane;
}

TEST(GuidedFirstBattle, ABrandNewSaveIsLedThroughLevelOneByClicksAndDragsToItsResultAndBackToTheHub) {
  GuidedGame game;
  DataManager& dm = *DataManager::Instance();
  // Level 1 starts by itself on a brand-new save.
  ASSERT_TRUE(game.player.RunUntil([&] { return game.Building() && game.guide().guidePlane->activeSelf(); }, 600));
  EXPECT_EQ(GameManager::Instance->nowLevel, 1);
  EXPECT_EQ(game.guide().guiteIndex, 0);
  EXPECT_FALSE(game.panel().Bottom->activeSelf());
  game.player.Seconds(0.3);

  // Steps 0 to 4: the three offered pieces onto the board.
  ASSERT_TRUE(game.Continue());
  EXPECT_EQ(game.guide().guiteIndex, 1);
  int cell = 0;
  for (int id : {1071, 1081, 1021}) {
    TowersItem* piece = game.TrayPiece(id);
    ASSERT_NE(piece, nullptr) << id;
    game.Drop(*piece, std::vector<int>{12, 17, 22}[size_t(cell++)]);
  }
  ASSERT_TRUE(game.ReachStep(4));
  game.player.Seconds(0.3);
  ASSERT_TRUE(game.Continue());
  game.CloseDetail();
  EXPECT_EQ(game.guide().guiteIndex, 5);

  // Step 5: the guided refresh offers the merge set; step 6: two merges and the dumpling.
  ASSERT_TRUE(game.ClickPanel("Bottom/RefreshBtn"));
  ASSERT_TRUE(game.ReachStep(6, 60));
  game.player.Seconds(0.2);
  for (auto [id, onto] : {std::pair{1071, 12}, std::pair{1081, 17}, std::pair{1991, 16}}) {
    TowersItem* piece = game.TrayPiece(id);
    ASSERT_NE(piece, nullptr) << id;
    game.Drop(*piece, onto);
  }
  ASSERT_TRUE(game.ReachStep(7));
  game.player.Seconds(0.3);
  ASSERT_TRUE(game.Continue());
  game.CloseDetail();
  EXPECT_EQ(game.guide().guiteIndex, 8);

  // Steps 8 and 9: the battle starts and the speed button goes on.
  ASSERT_TRUE(game.ClickPanel("Bottom/BattleBtn"));
  ASSERT_TRUE(game.ReachStep(9, 300));
  ASSERT_TRUE(game.player.RunUntil([] { return GameController::Instance->isPause(); }, 60));
  engine::Transform* speed = game.plane().transform().Find("ShakeParent/game_speed");
  ASSERT_NE(speed, nullptr);
  ASSERT_TRUE(ClickPath(game.player, PathOf(*speed)));
  EXPECT_FALSE(GameController::Instance->isPause());

  // The waves run until the build phase offers the cell piece (step 11).
  for (int wave = 0; wave < 5 && game.guide().guiteIndex != 11; ++wave) {
    ASSERT_TRUE(game.PlayWave()) << "wave " << wave << ": " << game.lastRefusal << " guide " << game.guide().guiteIndex
                                 << " pause " << GameController::Instance->isPause() << " building "
                                 << GameController::Instance->isBuilding;
    game.player.Seconds(1);
    if (game.guide().guiteIndex != 11) {
      ASSERT_TRUE(game.ClickPanel("Bottom/BattleBtn")) << "wave " << wave;
      game.player.Seconds(1);
    }
  }
  ASSERT_EQ(game.guide().guiteIndex, 11);
  game.player.Seconds(0.3);
  UnlockItem* cellPiece = nullptr;
  for (const auto& entry : game.tray().PoolTrans)
    if (UnlockItem* u = entry ? entry->gameObject().GetComponent<UnlockItem>() : nullptr) cellPiece = u;
  ASSERT_NE(cellPiece, nullptr) << "the build phase offers a cell piece";
  ZonePool_Move& mode = *game.tray().zonePoolMove;
  MoveUnlockItem& block = *mode.moveUnlockItem;

  // The pair goes above the area; the guide then shows how to move the block.
  engine::Transform& picture = *cellPiece->ItemsParent->GetChild(0);
  {
    const Vec2 from = ScreenCenterOf(picture.gameObject());
    game.input.PointerDown(from);
    game.input.PointerMove(from + Vec2{20, 0});
    game.player.Frame();
    EXPECT_FALSE(mode.sureBtn->gameObject().activeSelf()) << "no confirm until the block was grabbed";
    const Vec2 gap = Vec2(cellPiece->dragEvent->GapPos);
    const Vec2 offset = Vec2(cellPiece->showImage->position()) - Vec2(cellPiece->transform().position());
    const Vec2 to = Vec2(mode.CellAt({2, -1})->transform().position()) - offset - gap;
    game.input.PointerMove(to);
    game.player.Frame();
    game.input.PointerUp(to);
    game.player.Seconds(0.5);
  }
  EXPECT_EQ(cellPiece->enterMainZone, mode.CellAt({2, -1}));
  EXPECT_EQ(game.guide().desText->text, "可以拖动格子改变位置");
  EXPECT_TRUE(game.guide().finger->gameObject().activeSelf());
  // The player grabs the block and puts it back on its own place.
  game.Drag(*block.GeZi.front(), *block.dragEvent, *block.showImage, mode.CellAt({1, -2})->transform().position());
  EXPECT_FALSE(game.guide().finger->gameObject().activeSelf());
  ASSERT_TRUE(mode.sureBtn->gameObject().activeInHierarchy());
  const auto finishes = [] {
    std::vector<std::string> names = testing_support::SentEventNames();
    return std::count(names.begin(), names.end(), "Guide_Finish");
  };
  const auto before = finishes();
  ASSERT_TRUE(ClickPath(game.player, PathOf(mode.sureBtn->transform())));
  EXPECT_EQ(dm.playerData.guiteIndex, 11);
  EXPECT_TRUE(dm.playerData.isSaveIndex);
  EXPECT_EQ(finishes(), before + 1);
  EXPECT_TRUE(game.panel().zonePool->GetZoneItem(7)->isUnLock);
  EXPECT_TRUE(game.panel().zonePool->GetZoneItem(6)->isUnLock);
  EXPECT_EQ(game.guide().desText->text, "刷新装备部署到格子中，开始战斗吧");
  EXPECT_TRUE(game.panel().Bottom->activeSelf());
  ASSERT_TRUE(game.Continue());
  EXPECT_FALSE(game.guide().guidePlane->activeSelf());

  // The rest of the level is played unguided, the guided pieces 2001 and 2006 offered on the way.
  bool offered2001 = false, offered2006 = false;
  for (int wave = 0; wave < 6 && !game.ResultOpen(); ++wave) {
    EXPECT_FALSE(game.panel().ZanCun->activeSelf()) << "level 1 has no slot, wave " << wave;
    offered2001 = offered2001 || game.TrayPiece(2001);
    offered2006 = offered2006 || game.TrayPiece(2006);
    game.PlaceTray();
    game.player.Seconds(0.5);
    ASSERT_TRUE(game.ClickPanel("Bottom/BattleBtn")) << "wave " << wave;
    ASSERT_TRUE(game.player.RunUntil(
        [&] {
          if (game.ResultOpen()) return true;
          if (PickOpen(game)) ClickPath(game.player, "Canvas/ThreeChancePlane(Clone)/CenterBuff/buffItem1");
          return game.Building() && !GameController::Instance->isTowerReturnToPool;
        },
        60 * 60 * 4))
        << "wave " << wave;
    game.player.Seconds(1);
  }
  EXPECT_TRUE(offered2001);
  EXPECT_TRUE(offered2006);
  ASSERT_TRUE(game.ResultOpen());
  engine::GameObject* win = game.g.world.Find("Canvas/GameEndPlane(Clone)/WinTarget");
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(win->activeSelf());
  // A first clear saves the progress of the guide's battle part and the level.
  EXPECT_EQ(dm.playerData.levelState, 1);
  EXPECT_EQ(dm.playerData.guiteIndex, 11);
  const int coins = dm.playerData.coin;
  game.player.Seconds(2);
  EXPECT_GT(dm.playerData.coin, 3000) << "the clear's reward is credited";
  ASSERT_TRUE(ClickPath(game.player, "Canvas/GameEndPlane(Clone)/Button_queren"));
  ASSERT_TRUE(testing_support::RunToHub(game.player));
  ASSERT_TRUE(game.player.RunUntil(
      [&] {
        engine::GameObject* mask = engine::automation::FindPath(game.g.world, "Canvas/Img_Mask(Clone)").object;
        return mask && !mask->activeInHierarchy();
      },
      1200));
  EXPECT_GE(dm.playerData.coin, coins);
  // The stored records hold the clear and the guide's saved step, and the hub does not start a
  // battle by itself again.
  const std::string stored = game.g.store().GetString("PlayerData.txt");
  EXPECT_NE(stored.find("\"levelState\":1,"), std::string::npos);
  EXPECT_NE(stored.find("\"guiteIndex\":11,"), std::string::npos);
  game.player.Seconds(2);
  EXPECT_EQ(DesertBattlePlane::Registered() ? DesertBattlePlane::Registered()->gameObject().activeInHierarchy() : false,
            false);
  EXPECT_GE(game.guide().guiteIndex, 11);
}

}  // namespace
