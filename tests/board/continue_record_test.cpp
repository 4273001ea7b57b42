// The continue-run record: written by the build phase at each Battle press and after each wave,
// offered by the battle tab's prompt at the first hub of an application run, and restored into
// the build phase, as the player meets it: a run quit after its second wave and resumed on a
// restarted game, a refused start that grants nothing, and damaged or older records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/script.hpp"
#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/ItemPool.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/NeedToConyiuePlanne.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/GameFixture.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

namespace {

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::PathOf;
using testing_support::RunToHub;

// The common beginning of the battle tab's paths. The main plane is part of it, since ClickPath is
// given the full path from the canvas.
const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";
// Ends in a slash so that a button's name can be appended, as in kPrompt + "need". It lies on the
// tip canvas, outside the tab's own path.
const std::string kPrompt = "TipCanvas/NeedToConyiuePlanne/NormalPopPanel/PopBg/";

using Records = std::map<std::string, std::string>;

// Each call builds a new store in memory, so two games share nothing but the texts passed in. That
// is how a restart is played: read the texts from one game and give them to the next.
std::unique_ptr<engine::SettingsStore> StoreWith(const Records& records) {
  auto store = std::make_unique<engine::MemoryStore>();
  for (const auto& [key, text] : records) store->SetString(key, text);
  return store;
}

// A game on the stored records, at its hub, past the guide with level 1 cleared.
struct Game {
  // Holds a whole running application, so the tests play against the real hub, panel and battle.
  GameWorld g;
  // With progress set, the game is pushed past the guide after it has booted. Tests that restore a
  // record pass false, so that what they see comes from the stored texts and not from this
  // constructor.
  explicit Game(const Records& records = {}, bool progress = true) : g(StoreWith(records)) {
    g.Boot();
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    EXPECT_TRUE(RunToHub(g.player));
    if (!progress) return;
    PlayerData& p = data().playerData;
    // Raises the level only if it is lower, so progress that came with the records is not reduced.
    p.levelState = std::max(p.levelState, 1);
    p.guiteIndex = 21;
    p.GuiteOver = true;
    // The running guide keeps its own step beside the saved one. Setting only the player data
    // would leave it acting on the old step.
    if (NewPlayerGuideManger::instance) NewPlayerGuideManger::instance->guiteIndex = 21;
    tab()->EnterPanel();
  }
  DataManager& data() { return *DataManager::Instance(); }
  MainToBattlePlane* tab() { return Hub()->GetPanel<MainToBattlePlane>("MainToBattlePlane"); }
  DargModelPanel* panel() { return DargModelPanel::Registered(); }
  // The tab and the prompt may both be missing. A prompt that exists but is hidden, or whose
  // parent is hidden, counts as not shown.
  bool PromptShown() {
    NeedToConyiuePlanne* prompt = tab() ? tab()->needToConyiuePlanne.get() : nullptr;
    return prompt && prompt->gameObject().activeInHierarchy();
  }
  DesertBattlePlane* plane() { return DesertBattlePlane::Registered(); }
  // Both conditions are needed: the panel has to be visible and the controller has to be in its
  // build state. It is also false before the battle exists, so it can be used as a waiting
  // condition from the hub onwards.
  bool Building() {
    DargModelPanel* p = panel();
    return p && p->gameObject().activeInHierarchy() && GameController::Instance->isBuilding;
  }
  // Reads the store and not the live data, so it returns what the game itself has saved up to now.
  // Keys that were not written are left out instead of being returned as empty texts.
  Records Stored() {
    Records out;
    for (const char* key : app::kRecordKeys)
      if (g.store().HasKey(key)) out[key] = g.store().GetString(key);
    return out;
  }
  testing::AssertionResult ClickPanel(const char* child) {
    // A missing child becomes a failure with its name, which is easier to trace than a click that
    // hits nothing.
    engine::Transform* t = panel()->transform().Find(child);
    if (!t) return testing::AssertionFailure() << "no " << child;
    return ClickPath(g.player, PathOf(*t));
  }
  // Plays the running wave to its end, taking the first card of every level-up.
  bool PlayWave() {
    // The condition also acts: it runs again and again while the wave plays and takes a card
    // whenever one is offered, since the battle stays paused until then. The limit of 14400 turns
    // a wave that does not end into a false result instead of a hang.
    return g.player.RunUntil(
        [&] {
          // The pause flag is checked along with the button, so a card that is on screen but not
          // being waited for is not clicked.
          if (g.world.Find("Canvas/ThreeChancePlane(Clone)/CenterBuff/buffItem1") && plane()->isPasueWithBuffPlane)
            ClickPath(g.player, "Canvas/ThreeChancePlane(Clone)/CenterBuff/buffItem1");
          // The build phase can be back while towers are still gliding home. Waiting for that flag
          // as well keeps the next drag from starting too early.
          return Building() && !GameController::Instance->isTowerReturnToPool;
        },
        60 * 60 * 4);
  }
};

// What the player sees of a build phase: pieces on the board with their anchor cells, the tray's
// pieces in order, the open cells, the coins and the wave.
struct Snapshot {
  // Pairs of piece id and cell index, such as (1011, 17).
  std::vector<std::pair<int, int>> board;
  // Pairs of piece id and video lock, left in tray order because the order is part of what must
  // come back.
  std::vector<std::pair<int, bool>> tray;
  std::vector<int> cells;
  // The wave is the zero-based index of the last one started: -1 before the first, and 1 once two
  // have been played.
  int coins = 0, wave = 0;
  // The comparison covers all fields, so a field added later is part of the restore check without
  // further work.
  bool operator==(const Snapshot&) const = default;
};

// Needs a game in its build phase, as it reads the panel and the battle screen without checking
// that they exist.
Snapshot Take(Game& game) {
  Snapshot s;
  DargModelPanel* panel = game.panel();
  // Children that are not tower pieces are passed over. The cell is found through the piece's own
  // zone, so this also shows that the piece and the board agree.
  for (engine::Transform* t : panel->ItemZonePool->transform().children())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>())
      s.board.emplace_back(piece->m_battleTowersExcelItem->id, panel->zonePool->GetIndex(piece->enterMainZone.get()));
  // The order of the children depends on when the pieces were placed, which a restore need not
  // repeat. Sorting makes two equal boards compare equal.
  std::sort(s.board.begin(), s.board.end());
  // Empty entries are skipped, and so are cell pieces, which have no tower component. A test that
  // cares about cell pieces has to count them itself.
  for (const auto& entry : panel->itemPool->PoolTrans)
    if (TowersItem* piece = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr)
      s.tray.emplace_back(piece->m_battleTowersExcelItem->id, piece->isLock);
  s.cells = panel->zonePool->GetAlivingPool();
  s.coins = game.plane()->coinNum;
  s.wave = game.plane()->nowMonserQueue;
  return s;
}

