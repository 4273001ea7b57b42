// The activity tab's endless entry: the start's refusals and what an accepted start spends, the
// endless row for the highest cleared level, the waves back to back after one build phase, the
// points of a run lost on the base's fall, and the score boxes at their thresholds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/store.hpp"
#include "data/DataManager.hpp"
#include "engine/player.hpp"
#include "framework/GameController.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToActivityPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/GameFixture.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/save_log.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::RunToHub;
using testing_support::Tipped;

namespace {

// The tab is a child of the hub panel, not of the canvas, so its path runs through both clones.
const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToActivityPlane(Clone)";

using Records = std::map<std::string, std::string>;

std::unique_ptr<engine::SettingsStore> StoreWith(const Records& records) {
  if (records.empty()) return nullptr;
  auto store = std::make_unique<engine::MemoryStore>();
  for (const auto& [key, text] : records) store->SetString(key, text);
  return store;
}

struct ActivityWorld {
  GameWorld g;
  MainToActivityPlane* tab = nullptr;

  // A new game with the first four levels cleared, or a game restarted on stored records.
  explicit ActivityWorld(const Records& records = {}, std::unique_ptr<engine::SettingsStore> store = nullptr)
      : g(records.empty() ? std::move(store) : StoreWith(records)) {
    g.Boot();
    // If the hub is not reached, tab stays null. A constructor cannot end the test, so each test
    // that uses this world asserts on tab first.
    if (!RunToHub(g.player)) return;
    g.player.Frames(2);
    tab = MainToActivityPlane::Registered();
    // A restarted game keeps what its records loaded. The values below would overwrite the very
    // state such a test wants to look at.
    if (!records.empty()) return;
    // Level 4 is the lowest that lifts the tab's lock cover.
    player().levelState = 4;
    endless().count = 3;
    endless().exp = 0;
  }
  Records Stored() {
    Records out;
    // Copies only the keys that exist, so a restart on the result meets a missing record as
    // missing and not as an empty text.
    for (const char* key : app::kRecordKeys)
      if (g.store().HasKey(key)) out[key] = g.store().GetString(key);
    return out;
  }
  bool Building() {
    DargModelPanel* p = DargModelPanel::Registered();
    // Both are needed: the flag alone says nothing about whether the board panel is on screen to
    // be used.
    return p && p->gameObject().activeInHierarchy() && GameController::Instance->isBuilding;
  }
  DataManager& data() { return *DataManager::Instance(); }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  EndLessDate& endless() { return DataManager::Instance()->endLessDate; }
  DesertBattlePlane* battle() { return DesertBattlePlane::Registered(); }
  EndLessBoxItem& Box(int k) {
    return *g.world.Find(kTab + "/ActivityToBattlePlane/boxs/Box" + std::to_string(k))->GetComponent<EndLessBoxItem>();
  }
  void OpenSubPanel() {
    tab->EnterPanel();
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // sub-panel closed.
    ASSERT_TRUE(ClickPath(g.player, kTab + "/bg/starbut"));
  }
};

TEST(ActivityTab, TheLockCoverStaysUntilLevelFourIsCleared) {
  ActivityWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.player().levelState = 3;
  // The labels and the cover follow the data only when UpdateUI runs, so each direct change of the
  // data is followed by a call.
  w.tab->UpdateUI();
  EXPECT_TRUE(w.tab->mask->activeSelf());
  w.player().levelState = 4;
  w.tab->UpdateUI();
  EXPECT_FALSE(w.tab->mask->activeSelf());
  EXPECT_EQ(w.tab->text_Count->text, "今天剩余3次");
}

TEST(ActivityTab, AStartIsRefusedForPowerTriesOrAnEmptyLineUpSlotAndSpendsNothing) {
  struct Case {
    const char* name;
    int power;
    int tries;
    bool emptySlot;
    const char* tip;
  };
  // Each case breaks one condition and meets the other two, so the tip names the one at fault.
  // Power 4 is one short of the 5 that an accepted start costs.
  for (const Case& c : {Case{"power", 4, 3, false, "体力不足"}, Case{"tries", 30, 0, false, "次数不足"},
                        Case{"line-up", 30, 3, true, "装备有未上阵位"}}) {
    SCOPED_TRACE(c.name);
    ActivityWorld w;
    ASSERT_NE(w.tab, nullptr);
    w.player().power = c.power;
    w.endless().count = c.tries;
    // An id of 0 in a slot of the line-up marks it as empty.
    if (c.emptySlot) (*DataManager::Instance()->bagData.BattleTowerItems_id)[0] = 0;
    w.tab->StarEndLess();
    // Long enough for an accepted start to have opened the battle, so the inactive battle panel
    // below really means a refusal.
    w.g.player.Seconds(1.5);
    EXPECT_TRUE(Tipped(c.tip));
    EXPECT_EQ(w.player().power, c.power);
    EXPECT_EQ(w.endless().count, c.tries);
    EXPECT_FALSE(w.battle()->gameObject().activeSelf());
  }
}

TEST(ActivityTab, AnAcceptedStartSpendsTheTryAtOnceAndThePowerWhenTheEndlessBattleOpens) {
  ActivityWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.OpenSubPanel();
  w.player().power = 30;
  ASSERT_TRUE(ClickPath(w.g.player, kTab + "/ActivityToBattlePlane/start"));
  // Payment comes in two steps: the click takes the try from 3 to 2 while power stays at 30, and
  // the power falls to 25 only once the battle has opened.
  EXPECT_EQ(w.endless().count, 2);
  EXPECT_EQ(w.player().power, 30);
  w.g.player.Seconds(1.5);
  DesertBattlePlane* b = w.battle();
  ASSERT_TRUE(b->gameObject().activeSelf());
  EXPECT_TRUE(b->isEndLess);
  const EndlessChallengeExcelItem* row = DataManager::Instance()->endlessChallengeData.GetEndlessChallengeExcelItem(1);
  EXPECT_EQ(b->endLessExp, row->IntegrationNumber);
  EXPECT_EQ(b->coinNum, row->SilverCoinNumber);
  // EachSweep lists the waves separated by commas, so there is one more wave than commas: "a,b,c"
  // has two and makes three queues.
  EXPECT_EQ(b->queues.size(), size_t(std::count(row->EachSweep.begin(), row->EachSweep.end(), ',') + 1));
  EXPECT_EQ(w.player().power, 25);
  EXPECT_TRUE(GameController::Instance->isBuilding);
  // Resuming an unfinished run gives the try back before spending it.
  w.tab->ContiueToEndLess();
  // The count goes from 2 up to 3 and back to 2. Without the refund it would read 1.
  EXPECT_EQ(w.endless().count, 2);
}

TEST(ActivityTab, TheEndlessRowOfTheHighestClearedLevel) {
  // Pairs of cleared level and expected row. Everything up to level 5 shares row 1, the first step
  // comes at 6, and from 9 to 10 the row changes with a single level.
  const std::pair<int, int> cases[] = {{0, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {9, 3}, {10, 4}};
  for (const auto& [level, row] : cases) EXPECT_EQ(DesertBattlePlane::EndLessRowId(level), row) << level;
}

TEST(ActivityTab, EndlessWavesRunBackToBackAndARunLostInItsThirdWaveEarnsThreeWavesOfPoints) {
  ActivityWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.tab->StarEndLess();
  w.g.player.Seconds(1.5);
  DesertBattlePlane* b = w.battle();
  ASSERT_TRUE(b->isEndLess);
  // Ends the build phase by hand instead of through the battle button. AddRound then starts the
  // first wave, whose index is 0.
  GameController::Instance->isBuilding = false;
  b->AddRound();
  EXPECT_EQ(b->nowMonserQueue, 0);
  for (int wave = 1; wave <= 2; ++wave) {
    b->TheRoundIsOver();
    // No build phase and no pause: the next wave is already under way.
    EXPECT_EQ(b->nowMonserQueue, wave);
    EXPECT_FALSE(GameController::Instance->isBuilding);
  }
  // Time passes to show that the run stays unpaused of its own accord, so the pause below can only
  // come from the hit on the base.
  w.g.player.Seconds(2.5);
  EXPECT_FALSE(b->isPasue());
  // A boss at the end point takes every heart.
  b->FinallyPointHit(2);
  EXPECT_TRUE(b->isPasue());
  // Wave indices start at 0, so the recorded 2 is the third wave. The wave in which the base falls
  // is paid too, which makes three times endLessExp.
  EXPECT_EQ(b->endPlanePassRounds, std::vector<int>{2});
  EXPECT_EQ(w.endless().exp, 3 * b->endLessExp);
}

TEST(ActivityTab, ScoreBoxesOpenAtTheirPointsAndPayTheirRowOnce) {
  ActivityWorld w;
  ASSERT_NE(w.tab, nullptr);
  w.OpenSubPanel();
  auto state = [&](int k) {
    EndLessBoxItem& b = w.Box(k);
    // The order matters if more than one object is active: open wins over lock, and lock over get.
    return b.obj_Open->activeSelf() ? "open" : b.obj_Lock->activeSelf() ? "lock" : b.obj_Get->activeSelf() ? "get" : "none";
  };
  // One point short of the first box. The test of the saves claims the same box at exactly 1500,
  // and 2999 is still too little for the second one.
  w.endless().exp = 1499;
  w.tab->UpdateUI();
  EXPECT_STREQ(state(0), "lock");
  w.endless().exp = 2999;
  w.tab->UpdateUI();
  EXPECT_STREQ(state(0), "get");
  EXPECT_STREQ(state(1), "lock");
  EXPECT_EQ(w.tab->activityToBattlePlane->text_valueFen->text, "今日累计2999");

  const EndlessChallengeRewardExcelItem* row = EndLessBoxItem::RewardRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->LevelID, 4);
  const int coins = w.player().coin;
  ASSERT_TRUE(ClickPath(w.g.player, kTab + "/ActivityToBattlePlane/boxs/Box0/Get"));
  // The click swaps the get button for the opening animation at once. The coins and the reward
  // flag are checked after the wait that follows.
  EXPECT_TRUE(w.Box(0).obj_OpenAnimator->activeSelf());
  EXPECT_FALSE(w.Box(0).obj_Get->activeSelf());
  w.g.player.Seconds(1.1);
  EXPECT_EQ(w.player().coin, coins + row->Gold);
  EXPECT_TRUE((*w.endless().isReward)[0]);
  EXPECT_STREQ(state(0), "open");
  // Looks into the stored text and not the live data, since only the stored flag keeps the box
  // closed to a second claim after a restart.
  EXPECT_NE(w.g.store().GetString("EndLessDate.txt", "").find("\"isReward\":[true,false"), std::string::npos);
  // A second claim by any path pays nothing.
  w.Box(0).but_Open->onClick.Invoke();
  w.g.player.Seconds(1.1);
  EXPECT_EQ(w.player().coin, coins + row->Gold);
}

// The pieces on the board by id and anchor cell, sorted.
std::vector<std::pair<int, int>> BoardPieces() {
  std::vector<std::pair<int, int>> out;
  DargModelPanel* panel = DargModelPanel::Registered();
  for (engine::Transform* t : panel->ItemZonePool->transform().children())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>())
      out.emplace_back(piece->m_battleTowersExcelItem->id, panel->zonePool->GetIndex(piece->enterMainZone.get()));
  // The order of the children need not survive a restart, so sorting makes the two boards
  // comparable by content alone.
  std::sort(out.begin(), out.end());
  return out;
}

