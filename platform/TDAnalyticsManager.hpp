#pragma once
// One operation per analytics event. Event names and keys are the back end's wire interface:
// they are sent exactly as written here, odd spellings, blanks and invisible characters included.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<int, float, std::string>;

class AnalyticsSink;

// The properties of one event, in the order they were added: the back end reads them in that
// order. A key given twice is refused with an error line and the first value is kept, so one
// bad key cannot cost the rest of the event.
class AnalyticsProperties {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;
  AnalyticsProperties() = default;
  AnalyticsProperties(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Add(e.first, e.second);
  }
  bool Add(std::string_view key, AnalyticsValue value);
  // Replaces the value of a key already there, in its place; for the service's merged sets.
  void Set(std::string_view key, AnalyticsValue value);
  const AnalyticsValue* Find(std::string_view key) const;
  // Throws std::out_of_range for a key that is not there.
  const AnalyticsValue& at(std::string_view key) const;
  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

struct AnalyticsEvent {
  std::string name;
  AnalyticsProperties properties;
};

// The analytics service's default instance as this machine has it: the real client lives on the
// phone, so this one writes each tracked event down in the data folder (AnalyticsSink) and keeps
// only the most recent ones in memory, for tests and scripts to read.
class AnalyticsService {
 public:
  AnalyticsService();
  ~AnalyticsService();
  void Login(std::string_view accountId) { logins.emplace_back(accountId); }
  // Both merge into what was set before; a later value for a key replaces the earlier one.
  void SetSuperProperties(const AnalyticsProperties& properties);
  void SetUserProperties(const AnalyticsProperties& properties);
  void Track(std::string_view eventName, AnalyticsProperties properties);
  void TimeEvent(std::string_view eventName);
  // Writes the events from now on to this file instead of the data folder's.
  void UseSink(std::filesystem::path file, size_t maxBytes);
  const AnalyticsSink* sink() const { return sink_.get(); }

  std::vector<std::string> logins;  // account ids, one per login
  AnalyticsProperties superProperties;
  AnalyticsProperties userProperties;
  std::deque<AnalyticsEvent> events;  // the most recent ones, oldest first
  std::vector<std::string> timedEvents;

  static constexpr size_t kRecentEvents = 2000;

 private:
  std::unique_ptr<AnalyticsSink> sink_;
  bool sinkLookedFor_ = false;
};

// Sent as "GameValue" with every event after the login; the back end tells this game's data apart by it.
inline constexpr const char* kAnalyticsGameValue = "bunfort";

class TDAnalyticsManager {
 public:
  static TDAnalyticsManager& instance();
  static void ResetStatics();

  explicit TDAnalyticsManager(bool isOpenTD = true) : isOpenTD(isOpenTD) {}
  TDAnalyticsManager(const TDAnalyticsManager&) = delete;
  TDAnalyticsManager& operator=(const TDAnalyticsManager&) = delete;

  const bool isOpenTD;
  std::string accoundId;  // empty until the first login
  const std::string GameVersion = "0.1";

  void Login(std::string_view accoundId);
  void TrackEvent(std::string_view eventName, AnalyticsProperties properties = {});
  // The service's timer for an event, started directly as the background handler does.
  void TimeEvent(std::string_view eventName) { service_.TimeEvent(eventName); }

  // Start-up, background and the bag snapshots.
  void Game_Start_Loading1(int steps);
  void Game_Start_Loading2(int steps);
  void Game_Start_Main(int steps);
  void Log_In_Fail(int steps, const std::string& error_code);
  void Total_Login_Days(int tl_days);
  void Register_Days(int tl_days);
  void GameShow();
  void GameHide(float time);
  void BagLockTowers();
  void BagTowersLevel();

  // New-player guide.
  void Guide_Step(int steps);
  void Guide_Start(const std::string& guide_setp);
  void GuidFinish(float duration);

  // Currencies: holdings, gains and spending.
  void Current_Live_hold(int num);
  void Current_Coin_hold(int num);
  void Current_Gem_hold(int num);
  void Total_Coin_Number(int num);
  void One_Coin_Number(int num);
  void Total_Gem_Number(int num);
  void One_Gem_Number(int num);
  void One_Power_Number(int num);
  void CoinConsume(int scene, const std::string& obj, int number);
  void GemConsume(int scene, const std::string& obj, int number);
  void PowerConsume(int number);