// Found by the test library through the argument's namespace and used when two snapshots differ. A
// piece prints as 1011@17 and a locked tray piece as 1031L.
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << "board";
  for (auto [id, cell] : s.board) *os << " " << id << "@" << cell;
  *os << " tray";
  for (auto [id, lock] : s.tray) *os << " " << id << (lock ? "L" : "");
  *os << " cells " << s.cells.size() << " coins " << s.coins << " wave " << s.wave;
}

// Drags every one-cell tower piece of the tray onto a free cell of the starting area.
void PlaceOneCellPieces(Game& game) {
  DargModelPanel* panel = game.panel();
  // The pieces are gathered first, because each drag takes one out of PoolTrans and would disturb
  // a loop that was still walking over it.
  std::vector<TowersItem*> pieces;
  for (const auto& entry : panel->itemPool->PoolTrans)
    if (TowersItem* piece = entry ? entry->gameObject().GetComponent<TowersItem>() : nullptr)
      if (!piece->isLock && piece->judgePos.size() == 1) pieces.push_back(piece);
  // The cells are tried from the middle outwards: 17 is (2,-3), the centre of the starting area.
  // Each piece takes the first cell without a tower, and if all nine are taken it stays in the
  // tray.
  for (TowersItem* piece : pieces)
    for (int cell : {17, 12, 22, 11, 13, 16, 18, 21, 23}) {
      ZoneItem* c = panel->zonePool->GetZoneItem(cell);
      if (c->towersItem) continue;
      testing_support::DragTowerToCell(game.g.player, engine::Input::Of(game.g.world), *piece, *c);
      game.g.player.Seconds(0.5);
      break;
    }
}