TEST(ActivityTab, TheBattlePressOfAnEndlessRunSavesItAndARestartedGameResumesItForNoTryAndNoPower) {
  Records stored;
  std::vector<std::pair<int, int>> board;
  int coins = 0;
  {
    ActivityWorld first;
    ASSERT_NE(first.tab, nullptr);
    // Past the guide's first battle, so that the run is saved.
    first.player().guiteIndex = 21;
    first.player().GuiteOver = true;
    // The guide manager keeps an index of its own beside the one in the player data, so both are
    // moved forward.
    if (NewPlayerGuideManger::instance) NewPlayerGuideManger::instance->guiteIndex = 21;
    first.player().power = 30;
    first.OpenSubPanel();
    ASSERT_TRUE(ClickPath(first.g.player, kTab + "/ActivityToBattlePlane/start"));
    ASSERT_TRUE(first.g.player.RunUntil([&] { return first.Building(); }, 300));
    DargModelPanel* panel = DargModelPanel::Registered();
    TowersItem* piece = nullptr;
    // Looks for an unlocked piece that covers a single cell, as that fits on any one free cell.
    // The loop does not stop at a match, so the last one is taken, and empty pool entries are
    // skipped.
    for (const auto& entry : panel->itemPool->PoolTrans)
      if (TowersItem* p = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr; p && !p->isLock && p->judgePos.size() == 1)
        piece = p;
    ASSERT_NE(piece, nullptr) << "a one-cell piece in the tray";
    testing_support::DragTowerToCell(first.g.player, engine::Input::Of(first.g.world), *piece, *panel->zonePool->GetZoneItem(17));
    first.g.player.Seconds(0.5);
    board = BoardPieces();
    ASSERT_EQ(board.size(), 1u);
    // Read after the piece is placed and before the battle starts, as this is the amount the
    // resumed run must show again.
    coins = first.battle()->coinNum;
    ASSERT_TRUE(ClickPath(first.g.player, testing_support::PathOf(panel->transform()) + "/Bottom/BattleBtn"));
    first.g.player.Seconds(1);
    EXPECT_TRUE(first.data().continueToChallengeDate.isNeedContine);
    EXPECT_TRUE(first.data().continueToChallengeDate.isEndLess);
    // The copy is taken before the block ends and the first world goes. Both worlds use the same
    // singletons, so the second one must not start while the first still exists.
    stored = first.Stored();
  }
  // The game starts again on those records; the battle tab's prompt resumes the endless run.
  ActivityWorld again(stored);
  ASSERT_NE(again.tab, nullptr);
  // Taken before the prompt is answered. The values 2 and 25 show that the first start's price was
  // saved, and the checks at the end show that it is not charged again.
  const int tries = again.endless().count, power = again.player().power;
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(power, 25);
  ASSERT_TRUE(ClickPath(again.g.player, "TipCanvas/NeedToConyiuePlanne/NormalPopPanel/PopBg/need"));
  ASSERT_TRUE(again.g.player.RunUntil([&] { return again.Building(); }, 300));
  again.g.player.Seconds(3);
  EXPECT_TRUE(again.battle()->isEndLess);
  EXPECT_EQ(BoardPieces(), board);
  EXPECT_EQ(again.battle()->coinNum, coins);
  EXPECT_EQ(again.battle()->nowMonserQueue, -1) << "from the first endless wave";
  EXPECT_EQ(again.endless().count, tries) << "continuing costs no try";
  EXPECT_EQ(again.player().power, power) << "continuing costs no power";
}

