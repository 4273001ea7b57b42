#pragma once
// The older front end's player record, kept as a JSON file of its own through Memento; the live
// game keeps its progress in the save records instead. Its files lie in the folder "Json" of the
// data folder: the record, and the initial values the reset reads.
#include <filesystem>
#include <vector>

class PlayerManager {
 public:
  int adventrueModelNum = 0;
  int burriedLevelNum = 0;
  int bossModelNum = 0;
  int coin = 0;
  int killMonsterNum = 0;
  int killBossNum = 0;
  int clearItemNum = 0;
  std::vector<bool> unLockedNormalModelBigLevelList;
  std::vector<int> unLockedNormalModelLevelNum;
  int cookies = 0;
  int milk = 0;
  int nest = 0;
  int diamands = 0;
  // One entry per level of the level table, the first unlocked.
  std::vector<bool> unlockLevel;
  std::vector<int> inTheBattleTower;

  PlayerManager();

  void SaveData();
  // Takes over the statistics, the currencies and the big-level unlocks of the stored record;
  // the other lists stay as they are.
  void ReadData();

  template <class V>
  void Visit(V& v) {
    v("adventrueModelNum", adventrueModelNum);
    v("burriedLevelNum", burriedLevelNum);
    v("bossModelNum", bossModelNum);
    v("coin", coin);
    v("killMonsterNum", killMonsterNum);
    v("killBossNum", killBossNum);
    v("clearItemNum", clearItemNum);
    v("unLockedNormalModelBigLevelList", unLockedNormalModelBigLevelList);
    v("unLockedNormalModelLevelNum", unLockedNormalModelLevelNum);
    v("cookies", cookies);
    v("milk", milk);
    v("nest", nest);
    v("diamands", diamands);
    v("unlockLevel", unlockLevel);
    v("inTheBattleTower", inTheBattleTower);
  }
};

class Memento {
 public:
  static constexpr const char* kRecordFile = "Json/playerManager.json";
  static constexpr const char* kInitFile = "Json/playerMangerInitData.json";

  // Writes GameManager::playerManager over the record file.
  void SaveByJson();
  // The stored record, or the initial values once a reset asked for them; a default record,
  // with a log line, when the file is missing or unreadable.
  PlayerManager LoadByJson();

  // The file in the data folder; empty when the device has none.
  static std::filesystem::path FileOf(const char* name);
};