ContinueToChallengeDate Saved(const Records& r) {
  // An unreadable text gives a default record, whose fields then fail the caller's checks. A
  // record that was not stored at all makes at() throw.
  return engine::json::FromJson<ContinueToChallengeDate>(r.at("ContinueToChallengeDate.txt")).value_or(ContinueToChallengeDate{});
}

TEST(ContinueRun, ARunQuitAfterItsSecondWaveIsResumedWithItsBoardTrayCoinsAndWave) {
  Records stored;
  Snapshot before;
  {
    // The first game lives in its own block and is gone before the second starts, so only the
    // stored texts can carry the run over.
    Game first;
    ASSERT_TRUE(ClickPath(first.g.player, kTab + "/GameStarButton"));
    ASSERT_TRUE(first.g.player.RunUntil([&] { return first.Building(); }, 300));
    // Level 1 is cleared in the prepared progress, so the tab offers level 2. The record must name
    // the same level.
    ASSERT_EQ(GameManager::Instance->nowLevel, 2);
    // Two waves are played so that the saved wave index is 1. After a single wave it would be 0,
    // which looks the same as a field that was never written.
    for (int wave = 0; wave < 2; ++wave) {
      PlaceOneCellPieces(first);
      ASSERT_GT(first.panel()->ItemZonePool->transform().childCount(), 0) << "wave " << wave;
      ASSERT_TRUE(first.ClickPanel("Bottom/BattleBtn"));
      first.g.player.Seconds(1);
      ASSERT_FALSE(first.Building());
      ASSERT_TRUE(first.PlayWave()) << "wave " << wave << " ended and the build phase came back";
      first.g.player.Seconds(1);
    }
    // Taken before the stored texts are read, at the same quiet moment, so both describe the same
    // state.
    before = Take(first);
    ASSERT_EQ(before.wave, 1);
    stored = first.Stored();
    const ContinueToChallengeDate record = Saved(stored);
    EXPECT_TRUE(record.isNeedContine);
    EXPECT_EQ(record.nowLevel, 2);
    EXPECT_EQ(record.nowMonsterIndex, 1);
    // The record holds the difference from the starting coins, not the balance: with 40 coins it
    // would store 25, and the restore adds the 15 again.
    EXPECT_EQ(record.coin, before.coins - 15) << "the coins above the 15 every battle begins with";
  }
  // The game starts again on the same records; the hub offers the run.
  Game second(stored, false);
  ASSERT_NE(second.g.world.Find("TipCanvas/NeedToConyiuePlanne"), nullptr) << "on the tip layer";
  EXPECT_TRUE(second.PromptShown());
  const int power = second.data().playerData.power;
  ASSERT_TRUE(ClickPath(second.g.player, kPrompt + "need"));
  ASSERT_TRUE(second.g.player.RunUntil([&] { return second.Building(); }, 300));
  // The restore goes on after the build phase first shows, so the comparison waits until it has
  // ended.
  second.g.player.Seconds(3);
  EXPECT_EQ(Take(second), before);
  EXPECT_EQ(second.data().playerData.power, power) << "resuming costs no power";
  EXPECT_FALSE(second.panel()->transform().Find("Mask")->gameObject().activeSelf()) << "input is free again";
  // The next wave is the third.
  ASSERT_TRUE(second.ClickPanel("Bottom/BattleBtn"));
  // The restored index is 1, and the press moves it on to 2. A restore that was one off would
  // repeat or skip a wave here.
  EXPECT_EQ(second.plane()->nowMonserQueue, 2);
}

// A small valid record that the other tests change in single fields, so that each test shows just
// what it is about.
ContinueToChallengeDate SmallRecord() {
  ContinueToChallengeDate c;
  c.isNeedContine = true;
  c.nowLevel = 2;
  c.nowMonsterIndex = 0;
  // This list and the next are read in pairs: piece 1011 stands on cell 17, and piece 1031 has the
  // place -1, which means the tray.
  c.battleTowerId = std::vector<int>{1011, 1031};
  c.battleTowerPos = std::vector<int>{17, -1};
  // The nine cells of the starting area and cell 6, which is column 1 of the row above it.
  c.playerHaveSquare = std::vector<int>{11, 12, 13, 16, 17, 18, 21, 22, 23, 6};
  // An offset to the 15 starting coins, so this record resumes with 15 + 10 = 25.
  c.coin = 10;
  c.zanCunTowerId = -1;
  c.hp = 3;
  c.expLevel = 1;
  c.mathMaxGameSpeed = 2;
  return c;
}

