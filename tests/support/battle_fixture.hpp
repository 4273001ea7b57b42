#pragma once
// A booted game in the main scene state with the battle screen entered on a level: towers are
// built through the tower builder on cells of a plain board, and the build phase's buttons are
// stood in for by the calls they make; level-up picks are touched on the real panel.
#include <vector>

#include "engine/math.hpp"
#include "support/GameFixture.hpp"

class DesertBattlePlane;
class MonsterPic;
class MonsterQueue;
class TowerPersonalProperty;

namespace testing_support {

inline constexpr const char* kThreeChancePlane = "Canvas/ThreeChancePlane(Clone)";

class BattleWorld {
 public:
  // The developer switch is set before the game starts, as the command line sets it.
  explicit BattleWorld(bool developer = false);

  GameWorld game;
  engine::World& world;
  engine::Player& player;
  DesertBattlePlane* plane = nullptr;
  engine::GameObject* board = nullptr;

  // Deploys the cards in slot order, then enters the battle screen on the level.
  void OpenBattle(int level, const std::vector<int>& deployedCards);
  // The tower of a battle-tower row, built by the tower builder on a new cell at pos.
  TowerPersonalProperty* BuildTower(int battleRowId, engine::Vec3 pos);
  // The battle button: next wave, build phase off, towers into battle.
  void StartWave();
  // The return to the build phase: build phase on, towers out of battle.
  void ReturnToBuilding();
  // The first card of the open pick-one-of-three panel is touched: the waves run again.
  void TakeLevelUpPick();
  // The current wave, or null.
  MonsterQueue* wave() const;
  // Steps until the wave's first monster is on the field and the wave is running.
  bool RunUntilWaveRuns(int maxFrames = 400);

  // A monster on the field at a fixed place: path segment, progress on it, dead or alive.
  struct Spot {
    int segment;
    float progress;
    bool dead = false;
    // The monster row of this spot; 0 takes the call's row.
    int monsterId = 0;
  };
  // Makes the current wave a field of monsters of one row at these spots, in this list order;
  // it releases nothing more and never reports its end.
  std::vector<MonsterPic*> PlaceMonsters(const std::vector<Spot>& spots, int monsterId = 101);
  // The same field standing still at its spots on the path, each monster with that health; no
  // level-up pick pauses the battle.
  std::vector<MonsterPic*> PlaceStandingMonsters(const std::vector<Spot>& spots, int hp);
};

}  // namespace testing_support
