// Level progress, battle results and the battle screens' panels.
#include "platform/TDAnalyticsManager.hpp"

// Each inner brace pair becomes one entry, and the parameter's type picks the variant alternative:
// level goes out as an int, time as a float. Changing a parameter's type therefore changes the
// kind of value that is sent.
void TDAnalyticsManager::Battle_Start_Scene(int level, float time) {
  Send("Battle_Start_Scene", {{"level", level}, {"time", time}});
}
void TDAnalyticsManager::Level_Total_In_Count(int level, int count) {
  Send("Level_Total_In_Count", {{"level", level}, {"count", count}});
}
// The back end's key for the time really begins with a blank.
void TDAnalyticsManager::Level_Success_NextLevel(int next_level, const std::string& time) {
  // Here time is text, while the other events in this group that carry a time send a float. Keys
  // are compared character by character, so Find("time") returns null on this event and only "
  // time" with its blank finds the value.
  Send("Level_Success_NextLevel", {{"next_level", next_level}, {" time", time}});
}
void TDAnalyticsManager::Level_Retry(int same_level, int stage, int count) {
  Send("Level_Retry", {{"same_level", same_level}, {"stage", stage}, {"count", count}});
}
void TDAnalyticsManager::Battle_Start_Button(int level, int stage) {
  Send("Battle_Start_Button", {{"level", level}, {"stage", stage}});
}
void TDAnalyticsManager::Silver_Refresh_Button(int level, int stage) {
  Send("Silver_Refresh_Button", {{"level", level}, {"stage", stage}});
}
// Level and waves in one number: level 3 after 5 waves reads 3.05.
void TDAnalyticsManager::User_Level(int steps, int monserIndex) {
  // The wave part keeps to the decimals only while monserIndex stays below 100: level 3 with 100
  // gives 4.0, the same as level 4 with 0. The sum is a float, so "level" holds a float here and
  // an int in the other events of this group.
  Send("User_Level", {{"level", float(monserIndex) * 0.01f + float(steps)}});
}
void TDAnalyticsManager::Max_Chapter_stage(int level_stage) { Send("Max_Chapter_stage", {{"level_stage", level_stage}}); }
void TDAnalyticsManager::Max_Chapter(int levels) { Send("Max_Chapter", {{"level", levels}}); }
void TDAnalyticsManager::Battle_Complete_Fail(int level, int stage, float time) {
  Send("Battle_Complete_Fail", {{"level", level}, {"stage", stage}, {"time", time}});
}
// Carries no stage, unlike Battle_Complete_Fail, so code that reads both results must not expect
// that key.
void TDAnalyticsManager::Level_Complete_Success(int level, float time) {
  Send("Level_Complete_Success", {{"level", level}, {"time", time}});
}
void TDAnalyticsManager::Level_Revive(int level, int stage, float time) {
  Send("Level_Revive", {{"level", level}, {"stage", stage}, {"time", time}});
}
// Takes count before stage, while Level_Retry takes stage before count. All are ints, so a swapped
// call compiles and sends the numbers under the wrong keys.
void TDAnalyticsManager::Level_Total_Fail_Count(int level, int count, int stage) {
  Send("Level_Total_Fail_Count", {{"level", level}, {"count", count}, {"stage", stage}});
}

// Open and close are two independent events: nothing here remembers that a panel was opened, so
// the caller has to report each side itself.
void TDAnalyticsManager::UI_Statistics_Open(int level) { Send("UI_Statistics_Open", {{"level", level}}); }
void TDAnalyticsManager::UI_Statistics_Close(int level) { Send("UI_Statistics_Close", {{"level", level}}); }
void TDAnalyticsManager::UI_EquipSynthesis_Open(int level) { Send("UI_EquipSynthesis_Open", {{"level", level}}); }
void TDAnalyticsManager::UI_EquipSynthesis_Close(int level) { Send("UI_EquipSynthesis_Close", {{"level", level}}); }
// With no second argument Send falls back to an empty property set, so the event carries its name
// alone.
void TDAnalyticsManager::UI_BattleStop_Open() { Send("UI_BattleStop_Open"); }
void TDAnalyticsManager::UI_EC_Activity_Stop_Open() { Send("UI_EC_Activity_Stop_Open"); }
void TDAnalyticsManager::UI_BattleContinue_Close() { Send("UI_BattleContinue_Close"); }
void TDAnalyticsManager::UI_EC_Activity_Continue_Close() { Send("UI_EC_Activity_Continue_Close"); }
void TDAnalyticsManager::UI_BattleIn_Setting_Open() { Send("UI_BattleIn_Setting_Open"); }
void TDAnalyticsManager::UI_EC_Setting_Open() { Send("UI_EC_Setting_Open"); }
void TDAnalyticsManager::UI_BattleIn_Setting_Close() { Send("UI_BattleIn_Setting_Close"); }
void TDAnalyticsManager::UI_EC_Setting_Close() { Send("UI_EC_Setting_Close"); }
void TDAnalyticsManager::UI_EC_Activity_Exit_Confirm_Open() { Send("UI_EC_Activity_Exit_Confirm_Open"); }
void TDAnalyticsManager::UI_Battle_OneExit_Open() { Send("UI_Battle_OneExit_Open"); }
void TDAnalyticsManager::UI_Battle_OneExit_Close() { Send("UI_Battle_OneExit_Close"); }
void TDAnalyticsManager::UI_EC_Activity_Exit_Confirm_Close() { Send("UI_EC_Activity_Exit_Confirm_Close"); }
void TDAnalyticsManager::UI_Battle_ConfirmExit_Button() { Send("UI_Battle_ConfirmExit_Button"); }
void TDAnalyticsManager::UI_EC_Activity_ConfirmExit_Button() { Send("UI_EC_Activity_ConfirmExit_Button"); }
void TDAnalyticsManager::UI_BattleStart_Click() { Send("UI_BattleStart_Click"); }
// From here on the level is passed along again, but not the stage; for a revive, that comes with
// Level_Revive.
void TDAnalyticsManager::UI_Revive_Open(int level) { Send("UI_Revive_Open", {{"level", level}}); }
void TDAnalyticsManager::UI_Revive_Close(int level) { Send("UI_Revive_Close", {{"level", level}}); }
void TDAnalyticsManager::UI_GameOver_Open(int level) { Send("UI_GameOver_Open", {{"level", level}}); }
void TDAnalyticsManager::UI_GameOver_Close(int level) { Send("UI_GameOver_Close", {{"level", level}}); }
void TDAnalyticsManager::UI_Complete_Open(int level) { Send("UI_Complete_Open", {{"level", level}}); }
void TDAnalyticsManager::UI_Complete_Close(int level) { Send("UI_Complete_Close", {{"level", level}}); }
