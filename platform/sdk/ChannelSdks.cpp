/*
 * Passes the game's requests on to the publisher and brings its reports back to the waiting
 * callers. In VeySdk, OnCreate finds the publisher and registers for its reports, so it has to run
 * before the calls that use the publisher. Initialisation and login reports run the callbacks
 * stored by InitSdk and Login, while advertisement events go to the shared handlers of
 * KorvaneADListener. KorvaneTestSdk and DemoSdk use no publisher and run the success callback
 * before they return. RegisterSdkClasses makes these classes available by name.
 */
#include "platform/sdk/ChannelSdks.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

namespace {
// An empty callback is skipped, so a caller that wants no answer may pass none.
void Run(const Action& a) {
  if (a) a();
}
// The four relays of one advertisement handler.
VeyAdCallbacks Relays(ADResultHandler& h) {
  // The order must match the fields of VeyAdCallbacks: success, fail, clicked, closed. The handler
  // is captured by reference, which holds because the handlers passed in are static objects that
  // outlive any single show.
  return {[&h] { h.InvokeOnShowSuccess(); }, [&h] { h.InvokeOnShowFail(); }, [&h] { h.InvokeOnAdClicked(); },
          [&h] { h.InvokeOnAdClosed(); }};
}
}  // namespace

// ---- VeySdk ----

VeySdk::~VeySdk() {
  // The publisher was given a raw pointer to this object, so it is taken back before the object
  // goes. Without OnCreate there is nothing to take back.
  if (publisher_) publisher_->SetCallback(nullptr);
}

void VeySdk::OnCreate() {
  engine::log::Info("[VeySdk] OnCreate...");
  _activityBridge = std::make_unique<AndroidActivityBridge>();
  // publisher_ is set before the callback is registered, so a report raised during SetCallback
  // could already use Publisher().
  publisher_ = &VeyPublisher::Of(engine::World::Current());
  publisher_->SetCallback(this);
  engine::log::Info("[VeySdk] OnCreate Done!");
}

void VeySdk::InitSdk(Action success, Action fail) {
  _initSuccess = ActionHandler(std::move(success));
  _initFail = ActionHandler(std::move(fail));
  // If the report came before this call, it is replayed from initResult_ and the caller is
  // answered at once. Otherwise the callbacks wait in their holders for OnInitResult.
  if (initResult_) OnInitResult(*initResult_);
}

void VeySdk::OnInitResult(bool result) {
  // The result is kept even when nobody is waiting, so that a later InitSdk can be answered from
  // it.
  initResult_ = result;
  if (result) {
    // Logged only when a caller is waiting: a report that comes before InitSdk passes silently
    // here and is logged on the replay.
    if (_initSuccess.Complete) KorvaneSdk::Log("[VeySdk] InitSdk 成功");
    _initSuccess.Invoke(true);
  } else {
    _initFail.Invoke(true);
  }
  // Clearing both also drops the callback that did not apply, so a success leaves no fail callback
  // behind.
  _initSuccess.Clear();
  _initFail.Clear();
}

void VeySdk::Login(Action success, Action fail) {
  KorvaneSdk::Log("[VeySdk] Login...");
  // Both callbacks are stored before the publisher is asked, so a report given during its Login
  // call finds them. A second Login before the report replaces the first caller's callbacks, which
  // are then not run.
  _loginSuccess = ActionHandler(std::move(success));
  _loginFail = ActionHandler(std::move(fail));
  // The caller hears the publisher's own report of this login.
  Publisher().Login();
}

VeyRoleData VeySdk::RoleData() {
  VeyRoleData d;
  d.dataType = 2;
  // Only the role ID depends on the device; the other fields are the same constants for every
  // player.
  d.roleID = engine::World::Current().device().uniqueIdentifier;
  d.roleName = "角色名称";
  d.roleLevel = "1";
  d.serverID = 12345;
  d.serverName = "1大区";
  d.moneyNum = 100;
  d.roleCreateTime = 0;
  d.roleLevelUpTime = 0;
  d.vip = "1";
  d.roleGender = 1;
  d.professionID = "123";
  d.professionName = "圣骑士";
  d.power = "123456789";
  d.partyID = "123";
  d.partyName = "宇宙无敌超级厉害帮";
  return d;
}

