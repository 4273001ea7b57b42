#pragma once
// One operation per analytics event. Only the start-up, background and hub events exist so far;
// the service is a recorder until the analytics layer lands.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<int, float, std::string, bool>;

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

class TDAnalyticsManager {
 public:
  static TDAnalyticsManager& instance();

  void TrackEvent(std::string_view eventName, AnalyticsProperties properties = {});
  void TimeEvent(std::string_view eventName) { timedEvents.emplace_back(eventName); }

  void Game_Start_Loading2(int steps) { TrackEvent("Game_Start_Loading2", {{"steps", steps}}); }
  void One_Power_Number(int num) { TrackEvent("One_Power_Number", {{"num", num}}); }
  void One_Gem_Number(int num) { TrackEvent("One_Gem_Number", {{"num", num}}); }
  void Total_Gem_Number(int num) { TrackEvent("Total_Gem_Number", {{"num", num}}); }
  void Total_Coin_Number(int num) { TrackEvent("Total_Coin_Number", {{"num", num}}); }
  void One_Coin_Number(int num) { TrackEvent("One_Coin_Number", {{"num", num}}); }
  void Max_Chapter(int levels) { TrackEvent("Max_Chapter", {{"level", levels}}); }
  void Current_Live_hold(int num) { TrackEvent("Current_Live_hold", {{"num", num}}); }
  void Current_Coin_hold(int num) { TrackEvent("Current_Coin_hold", {{"num", num}}); }
  void Current_Gem_hold(int num) { TrackEvent("Current_Gem_hold", {{"num", num}}); }
  void UI_Shop_Open() { TrackEvent("UI_Shop_Open"); }
  void UI_Shop_Close() { TrackEvent("UI_Shop_Close"); }
  void UI_Towers_Open() { TrackEvent("UI_Towers_Open"); }
  void UI_Towers_Close() { TrackEvent("UI_Towers_Close"); }
  void UI_Battle_Open() { TrackEvent("UI_Battle_Open"); }
  void UI_Battle_Close() { TrackEvent("UI_Battle_Close"); }
  void UI_All_Activity_Open() { TrackEvent("UI_All_Activity_Open"); }
  void UI_All_Activity_Close() { TrackEvent("UI_All_Activity_Close"); }
  void UI_LivePlus_Open() { TrackEvent("UI_LivePlus_Open"); }
  void UI_LivePlus_Close() { TrackEvent("UI_LivePlus_Close"); }
  void GemConsume(int scene, const std::string& obj, int number) {
    TrackEvent("GemConsume", {{"scene", scene}, {"object", obj}, {"number", number}});
  }
  void Total_ad_Number(int total_number) { TrackEvent("Total_ad_Number", {{"total_number", total_number}}); }
  void Ad_GetPower_Success() { TrackEvent("Ad_GetPower_Success"); }
  void UI_CoinPlus_Click() { TrackEvent("UI_CoinPlus_Click"); }
  void Total_Login_Days(int tl_days) { TrackEvent("Total_Login_Days", {{"tl_days", tl_days}}); }
  void Register_Days(int tl_days) { TrackEvent("Register_Days", {{"tl_days", tl_days}}); }
  void GameShow() { TrackEvent("GameShow"); }
  void GameHide(int time) { TrackEvent("GameHide", {{"time", float(time)}}); }
  void Guide_Step(int steps) { TrackEvent("Guide_Step", {{"steps", steps}}); }
  void UI_Battle_OneExit_Open() { TrackEvent("UI_Battle_OneExit_Open"); }
  void UI_Battle_OneExit_Close() { TrackEvent("UI_Battle_OneExit_Close"); }
  void UI_EC_Activity_Exit_Confirm_Close() { TrackEvent("UI_EC_Activity_Exit_Confirm_Close"); }

  // What the service received, oldest first.
  std::vector<AnalyticsEvent> sent;
  std::vector<std::string> timedEvents;

  static void ResetStatics();
};
