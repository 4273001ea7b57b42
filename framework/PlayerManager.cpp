/*
 * Saves a player record as JSON in the device's data folder and restores part of it on request.
 * SaveData and ReadData each work through a temporary Memento, which holds no state of its own.
 * Saving needs a live GameManager with a playerManager, while loading builds a separate record
 * from which ReadData copies selected fields. Failures are logged and not thrown on, so callers go
 * on with what they have.
 */
#include "framework/PlayerManager.hpp"

#include <fstream>
#include <sstream>
#include <system_error>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "framework/GameManager.hpp"

// The level table fixes the length of unlockLevel: three levels give true, false, false. Without a
// DataManager, or with an empty table, the list stays empty and index 0 must not be touched.
PlayerManager::PlayerManager() {
  const DataManager* dm = DataManager::Instance();
  const size_t levels = dm ? dm->levelExcelData.items.size() : 0;
  unlockLevel.assign(levels, false);
  if (!unlockLevel.empty()) unlockLevel[0] = true;
}

void PlayerManager::SaveData() { Memento().SaveByJson(); }

void PlayerManager::ReadData() {
  const PlayerManager loaded = Memento().LoadByJson();
  adventrueModelNum = loaded.adventrueModelNum;
  burriedLevelNum = loaded.burriedLevelNum;
  bossModelNum = loaded.bossModelNum;
  coin = loaded.coin;
  killMonsterNum = loaded.killMonsterNum;
  killBossNum = loaded.killBossNum;
  clearItemNum = loaded.clearItemNum;
  cookies = loaded.cookies;
  milk = loaded.milk;
  nest = loaded.nest;
  diamands = loaded.diamands;
  unLockedNormalModelBigLevelList = loaded.unLockedNormalModelBigLevelList;
}

// An empty path means that there is no current world or no data folder; callers must test for it
// before using the file.
std::filesystem::path Memento::FileOf(const char* name) {
  if (!engine::World::HasCurrent()) return {};
  const std::string& data = engine::World::Current().device().persistentDataPath;
  return data.empty() ? std::filesystem::path{} : std::filesystem::path(data) / name;
}

void Memento::SaveByJson() {
  const GameManager* gm = GameManager::Instance;
  if (!gm || !gm->playerManager) {
    engine::log::Warning("Memento: there is no PlayerManager to save");
    return;
  }
  const std::filesystem::path path = FileOf(kRecordFile);
  if (path.empty()) {
    engine::log::Error("Memento: the device has no data folder; the PlayerManager is not saved");
    return;
  }
  std::error_code ec;
  // An output stream creates no folders, so the first save needs this. The error code keeps a
  // failure from throwing; the stream check below then reports that the file could not be written.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << engine::json::ToJson(*gm->playerManager);
  if (!out) engine::log::Error("Memento: cannot write {}", path.string());
}

PlayerManager Memento::LoadByJson() {
  PlayerManager record;
  const GameManager* gm = GameManager::Instance;
  const std::filesystem::path path = FileOf(gm && gm->initPlayerManager ? kInitFile : kRecordFile);
  std::ifstream in(path, std::ios::binary);
  // Only a successfully parsed record returns early. An unopened file, an empty result and a
  // JsonError all fall through to the last log line and the default record.
  if (!path.empty() && in) {
    std::stringstream ss;
    ss << in.rdbuf();
    try {
      if (std::optional<PlayerManager> stored = engine::json::FromJson<PlayerManager>(ss.str())) return *stored;
    } catch (const engine::json::JsonError& e) {
      engine::log::Error("Memento: {} is unreadable: {}", path.string(), e.what());
    }
  }
  engine::log::Error("PlayerManager数据读取失败");
  return record;
}
