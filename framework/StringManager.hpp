/*
 * Holds text constants only: there is no state and nothing to construct, and the values are fixed
 * at compile time. Being static constexpr members, they need no definition in a source file.
 */
#pragma once
// String constants of the older front end: the version, the panel names (each its own value)
// and the advertising placements, which it never filled in.
class StringManager {
 public:
  // This is text, so ordering two versions needs their parts parsed first; a plain string
  // comparison would put "0.10" before "0.9".
  static constexpr const char* Version = "0.1";

  // The constants are pointers, so == between two of them compares addresses; wrap one side in
  // std::string_view to compare the text. The class scope keeps this name apart from the
  // StartLoadPanel component class.
  static constexpr const char* StartLoadPanel = "StartLoadPanel";
  static constexpr const char* MainPanel = "MainPanel";
  static constexpr const char* SetPanel = "SetPanel";
  static constexpr const char* GameLoadPanel = "GameLoadPanel";
  static constexpr const char* HelpPanel = "HelpPanel";
  // In this group each value repeats its identifier letter for letter, unusual spellings and the
  // mix of Panel and Plane endings included. Text that has to match a value must keep that
  // spelling, and a rename has to change both sides.
  static constexpr const char* DargModelPanel = "DargModelPanel";
  static constexpr const char* BattleTowerDetail = "BattleTowerDetail";
  static constexpr const char* SettingPanel = "SettingPanel";
  static constexpr const char* MainPlaneCopyWithQuillaroPlane = "MainPlaneCopyWithQuillaroPlane";
  static constexpr const char* ChanceBuffPlane = "ChanceBuffPlane";
  static constexpr const char* MainToBattlePlane = "MainToBattlePlane";
  static constexpr const char* MainToBagPlane = "MainToBagPlane";
  static constexpr const char* DesertBattlePlane = "DesertBattlePlane";
  static constexpr const char* GameEndPlane = "GameEndPlane";
  static constexpr const char* ThreeChancePlane = "ThreeChancePlane";
  static constexpr const char* TowerDetailenInfoPlane = "TowerDetailenInfoPlane";
  static constexpr const char* MainToShopPlane = "MainToShopPlane";
  static constexpr const char* MainToActivityPlane = "MainToActivityPlane";
  static constexpr const char* CeBianlanGuangGaoPlane = "CeBianlanGuangGaoPlane";
  static constexpr const char* CreateShortCutPanel = "CreateShortCutPanel";
  static constexpr const char* RankingPlane = "RankingPlane";
  static constexpr const char* OnlineRewardsPlane = "OnlineRewardsPlane";
  static constexpr const char* DailyCheckInPlane = "DailyCheckInPlane";
  static constexpr const char* MoreGamePanel = "MoreGamePanel";
  static constexpr const char* ShareFriendsPanel = "ShareFriendsPanel";

  // These identifiers are not ASCII, so the file has to stay in an encoding the compiler reads
  // correctly, such as UTF-8.
  static constexpr const char* 第一次预加载 = "";
  static constexpr const char* 三级格子和装备获取 = "";
  static constexpr const char* 商城盲盒获取 = "";
  static constexpr const char* 商城特惠刷新 = "";
  static constexpr const char* 获取体力 = "";
  static constexpr const char* 复活 = "";
  static constexpr const char* 获取格子 = "";
  static constexpr const char* 刷新二级装备 = "";
  static constexpr const char* 战斗银币获取广告 = "";
  static constexpr const char* 商城获取免费金币 = "";
  static constexpr const char* 特惠商店获取钻石 = "";
  static constexpr const char* 广告获取扫荡次数 = "";
  static constexpr const char* 三选换一批 = "";
  static constexpr const char* 三选全都要 = "";
  static constexpr const char* 战斗三倍速 = "";
  static constexpr const char* 结算双倍奖励 = "";
};
