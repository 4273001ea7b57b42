#pragma once
// Global game state and shared game operations.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/buffs/ITowersBuffBase.hpp"
#include "board/TowersItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/datetime.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class ZoneItem;
struct battleTowersExcelItem;
struct itemExcelItem;
struct TongZhiItem;

class GameStatic {
 public:
  // Drawn fragment items with their counts, in order of first draw.
  using DebrisDraws = std::vector<std::pair<const itemExcelItem*, int32_t>>;

  // Unlock notices waiting for the notice pop-up; filled through TongZhiPlane::AddTongZhiItem.
  static std::deque<TongZhiItem> items;
  // The fragment items of each quality (1 green, 2 blue, 3 purple), in table order.
  static inline std::map<int32_t, std::vector<const itemExcelItem*>> itemDebris;
  // Every cell of the current seat board by grid position; emptied whole when a cell goes.
  static inline std::map<ZonePool::ItemPos, engine::Ref<ZoneItem>> zoneTtemDic;
  // The lightning effects alive while a piece is lifted.
  static inline std::vector<engine::Ref<engine::GameObject>> lightningLink;
  // The cells a piece covers: anchor plus offset, one table per seat type, the anchor first.
  static inline const std::vector<TowersItem::JudgePos> oneSeat{{0, 0}};
  static inline const std::vector<TowersItem::JudgePos> Horizontal{{0, 0}, {-1, 0}};
  static inline const std::vector<TowersItem::JudgePos> Vertical{{0, 0}, {0, 1}};
  static inline const std::vector<TowersItem::JudgePos> ThreeSeatL{{0, 0}, {-1, 0}, {-1, 1}};
  static inline const std::vector<TowersItem::JudgePos> ThreeSeatI{{0, 0}, {0, 1}, {0, 2}};
  static inline const std::vector<TowersItem::JudgePos> ThreeSeat7{{0, 0}, {0, 1}, {-1, 1}};
  static inline const std::vector<TowersItem::JudgePos> ThreeSeatJ{{0, 0}, {0, 1}, {-1, 0}};
  static inline const std::vector<TowersItem::JudgePos> FourSeat{{0, 0}, {-1, 0}, {0, 1}, {-1, 1}};
  // Tower Type to: its bubble was shown in this battle / its placement voice was played.
  static inline std::map<int32_t, bool> TowersItemShowDes;
  static inline std::map<int32_t, bool> TowersItemShowVedio;
  // The battle's draw pools, rebuilt from the line-up before a battle opens: rows in line-up
  // order, then table order; a tower type in two slots puts its rows in twice.
  static inline std::vector<const battleTowersExcelItem*> BattleTowerPool_OneLevel;
  static inline std::vector<const battleTowersExcelItem*> BattleTowerPool_TwoLevel;
  static inline std::vector<const battleTowersExcelItem*> BattleTowerPool_ThreeLevel;
  static inline std::vector<const battleTowersExcelItem*> BattleTowerPool_FourLevel;
  static inline std::vector<const battleTowersExcelItem*> BaoZi;
  static inline std::vector<const battleTowersExcelItem*> ShuiJiao;
  // A tray draw's level roll (0..99): below the first level 1, below the second level 2, else 3.
  static inline const int32_t towLevelTowerProbability = 90;
  static inline const int32_t ThreeLevelTowerProbability = 97;
  // A tray draw's first roll (0..99) below this is an ordinary draw; 90 with buns in the line-up,
  // 95 without; from it up to the next the buns, from that on the dumplings.
  static inline const int32_t regularLimitWithBaoZi = 90;
  static inline const int32_t regularLimitWithoutBaoZi = 95;
  // The continue-run prompt has been offered in this run.
  static inline bool isShowingContiue = false;
  // A more-games side scene is open: the UI hub ignores changes of the active scene meanwhile.
  static inline bool isNeedChanceScene = false;
  // A punctuation mark or a digit: wrapped description lines must not begin with one.
  static inline const std::string strRegex =
      R"re((\！|\？|\，|\。|\《|\》|\）|\：|\“|\‘|\、|\；|\+|\-|\%)|([1-9]|0))re";

  // New-save set-up and daily-stamp defaults, run at every start before the migration.
  static void TestSaveTowersData();
  // The one-time migration of a save to version "0.1".
  static void VersionUpdateData();
  // Lists the fragment items by quality; once per run.
  static void SetDebrisLevel();
  static DebrisDraws RangDebris(int GreenFragments, int BlueFragments, int PurpleFragments);
  // "code:message", the failure reason that rewarded-video failures report.
  static std::string GetString(int a, const std::string& b);
  // (mean world x, the first node's world y, mean world z); null nodes are passed over, and
  // with none left the origin is given.
  static engine::Vec3 Calculate_CenterPoint(const std::vector<engine::Transform*>& nodes);
  // The summed advances of the message's characters at the element's font size, rounded once.
  static int CalculateLengthOfText(const std::string& message, const engine::Text& text);
  // The seconds component (-59 to 59) of now - dateTime, not its total seconds.
  static double MathWithTime(engine::DateTime now, engine::DateTime dateTime);
  // A fresh, initialised tower buff for a buff-value id, or none when the id has no tower buff.
  static std::unique_ptr<ITowersBuffBase> GetBuffClass(int id);
  // A second set of the registry's prototypes; nothing reads it.
  static inline std::map<int, std::unique_ptr<ITowersBuffBase>> allTowersBuffs;
  static void SetAllTowerBuffs();
  static void SetBattlPool();
  // One row for a tray draw; null (logged) only when the level-1 pool is empty as well.
  static const battleTowersExcelItem* GetBattleTower();
  static const battleTowersExcelItem* GetBattleTowerWithID(int id);
  static void ResetStatics();
  // The frontier level's best run (`PlayerData::LevelRoundNum`) holds the best wave reached on it:
  // the number of the wave a run was in when it was left or lost. A run that reached further
  // raises it and the running total by the difference. Whether the record grew.
  static bool RecordFrontierWaves(int level, int waveReached);

 private:
  static std::vector<int> GetItem();
  static void SetLevelDate();
  static void SetShopData();
  static void SetLevelPassAction();
  // A bag that could not be read next to a readable player record: the line-up, the bench and
  // the locked towers are made again from the levels cleared.
  static void RebuildBagFromProgress();
  // Handler of GameAction::LevelPasslockTower: obj is the level just cleared for the first time.
  static void LevelPassLockTower(int obj);

  static inline bool debrisLevelSet = false;
};