void VeySdk::OnLoginResult(bool result) {
  if (result) {
    _loginSuccess.Invoke(true);
    // Sent after the caller's callback has run, and also when no callback is waiting, as on an
    // account switch after a finished login.
    Publisher().SubmitRoleData(RoleData());
  } else {
    _loginFail.Invoke(true);
  }
  _loginSuccess.Clear();
  _loginFail.Clear();
}

void VeySdk::OnLoginOut() {
  KorvaneSdk::Log("[VeySdk] OnLoginOut");
  const int code = Publisher().GetChannelCode();
  // On other channels a logout is only logged and the game keeps running.
  if (code != int(ChannelName::_4399) && code != int(ChannelName::_4399_AD)) return;
  KorvaneSdk::Log("[VeySdk] _4399,_4399_AD 特殊处理，登出时杀掉游戏进程");
  // The publisher's exit is requested first where it is supported; the game quits in both cases.
  if (IsSupportExitRetention()) Exit();
  engine::World::Current().Quit();
}

void VeySdk::OnGiftCallBack(int propNumber, const std::string& propType, const std::string& msg) {
  KorvaneSdk::Log(fmt::format("[VeySdk] OnGiftCallBack propNumber:{0} propType:{1}  msg:{2}", propNumber, propType, msg));
  // Only the exact text "success" counts as success. For example, propNumber 5 with msg "Success"
  // is passed on as a failure with count 5.
  if (SdkListener) SdkListener->InvokeOnGiftResult(msg == "success", propNumber, propType);
}

void VeySdk::OnInitSuccess() {
  engine::log::Info("初始化成功，登录游戏");
  engine::log::Info("SDK Initialization succeeded. Login to the game");
  OnInitResult(true);
}
void VeySdk::OnInitFailed() {
  engine::log::Error("SDK初始化失败！");
  engine::log::Error("SDK initialization failed!");
  OnInitResult(false);
}
void VeySdk::OnLoginSuccess() {
  engine::log::Info("登录成功,进入游戏...");
  engine::log::Info("Login successful, enter the game...");
  OnLoginResult(true);
}
void VeySdk::OnLoginFailed() {
  engine::log::Error("登录失败！");
  engine::log::Error("Login failed!");
  OnLoginResult(false);
}
void VeySdk::OnSwitchAccount() {
  engine::log::Error("切换账号成功！");
  engine::log::Error("Account switching succeeded");
  // An account switch is handled as a successful login: a login still waiting is answered, and the
  // role data is submitted again.
  OnLoginResult(true);
}
void VeySdk::OnLogout() {
  engine::log::Error("登出账号成功！");
  engine::log::Error("Account logout succeeded");
  OnLoginOut();
}
void VeySdk::OnGiftResult(int propNumber, const std::string& propType, const std::string& msg) {
  OnGiftCallBack(propNumber, propType, msg);
}

void VeySdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  KorvaneSdk::Log("[VeySdk] ShowVideo sceneName：" + sceneName);
  // The caller's callbacks are copied into the lambdas, so they stay valid after this method
  // returns. The shared video handler gets its four events separately from them.
  Publisher().ShowVideo([success] { Run(success); }, [fail] { Run(fail); }, Relays(KorvaneADListener::VideoHandler()));
}

bool VeySdk::HasVideo() {
  const bool flag = Publisher().IsVideoReady();
  KorvaneSdk::Log(fmt::format("[VeySdk] HasVideo flag：{0}", flag));
  return flag;
}

bool VeySdk::HasInters() {
  const bool flag = Publisher().IsIntersReady();
  KorvaneSdk::Log(fmt::format("[VeySdk] HasInters flag:{0}", flag));
  return flag;
}

void VeySdk::ShowInters(const std::string& scene, Action onClose) {
  KorvaneSdk::Log("[VeySdk] ShowInters scene:" + scene);
  ADResultHandler& inter = KorvaneADListener::InterHandler();
  // A show that fails ends the request as a close does, so a caller waiting for the close goes
  // on; the caller hears it once either way.
  auto close = std::make_shared<ActionHandler>(std::move(onClose));
  // Starts from the four plain relays and replaces fail and close below; success and click still
  // go only to the shared handler.
  VeyAdCallbacks events = Relays(inter);
  // Both lambdas share one holder, and the first to run empties it. If a fail is followed by a
  // close, the handler's subscribers get both events but onClose runs once, on the fail.
  events.onShowFail = [&inter, close] {
    inter.InvokeOnShowFail();
    close->Invoke(true);
  };
  events.onClose = [&inter, close] {
    inter.InvokeOnAdClosed();
    close->Invoke(true);
  };
  Publisher().ShowInters(events);
}