  // Menus outside battle.
  void UI_Shop_Open();
  void UI_Shop_Close();
  void UI_Towers_Open();
  void UI_Towers_Close();
  void UI_Battle_Open();
  void UI_Battle_Close();
  void UI_All_Activity_Open();
  void UI_All_Activity_Close();
  void UI_EC_ActivityIn_Click();
  void UI_EC_ActivityOut_Click();
  void UI_EC_Activity_Main_Open();
  void UI_EC_Activity_Main_Close();
  void UI_EC_Activity_Start_Button();
  void UI_LivePlus_Open();
  void UI_LivePlus_Close();
  void UI_GemBuyLive_Click();
  void UI_CoinPlus_Click();
  void UI_OrdinaryBox_Open();
  void UI_PremiumBox_Open();
  void UI_OrdinaryBox_Close();
  void UI_PremiumBox_Close();
  void UI_BoxLevelPreview_Open();
  void UI_BoxLevelPreview_Close();
  void UI_SomeTower_Open(const std::string& name);
  void UI_SomeTower_Close(const std::string& name);
  void UI_SomeTowerUpgrade_Click(const std::string& name, const std::string& towerName, int level);
  void UI_SomeTowerRemove_Click(const std::string& name);
  void UI_R_LevelSwitch_Click();
  void UI_L_LevelSwitch_Click();
  void UI_Sidebar_Open();
  void UI_SidebarIn_Click();
  void UI_Sidebar_Close();
  void UI_BattleMain_Setting_Open();
  void UI_BattleMain__Setting_Close();

  // Level progress and battle results.
  void Battle_Start_Scene(int level, float time);
  void Level_Total_In_Count(int level, int count);
  void Level_Success_NextLevel(int next_level, const std::string& time);
  void Level_Retry(int same_level, int stage, int count);
  void Battle_Start_Button(int level, int stage);
  void Silver_Refresh_Button(int level, int stage);
  void User_Level(int steps, int monserIndex);
  void Max_Chapter_stage(int level_stage);
  void Max_Chapter(int levels);
  void Battle_Complete_Fail(int level, int stage, float time);
  void Level_Complete_Success(int level, float time);
  void Level_Revive(int level, int stage, float time);
  void Level_Total_Fail_Count(int level, int count, int stage);

  // Battle screens, normal and endless mode.
  void UI_Statistics_Open(int level);
  void UI_Statistics_Close(int level);
  void UI_EquipSynthesis_Open(int level);
  void UI_EquipSynthesis_Close(int level);
  void UI_BattleStop_Open();
  void UI_EC_Activity_Stop_Open();
  void UI_BattleContinue_Close();
  void UI_EC_Activity_Continue_Close();
  void UI_BattleIn_Setting_Open();
  void UI_EC_Setting_Open();
  void UI_BattleIn_Setting_Close();
  void UI_EC_Setting_Close();
  void UI_EC_Activity_Exit_Confirm_Open();
  void UI_Battle_OneExit_Open();
  void UI_Battle_OneExit_Close();
  void UI_EC_Activity_Exit_Confirm_Close();
  void UI_Battle_ConfirmExit_Button();
  void UI_EC_Activity_ConfirmExit_Button();
  void UI_BattleStart_Click();
  void UI_Revive_Open(int level);
  void UI_Revive_Close(int level);
  void UI_GameOver_Open(int level);
  void UI_GameOver_Close(int level);
  void UI_Complete_Open(int level);
  void UI_Complete_Close(int level);

  // Video counts.
  void Total_ad_Number(int total_number);
  void LevelAndad(int num, int level);
  void LevelAndadWithFail(int num, int level);
  void LevelAndadAny(int num, int level);

