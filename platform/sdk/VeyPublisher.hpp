#pragma once
// The publisher's SDK package as the channel adapter sees it: a manager of advertising, login,
// role data, channel code, more games, gift codes and exit, reporting each result through the
// callbacks it was given. The package is not on this machine; this stand-in answers at once,
// as the world's automation says (engine/automation_ad.hpp), and keeps what it was asked.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

// The publisher's role-data record.
struct VeyRoleData {
  int dataType = 0;
  std::string roleID;
  std::string roleName;
  std::string roleLevel;
  int serverID = 0;
  std::string serverName;
  int moneyNum = 0;
  int64_t roleCreateTime = 0;
  int64_t roleLevelUpTime = 0;
  std::string vip;
  int roleGender = 0;
  std::string professionID;
  std::string professionName;
  std::string power;
  std::string partyID;
  std::string partyName;
};

// The four events of one advertisement.
struct VeyAdCallbacks {
  Action onShow, onShowFail, onClick, onClose;
};

// The manager's callback interface.
class IVeyCallback {
 public:
  virtual ~IVeyCallback() = default;
  virtual void OnInitSuccess() = 0;
  virtual void OnInitFailed() = 0;
  virtual void OnLoginSuccess() = 0;
  virtual void OnLoginFailed() = 0;
  virtual void OnSwitchAccount() = 0;
  virtual void OnLogout() = 0;
  virtual void OnGiftResult(int propNumber, const std::string& propType, const std::string& msg) = 0;
};

class VeyPublisher {
 public:
  explicit VeyPublisher(engine::World& world) : world_(world) {}
  static VeyPublisher& Of(engine::World& world) { return world.Service<VeyPublisher>(); }

  // Registers the callback interface; the package starts and reports its initialisation.
  void SetCallback(IVeyCallback* callback);
  void Login();
  void SubmitRoleData(const VeyRoleData& data) { roleData.push_back(data); }
  bool IsVideoReady();
  void ShowVideo(Action success, Action fail, const VeyAdCallbacks& events);
  bool IsIntersReady();
  void ShowInters(const VeyAdCallbacks& events);
  void ShowBanner(const std::string& position, const VeyAdCallbacks& events);
  void HideBanner() { bannerPosition.clear(); }
  bool IsBigNativeReady() const { return bigNativeReady; }
  void ShowBigNative(const VeyAdCallbacks& events);
  void HideBigNative() { bigNativeShown = false; }
  void ShowFloatIcon(float x, float y, const VeyAdCallbacks& events);
  void HideFloatIcon() { floatIconShown = false; }
  bool IsSupportExitRetention() const { return exitRetention; }
  void Exit();
  int GetChannelCode() const { return channelCode; }
  void RedeemGift(const std::string& code);
  bool GetCustomSwitch() const { return customSwitch; }
  void OpenMoreGame() { ++moreGamesOpened; }
  void ReportUserProperty(const std::string& json) { userProperties.push_back(json); }
  // What the package reports on its own: a late login result, another account, a logout.
  void ReportLogin(bool ok);
  void SwitchAccount();
  void Logout();

  // How the package is set up on this phone.
  int channelCode = int(ChannelName::Veyrian);
  bool exitRetention = false;
  bool customSwitch = false;
  bool bigNativeReady = false;
  // Gift codes the package honours: code to (prop number, prop type).
  std::map<std::string, std::pair<int, std::string>> giftCodes;

  // What it was asked.
  std::vector<VeyRoleData> roleData;
  std::vector<std::string> userProperties;
  std::string bannerPosition;  // empty while no banner shows
  bool bigNativeShown = false;
  bool floatIconShown = false;
  int moreGamesOpened = 0;
  int loginRequests = 0;
  int exits = 0;

 private:
  engine::World& world_;
  IVeyCallback* callback_ = nullptr;
};

}  // namespace Korvane
