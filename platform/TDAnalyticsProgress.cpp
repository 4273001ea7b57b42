// Start-up, background, bag snapshots, the new-player guide, currencies and the menus outside battle.
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "platform/TDAnalyticsManager.hpp"

void TDAnalyticsManager::Game_Start_Loading1(int steps) { Send("Game_Start_Loading1", {{"steps", steps}}); }
void TDAnalyticsManager::Game_Start_Loading2(int steps) { Send("Game_Start_Loading2", {{"steps", steps}}); }
void TDAnalyticsManager::Game_Start_Main(int steps) { Send("Game_Start_Main", {{"steps", steps}}); }
// The back end registered this event with a zero-width no-break space inside its name.
void TDAnalyticsManager::Log_In_Fail(int steps, const std::string& error_code) {
  // The escape stands for one character between "Log_In" and "_Fail"; written this way it stays
  // visible in the source. A plain "Log_In_Fail" does not compare equal to this name.
  Send("Log_In\uFEFF_Fail", {{"steps", steps}, {"error_code", error_code}});
}
void TDAnalyticsManager::Total_Login_Days(int tl_days) { Send("Total_Login_Days", {{"tl_days", tl_days}}); }
void TDAnalyticsManager::Register_Days(int tl_days) { Send("Register_Days", {{"tl_days", tl_days}}); }
void TDAnalyticsManager::GameShow() { Send("GameShow"); }
void TDAnalyticsManager::GameHide(float time) { Send("GameHide", {{"time", time}}); }
// With false the values only tell locked from unlocked, 0 or 1; with true, as in the next method,
// unlocked towers carry their card's level. A locked tower is 0 in both.
void TDAnalyticsManager::BagLockTowers() { SendBagSnapshot("BagLockTowers", false); }
void TDAnalyticsManager::BagTowersLevel() { SendBagSnapshot("BagTowersLevel", true); }

// One key per bag tower, its card's description: locked towers first with 0, then the line-up in
// slot order and the bench, with 1 or with the card's level. Two cards sharing a description keep
// the first one's value (the properties log the second).
void TDAnalyticsManager::SendBagSnapshot(std::string_view eventName, bool levels) {
  // Send checks this again; testing it here spares the table lookups and their warnings while
  // analytics is off.
  if (!isOpenTD) return;
  AnalyticsProperties props;
  // Without a data manager the event still goes out, with no properties.
  if (DataManager* dm = DataManager::Instance()) {
    // An unlocked card of level 4 gives 4 when levels is true and 1 when it is false; from the
    // locked list it gives 0 either way. An id missing from the table costs only its own key, and
    // the rest of the snapshot continues.
    auto add = [&](int id, bool unlocked) {
      const towersExcelItem* card = dm->towersData.GettowersExcelItem(id);
      if (!card) {
        engine::log::Warning("bag tower {} has no card in the tower table; left out of {}", id, eventName);
        return;
      }
      props.Add(card->Des, !unlocked ? 0 : (levels ? card->Level : 1));
    };
    const BagData& bag = dm->bagData;
    // These ids are added as locked, whatever the member's name suggests. They go first, and Add
    // keeps the first value, so a description shared with an unlocked tower stays at 0. A list
    // that is not set is skipped.
    if (bag.unLockTower)
      for (int id : *bag.unLockTower) add(id, false);
    // An id of 0 is passed over before the lookup, so it yields neither a key nor a warning. Only
    // this list is filtered that way.
    if (bag.BattleTowerItems_id)
      for (int id : *bag.BattleTowerItems_id)
        if (id != 0) add(id, true);
    if (bag.UnBattleTowers)
      for (int id : *bag.UnBattleTowers) add(id, true);
  }
  Send(eventName, std::move(props));
}

void TDAnalyticsManager::Guide_Step(int steps) { Send("Guide_Step", {{"steps", steps}}); }
// The key "guide_setp" goes out spelled exactly so; respelling it would change the wire interface.
void TDAnalyticsManager::Guide_Start(const std::string& guide_setp) { Send("Guide_Start", {{"guide_setp", guide_setp}}); }
// The event is sent as "Guide_Finish", which differs from the method's name; look for that name
// among the recorded events.
void TDAnalyticsManager::GuidFinish(float duration) { Send("Guide_Finish", {{"duration", duration}}); }

// From here to One_Power_Number the key is "num" throughout, so the event name alone tells which
// currency and which figure is meant.
void TDAnalyticsManager::Current_Live_hold(int num) { Send("Current_Live_hold", {{"num", num}}); }
void TDAnalyticsManager::Current_Coin_hold(int num) { Send("Current_Coin_hold", {{"num", num}}); }
void TDAnalyticsManager::Current_Gem_hold(int num) { Send("Current_Gem_hold", {{"num", num}}); }
void TDAnalyticsManager::Total_Coin_Number(int num) { Send("Total_Coin_Number", {{"num", num}}); }
void TDAnalyticsManager::One_Coin_Number(int num) { Send("One_Coin_Number", {{"num", num}}); }
void TDAnalyticsManager::Total_Gem_Number(int num) { Send("Total_Gem_Number", {{"num", num}}); }
void TDAnalyticsManager::One_Gem_Number(int num) { Send("One_Gem_Number", {{"num", num}}); }
void TDAnalyticsManager::One_Power_Number(int num) { Send("One_Power_Number", {{"num", num}}); }
// The text goes out under "object", not under the parameter's name. The scene and number are both
// ints, so a call that swaps them still compiles.
void TDAnalyticsManager::CoinConsume(int scene, const std::string& obj, int number) {
  Send("CoinConsume", {{"scene", scene}, {"object", obj}, {"number", number}});
}
void TDAnalyticsManager::GemConsume(int scene, const std::string& obj, int number) {
  Send("GemConsume", {{"scene", scene}, {"object", obj}, {"number", number}});
}
void TDAnalyticsManager::PowerConsume(int number) { Send("PowerConsume", {{"number", number}}); }

