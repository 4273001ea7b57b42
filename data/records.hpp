#pragma once
// The save records, each stored as JSON under its class name followed by ".txt", and the
// records of the cloud save. Field order is the stored member order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/int_dict.hpp"

// The one date stamp that is not in the general form.
inline constexpr std::string_view kLastPowerChangePattern = "yyyy-MM-dd HH:mm:ss";

class PlayerData {
 public:
  std::optional<std::string> playerID;
  int AllAdAcount = 0;
  int AllShareAcount = 0;
  bool FirstShared = false;
  int coin = 0;
  int allcoin = 0;
  int power = 0;
  int freeAdCouponsCount = 0;
  int diamond = 0;
  int alldiamond = 0;
  int UnLockLevel = 0;
  bool GetEnterReward = false;
  bool isPass = false;
  std::optional<std::string> lastPowerChange;  // kLastPowerChangePattern
  bool isDebris = false;
  int levelState = 0;
  int LevelRoundNum = 0;
  int LevelAllRound = 0;
  std::optional<engine::IntDict<std::vector<bool>>> boxRewardLevelRecord;
  std::optional<engine::IntDict<std::vector<int>>> boxRewardLevelToId;
  int freeCoinCount = 0;
  bool canGetCoin = false;
  int freeDiamondCount = 0;
  bool canGetDiamond = false;
  std::optional<std::string> time;
  std::optional<std::string> timeDiamond;
  std::optional<std::string> timeDiaByPower;
  int DiaByPower = 0;
  int VedioByPower = 0;
  int shopBoxLevel = 0;
  int shopExp = 0;
  int refCount = 0;
  std::optional<std::vector<int>> goodID;
  std::optional<std::vector<bool>> buyState;
  std::optional<std::vector<int>> discountDate = std::vector<int>(5, 0);
  std::optional<std::string> specialRefTime;
  bool CunFangPingBi = false;
  int guiteIndex = 0;
  bool isSaveIndex = false;
  bool GuiteOver = false;
  int mopUpCount = 0;
  bool isGetNewPlayGideGift = false;
  std::optional<std::string> IDleTime;
  std::optional<std::string> refSaoDangTime;
  int refVideoSaoDangCount = 0;
  int threeGameSpeedCount = 0;
  bool isZhenDong = false;
  float AudioVolme = 0.0f;
  float MusicVolme = 0.0f;
  int levelChanceValue = 0;
  float onelineTime = 0.0f;
  std::optional<std::string> timeDay;
  std::optional<std::vector<bool>> getOnLineGitf;
  int checkinDay = 0;
  bool isGetGift = false;
  std::optional<std::string> AcitveTime;
  bool isHideCBL = false;
  bool isCreatShortCut = false;
  std::optional<std::string> Version;
  bool isCloseTowerLight = false;

  // A stored record may lack lists and maps that the game indexes; gives them their
  // new-record shape and logs what it mended.
  void RepairAfterLoad();

  bool operator==(const PlayerData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("playerID", playerID);
    v("AllAdAcount", AllAdAcount);
    v("AllShareAcount", AllShareAcount);
    v("FirstShared", FirstShared);
    v("coin", coin);
    v("allcoin", allcoin);
    v("power", power);
    v("freeAdCouponsCount", freeAdCouponsCount);
    v("diamond", diamond);
    v("alldiamond", alldiamond);
    v("UnLockLevel", UnLockLevel);
    v("GetEnterReward", GetEnterReward);
    v("isPass", isPass);
    v("lastPowerChange", lastPowerChange);
    v("isDebris", isDebris);
    v("levelState", levelState);
    v("LevelRoundNum", LevelRoundNum);
    v("LevelAllRound", LevelAllRound);
    v("boxRewardLevelRecord", boxRewardLevelRecord);
    v("boxRewardLevelToId", boxRewardLevelToId);
    v("freeCoinCount", freeCoinCount);
    v("canGetCoin", canGetCoin);
    v("freeDiamondCount", freeDiamondCount);
    v("canGetDiamond", canGetDiamond);
    v("time", time);
    v("timeDiamond", timeDiamond);
    v("timeDiaByPower", timeDiaByPower);
    v("DiaByPower", DiaByPower);
    v("VedioByPower", VedioByPower);
    v("shopBoxLevel", shopBoxLevel);
    v("shopExp", shopExp);
    v("refCount", refCount);
    v("goodID", goodID);
    v("buyState", buyState);
    v("discountDate", discountDate);
    v("specialRefTime", specialRefTime);
    v("CunFangPingBi", CunFangPingBi);
    v("guiteIndex", guiteIndex);
    v("isSaveIndex", isSaveIndex);
    v("GuiteOver", GuiteOver);
    v("mopUpCount", mopUpCount);
    v("isGetNewPlayGideGift", isGetNewPlayGideGift);
    v("IDleTime", IDleTime);
    v("refSaoDangTime", refSaoDangTime);
    v("refVideoSaoDangCount", refVideoSaoDangCount);
    v("threeGameSpeedCount", threeGameSpeedCount);
    v("isZhenDong", isZhenDong);
    v("AudioVolme", AudioVolme);
    v("MusicVolme", MusicVolme);
    v("levelChanceValue", levelChanceValue);
    v("onelineTime", onelineTime);
    v("timeDay", timeDay);
    v("getOnLineGitf", getOnLineGitf);
    v("checkinDay", checkinDay);
    v("isGetGift", isGetGift);
    v("AcitveTime", AcitveTime);
    v("isHideCBL", isHideCBL);
    v("isCreatShortCut", isCreatShortCut);
    v("Version", Version);
    v("isCloseTowerLight", isCloseTowerLight);
  }
};