void VeySdk::ShowBanner(BannerType arg) {
  KorvaneSdk::Log(fmt::format("[VeySdk] ShowBanner arg：{0}", NameOf(arg)));
  // The publisher takes the banner type as the enum's number in text form, so a type of value 2 is
  // sent as "2".
  Publisher().ShowBanner(std::to_string(int(arg)), Relays(KorvaneADListener::BannerHandler()));
}

void VeySdk::HideBanner() {
  KorvaneSdk::Log("[VeySdk] HideBanner");
  Publisher().HideBanner();
}

bool VeySdk::HasBigNative() {
  const bool flag = Publisher().IsBigNativeReady();
  KorvaneSdk::Log(fmt::format("[VeySdk] HasBigNative flag:{0}", flag));
  return flag;
}

void VeySdk::HideBigNative() {
  KorvaneSdk::Log("[VeySdk] HideBigNative");
  Publisher().HideBigNative();
}

void VeySdk::ShowBigNative(const std::string& scene) {
  KorvaneSdk::Log("[VeySdk] ShowBigNative scene:" + scene);
  // The scene appears only in the log line; the publisher is not told of it.
  Publisher().ShowBigNative(Relays(KorvaneADListener::BigNativeHandler()));
}

void VeySdk::ShowFloatIconAd(float posX, float posY) {
  KorvaneSdk::Log(fmt::format("[VeySdk] ShowFloatIconAd posX：{0} posY:{1}", posX, posY));
  Publisher().ShowFloatIcon(posX, posY, Relays(KorvaneADListener::FloatIconHandler()));
}

void VeySdk::HideFloatIcon() {
  KorvaneSdk::Log("[VeySdk] HideFloatIcon");
  Publisher().HideFloatIcon();
}

bool VeySdk::IsSupportExitRetention() {
  const bool flag = Publisher().IsSupportExitRetention();
  KorvaneSdk::Log(fmt::format("[VeySdk] IsSupportExitRetention flag:{0}", flag));
  return flag;
}

void VeySdk::PopUpExitRetention() {
  KorvaneSdk::Log("[VeySdk] PopUpExitRetention");
  // The same publisher call as in Exit; the two differ only in what they log.
  Publisher().Exit();
}

bool VeySdk::HasExit() {
  KorvaneSdk::Log("[VeySdk] HasExit 返回true");
  return true;
}

void VeySdk::Exit() {
  KorvaneSdk::Log("[VeySdk] Exit");
  Publisher().Exit();
}

ChannelName VeySdk::GetChannelName() {
  const ChannelName name = ChannelNameOf(Publisher().GetChannelCode());
  KorvaneSdk::Log(fmt::format("[VeySdk] GetChannelName result:{0}", NameOf(name)));
  return name;
}

bool VeySdk::HasGameCounsel() {
  const int code = Publisher().GetChannelCode();
  // Compares the raw channel code, so a code that matches neither of these two channels gives
  // true.
  return code != int(ChannelName::HuaWei_Sea) && code != int(ChannelName::Honor_Sea);
}

bool VeySdk::CanGift() {
  KorvaneSdk::Log("[VeySdk] CanGift result:true ");
  return true;
}

void VeySdk::Gift(const std::string& giftCode) {
  // The log gets only what Hidden makes of the code, while the publisher gets the code itself. The
  // outcome comes back through OnGiftResult.
  KorvaneSdk::Log("[VeySdk] Gift giftCode:" + Hidden(giftCode) + " ");
  Publisher().RedeemGift(giftCode);
}

void VeySdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  KorvaneSdk::Log(fmt::format("[VeySdk] Track eventName：{0} items:{1} level:{2}", eventName, ToJsonText(items),
                              NameOf(level)));
  // The items are nested under "data", so an item whose key is "level" cannot overwrite the
  // event's own level.
  engine::json::Json report = engine::json::Json::object();
  report["eventName"] = eventName;
  report["data"] = KVItemsExtension::ToTrackDictionaryData(items);
  report["level"] = int(level);
  // Events go through the activity bridge made in OnCreate, not through the publisher. The replace
  // handler puts U+FFFD in place of invalid UTF-8, where the default dump would throw.
  _activityBridge->Call("ReportEvent", {report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void VeySdk::TrackUserProperty(const KVItems& items) {
  KorvaneSdk::Log("[VeySdk] TrackUserProperty items:" + ToJsonText(items));
  // The items are sent as one flat object, without the name and level that Track adds.
  Publisher().ReportUserProperty(
      KVItemsExtension::ToTrackDictionaryData(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool VeySdk::HasMoreGame() {
  // Goes through GetChannelName, so each query also writes that method's log line.
  const bool flag = GetChannelName() == ChannelName::Oppo;
  KorvaneSdk::Log(fmt::format("[VeySdk] HasMoreGame flag:{0} ", flag));
  return flag;
}

void VeySdk::OpenMoreGame() {
  KorvaneSdk::Log("[VeySdk] OpenMoreGame");
  Publisher().OpenMoreGame();
}

bool VeySdk::GetSpecialGameSwitch() {
  const bool flag = Publisher().GetCustomSwitch();
  KorvaneSdk::Log(fmt::format("[VeySdk] GetSpecialGameSwitch result：{0}", flag));
  return flag;
}

// ---- KorvaneTestSdk ----

void KorvaneTestSdk::OnCreate() {
  engine::log::Info("[KorvaneTestSdk] OnCreate...");
  engine::log::Info("[KorvaneTestSdk] OnCreate Done!");
}
void KorvaneTestSdk::InitSdk(Action success, Action) {
  engine::log::Info("[KorvaneTestSdk] InitSdk 成功！");
  // Runs inside the call, so the caller's success code finishes before InitSdk returns. The fail
  // callback is left unnamed because it is never used.
  Run(success);
}
void KorvaneTestSdk::LoginGoogle(Callback<std::string, std::string> success, Action) {
  engine::log::Info("[KorvaneTestSdk] Login 成功！");
  // Hands over a fixed pair of strings, the same on each login.
  if (success) success("86720917k6", "qalpemto");
}
void KorvaneTestSdk::Login(Action success, Action) { Run(success); }
void KorvaneTestSdk::ShowVideo(const std::string&, Action success, Action) {
  engine::log::Info("[KorvaneTestSdk] ShowVideo 成功！");
  Run(success);
}
bool KorvaneTestSdk::HasVideo() {
  engine::log::Info("[KorvaneTestSdk] HasVideo 返回true");
  return true;
}
bool KorvaneTestSdk::CanShareRecord() {
  engine::log::Info("[KorvaneTestSdk] CanShareRecord 返回true");
  return true;
}
void KorvaneTestSdk::ShareRecord(Action success, Callback<std::string>, Action, const std::string&,
                                 const std::vector<std::string>&) {
  engine::log::Info("[KorvaneTestSdk] ShareRecord 分享成功!");
  // Neither fail nor cancel is ever run here, so those paths of a caller are not exercised on this
  // channel.
  Run(success);
}
void KorvaneTestSdk::ShareApp(const std::string&, const std::string&, const std::string&, Action result) {
  engine::log::Info("[KorvaneTestSdk] ShareApp 分享成功!");
  // There is a single callback without a success flag, so running it says only that the share has
  // ended.
  Run(result);
}

// ---- DemoSdk ----

void DemoSdk::InitSdk(Action success, Action) {
  KorvaneSdk::Log("[DEMO_SDK] InitSdk 直接成功");
  Run(success);
}
void DemoSdk::LoginGoogle(Callback<std::string, std::string> success, Action) {
  KorvaneSdk::Log("[DEMO_SDK] Login 直接成功");
  // The same fixed pair as in KorvaneTestSdk.
  if (success) success("86720917k6", "qalpemto");
}
void DemoSdk::Login(Action success, Action) {
  KorvaneSdk::Log("[DEMO_SDK] Login 直接成功");
  Run(success);
}

void RegisterSdkClasses() {
  // Lookups compare the full name exactly, so a binding must spell it as here. Each factory call
  // makes a new object, and repeating the registration only replaces the factories.
  RegisterClass("Korvane.VeySdk", [] { return std::make_unique<VeySdk>(); });
  RegisterClass("Korvane.KorvaneTestSdk", [] { return std::make_unique<KorvaneTestSdk>(); });
  RegisterClass("Korvane.DemoSdk", [] { return std::make_unique<DemoSdk>(); });
  RegisterClass(KorvaneSdk::GIFT_RESULT_CLASS_NAME, [] { return std::make_unique<KorvaneSdkGiftResult>(); });
}

}  // namespace Korvane