  // Battle video funnels: (type, level, stage, total_number or count[, error_code]).
  void Ad_GetLattice_Scene(int type, int level, int stage, float total_number);
  void Ad_GetLattice_Click(int type, int level, int stage, float count);
  void Ad_GetLattice_Success(int type, int level, int stage, float count);
  void Ad_GetLattice_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_GetLattice_GetReward(int type, int level, int stage, float count);
  void Ad_GetLattice_GetRewardFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_Get2ndLevelEquipment_Scene(int type, int level, int stage, float total_number);
  void Ad_Get2ndLevelEquipment_Click(int type, int level, int stage, float count);
  void Ad_Get2ndLevelEquipment_Success(int type, int level, int stage, float count);
  void Ad_Get2ndLevelEquipment_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_Get2ndLevelEquipment_GetReward(int type, int level, int stage, float count);
  void Ad_Get2ndLevelEquipment_GetRewardFal(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_RefreshSilverCoin_Scene(int type, int level, int stage, float total_number);
  void Ad_RefreshSilverCoin_Click(int type, int level, int stage, float count);
  void Ad_RefreshSilverCoin_Success(int type, int level, int stage, float count);
  void Ad_RefreshSilverCoin_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_RefreshSilverCoin_GetReward(int type, int level, int stage, float count);
  void Ad_RefreshSilverCoin_GetRewardFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_3xSpeed_Scene(int type, int level, int stage, float total_number);
  void Ad_3xSpeed_Click(int type, int level, int stage, float count);
  void Ad_3xSpeed_Success(int type, int level, int stage, float count);
  void Ad_3xSpeed_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_Revive_Scene(int type, int level, int stage, float total_number);
  void Ad_Revive_Click(int type, int level, int stage, float count);
  void Ad_Revive_Success(int type, int level, int stage, float count);
  void Ad_Revive_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_DodoubleShare_Scene(int type, int level, int stage, float total_number);
  void Ad_DodoubleShare_Click(int type, int level, int stage, float count);
  void Ad_DodoubleShare_Success(int type, int level, int stage, float count);
  void Ad_DodoubleShare_PlayFall(int type, int level, int stage, float count, const std::string& error_code);
  void Ad_DodoubleShare_GetReward(int type, int level, int stage, float count);
  void Ad_DodoubleShare_GetRewardFall(int type, int level, int stage, float count, const std::string& error_code);

  // Further battle and result videos.
  void Ad_Revive_Scene(int level, int stage, float count);
  void Ad_Share_Scene(int level);
  void Ad_Share_SceneWithEndLess(int level);
  void AdSceneWithEndLess();
  void Ad_Share_Scene(int level, float count);
  void ChanceCharacteristic();
  void ChanceCharacteristicWithEndLess();
  void GetAllCharacteristic();
  void GetAllCharacteristicWithEndLess();

  // Shop and other video placements.
  void Ad_SpecialShop_Scene();
  void Ad_SpecialShop_GetGem_Click(const std::string& scene);
  void Ad_SpecialShop_GetGem_Success(const std::string& scene);
  void Ad_SpecialShop_GetGem_GetReward(const std::string& scene);
  void Ad_SpecialShop_GetGem_GetRewardFall(const std::string& error_code);
  void Ad_SpecialShop_GetGem_PlayFall(const std::string& scene);
  void Ad_SpecialShop_Refresh_Click(const std::string& scene);
  void Ad_SpecialShop_Refresh_Success(const std::string& scene);
  void Ad_SpecialShop_Refresh_PlayFall(const std::string& error_code);
  void Ad_GiftBoxShop_Scene();
  void Ad_BuyOrdinaryBox_Click(const std::string& scene);
  void Ad_OrdinaryBox_Success(const std::string& scene);
  void Ad_OrdinaryBox_GetReward(const std::string& scene);
  void Ad_OrdinaryBox_GetRewardFall(const std::string& error_code);
  void Ad_OrdinaryBox_PlayFall(const std::string& scene);
  void Ad_PremiumBox_Click(const std::string& scene);
  void Ad_PremiumBox_Success(const std::string& scene);
  void Ad_PremiumBox_GetReward(const std::string& scene);
  void Ad_PremiumBox_GetRewardFall(const std::string& error_code);
  void Ad_PremiumBox_PlayFall(const std::string& scene);
  void Ad_Shop_GetCoin_Scene(const std::string& scene, int total_number);
  void Ad_Shop_GetCoin_Click(const std::string& scene);
  void Ad_Shop_GetCoin_Success(const std::string& scene);
  void Ad_Shop_GetCoin_GetReward(const std::string& scene);
  void Ad_Shop_GetCoin_PlayFall(const std::string& error_code);
  void Ad_GetPower_Success();
  void Ad_CreateShortCut();

  const AnalyticsService& service() const { return service_; }
  AnalyticsService& service() { return service_; }

 private:
  // The shared frame of every event operation: nothing while switched off, and never a login.
  void Send(std::string_view eventName, AnalyticsProperties properties = {});
  void SendBagSnapshot(std::string_view eventName, bool levels);

  static std::unique_ptr<TDAnalyticsManager> m_instance;
  AnalyticsService service_;

 public:
  // What the service received, oldest first; read and emptied by tests and scripts.
  std::deque<AnalyticsEvent>& sent = service_.events;
  std::vector<std::string>& timedEvents = service_.timedEvents;
};
