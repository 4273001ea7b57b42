// The events that follow the rewarded videos: counts, battle funnels, result and shop placements.
#include "platform/TDAnalyticsManager.hpp"

namespace {
// The three shapes of the battle funnels. "count" and "total_number" go out as floats although
// they are always whole: the back end's columns for them hold floats.
AnalyticsProperties Scene(int type, int level, int stage, float total_number) {
  // Used by the funnels' _Scene events, and the one shape with total_number in place of count.
  // Scene(1, 12, 3, 5) yields type 1, level 12, stage 3 and total_number 5.0; the int argument
  // becomes a float at the call.
  return {{"type", type}, {"level", level}, {"stage", stage}, {"total_number", total_number}};
}
AnalyticsProperties Step(int type, int level, int stage, float count) {
  // The keys match Scene's but for the last, so an event's place in its funnel is read from its
  // name, not from its properties. A float holds whole counts exactly up to 16777216; 16777217
  // would already go out as 16777216.
  return {{"type", type}, {"level", level}, {"stage", stage}, {"count", count}};
}
AnalyticsProperties Fail(int type, int level, int stage, float count, const std::string& error_code) {
  // Step's keys plus the error text, which is put in as given, even when empty. A failure keeps
  // count, so it can be set beside the click it follows.
  return {{"type", type}, {"level", level}, {"stage", stage}, {"count", count}, {"error_code", error_code}};
}
}  // namespace

void TDAnalyticsManager::Total_ad_Number(int total_number) {
  // Here total_number stays an int, unlike in the funnels' Scene shape, though the key is the
  // same.
  Send("Total_ad_Number", {{"total_number", total_number}});
}
// LevelAndad, LevelAndadWithFail and LevelAndadAny send the same two keys and differ in event name
// alone. Both arguments are ints, so swapping num and level compiles and mislabels the report
// without any error.
void TDAnalyticsManager::LevelAndad(int num, int level) { Send("LevelAndad", {{"num", num}, {"level", level}}); }
void TDAnalyticsManager::LevelAndadWithFail(int num, int level) {
  Send("LevelAndadWithFail", {{"num", num}, {"level", level}});
}
void TDAnalyticsManager::LevelAndadAny(int num, int level) { Send("LevelAndadAny", {{"num", num}, {"level", level}}); }