// A game whose stored progress is past the guide, with the continue record given as text.
Records ProgressAnd(const std::string& record) {
  // A full game is booted and saved to obtain valid progress texts, and only the continue record
  // is then replaced. The text is taken as it is, so a test can pass a damaged or older one.
  Game setup;
  setup.data().SaveData(true);
  Records progress = setup.Stored();
  progress["ContinueToChallengeDate.txt"] = record;
  return progress;
}

TEST(ContinueRun, TheYesButtonGrantsNothingAndRestoresNothingWhenTheStartIsRefused) {
  Game game(ProgressAnd(engine::json::ToJson(SmallRecord())), false);
  // An empty line-up slot: the battle tab refuses the start.
  (*game.data().bagData.BattleTowerItems_id)[0] = 0;
  const int power = game.data().playerData.power;
  // Counts the power reports sent so far. The number is compared before and after, because booting
  // the game may already have sent some.
  auto powerReports = [] {
    const std::vector<std::string> names = testing_support::SentEventNames();
    return std::count(names.begin(), names.end(), "One_Power_Number");
  };
  const auto reportsBefore = powerReports();
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  EXPECT_TRUE(testing_support::Tipped("装备有未上阵位"));
  // Waits well past the moment when a battle would have opened, so that a late start or a late
  // grant is seen too.
  game.g.player.Seconds(12);
  EXPECT_EQ(game.data().playerData.power, power);
  EXPECT_FALSE(game.Building()) << "the battle never opened";
  EXPECT_EQ(powerReports(), reportsBefore);
  EXPECT_TRUE(game.data().continueToChallengeDate.isNeedContine) << "the run stays saved for a later try";
}

TEST(ContinueRun, TheSlotTheLocksTheCountersAndTheThirdSpeedComeBackAsSaved) {
  ContinueToChallengeDate c = SmallRecord();
  c.battleTowerId = std::vector<int>{1011, 1031, 1041};
  // A place of -2 means a tray piece behind the video lock and -1 an open one, so both kinds are
  // checked side by side.
  c.battleTowerPos = std::vector<int>{17, -2, -1};
  c.coin = -8;  // 7 coins: 8 below the 15 every battle begins with
  c.zanCunTowerId = 1051;
  c.mathMaxGameSpeed = 3;
  c.squareCount = 2;
  c.refTwoLevelTowerCount = 3;
  c.hundredGetSquare = 4;
  c.coinRefCount = 1;
  c.roundBuffCount = 2;
  c.exp = 40;
  c.expLevel = 2;
  c.nowMonsterIndex = 1;
  Game game(ProgressAnd(engine::json::ToJson(c)), false);
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  ASSERT_TRUE(game.g.player.RunUntil([&] { return game.Building(); }, 300));
  game.g.player.Seconds(3);
  const Snapshot s = Take(game);
  EXPECT_EQ(s.board, (std::vector<std::pair<int, int>>{{1011, 17}}));
  EXPECT_EQ(s.tray, (std::vector<std::pair<int, bool>>{{1031, true}, {1041, false}})) << "-2 comes back video-locked";
  EXPECT_EQ(s.coins, 7);
  EXPECT_EQ(s.wave, 1);
  DesertBattlePlane* plane = game.plane();
  DargModelPanel* panel = game.panel();
  auto* refreshNumber = panel->RefreshBtn->transform().Find("TextNum")->gameObject().GetComponent<engine::Text>();
  // With 7 coins the refresh costs more than the player has. The colour shows that the button was
  // updated after the coins were restored and not while the starting 15 still applied.
  EXPECT_EQ(refreshNumber->color, (engine::Color{1, 0, 0, 1})) << "a refresh the coins cannot pay is red";
  TowersItem* slotted = panel->ZanCun->GetComponent<ZanCunItem>()->CunFangTower.get();
  ASSERT_NE(slotted, nullptr);
  EXPECT_EQ(slotted->m_battleTowersExcelItem->id, 1051);
  // The slotted piece is held by the slot but hangs under the ItemPool transform. Its owner and
  // its parent are therefore checked separately.
  EXPECT_EQ(slotted->transform().parent(), panel->transform().Find("ItemPool"));
  EXPECT_EQ(plane->speeMaxNum, 3);
  EXPECT_EQ(plane->mathGameSpeed, 3) << "the third speed step is selected";
  EXPECT_FALSE(plane->chanceGameSpeedMaxPlane->but->activeSelf()) << "and its offer's button hidden";
  // The saved names differ from the live ones: squareCount 2 returns as RefreshBoxNum,
  // refTwoLevelTowerCount 3 as SuperRefreshNum, hundredGetSquare 4 as refCreatBoxCount,
  // coinRefCount 1 as GetSilverNum and roundBuffCount 2 as addHitWithRound.
  EXPECT_EQ(panel->itemPool->RefreshBoxNum, 2);
  EXPECT_EQ(panel->SuperRefreshNum, 3);
  EXPECT_EQ(panel->itemPool->refCreatBoxCount, 4);
  EXPECT_EQ(plane->GetSilverNum, 1);
  EXPECT_EQ(plane->buffManager->addHitWithRound, 2);
  EXPECT_EQ(plane->playerExp, 40);
  EXPECT_EQ(plane->playerLevel, 2);
}