TEST(ActivityTab, ANewSaveAndEachNewDayBringThreeTriesNoPointsAndClosedBoxesAndTheTabShowsThem) {
  GameWorld g;
  // Set before Boot, so that the new save's first day is this one. Midnight is then 120 seconds
  // away.
  g.clock->Set(engine::DateTime::FromCivil(2026, 12, 27, 23, 58, 0));
  g.Boot();
  ASSERT_TRUE(RunToHub(g.player));
  g.player.Frames(2);
  // A reference into the live data, so the checks after midnight see the reset values without
  // fetching it again.
  EndLessDate& e = DataManager::Instance()->endLessDate;
  EXPECT_EQ(e.count, 3) << "a new save's first day";
  MainToActivityPlane* tab = MainToActivityPlane::Registered();
  ASSERT_NE(tab, nullptr);
  // A day of endless play: two tries spent, points won, the first box claimed.
  e.count = 1;
  e.exp = 3000;
  e.isReward = std::vector<bool>{true, false, false, false};
  tab->UpdateUI();
  EXPECT_EQ(tab->text_Count->text, "今天剩余1次");
  // The game runs on past midnight.
  for (int i = 0; i < 150; ++i) {
    // The calendar clock does not move with the frames, so both go forward together in steps of
    // one second. After 150 steps it is 30 seconds past midnight.
    g.clock->Advance(1);
    g.player.Seconds(1);
  }
  EXPECT_EQ(e.count, 3);
  EXPECT_EQ(e.exp, 0);
  EXPECT_EQ(e.isReward, std::vector<bool>(4, false));
  EXPECT_EQ(tab->text_Count->text, "今天剩余3次") << "the tab shows the new day at once";
  EXPECT_EQ(tab->activityToBattlePlane->text_CanInCount->text, "今日剩余3次");
  EXPECT_EQ(tab->activityToBattlePlane->text_valueFen->text, "今日累计0");
}