class BagData {
 public:
  std::optional<std::vector<int>> LockTowers;
  std::optional<std::vector<int>> BattleTowers;
  std::optional<std::vector<int>> UnBattleTowers;
  std::optional<std::vector<int>> unLockTower;
  std::optional<std::vector<int>> TowersLevel;
  std::optional<std::vector<int>> BattleTowerItems_id;
  std::optional<engine::IntDict<int>> debrisNum;  // fragments per tower Type; the authoritative count
  std::optional<std::vector<int>> debrisType;  // the same counts indexed by Type 0 to 98
  int lockNum = 0;

  static constexpr int kDebrisTypes = 99;

  // The values of a new record; debrisNum is made only when it is null.
  void Init();
  // A stored record may lack lists that the game indexes: null or short ones get their
  // new-record shape (debrisType from the counts in debrisNum), and a warning is logged.
  void RepairAfterLoad();

  bool operator==(const BagData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("LockTowers", LockTowers);
    v("BattleTowers", BattleTowers);
    v("UnBattleTowers", UnBattleTowers);
    v("unLockTower", unLockTower);
    v("TowersLevel", TowersLevel);
    v("BattleTowerItems_id", BattleTowerItems_id);
    v("debrisNum", debrisNum);
    v("debrisType", debrisType);
    v("lockNum", lockNum);
  }
};

class EndLessDate {
 public:
  int exp = 0;
  std::optional<std::string> time;
  int count = 0;
  std::optional<std::vector<bool>> isReward;

  static constexpr int kRewardBoxes = 4;

  void Init();
  // Null or short isReward gets four flags (the missing ones false), with a warning.
  void RepairAfterLoad();

  bool operator==(const EndLessDate&) const = default;

  template <class V>
  void Visit(V& v) {
    v("exp", exp);
    v("time", time);
    v("count", count);
    v("isReward", isReward);
  }
};

class ContinueToChallengeDate {
 public:
  // What a battle can hold: anything longer or further out in a stored record is damage.
  static constexpr size_t kBoardSeats = 35;
  // Three draws, the guide's pieces, five video cell pieces and the pieces sent back.
  static constexpr size_t kTrayRoom = 10;
  static constexpr size_t kMaxHeldBuffs = 200;
  // A normal run keeps its balance less the 15 coins every battle begins with.
  static constexpr int kLowestCoin = -15;
  // Far above any battle's level, low enough that the next level's threshold fits an int.
  static constexpr int kMaxBattleLevel = 1'000'000;

  bool isNeedContine = false;
  bool isEndLess = false;
  int nowLevel = 0;
  int nowMonsterIndex = 0;
  int refSquareCount = 0;
  int refTwoFood = 0;
  int getCoinCount = 0;
  int refFoodCount = 0;
  std::optional<std::vector<int>> battleTowerId = std::vector<int>{};
  std::optional<std::vector<int>> UnlockItemIndex = std::vector<int>{};
  std::optional<std::vector<bool>> UnlockItemIndexState = std::vector<bool>{};
  std::optional<std::vector<int>> playerHaveSquare = std::vector<int>{};
  std::optional<std::vector<int>> battleTowerPos = std::vector<int>{};
  int coin = 0;
  int squareCount = 0;
  int refTwoLevelTowerCount = 0;
  int hundredGetSquare = 0;
  int coinRefCount = 0;
  int zanCunTowerId = 0;
  std::optional<std::vector<int>> getBuffIds = std::vector<int>{};
  int exp = 0;
  int expLevel = 0;
  int mathMaxGameSpeed = 0;
  int hp = 0;
  int roundBuffCount = 0;