TEST(ContinueRun, WhatThePlayerTouchesBeforeTheRestoreEndsNeitherAddsAPieceNorSpendsTheSavedCoins) {
  ContinueToChallengeDate c = SmallRecord();
  c.battleTowerId = std::vector<int>{1071, 1073, 1011};
  // Cell 12, where the player drops the fresh piece below, is not named here. A piece found there
  // after the restore would be the player's and not the record's.
  c.battleTowerPos = std::vector<int>{17, -2, -1};
  c.coin = -8;
  Game game(ProgressAnd(engine::json::ToJson(c)), false);
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  ASSERT_TRUE(game.g.player.RunUntil([&] { return game.Building(); }, 300));
  // From the build phase's first frame the player drags a fresh piece onto the board and taps
  // Refresh.
  DargModelPanel* panel = game.panel();
  // The click comes in the first frame of the build phase, while the restore is still under way.
  // Nothing is asserted about the click itself; the final state tells whether it had any effect.
  engine::Input::Of(game.g.world).Click(testing_support::ScreenCenterOf(panel->RefreshBtn->gameObject()));
  game.g.player.Frame();
  ASSERT_GT(panel->itemPool->PoolTrans.size(), 0u);
  TowersItem* fresh = panel->itemPool->PoolTrans[0]->gameObject().GetComponent<TowersItem>();
  ASSERT_NE(fresh, nullptr) << "the free draw offers a tower piece first";
  testing_support::DragTowerToCell(game.g.player, engine::Input::Of(game.g.world), *fresh,
                                   *panel->zonePool->GetZoneItem(12));
  game.g.player.Seconds(3);
  const Snapshot s = Take(game);
  EXPECT_EQ(s.board, (std::vector<std::pair<int, int>>{{1071, 17}})) << "the board holds what the record names";
  EXPECT_EQ(s.tray, (std::vector<std::pair<int, bool>>{{1073, true}, {1011, false}}));
  EXPECT_EQ(s.coins, 7) << "the 15 start coins and the saved -8";
  EXPECT_FALSE(panel->transform().Find("Mask")->gameObject().activeSelf());
}

ContinueToChallengeDate EndlessRecord() {
  ContinueToChallengeDate c = SmallRecord();
  c.isEndLess = true;
  c.nowMonsterIndex = 0;
  // In an endless record this is the whole balance. Treated like a level's offset it would come
  // back as 55.
  c.coin = 40;
  c.hp = 2;
  c.getBuffIds = std::vector<int>{9004};
  return c;
}