TEST(ActivityTab, NoSaveEverHoldsABoxsRewardWithTheBoxStillClosed) {
  // Each completed save is what a process killed right after it leaves for the next start.
  std::vector<testing_support::SaveLogStore::State> saves;
  // The store writes into saves through the pointer, so the vector is declared before the world
  // and outlives it.
  ActivityWorld w({}, std::make_unique<testing_support::SaveLogStore>(
                          std::vector<std::string>{"PlayerData.txt", "EndLessDate.txt"}, &saves));
  ASSERT_NE(w.tab, nullptr);
  w.OpenSubPanel();
  // Exactly the first box's threshold, where it must already be claimable.
  w.endless().exp = 1500;
  w.tab->UpdateUI();
  const int coins = w.player().coin;
  // Drops the saves made during start-up, so that index 0 is the first one after the claim begins.
  saves.clear();
  ASSERT_TRUE(ClickPath(w.g.player, kTab + "/ActivityToBattlePlane/boxs/Box0/Get"));
  w.g.player.Seconds(1.1);
  bool paid = false;
  for (size_t i = 0; i < saves.size(); ++i) {
    const auto p = engine::json::FromJson<PlayerData>(saves[i]["PlayerData.txt"]);
    const auto e = engine::json::FromJson<EndLessDate>(saves[i]["EndLessDate.txt"]);
    ASSERT_TRUE(p && e && e->isReward) << "save " << i;
    // A save without the extra coins is fine whatever its flag says. Once the coins are in, the
    // flag must be true in that same save, or a restart from it could pay the box twice.
    if (p->coin <= coins) continue;
    paid = true;
    EXPECT_TRUE((*e->isReward)[0]) << "save " << i << " holds the box's coins with the box closed";
  }
  // Without this, a run in which the coins were never saved would pass the loop with nothing
  // checked.
  EXPECT_TRUE(paid) << "the box's coins were saved";
}

}  // namespace