  // Null lists (only an explicit null in the text makes them) become empty, with a warning;
  // numbers and list lengths are brought within what a battle can hold.
  void RepairAfterLoad();

  bool operator==(const ContinueToChallengeDate&) const = default;

  template <class V>
  void Visit(V& v) {
    v("isNeedContine", isNeedContine);
    v("isEndLess", isEndLess);
    v("nowLevel", nowLevel);
    v("nowMonsterIndex", nowMonsterIndex);
    v("refSquareCount", refSquareCount);
    v("refTwoFood", refTwoFood);
    v("getCoinCount", getCoinCount);
    v("refFoodCount", refFoodCount);
    v("battleTowerId", battleTowerId);
    v("UnlockItemIndex", UnlockItemIndex);
    v("UnlockItemIndexState", UnlockItemIndexState);
    v("playerHaveSquare", playerHaveSquare);
    v("battleTowerPos", battleTowerPos);
    v("coin", coin);
    v("squareCount", squareCount);
    v("refTwoLevelTowerCount", refTwoLevelTowerCount);
    v("hundredGetSquare", hundredGetSquare);
    v("coinRefCount", coinRefCount);
    v("zanCunTowerId", zanCunTowerId);
    v("getBuffIds", getBuffIds);
    v("exp", exp);
    v("expLevel", expLevel);
    v("mathMaxGameSpeed", mathMaxGameSpeed);
    v("hp", hp);
    v("roundBuffCount", roundBuffCount);
  }
};

class BuryingPointDate {
 public:
  int nowLevel = 0;
  int monsterIndex = 0;
  std::optional<std::string> starBattleTime;
  std::optional<std::string> inGameTime;
  int loginCount = 0;
  int zhuCeCount = 0;
  std::optional<std::string> oneLoginTime;
  int lastLevel = 0;
  int lastFailMonsterIndex = 0;
  bool isSucess = false;
  bool isStarjiSuan = false;
  std::optional<std::string> GameHideTime;
  std::optional<std::string> GameShow;
  std::optional<engine::IntDict<int>> joinInAllCount = engine::IntDict<int>{};
  std::optional<engine::IntDict<int>> levelFailCount = engine::IntDict<int>{};
  int clickFreeCoinCount = 0;
  int idleToAlingCount = 0;
  int getLatticeCount = 0;
  int getLatticeScucess = 0;
  int getLatticeFail = 0;
  int getLatticeGiftSucess = 0;
  int getLatticeGiftfail = 0;
  int getSuperEquipCount = 0;
  int getSuperEquipScucess = 0;
  int getSuperEquipFail = 0;
  int getSuperEquipGiftSucess = 0;
  int getSuperEquipGiftfail = 0;
  int getSilverCoinCount = 0;
  int getSilverCoinScucess = 0;
  int getSilverCoinFail = 0;
  int getSilverCoinGiftSucess = 0;
  int getSilverCoinGiftfail = 0;
  int openThreeSpeedScene = 0;
  int openThreeSpeedSceneClick = 0;
  int openThreeSpeedSceneSucess = 0;
  int openThreeSpeedSceneFail = 0;
  int openReviveScene = 0;
  int openReviveSceneClick = 0;
  int openReviveSceneSucess = 0;
  int openRevivedSceneFail = 0;
  int getDodoubleShareSceneCount = 0;
  int getDodoubleShareCount = 0;
  int getDodoubleShareScucess = 0;
  int getDodoubleShareFail = 0;
  int getDodoubleShareGiftSucess = 0;
  int getDodoubleShareGiftfail = 0;

  // Null dictionaries (only an explicit null makes them) become empty, with a warning.
  void RepairAfterLoad();

  bool operator==(const BuryingPointDate&) const = default;