TEST(ContinueRun, AnEndlessRecordResumesItsBoardBuffsCoinsAndHitPointsFromTheFirstEndlessWave) {
  Game game(ProgressAnd(engine::json::ToJson(EndlessRecord())), false);
  const int power = game.data().playerData.power;
  // An endless start has two costs, power and a try, so both are noted before the prompt is
  // answered.
  const int tries = game.data().endLessDate.count;
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  ASSERT_TRUE(game.g.player.RunUntil([&] { return game.Building(); }, 300));
  game.g.player.Seconds(3);
  ASSERT_TRUE(game.plane()->isEndLess) << "the endless entry, not the level's";
  const Snapshot s = Take(game);
  EXPECT_EQ(s.board, (std::vector<std::pair<int, int>>{{1011, 17}}));
  EXPECT_EQ(s.tray, (std::vector<std::pair<int, bool>>{{1031, false}}));
  EXPECT_EQ(s.coins, 40) << "an endless balance is set back unchanged";
  EXPECT_EQ(s.wave, -1) << "the endless waves start again from the first";
  EXPECT_EQ(game.plane()->GetFinHp(), 2);
  const auto& held = game.plane()->buffManager->buffs;
  EXPECT_TRUE(std::any_of(held.begin(), held.end(), [](const Buff& b) { return b.id == 9004; }));
  EXPECT_EQ(game.data().playerData.power, power) << "resuming costs no power";
  EXPECT_EQ(game.data().endLessDate.count, tries) << "nor a try";
  ASSERT_TRUE(game.ClickPanel("Bottom/BattleBtn"));
  // The endless run resumed at -1, so the first press leads to wave 0.
  EXPECT_EQ(game.plane()->nowMonserQueue, 0);
}

// The endless entry has its own start path, so the refusal is tested again here. Neither count may
// change in either direction, and the record must survive for another attempt.
TEST(ContinueRun, ARefusedEndlessStartGrantsNeitherPowerNorATry) {
  Game game(ProgressAnd(engine::json::ToJson(EndlessRecord())), false);
  (*game.data().bagData.BattleTowerItems_id)[0] = 0;
  const int power = game.data().playerData.power;
  const int tries = game.data().endLessDate.count;
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  EXPECT_TRUE(testing_support::Tipped("装备有未上阵位"));
  game.g.player.Seconds(12);
  EXPECT_FALSE(game.Building());
  EXPECT_EQ(game.data().playerData.power, power);
  EXPECT_EQ(game.data().endLessDate.count, tries);
  EXPECT_TRUE(game.data().continueToChallengeDate.isNeedContine);
}

TEST(ContinueRun, NoAndCloseDropTheRecordAndThePromptIsNotOfferedAgainInTheSameRun) {
  for (const char* button : {"no", "close"}) {
    Game game(ProgressAnd(engine::json::ToJson(SmallRecord())), false);
    ASSERT_TRUE(ClickPath(game.g.player, kPrompt + button)) << button;
    EXPECT_FALSE(game.data().continueToChallengeDate.isNeedContine) << button;
    EXPECT_FALSE(game.PromptShown()) << button;
    // The flag is set again by hand. With a record on offer once more, only the memory that the
    // prompt was already answered in this run can keep it hidden.
    game.data().continueToChallengeDate.isNeedContine = true;
    game.tab()->InitPanel();
    EXPECT_FALSE(game.PromptShown()) << button;
  }
}

