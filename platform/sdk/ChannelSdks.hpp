/*
 * Binds the game's SDK interface to a channel. In VeySdk the public overrides carry requests down
 * to the publisher, and the private IVeyCallback overrides carry its reports up, ending in the
 * callbacks held as members. OnCreate joins the two directions and comes first. KorvaneTestSdk and
 * DemoSdk keep no state of their own and need no such order.
 */
#pragma once
// The channel SDKs of this game: the publisher adapter, the test channel that answers every
// call with success, and the fallback bound when the configured channel has no binding.
#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/AndroidActivityBridge.hpp"
#include "platform/sdk/BaseSdk.hpp"
#include "platform/sdk/KorvaneADListener.hpp"
#include "platform/sdk/VeyPublisher.hpp"

namespace Korvane {

// IVeyCallback is inherited privately, so outside code cannot raise reports through a VeySdk; the
// publisher can because OnCreate hands it the pointer.
class VeySdk : public BaseSdk, private IVeyCallback {
 public:
  ~VeySdk() override;

  void OnCreate() override;
  void InitSdk(Action success, Action fail) override;
  void Login(Action success, Action fail) override;
  void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
  bool HasVideo() override;
  bool HasInters() override;
  void ShowInters(const std::string& scene, Action onClose) override;
  void ShowBanner(BannerType arg) override;
  void HideBanner() override;
  bool HasBigNative() override;
  void HideBigNative() override;
  void ShowBigNative(const std::string& scene) override;
  void ShowFloatIconAd(float posX, float posY) override;
  void HideFloatIcon() override;
  bool IsSupportExitRetention() override;
  void PopUpExitRetention() override;
  bool HasExit() override;
  void Exit() override;
  ChannelName GetChannelName() override;
  bool HasGameCounsel() override;
  bool CanGift() override;
  void Gift(const std::string& giftCode) override;
  void Track(const std::string& eventName, const KVItems& items, EventLevel level) override;
  void TrackUserProperty(const KVItems& items) override;
  bool HasMoreGame() override;
  void OpenMoreGame() override;
  bool GetSpecialGameSwitch() override;

  // The role data submitted after each successful login.
  static VeyRoleData RoleData();

 private:
  // Shared end of login success, login failure and account switch.
  void OnLoginResult(bool result);
  void OnLoginOut();
  void OnGiftCallBack(int propNumber, const std::string& propType, const std::string& msg);
  // Called for the publisher's report and again by InitSdk when the result is already known.
  void OnInitResult(bool result);

  void OnInitSuccess() override;
  void OnInitFailed() override;
  void OnLoginSuccess() override;
  void OnLoginFailed() override;
  void OnSwitchAccount() override;
  void OnLogout() override;
  void OnGiftResult(int propNumber, const std::string& propType, const std::string& msg) override;

  // Usable only after OnCreate has set the pointer; it is not checked here.
  VeyPublisher& Publisher() const { return *publisher_; }

  // The pair belongs to the latest Login, and one result empties both.
  ActionHandler _loginSuccess;
  ActionHandler _loginFail;
  // Made in OnCreate and used by Track alone.
  std::unique_ptr<AndroidActivityBridge> _activityBridge;
  // The publisher reports its initialisation once; a caller before the report waits for it.
  std::optional<bool> initResult_;
  // Filled by InitSdk and emptied by the next result, whichever way it goes.
  ActionHandler _initSuccess;
  ActionHandler _initFail;
  // Not owned. It must still exist when this object is destroyed, because the destructor calls it
  // to unregister.
  VeyPublisher* publisher_ = nullptr;
};

// Answers within the call itself, so callers see no delay between request and result.
class KorvaneTestSdk : public BaseSdk {
 public:
  void OnCreate() override;
  void InitSdk(Action success, Action fail) override;
  void LoginGoogle(Callback<std::string, std::string> success, Action fail) override;
  void Login(Action success, Action fail) override;
  void ShowVideo(const std::string& sceneName, Action success, Action fail) override;
  bool HasVideo() override;
  bool CanShareRecord() override;
  void ShareRecord(Action success, Callback<std::string> fail, Action cancel, const std::string& title,
                   const std::vector<std::string>& topics) override;
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                Action result) override;
};

// Overrides only creation, initialisation and login; every other call gets the behaviour of
// BaseSdk.
class DemoSdk : public BaseSdk {
 public:
  void OnCreate() override {}
  void InitSdk(Action success, Action fail) override;
  void LoginGoogle(Callback<std::string, std::string> success, Action fail) override;
  void Login(Action success, Action fail) override;
};

// Enters the channel SDKs and the gift-code receiver in the class registry.
void RegisterSdkClasses();

}  // namespace Korvane
