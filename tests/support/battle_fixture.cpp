/*
 * Plays battles in a booted game by setting the state and raising the events that drive them. The
 * constructor waits until the battle screen is registered; OpenBattle then fills in plane and
 * board, so it must come before building towers, starting waves or placing monsters. Placed
 * monsters replace the screen's wave queues with a single hand-made one.
 */
#include "support/battle_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "board/TowerBuilder.hpp"
#include "data/DataManager.hpp"
#include "engine/resources.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/ui_pointer.hpp"

namespace testing_support {

// The two references point into game, which works because game is declared before them and so is
// constructed first.
BattleWorld::BattleWorld(bool developer) : world(game.world), player(game.player) {
  // Must stand between the two steps around it: constructing game resets the switch, and Boot
  // should already see the chosen value.
  DeveloperSwitch::on = developer;
  game.Boot();
  // Battles are played in the main scene, whose entry registers the battle screen.
  EXPECT_TRUE(player.RunUntil([] { return DesertBattlePlane::Registered() != nullptr; }, 600));
}

void BattleWorld::OpenBattle(int level, const std::vector<int>& deployedCards) {
  // The battle's draws start from the test seed, whatever the hub's panels drew at start-up.
  world.random().Seed(testing_support::kTestSeed);
  DataManager* dm = DataManager::Instance();
  // There are eight slots: missing cards leave 0 and cards beyond the eighth are ignored. One card
  // 1011 gives 1011 followed by seven zeros.
  std::vector<int> slots(8, 0);
  for (size_t i = 0; i < deployedCards.size() && i < slots.size(); ++i) slots[i] = deployedCards[i];
  dm->bagData.BattleTowerItems_id = slots;

  plane = DesertBattlePlane::Registered();
  ASSERT_NE(plane, nullptr);
  // Set before EnterPanel, so that the screen is entered on this level.
  GameManager::Instance->nowLevel = level;
  plane->EnterPanel();
  // The result panel's set-up sets the game-over flag at every entry of the main scene; the
  // build phase's entry clears it.
  GameController::Instance->SetGameover(false);
  // Made once: opening a second battle keeps the board and the cells already on it.
  if (!board) board = &world.CreateObject("Board");
}

TowerPersonalProperty* BattleWorld::BuildTower(int battleRowId, engine::Vec3 pos) {
  engine::GameObject& cell = world.CreateObject("Cell", &board->transform());
  cell.transform().SetPosition(pos);
  TowerBuilder& builder = *GameController::Instance->towerBuilder;
  // The builder takes the row from CreateId and not from an argument, so it must be set before
  // each GetProduct. The result is null when no product comes back.
  builder.CreateId = battleRowId;
  engine::GameObject* go = builder.GetProduct(&cell.transform());
  return go ? go->GetComponent<TowerPersonalProperty>() : nullptr;
}

void BattleWorld::StartWave() {
  // The event comes last, so its listeners already find the new round added and the build phase
  // switched off.
  plane->AddRound();
  GameController::Instance->isBuilding = false;
  GameAction::BeginToBattle.Raise();
}

void BattleWorld::ReturnToBuilding() {
  GameController::Instance->isBuilding = true;
  GameAction::PauseToBuilding.Raise();
}

void BattleWorld::TakeLevelUpPick() {
  EXPECT_TRUE(ClickPath(player, std::string(kThreeChancePlane) + "/CenterBuff/buffItem1"));
}

MonsterQueue* BattleWorld::wave() const { return plane ? plane->CurrentQueue() : nullptr; }

bool BattleWorld::RunUntilWaveRuns(int maxFrames) {
  // The wave is looked up anew at every check, because it may appear only while frames are being
  // stepped.
  return player.RunUntil(
      [&] { return wave() && !wave()->monsters.empty() && !GameController::Instance->isPause(); }, maxFrames);
}

std::vector<MonsterPic*> BattleWorld::PlaceMonsters(const std::vector<Spot>& spots, int monsterId) {
  std::string ids;
  // A spot's own row wins over the call's: spots with rows 0 and 205 and a monsterId of 101 give
  // "101,205".
  for (size_t i = 0; i < spots.size(); ++i)
    ids += (i ? "," : "") + std::to_string(spots[i].monsterId ? spots[i].monsterId : monsterId);
  auto wave = std::make_shared<MonsterQueue>(ids, plane->monsterPath, plane->monsterPar.get(), plane, "1", 1.0f, 1.0f);
  wave->StarCreatMonster();
  std::vector<MonsterPic*> placed;
  for (const Spot& s : spots) {
    // Monsters are taken from the front in the order of the ids, so placed[i] belongs to spots[i].
    // The pointer is read before the entry is popped.
    MonsterPic* m = wave->perMonster.front().get();
    wave->perMonster.pop_front();
    m->nowPosIndex = s.segment;
    m->time1 = s.progress;
    // A dead spot is one whose monster has isIdle set; it stays in the list all the same.
    m->isIdle = s.dead;
    wave->monsters.emplace_back(m);
    placed.push_back(m);
  }
  // Nothing more comes, and the wave does not notice that it is done.
  wave->monserIds.clear();
  // Floats near -1e9 lie 64 apart, so a frame's fraction of a second added to this value would be
  // rounded away.
  wave->time1 = -1e9f;
  // The queue list now holds the wave, which keeps it alive after this function returns, and index
  // 0 makes it the current one.
  plane->queues = {wave};
  plane->nowMonserQueue = 0;
  return placed;
}

std::vector<MonsterPic*> BattleWorld::PlaceStandingMonsters(const std::vector<Spot>& spots, int hp) {
  std::vector<MonsterPic*> ms = PlaceMonsters(spots);
  const std::vector<engine::Vec3>& path = plane->monsterPath;
  for (size_t i = 0; i < ms.size(); ++i) {
    ms[i]->hp = hp;
    const Spot& s = spots[i];
    // A segment runs from its path point to the next, so it must be at most the path's size minus
    // two. Segment 1 with progress 0.25 lies a quarter of the way from point 1 to point 2.
    ms[i]->transform().SetPosition(engine::Lerp(path[size_t(s.segment)], path[size_t(s.segment) + 1], s.progress));
  }
  plane->isPasueWithBuffPlane = true;
  plane->playerLevel = 1000000;
  return ms;
}

}  // namespace testing_support