TEST(ContinueRun, ARecordNamingMissingPiecesCellsAndBuffsRestoresTheRestAndSaysWhatItDropped) {
  ContinueToChallengeDate c = SmallRecord();
  // Piece 99999 does not exist, although its place 17 is valid. Dropping it must not shift the
  // pairing: 1011 still gets 17, 1031 gets 99, which is off the board, and 1041 has no place left.
  c.battleTowerId = std::vector<int>{99999, 1011, 1031, 1041};
  c.battleTowerPos = std::vector<int>{17, 17, 99};  // one place short
  c.playerHaveSquare = std::vector<int>{11, 12, 13, 16, 17, 18, 21, 22, 23, 77};
  // Template 42 does not exist and template 1 does. The list of states is empty, so the valid
  // piece has to come back without a state of its own.
  c.UnlockItemIndex = std::vector<int>{42, 1};
  c.UnlockItemIndexState = std::vector<bool>{};
  c.getBuffIds = std::vector<int>{123456};
  c.zanCunTowerId = 4242;
  c.nowMonsterIndex = 40;
  c.hp = 0;
  c.roundBuffCount = 99;
  Game game(ProgressAnd(engine::json::ToJson(c)), false);
  // Started before the prompt is answered, so that it catches the messages written during the
  // restore.
  engine::log::Capture log;
  ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
  ASSERT_TRUE(game.g.player.RunUntil([&] { return game.Building(); }, 300));
  game.g.player.Seconds(3);
  const Snapshot s = Take(game);
  EXPECT_EQ(s.board, (std::vector<std::pair<int, int>>{{1011, 17}}));
  EXPECT_EQ(s.tray, (std::vector<std::pair<int, bool>>{{1031, false}, {1041, false}}))
      << "a place off the board and a missing place leave the piece in the tray";
  EXPECT_EQ(s.cells, (std::vector<int>{11, 12, 13, 16, 17, 18, 21, 22, 23}));
  EXPECT_EQ(s.coins, 25);
  // Indexes run to size - 1, and the saved one names the last wave played. It is brought to size -
  // 2 so that the next Battle press still has the final wave to start.
  EXPECT_EQ(s.wave, int(game.plane()->queues.size()) - 2) << "a wave past the level is brought into it";
  EXPECT_GT(game.plane()->GetFinHp(), 0) << "no saved hit points keep the base's";
  EXPECT_EQ(game.plane()->buffManager->addHitWithRound, BuffManager::kMaxRounds);
  size_t cellPieces = 0;
  for (const auto& entry : game.panel()->itemPool->PoolTrans)
    if (entry && entry->gameObject().GetComponent<UnlockItem>()) ++cellPieces;
  EXPECT_EQ(cellPieces, 1u) << "only the existing cell-piece template comes back";
  // Each bad entry needs its own message. A restore that skipped one silently would pass the state
  // checks above and fail here.
  for (const char* dropped : {"piece 99999", "owned cell 77", "buff 123456", "slot's piece 4242", "wave index 40",
                              "cell-piece template 42", "hit points 0"})
    EXPECT_TRUE(log.Contains(dropped)) << dropped;
  EXPECT_TRUE(game.data().bagData.BattleTowerItems_id.has_value()) << "the other records are untouched";
}

TEST(ContinueRun, ARecordOfAnOlderVersionOrAMissingLevelNeverStartsABrokenBattle) {
  {
    // Written before most fields existed: what it has comes back.
    Game game(ProgressAnd(R"({"isNeedContine":true,"nowLevel":2,"battleTowerId":[1011],"battleTowerPos":[12],"coin":5})"),
              false);
    ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
    ASSERT_TRUE(game.g.player.RunUntil([&] { return game.Building(); }, 300));
    game.g.player.Seconds(3);
    const Snapshot s = Take(game);
    EXPECT_EQ(s.board, (std::vector<std::pair<int, int>>{{1011, 12}}));
    // The saved 5 is an offset, which gives 15 + 5 = 20. The cells were not saved at all, so the
    // nine of the starting area remain.
    EXPECT_EQ(s.coins, 20);
    EXPECT_EQ(s.cells.size(), 9u);
    EXPECT_FALSE(game.panel()->ZanCun->GetComponent<ZanCunItem>()->CunFangTower) << "0 names no slot piece";
  }
  {
    ContinueToChallengeDate c = SmallRecord();
    // The level cannot be opened, so the record could not work on a later try either. It is
    // dropped, unlike after a refused line-up, where the player can put the cause right.
    c.nowLevel = 999;
    Game game(ProgressAnd(engine::json::ToJson(c)), false);
    const int power = game.data().playerData.power;
    ASSERT_TRUE(ClickPath(game.g.player, kPrompt + "need"));
    game.g.player.Seconds(3);
    EXPECT_FALSE(game.Building());
    EXPECT_EQ(game.data().playerData.power, power);
    EXPECT_FALSE(game.data().continueToChallengeDate.isNeedContine) << "a run of no level is dropped";
  }
  {
    // Unreadable: the default is used, the text is kept aside, the other records load.
    Records r = ProgressAnd("{\"isNeedContine\":tru");
    Game game(r, false);
    EXPECT_FALSE(game.data().continueToChallengeDate.isNeedContine);
    EXPECT_FALSE(game.PromptShown());
    // This game was built without the prepared progress, so step 21 can only have come from the
    // stored player record.
    EXPECT_EQ(game.data().playerData.guiteIndex, 21);
  }
}

}  // namespace
