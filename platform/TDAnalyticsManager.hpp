#pragma once
// One operation per analytics event. Only the start-up and background events exist so far;
// the service is a recorder until the analytics layer lands.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

using AnalyticsValue = std::variant<int, float, std::string, bool>;
using AnalyticsProperties = std::map<std::string, AnalyticsValue>;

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
  void Total_Login_Days(int tl_days) { TrackEvent("Total_Login_Days", {{"tl_days", tl_days}}); }
  void Register_Days(int tl_days) { TrackEvent("Register_Days", {{"tl_days", tl_days}}); }
  void GameShow() { TrackEvent("GameShow"); }
  void GameHide(int time) { TrackEvent("GameHide", {{"time", float(time)}}); }

  // What the service received, oldest first.
  std::vector<AnalyticsEvent> sent;
  std::vector<std::string> timedEvents;

  static void ResetStatics();
};