void TDAnalyticsManager::UI_Shop_Open() { Send("UI_Shop_Open"); }
void TDAnalyticsManager::UI_Shop_Close() { Send("UI_Shop_Close"); }
void TDAnalyticsManager::UI_Towers_Open() { Send("UI_Towers_Open"); }
void TDAnalyticsManager::UI_Towers_Close() { Send("UI_Towers_Close"); }
void TDAnalyticsManager::UI_Battle_Open() { Send("UI_Battle_Open"); }
void TDAnalyticsManager::UI_Battle_Close() { Send("UI_Battle_Close"); }
void TDAnalyticsManager::UI_All_Activity_Open() { Send("UI_All_Activity_Open"); }
void TDAnalyticsManager::UI_All_Activity_Close() { Send("UI_All_Activity_Close"); }
// The endless-mode entry reports under the activity tab's events.
void TDAnalyticsManager::UI_EC_ActivityIn_Click() { Send("UI_All_Activity_Open"); }
// Recorded exactly like UI_All_Activity_Close, so the events cannot tell the two apart.
void TDAnalyticsManager::UI_EC_ActivityOut_Click() { Send("UI_All_Activity_Close"); }
void TDAnalyticsManager::UI_EC_Activity_Main_Open() { Send("UI_EC_Activity_Main_Open"); }
void TDAnalyticsManager::UI_EC_Activity_Main_Close() { Send("UI_EC_Activity_Main_Close"); }
void TDAnalyticsManager::UI_EC_Activity_Start_Button() { Send("UI_EC_Activity_Start_Button"); }
void TDAnalyticsManager::UI_LivePlus_Open() { Send("UI_LivePlus_Open"); }
void TDAnalyticsManager::UI_LivePlus_Close() { Send("UI_LivePlus_Close"); }
void TDAnalyticsManager::UI_GemBuyLive_Click() { Send("UI_GemBuyLive_Click"); }
void TDAnalyticsManager::UI_CoinPlus_Click() { Send("UI_CoinPlus_Click"); }
void TDAnalyticsManager::UI_OrdinaryBox_Open() { Send("UI_OrdinaryBox_Open"); }
void TDAnalyticsManager::UI_PremiumBox_Open() { Send("UI_PremiumBox_Open"); }
void TDAnalyticsManager::UI_OrdinaryBox_Close() { Send("UI_OrdinaryBox_Close"); }
void TDAnalyticsManager::UI_PremiumBox_Close() { Send("UI_PremiumBox_Close"); }
void TDAnalyticsManager::UI_BoxLevelPreview_Open() { Send("UI_BoxLevelPreview_Open"); }
void TDAnalyticsManager::UI_BoxLevelPreview_Close() { Send("UI_BoxLevelPreview_Close"); }
// A card's detail reports under the bag tab's events, with the card's label.
void TDAnalyticsManager::UI_SomeTower_Open(const std::string& name) { Send("UI_Towers_Open", {{"name", name}}); }
// Shares its event name with UI_Towers_Close; only the "name" property, absent there, tells a
// card's detail from the tab.
void TDAnalyticsManager::UI_SomeTower_Close(const std::string& name) { Send("UI_Towers_Close", {{"name", name}}); }
// Both name and towerName are strings, so a swapped call compiles and reports each under the
// other's key.
void TDAnalyticsManager::UI_SomeTowerUpgrade_Click(const std::string& name, const std::string& towerName, int level) {
  Send("UI_SomeTowerUpgrade_Click", {{"name", name}, {"towerName", towerName}, {"level", level}});
}
void TDAnalyticsManager::UI_SomeTowerRemove_Click(const std::string& name) {
  Send("UI_SomeTowerRemove_Click", {{"name", name}});
}
void TDAnalyticsManager::UI_R_LevelSwitch_Click() { Send("UI_R_LevelSwitch_Click"); }
void TDAnalyticsManager::UI_L_LevelSwitch_Click() { Send("UI_L_LevelSwitch_Click"); }
void TDAnalyticsManager::UI_Sidebar_Open() { Send("UI_Sidebar_Open"); }
void TDAnalyticsManager::UI_SidebarIn_Click() { Send("UI_SidebarIn_Click"); }
void TDAnalyticsManager::UI_Sidebar_Close() { Send("UI_Sidebar_Close"); }
void TDAnalyticsManager::UI_BattleMain_Setting_Open() { Send("UI_BattleMain_Setting_Open"); }
// The double underscore is part of the event name sent, while the opening event above has a single
// one there.
void TDAnalyticsManager::UI_BattleMain__Setting_Close() { Send("UI_BattleMain__Setting_Close"); }