  template <class V>
  void Visit(V& v) {
    v("nowLevel", nowLevel);
    v("monsterIndex", monsterIndex);
    v("starBattleTime", starBattleTime);
    v("inGameTime", inGameTime);
    v("loginCount", loginCount);
    v("zhuCeCount", zhuCeCount);
    v("oneLoginTime", oneLoginTime);
    v("lastLevel", lastLevel);
    v("lastFailMonsterIndex", lastFailMonsterIndex);
    v("isSucess", isSucess);
    v("isStarjiSuan", isStarjiSuan);
    v("GameHideTime", GameHideTime);
    v("GameShow", GameShow);
    v("joinInAllCount", joinInAllCount);
    v("levelFailCount", levelFailCount);
    v("clickFreeCoinCount", clickFreeCoinCount);
    v("idleToAlingCount", idleToAlingCount);
    v("getLatticeCount", getLatticeCount);
    v("getLatticeScucess", getLatticeScucess);
    v("getLatticeFail", getLatticeFail);
    v("getLatticeGiftSucess", getLatticeGiftSucess);
    v("getLatticeGiftfail", getLatticeGiftfail);
    v("getSuperEquipCount", getSuperEquipCount);
    v("getSuperEquipScucess", getSuperEquipScucess);
    v("getSuperEquipFail", getSuperEquipFail);
    v("getSuperEquipGiftSucess", getSuperEquipGiftSucess);
    v("getSuperEquipGiftfail", getSuperEquipGiftfail);
    v("getSilverCoinCount", getSilverCoinCount);
    v("getSilverCoinScucess", getSilverCoinScucess);
    v("getSilverCoinFail", getSilverCoinFail);
    v("getSilverCoinGiftSucess", getSilverCoinGiftSucess);
    v("getSilverCoinGiftfail", getSilverCoinGiftfail);
    v("openThreeSpeedScene", openThreeSpeedScene);
    v("openThreeSpeedSceneClick", openThreeSpeedSceneClick);
    v("openThreeSpeedSceneSucess", openThreeSpeedSceneSucess);
    v("openThreeSpeedSceneFail", openThreeSpeedSceneFail);
    v("openReviveScene", openReviveScene);
    v("openReviveSceneClick", openReviveSceneClick);
    v("openReviveSceneSucess", openReviveSceneSucess);
    v("openRevivedSceneFail", openRevivedSceneFail);
    v("getDodoubleShareSceneCount", getDodoubleShareSceneCount);
    v("getDodoubleShareCount", getDodoubleShareCount);
    v("getDodoubleShareScucess", getDodoubleShareScucess);
    v("getDodoubleShareFail", getDodoubleShareFail);
    v("getDodoubleShareGiftSucess", getDodoubleShareGiftSucess);
    v("getDodoubleShareGiftfail", getDodoubleShareGiftfail);
  }
};

class OtherGameData {
 public:
  std::optional<engine::IntDict<int>> LookVedioToUnlock = engine::IntDict<int>{};

  // A null dictionary (only an explicit null makes it) becomes empty, with a warning.
  void RepairAfterLoad();

  bool operator==(const OtherGameData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("LookVedioToUnlock", LookVedioToUnlock);
  }
};

// Nothing creates, stores or reads these two.
class AloneLeveData {
 public:
  int LeveId = 0;

  bool operator==(const AloneLeveData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("LeveId", LeveId);
  }
};

class LevelData {
 public:
  std::optional<std::vector<AloneLeveData>> allLeves = std::vector<AloneLeveData>{};

  bool operator==(const LevelData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("allLeves", allLeves);
  }
};

// ---- Cloud save ----------------------------------------------------------------------------

// Kept apart from the record class EndLessDate by being scoped.
enum class DataType : int { playerData = 0, bagData = 1, EndLessDate = 2 };

class SimpleData {
 public:
  int64_t dataId = 0;    // id of the stored record on the server
  int64_t playerId = 0;
  int dataType = 0;      // a DataType value
  std::optional<std::string> text;  // the record's JSON

  bool operator==(const SimpleData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("dataId", dataId);
    v("playerId", playerId);
    v("dataType", dataType);
    v("text", text);
  }
};

class AllSimpleData {
 public:
  std::optional<std::vector<SimpleData>> simpleDatas;

  bool operator==(const AllSimpleData&) const = default;

  template <class V>
  void Visit(V& v) {
    v("simpleDatas", simpleDatas);
  }
};

class Result {
 public:
  int code = 0;  // 200 for success
  std::optional<std::string> msg;
  std::optional<std::vector<SimpleData>> data;
  std::optional<std::string> rdata;

  bool operator==(const Result&) const = default;

  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("msg", msg);
    v("data", data);
    v("rdata", rdata);
  }
};

class Result_Single {
 public:
  int code = 0;
  std::optional<std::string> msg;
  std::optional<SimpleData> data;
  std::optional<std::string> rdata;

  bool operator==(const Result_Single&) const = default;

  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("msg", msg);
    v("data", data);
    v("rdata", rdata);
  }
};