// The first of six battle funnels laid out alike: a _Scene event, a _Click, then _Success or
// _PlayFall, and in some a reward pair. No method here keeps state or checks that an earlier step
// was sent, so the order, and the count handed to each step, rest with the caller.
void TDAnalyticsManager::Ad_GetLattice_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_GetLattice_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_GetLattice_Click(int type, int level, int stage, float count) {
  Send("Ad_GetLattice_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_GetLattice_Success(int type, int level, int stage, float count) {
  Send("Ad_GetLattice_Success", Step(type, level, stage, count));
}
// Two failures are kept apart by event name: this one for the playing, _GetRewardFall for the
// reward. Both carry error_code, so the data needs the name to tell which of them happened.
void TDAnalyticsManager::Ad_GetLattice_PlayFall(int type, int level, int stage, float count,
                                                const std::string& error_code) {
  Send("Ad_GetLattice_PlayFall", Fail(type, level, stage, count, error_code));
}
void TDAnalyticsManager::Ad_GetLattice_GetReward(int type, int level, int stage, float count) {
  Send("Ad_GetLattice_GetReward", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_GetLattice_GetRewardFall(int type, int level, int stage, float count,
                                                     const std::string& error_code) {
  Send("Ad_GetLattice_GetRewardFall", Fail(type, level, stage, count, error_code));
}

// Each event name is a literal of its own, not built from the method's name. Renaming a method
// leaves the reports unchanged, while editing the literal sends them under another name, apart
// from the earlier data.
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_Get2ndLevelEquipment_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_Click(int type, int level, int stage, float count) {
  Send("Ad_Get2ndLevelEquipment_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_Success(int type, int level, int stage, float count) {
  Send("Ad_Get2ndLevelEquipment_Success", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_PlayFall(int type, int level, int stage, float count,
                                                          const std::string& error_code) {
  Send("Ad_Get2ndLevelEquipment_PlayFall", Fail(type, level, stage, count, error_code));
}
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_GetReward(int type, int level, int stage, float count) {
  Send("Ad_Get2ndLevelEquipment_GetReward", Step(type, level, stage, count));
}
// "Fal", not "Fall": the back end knows the event by that name.
void TDAnalyticsManager::Ad_Get2ndLevelEquipment_GetRewardFal(int type, int level, int stage, float count,
                                                              const std::string& error_code) {
  Send("Ad_Get2ndLevelEquipment_GetRewardFal", Fail(type, level, stage, count, error_code));
}

// The same six steps and keys as the lattice funnel. Ad_RefreshSilverCoin_Click(2, 8, 1, 3) goes
// through Step and sends type 2, level 8, stage 1 and count 3.0.
void TDAnalyticsManager::Ad_RefreshSilverCoin_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_RefreshSilverCoin_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_RefreshSilverCoin_Click(int type, int level, int stage, float count) {
  Send("Ad_RefreshSilverCoin_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_RefreshSilverCoin_Success(int type, int level, int stage, float count) {
  Send("Ad_RefreshSilverCoin_Success", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_RefreshSilverCoin_PlayFall(int type, int level, int stage, float count,
                                                       const std::string& error_code) {
  Send("Ad_RefreshSilverCoin_PlayFall", Fail(type, level, stage, count, error_code));
}
void TDAnalyticsManager::Ad_RefreshSilverCoin_GetReward(int type, int level, int stage, float count) {
  Send("Ad_RefreshSilverCoin_GetReward", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_RefreshSilverCoin_GetRewardFall(int type, int level, int stage, float count,
                                                            const std::string& error_code) {
  Send("Ad_RefreshSilverCoin_GetRewardFall", Fail(type, level, stage, count, error_code));
}

// This funnel has four events and no reward pair: after the click it ends in _Success or
// _PlayFall.
void TDAnalyticsManager::Ad_3xSpeed_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_3xSpeed_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_3xSpeed_Click(int type, int level, int stage, float count) {
  Send("Ad_3xSpeed_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_3xSpeed_Success(int type, int level, int stage, float count) {
  Send("Ad_3xSpeed_Success", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_3xSpeed_PlayFall(int type, int level, int stage, float count,
                                             const std::string& error_code) {
  Send("Ad_3xSpeed_PlayFall", Fail(type, level, stage, count, error_code));
}

// Four arguments select this funnel overload; three select the Ad_Revive_Scene further down, which
// sends the same event name with other keys. Leaving one out therefore still compiles:
// Ad_Revive_Scene(1, 12, 3) reads 1 as level, 12 as stage and 3 as count.
void TDAnalyticsManager::Ad_Revive_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_Revive_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_Revive_Click(int type, int level, int stage, float count) {
  Send("Ad_Revive_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_Revive_Success(int type, int level, int stage, float count) {
  Send("Ad_Revive_Success", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_Revive_PlayFall(int type, int level, int stage, float count,
                                            const std::string& error_code) {
  Send("Ad_Revive_PlayFall", Fail(type, level, stage, count, error_code));
}

// Has the reward pair again. The spelling DodoubleShare is part of all six event names and has to
// stay alike across them for the steps to group.
void TDAnalyticsManager::Ad_DodoubleShare_Scene(int type, int level, int stage, float total_number) {
  Send("Ad_DodoubleShare_Scene", Scene(type, level, stage, total_number));
}
void TDAnalyticsManager::Ad_DodoubleShare_Click(int type, int level, int stage, float count) {
  Send("Ad_DodoubleShare_Click", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_DodoubleShare_Success(int type, int level, int stage, float count) {
  Send("Ad_DodoubleShare_Success", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_DodoubleShare_PlayFall(int type, int level, int stage, float count,
                                                   const std::string& error_code) {
  Send("Ad_DodoubleShare_PlayFall", Fail(type, level, stage, count, error_code));
}
void TDAnalyticsManager::Ad_DodoubleShare_GetReward(int type, int level, int stage, float count) {
  Send("Ad_DodoubleShare_GetReward", Step(type, level, stage, count));
}
void TDAnalyticsManager::Ad_DodoubleShare_GetRewardFall(int type, int level, int stage, float count,
                                                        const std::string& error_code) {
  Send("Ad_DodoubleShare_GetRewardFall", Fail(type, level, stage, count, error_code));
}

// The revive button's own report, without the type.
void TDAnalyticsManager::Ad_Revive_Scene(int level, int stage, float count) {
  // The number goes out as count, not total_number, so the event Ad_Revive_Scene is sent in three
  // shapes: type, level, stage and total_number from the funnel; level, stage and count from here;
  // level and count from the two-argument Ad_Share_Scene. A query on it has to allow for absent
  // keys.
  Send("Ad_Revive_Scene", {{"level", level}, {"stage", stage}, {"count", count}});
}
// The argument count picks the event: Ad_Share_Scene(7) sends Ad_Share_Scene with level 7, while
// Ad_Share_Scene(7, 1) takes the other overload and sends Ad_Revive_Scene with count 1.0.
void TDAnalyticsManager::Ad_Share_Scene(int level) { Send("Ad_Share_Scene", {{"level", level}}); }
void TDAnalyticsManager::Ad_Share_SceneWithEndLess(int level) { Send("Ad_Share_SceneWithEndLess", {{"level", level}}); }
void TDAnalyticsManager::AdSceneWithEndLess() { Send("AdSceneWithEndLess"); }
// Reports under the revive event's name, as the back end has it.
void TDAnalyticsManager::Ad_Share_Scene(int level, float count) {
  Send("Ad_Revive_Scene", {{"level", level}, {"count", count}});
}
// These four carry no properties, so a WithEndLess event is told from its plain twin by name only.
void TDAnalyticsManager::ChanceCharacteristic() { Send("ChanceCharacteristic"); }
void TDAnalyticsManager::ChanceCharacteristicWithEndLess() { Send("ChanceCharacteristicWithEndLess"); }
void TDAnalyticsManager::GetAllCharacteristic() { Send("GetAllCharacteristic"); }
void TDAnalyticsManager::GetAllCharacteristicWithEndLess() { Send("GetAllCharacteristicWithEndLess"); }

// The scene text is fixed here (it means special-offer shop), while the later steps take theirs
// from the caller, who has to pass the same text for the steps to match. std::string makes the
// value a string object, as in those steps, instead of a bare character pointer.
void TDAnalyticsManager::Ad_SpecialShop_Scene() { Send("Ad_SpecialShop_Scene", {{"scene", std::string("特惠商店")}}); }
void TDAnalyticsManager::Ad_SpecialShop_GetGem_Click(const std::string& scene) {
  Send("Ad_SpecialShop_GetGem_Click", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_SpecialShop_GetGem_Success(const std::string& scene) {
  Send("Ad_SpecialShop_GetGem_Success", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_SpecialShop_GetGem_GetReward(const std::string& scene) {
  Send("Ad_SpecialShop_GetGem_GetReward", {{"scene", scene}});
}
// These two name their argument after the other key; the key is what the back end reads.
void TDAnalyticsManager::Ad_SpecialShop_GetGem_GetRewardFall(const std::string& error_code) {
  Send("Ad_SpecialShop_GetGem_GetRewardFall", {{"scene", error_code}});
}
void TDAnalyticsManager::Ad_SpecialShop_GetGem_PlayFall(const std::string& scene) {
  Send("Ad_SpecialShop_GetGem_PlayFall", {{"error_code", scene}});
}
// The refresh steps have no reward events: they end in _Success or in _PlayFall, and the failure
// carries error_code without the scene.
void TDAnalyticsManager::Ad_SpecialShop_Refresh_Click(const std::string& scene) {
  Send("Ad_SpecialShop_Refresh_Click", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_SpecialShop_Refresh_Success(const std::string& scene) {
  Send("Ad_SpecialShop_Refresh_Success", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_SpecialShop_Refresh_PlayFall(const std::string& error_code) {
  Send("Ad_SpecialShop_Refresh_PlayFall", {{"error_code", error_code}});
}
// Fixed text again, meaning gourmet blind box. Neither the ordinary nor the premium box below has
// a _Scene event of its own.
void TDAnalyticsManager::Ad_GiftBoxShop_Scene() { Send("Ad_GiftBoxShop_Scene", {{"scene", std::string("美食盲盒")}}); }
// The click alone has Buy in its name; the later steps start with Ad_OrdinaryBox, so a search by
// that prefix misses the click.
void TDAnalyticsManager::Ad_BuyOrdinaryBox_Click(const std::string& scene) {
  Send("Ad_BuyOrdinaryBox_Click", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_OrdinaryBox_Success(const std::string& scene) {
  Send("Ad_OrdinaryBox_Success", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_OrdinaryBox_GetReward(const std::string& scene) {
  Send("Ad_OrdinaryBox_GetReward", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_OrdinaryBox_GetRewardFall(const std::string& error_code) {
  Send("Ad_OrdinaryBox_GetRewardFall", {{"error_code", error_code}});
}
void TDAnalyticsManager::Ad_OrdinaryBox_PlayFall(const std::string& scene) {
  Send("Ad_OrdinaryBox_PlayFall", {{"error_code", scene}});
}
// The same five steps and keys as the ordinary box, but this click has no Buy in its name.
void TDAnalyticsManager::Ad_PremiumBox_Click(const std::string& scene) {
  Send("Ad_PremiumBox_Click", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_PremiumBox_Success(const std::string& scene) {
  Send("Ad_PremiumBox_Success", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_PremiumBox_GetReward(const std::string& scene) {
  Send("Ad_PremiumBox_GetReward", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_PremiumBox_GetRewardFall(const std::string& error_code) {
  Send("Ad_PremiumBox_GetRewardFall", {{"error_code", error_code}});
}
void TDAnalyticsManager::Ad_PremiumBox_PlayFall(const std::string& scene) {
  Send("Ad_PremiumBox_PlayFall", {{"error_code", scene}});
}
// total_number is an int here and sits beside the scene text; the other shop and box events carry
// one property each.
void TDAnalyticsManager::Ad_Shop_GetCoin_Scene(const std::string& scene, int total_number) {
  Send("Ad_Shop_GetCoin_Scene", {{"scene", scene}, {"total_number", total_number}});
}
void TDAnalyticsManager::Ad_Shop_GetCoin_Click(const std::string& scene) {
  Send("Ad_Shop_GetCoin_Click", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_Shop_GetCoin_Success(const std::string& scene) {
  Send("Ad_Shop_GetCoin_Success", {{"scene", scene}});
}
void TDAnalyticsManager::Ad_Shop_GetCoin_GetReward(const std::string& scene) {
  Send("Ad_Shop_GetCoin_GetReward", {{"scene", scene}});
}
// The one failure event of the coin steps; a reward that fails has none here.
void TDAnalyticsManager::Ad_Shop_GetCoin_PlayFall(const std::string& error_code) {
  Send("Ad_Shop_GetCoin_PlayFall", {{"error_code", error_code}});
}
void TDAnalyticsManager::Ad_GetPower_Success() { Send("Ad_GetPower_Success"); }
void TDAnalyticsManager::Ad_CreateShortCut() { Send("Ad_CreateShortCut"); }
