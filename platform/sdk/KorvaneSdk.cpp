/*
 * Gives the game one facade over the SDK of the channel it was built for. Instance creates the
 * component on first use, and Init starts the local archive server where needed, looks for the
 * debug marker, builds the channel's SDK from the binding table and connects the network services.
 * From then on most methods forward to _sdk, with a harmless default or no action while it is
 * unset. Channels report back through the Invoke and On methods, which run the stored callbacks
 * and raise the static events. Cloud archive calls go to the local server instead when the channel
 * lacks that feature.
 */
#include "platform/sdk/KorvaneSdk.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "engine/datetime.hpp"
#include "engine/log.hpp"
#include "engine/routine.hpp"
#include "platform/sdk/AppConfig.hpp"
#include "platform/sdk/ChannelSdks.hpp"
#include "platform/sdk/LocalHostCloudArchiveServer.hpp"
#include "platform/sdk/OrvelChannels.hpp"
#include "platform/sdk/SessionRegistry.hpp"
#include "platform/sdk/ToastGUI.hpp"

namespace Korvane {

void ConnectNetworkServices();

// ---- life cycle and configuration ----

KorvaneSdk& KorvaneSdk::Instance() {
  // The usual case takes no lock; creation below checks again under it, so that two callers who
  // both found nothing build one facade.
  if (KorvaneSdk* sdk = _instance.get()) return *sdk;
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    engine::GameObject& go = engine::World::Current().CreateObject("KorvaneSdk");
    // _instance is assigned before Init runs while the lock is held. Code called from Init may use
    // Instance and is answered by the first line; otherwise it would try to lock the same
    // std::mutex again.
    _instance = &go.AddComponent<KorvaneSdk>();
    _instance->Init();
  }
  return *_instance.get();
}

// Asks without creating, unlike Instance, so teardown code can test for the facade and not bring
// it back.
bool KorvaneSdk::HasInstance() { return _instance.get() != nullptr; }
// Clears the reference only; the game object is not destroyed here. The next call of Instance
// builds a new facade.
void KorvaneSdk::SetInstanceNull() { _instance.reset(); }

// Puts static state back to its starting values, for a fresh run in the same process. Subscribers
// of the events are dropped and have to register again. A new static member that carries state
// between runs belongs in this list too.
void KorvaneSdk::ResetStatics() {
  _instance.reset();
  LOG_MODE = false;
  UserPropertyIsEnable = true;
  OnVideoRewardSuccessEvent.Clear();
  OnIOSPauseGameEvent.Clear();
  OnRecordCompleteEvent.Clear();
  OnCloudArchiveSyncBeginEvent.Clear();
  OnCloudArchiveSyncEndEvent.Clear();
  KorvaneADListener::ResetStatics();
  CallBackHandler::ResetStatics();
  SessionItem::ResetStatics();
  ToastGUI::ResetStatics();
  OrvelChannels::ResetStatics();
}

// One row per channel: the full name of the SDK class to build, whether the channel has its own
// cloud archive, and the short code used in version strings. Channels may share a class, as the
// two IOSSdkInstance rows do, yet each has its own code, so builds can be told apart.
const std::map<AppChannel, SDKBindingItem>& KorvaneSdk::_SdkBindings() {
  using C = AppChannel;
  static const std::map<AppChannel, SDKBindingItem> bindings{
      {C::Vey, {"Korvane.VeySdk", false, "a"}},
      {C::Google, {"Korvane.TeylGoogleSdk", false, "g"}},
      {C::IOSInland, {"Korvane.IOSSdkInstance", false, "ii"}},
      {C::IOSOverseas, {"Korvane.IOSSdkInstance", false, "io"}},
      {C::ByteDanceMiniGame, {"Korvane.ByteDanceSdk", true, "d"}},
      {C::Test, {"Korvane.KorvaneTestSdk", false, "t"}},
      {C::WeChat, {"Korvane.WXSdk", true, "w"}},
      {C::ByteDanceMiniGameIOS, {"Korvane.ByteDanceSdk", true, "di"}},
      {C::OppoMini, {"Korvane.OppoMiniSdk", true, "o"}},
      {C::VivoMini, {"Korvane.VivoMiniSdk", true, "v"}},
      {C::SovikGoogle, {"Korvane.SovikGoogleSdk", true, "g2"}},
      {C::WeChat_Brim, {"Korvane.WXBrimSdk", false, "w2"}},
      {C::Vivo_Brim, {"Korvane.VivoBrimSdk", false, "v2"}},
      {C::Oppo_Brim, {"Korvane.OppoBrimSdk", false, "o2"}},
      {C::WeChat_Ulsdk, {"Korvane.WXUlsdk", true, "w3"}},
      {C::Vivo_Ulsdk, {"Korvane.VivoUlsdk", true, "v3"}},
      {C::Oppo_Ulsdk, {"Korvane.OppoUlsdk", true, "o3"}},
      {C::Douyin_Ulsdk_Android, {"Korvane.DouyinUlsdk", true, "d2"}},
      {C::Douyin_Ulsdk_IOS, {"Korvane.DouyinUlsdk", true, "di2"}},
      {C::IOS_Tamsel_China, {"Korvane.IOSTamselSdk", false, "ixc"}},
      {C::IOS_Tamsel_Sea, {"Korvane.IOSTamselSdk", false, "ixs"}},
      {C::Android_Light, {"Korvane.LightSdk", false, "a2"}},
      {C::Kuaishou_Ulsdk_Android, {"Korvane.KuaishouUlsdk", true, "k"}},
      {C::Huawei_Ulsdk, {"Korvane.HuaweiUlsdk", true, "h"}},
  };
  return bindings;
}

// Null marks an unbound channel. The callers then fall back: local archive server, "unknown" as
// short code, and DemoSdk.
const SDKBindingItem* KorvaneSdk::BindingOf(AppChannel channel) {
  const auto& bindings = _SdkBindings();
  auto it = bindings.find(channel);
  return it == bindings.end() ? nullptr : &it->second;
}

void KorvaneSdk::Log(std::string_view conent) {
  // The switch is tested here, after the caller has already put the text together, so a costly
  // message costs the same with logging off.
  if (LOG_MODE) engine::log::Info("[Korvane] {}", conent);
}

AppChannel KorvaneSdk::Channel() const { return AppConfig::CHANNEL(); }

// True when the channel has no cloud archive of its own, and also for an unbound channel. Every
// CloudArchive method asks this first, so it decides where saved data goes.
bool KorvaneSdk::UseLocalHostCloudArchiveServer() {
  const SDKBindingItem* row = BindingOf(AppConfig::CHANNEL());
  return row ? !row->IsSupportCloudArchive : true;
}

std::string KorvaneSdk::GetVersionCode() {
  const SDKBindingItem* row = BindingOf(AppConfig::CHANNEL());
  std::string type = NameOf(AppConfig::BUILD_TYPE());
  // Lowercases the build type's name for the suffix. With version V, build time T, the Test
  // channel and a type named "Debug", the result is "V.T_t_debug".
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::string code = fmt::format("{}.{}_{}_{}", AppConfig::VERSION(), AppConfig::BUILD_DATE_TIME(),
                                 row ? row->Abbreviation : "unknown", type);
  Log("[SDK调用成功] GetVersionCode result：" + code);
  return code;
}

// The order matters: the debug marker is looked for before the SDK is built, so that Log already
// works while the channel's OnCreate runs, and the network services come last, when _sdk is in
// place.
void KorvaneSdk::Init() {
  engine::World& world = gameObject().world();
  // Keeps the facade through scene changes; its stored callbacks and the SDK it owns would
  // otherwise go with the scene.
  world.DontDestroyOnLoad(&gameObject());
  InitializeLocalHostCloudArchiveServer();
  engine::log::Info("[KorvaneSdk] Channel:{0}", NameOf(AppConfig::CHANNEL()));
  TryOpenDebugMode();
  BuildSdkInstance();
  ConnectNetworkServices();
}

void KorvaneSdk::InitializeLocalHostCloudArchiveServer() {
  // Channels with their own archive leave _localHostCloudArchiveServer unset, which is why its
  // users test the reference.
  if (!UseLocalHostCloudArchiveServer()) return;
  Log(fmt::format("[KorvaneSdk] 渠道：{0} 不支持云存档功能改用本地云存档服务器", NameOf(AppConfig::CHANNEL())));
  LocalHostCloudArchiveServer& server = LocalHostCloudArchiveServer::Instance();
  _localHostCloudArchiveServer = &server;
  server.StartServer(30);
}

// Turns LOG_MODE on when a marker file lies in the data folder or four levels above it, so logging
// can be enabled on a device without a new build. Other platforms, and devices without a data
// folder, are left alone.
void KorvaneSdk::TryOpenDebugMode() {
  const engine::Device& device = gameObject().world().device();
  if (device.platform != engine::RuntimePlatform::Android || device.persistentDataPath.empty()) return;
  namespace fs = std::filesystem;
  std::vector<fs::path> folders{fs::path(device.persistentDataPath)};
  fs::path upper = folders.front();
  int levels = 0;
  // Climbs at most four levels and stops at the root. From
  // "/storage/emulated/0/Android/data/pkg/files" it passes pkg, data and Android and ends at
  // "/storage/emulated/0". From "/data/app" it ends after two levels, and no second folder is
  // searched.
  for (; levels < 4 && upper.has_relative_path() && upper.has_parent_path(); ++levels) upper = upper.parent_path();
  // A folder with fewer than four levels above it has no upper folder to look in.
  if (levels == 4) folders.push_back(upper);
  for (const fs::path& folder : folders) {
    // The overload with an error code does not throw: a folder that cannot be read counts as one
    // without a marker.
    std::error_code ec;
    if (fs::exists(folder / DEBUG_MARKER_FILE, ec)) {
      engine::log::Info("发现korvanesdk_debug.bin or korvanesdk_debug.txt 开启动态调试模式");
      LOG_MODE = true;
      return;
    }
  }
}

// Leaves _sdk set on every path: the class named by the channel's row, or DemoSdk when there is no
// row or the class cannot be used. An SDK built here gets its listener and then OnCreate, once.
void KorvaneSdk::BuildSdkInstance() {
  // Has to come before the lookups by class name below, which depend on the registered classes.
  RegisterSdkClasses();
  const AppChannel channel = AppConfig::CHANNEL();
  const SDKBindingItem* row = BindingOf(channel);
  if (row) {
    _sdkListener = std::make_shared<BaskSdkListener>(CreateInstance<IOnGiftResult>(GIFT_RESULT_CLASS_NAME, "IOnGiftResult"));
    engine::log::Info("[KorvaneTool] 构建sdk实例 {0}", row->ClassFullName);
    if (const ClassInfo* cls = GetTypeByFullName(row->ClassFullName)) {
      std::unique_ptr<ReflectedClass> made = cls->construct();
      // Registered classes are made as ReflectedClass, so the cast checks that this one really is
      // an SDK. If it is not, made destroys the object at the end of the block and the fallback
      // below takes over.
      if (auto* sdk = dynamic_cast<BaseSdk*>(made.get())) {
        // Ownership passes from made to _sdk: made lets go first, so the object does not end up
        // with two owners.
        made.release();
        _sdk.reset(sdk);
      }
    }
    if (!_sdk) {
      // The row names a class of another build: play on as an unbound channel would.
      engine::log::Error("渠道：{0} 的SDK Class {1} 不在本构建中 采用默认实现：DemoSdk", NameOf(channel), row->ClassFullName);
      _sdk = std::make_unique<DemoSdk>();
    }
  } else {
    engine::log::Error("未绑定SDK Class Channel:{0} 采用默认实现：DemoSdk", NameOf(channel));
    _sdk = std::make_unique<DemoSdk>();
  }
  // Set before OnCreate, so the SDK can already reach the listener while it starts up.
  _sdk->SdkListener = _sdkListener;
  _sdk->OnCreate();
}

// ---- what the game uses ----

void KorvaneSdk::InitSdk(Action success, Action fail) {
  // The pattern of the forwarding methods: callbacks are moved to the channel, which decides when
  // to run them. While _sdk is unset neither success nor fail is called, so a caller must not
  // count on an answer.
  if (_sdk) _sdk->InitSdk(std::move(success), std::move(fail));
}
void KorvaneSdk::Login(Action success, Action fail) {
  if (_sdk) _sdk->Login(std::move(success), std::move(fail));
}
// Questions of this form answer false while _sdk is unset, so the game treats the feature as not
// available.
bool KorvaneSdk::GetVideoFlag() { return _sdk && _sdk->HasVideo(); }
void KorvaneSdk::ShowVideo(const std::string& sceneName, Action success, Action fail) {
  // Copied before the originals are moved to the channel below. A channel may run the ones it was
  // given, or report through OnRewardVideoCallBack, which uses these copies. They stay until the
  // next ShowVideo replaces them.
  _videoSuccess = success;
  _videoFail = fail;
  if (_sdk) _sdk->ShowVideo(sceneName, std::move(success), std::move(fail));
}
bool KorvaneSdk::GetIntersFlag() { return _sdk && _sdk->HasInters(); }
void KorvaneSdk::ShowInters(const std::string& sceneName, Action onClose) {
  // Cleared because this form has no show callback; one left from an earlier ShowInterstitial must
  // not be taken for this ad's.
  _interOnShow = nullptr;
  _intersClose = onClose;
  if (_sdk) _sdk->ShowInters(sceneName, std::move(onClose));
}
void KorvaneSdk::ShowBanner(BannerType bannerType) {
  if (_sdk) _sdk->ShowBanner(bannerType);
}
void KorvaneSdk::HideBanner() {
  if (_sdk) _sdk->HideBanner();
}
// Unknown stands in while there is no SDK to ask.
ChannelName KorvaneSdk::GetChannelName() { return _sdk ? _sdk->GetChannelName() : ChannelName::Unknown; }
bool KorvaneSdk::HasMoreGame() { return _sdk && _sdk->HasMoreGame(); }
void KorvaneSdk::OpenMoreGame() {
  if (_sdk) _sdk->OpenMoreGame();
}

// ---- channels that report to the facade ----

void KorvaneSdk::OnRewardVideoCallBack(bool success) { success ? InvokeVideoSuccess() : InvokeVideoFail(); }
// The caller of ShowVideo hears first, then the subscribers of the static event. The event is
// raised even when no callback was stored.
void KorvaneSdk::InvokeVideoSuccess() {
  if (_videoSuccess) _videoSuccess();
  OnVideoRewardSuccessEvent.Raise();
}
void KorvaneSdk::InvokeVideoFail() {
  if (_videoFail) _videoFail();
}
void KorvaneSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  // As in ShowVideo, the copies are made before the moves; OnExtraCallBack uses the stored close
  // callback.
  _interOnShow = onShow;
  _intersClose = onClose;
  if (_sdk) _sdk->ShowInterstitial(sceneName, std::move(onShow), std::move(onClose));
}
void KorvaneSdk::OnExtraCallBack(CallBackCode code, const std::string&) {
  // Just the closing of an interstitial is acted on; other codes and the text argument are
  // ignored.
  if (code == CallBackCode::IntersOnClose && _intersClose) _intersClose();
}
// Channels call these to reach the static events, so game code can subscribe without knowing which
// SDK is bound.
void KorvaneSdk::InvokeIOSPauseEvent(bool isPause) { OnIOSPauseGameEvent.Raise(isPause); }
void KorvaneSdk::InvokeOnCloudArchiveSyncBegin() { OnCloudArchiveSyncBeginEvent.Raise(); }
void KorvaneSdk::InvokeOnCloudArchiveSyncEnd() { OnCloudArchiveSyncEndEvent.Raise(); }

// ---- the rest of the channel interface ----

void KorvaneSdk::LoginGoogle(Callback<std::string, std::string> success, Action fail) {
  if (_sdk) _sdk->LoginGoogle(std::move(success), std::move(fail));
}
// Gives the same answer as GetVideoFlag and logs on each call that callers should move to that
// name. HasInters does the same for GetIntersFlag.
bool KorvaneSdk::HasVideo() {
  engine::log::Info("[SDK调用成功] HasVideo 已过时 请改用 GetVideoFlag");
  return _sdk && _sdk->HasVideo();
}
bool KorvaneSdk::IsClickTriggerVideo() { return _sdk && _sdk->IsClickTriggerVideo(); }
bool KorvaneSdk::HasInters() {
  engine::log::Info("[SDK调用成功] HasInters 已过时 请改用 GetIntersFlag");
  return _sdk && _sdk->HasInters();
}
bool KorvaneSdk::HasBigNative() {
  engine::log::Info("[SDK调用成功] HasBigNative 已过时,请改用GetBigNativeFlag");
  return _sdk && _sdk->HasBigNative();
}
void KorvaneSdk::HideBigNative() {
  if (_sdk) _sdk->HideBigNative();
}
// Supplies "unknown" as the scene for callers that name none, so the channel receives a non-empty
// one.
void KorvaneSdk::ShowBigNative() { ShowBigNative("unknown"); }
void KorvaneSdk::ShowBigNative(const std::string& scene) {
  if (_sdk) _sdk->ShowBigNative(scene);
}
bool KorvaneSdk::HasNative() { return _sdk && _sdk->HasNative(); }
void KorvaneSdk::ShowNativeAd(const std::string& scene) {
  if (_sdk) _sdk->ShowNativeAd(scene);
}
void KorvaneSdk::HideNative() {
  if (_sdk) _sdk->HideNative();
}
void KorvaneSdk::ShowFloatIconAd(float posX, float posY) {
  if (_sdk) _sdk->ShowFloatIconAd(posX, posY);
}
void KorvaneSdk::HideFloatIcon() {
  if (_sdk) _sdk->HideFloatIcon();
}
void KorvaneSdk::ShowCustomAd(int type, float x, float y) {
  if (_sdk) _sdk->ShowCustomAd(type, x, y);
}
void KorvaneSdk::HideCustomAd(int type) {
  if (_sdk) _sdk->HideCustomAd(type);
}
// Translates one of nine anchor values into a pair of fractions and passes them to the overload
// below.
void KorvaneSdk::ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y) {
  const int p = int(pivot);
  // Checked before the table is indexed, since an enum can hold a number outside its named values.
  // The exception comes even when no SDK is set.
  if (p < 0 || p > 8) throw std::invalid_argument(fmt::format("未处理的类型:{0}", p));
  static const float kPivot[3] = {0.0f, 0.5f, 1.0f};
  // The remainder by 3 picks the horizontal fraction and the quotient the vertical one. For 5 that
  // is 5 % 3 = 2, giving 1.0, and 5 / 3 = 1, giving 0.5; for 0 both are 0.
  ShowCustomAdPos(sceneId, kPivot[p % 3], kPivot[p / 3], x, y);
}
void KorvaneSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
  if (_sdk) _sdk->ShowCustomAdPos(sceneId, pivotX, pivotY, x, y);
}
void KorvaneSdk::HideCustomAdPos(const std::string& sceneId) {
  if (_sdk) _sdk->HideCustomAdPos(sceneId);
}
bool KorvaneSdk::GetTemplateAdFlag() { return _sdk && _sdk->GetTemplateAdFlag(); }
void KorvaneSdk::ShowTemplateAd(const std::string& scene) {
  if (_sdk) _sdk->ShowTemplateAd(scene);
}
void KorvaneSdk::HideTemplateAd() {
  if (_sdk) _sdk->HideTemplateAd();
}
bool KorvaneSdk::GetNativeIconFlag() { return _sdk && _sdk->GetNativeIconFlag(); }
void KorvaneSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  if (_sdk) _sdk->ShowNativeIcon(scene, spx, spy);
}
void KorvaneSdk::HideNativeIcon() {
  if (_sdk) _sdk->HideNativeIcon();
}
bool KorvaneSdk::GetBlockFlag() { return _sdk && _sdk->GetBlockFlag(); }
void KorvaneSdk::ShowBlock(const std::string& scene) {
  if (_sdk) _sdk->ShowBlock(scene);
}
void KorvaneSdk::HideBlock() {
  if (_sdk) _sdk->HideBlock();
}
bool KorvaneSdk::GetNavigateBoxBannerFlag() { return _sdk && _sdk->GetNavigateBoxBannerFlag(); }
void KorvaneSdk::ShowNavigateBoxBanner(const std::string& scene) {
  if (_sdk) _sdk->ShowNavigateBoxBanner(scene);
}
void KorvaneSdk::HideNavigateBoxBanner() {
  if (_sdk) _sdk->HideNavigateBoxBanner();
}
bool KorvaneSdk::GetPatchAdFlag() { return _sdk && _sdk->GetPatchAdFlag(); }
void KorvaneSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                             float widthNormalize, float heightNormalize) {
  // The position and size are handed on unscaled and unchecked; whoever implements the channel has
  // to deal with values out of range.
  if (_sdk) _sdk->ShowPatchAd(scene, type, xNormalize, yNormalize, widthNormalize, heightNormalize);
}
void KorvaneSdk::HidePatchAd() {
  if (_sdk) _sdk->HidePatchAd();
}
void KorvaneSdk::SetADLoadingState(bool isOn) {
  if (_sdk) _sdk->SetADLoadingState(isOn);
}
bool KorvaneSdk::IsSupportExitRetention() { return _sdk && _sdk->IsSupportExitRetention(); }
void KorvaneSdk::PopUpExitRetention() {
  if (_sdk) _sdk->PopUpExitRetention();
}
bool KorvaneSdk::HasExit() { return _sdk && _sdk->HasExit(); }
void KorvaneSdk::Exit() {
  if (_sdk) _sdk->Exit();
}
bool KorvaneSdk::HasGameCounsel() { return _sdk && _sdk->HasGameCounsel(); }
void KorvaneSdk::OpenReview() {
  if (_sdk) _sdk->OpenReview();
}
void KorvaneSdk::OpenNativeReview() {
  if (_sdk) _sdk->OpenNativeReview();
}
void KorvaneSdk::OpenStore(const std::string& pkm) {
  if (_sdk) _sdk->OpenStore(pkm);
}
// An unset SDK gives a neutral value here and in the two device questions below, so callers need
// no null check of their own.
std::string KorvaneSdk::GetNetWorkCountryIso() { return _sdk ? _sdk->GetNetWorkCountryIso() : ""; }
DeviceType KorvaneSdk::GetDeviceType() { return _sdk ? _sdk->GetDeviceType() : DeviceType::UnKnown; }
NetworkType KorvaneSdk::GetNetworkType() { return _sdk ? _sdk->GetNetworkType() : NetworkType::UnKnown; }
std::string KorvaneSdk::GetSDKUserID() {
  // Falls back to the device's identifier, so that callers have an id even before the SDK is
  // there. GetSdkUID and GetDeviceUniqueID do the same, and the three then return the same text.
  return _sdk ? _sdk->GetSDKUserID() : gameObject().world().device().uniqueIdentifier;
}
std::string KorvaneSdk::GetSdkUID() { return _sdk ? _sdk->GetSdkUID() : gameObject().world().device().uniqueIdentifier; }
std::string KorvaneSdk::GetDeviceUniqueID() {
  return _sdk ? _sdk->GetDeviceUniqueID() : gameObject().world().device().uniqueIdentifier;
}
engine::Vec2 KorvaneSdk::GetMiniGameScreenSize() {
  // The channel's answer has priority, as a host may measure its screen in its own way. Without an
  // SDK the engine's screen size is used, converted to float.
  if (_sdk) return _sdk->GetMiniGameScreenSize();
  const engine::Screen& screen = engine::Screen::Of(gameObject().world());
  return {float(screen.width()), float(screen.height())};
}
bool KorvaneSdk::CanRecord() { return _sdk && _sdk->CanRecord(); }
bool KorvaneSdk::StartRecord() { return _sdk && _sdk->StartRecord(); }
// Unlike the neighbouring questions this one answers true without an SDK: no recording can be
// running, so it counts as stopped.
bool KorvaneSdk::StopRecord() { return _sdk ? _sdk->StopRecord() : true; }
float KorvaneSdk::GetRecordDuration() { return _sdk ? _sdk->GetRecordDuration() : 0; }
bool KorvaneSdk::CanShareRecord() { return _sdk && _sdk->CanShareRecord(); }
void KorvaneSdk::ShareRecord(Action success, Callback<std::string> fail, Action cancel, const std::string& title,
                             const std::vector<std::string>& topics) {
  // Of the three callbacks none is called when there is no SDK, as with the other forwarding
  // methods.
  if (_sdk) _sdk->ShareRecord(std::move(success), std::move(fail), std::move(cancel), title, topics);
}
void KorvaneSdk::ClearRecord() {
  if (_sdk) _sdk->ClearRecord();
}
void KorvaneSdk::OpenCustomerService(Action success, Action fail) {
  if (_sdk) _sdk->OpenCustomerService(std::move(success), std::move(fail));
}
bool KorvaneSdk::HasCustomerService() { return _sdk && _sdk->HasCustomerService(); }
bool KorvaneSdk::IsSupportShortcut() { return _sdk && _sdk->IsSupportShortcut(); }
void KorvaneSdk::CreateShortcut(Action success, Action fail) {
  if (_sdk) _sdk->CreateShortcut(std::move(success), std::move(fail));
}
bool KorvaneSdk::IsSupportCommonUse() { return _sdk && _sdk->IsSupportCommonUse(); }
void KorvaneSdk::AddCommonUse(Action success, Action fail) {
  if (_sdk) _sdk->AddCommonUse(std::move(success), std::move(fail));
}
void KorvaneSdk::Gift(const std::string& giftCode) {
  if (_sdk) _sdk->Gift(giftCode);
}
bool KorvaneSdk::CanGift() { return _sdk && _sdk->CanGift(); }
void KorvaneSdk::Track(const std::string& eventName, const std::string& field, const KVValue& value,
                       EventLevel level) {
  // Wraps the single pair in a list and continues in the overload below, so there is one place
  // that reaches the channel.
  Track(eventName, KVItems{{field, value}}, level);
}
void KorvaneSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  if (_sdk) _sdk->Track(eventName, items, level);
}
void KorvaneSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                          EventLevel level) {
  // The three DotEvent overloads differ in the type of the value alone. Each converts it to a
  // KVValue and goes through Track, so a change to Track applies to them as well.
  Track(eventName, field, value, level);
}
void KorvaneSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
  Track(eventName, field, value, level);
}
void KorvaneSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  Track(eventName, field, value, level);
}
void KorvaneSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                          const std::vector<KVValue>& keyValues) {
  // ObjectsToKvItems turns the loose values into the item list the channel takes. The level stands
  // before the values here, while the overload without one reports at Level_0.
  if (_sdk) _sdk->DoEventMultiple(eventName, ObjectsToKvItems(keyValues), level);
}
void KorvaneSdk::DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues) {
  if (_sdk) _sdk->DoEventMultiple(eventName, ObjectsToKvItems(keyValues), EventLevel::Level_0);
}
void KorvaneSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  if (_sdk) _sdk->DoEventMultiple(eventName, items, level);
}
void KorvaneSdk::SetUserProperty(const std::vector<KVValue>& data) {
  // SetUserProperty does not look at UserPropertyIsEnable; that switch governs TrackUserProperty
  // alone.
  if (_sdk) _sdk->SetUserProperty(ObjectsToKvItems(data));
}
void KorvaneSdk::SetUserProperty(const KVItems& items) {
  if (_sdk) _sdk->SetUserProperty(items);
}
void KorvaneSdk::TrackUserProperty(const KVItems& items) {
  // With the switch off the properties are dropped, not held back: turning it on later does not
  // send what was skipped.
  if (!UserPropertyIsEnable) {
    engine::log::Info("[KorvaneSdk] 用户属性开关已关闭，略过上报");
    return;
  }
  if (_sdk) _sdk->TrackUserProperty(items);
}
void KorvaneSdk::TrackUserProperty(const std::string& property, const KVValue& value) {
  // Goes through the overload above, so a single property obeys the same switch.
  TrackUserProperty(KVItems{{property, value}});
}
void KorvaneSdk::Share(const ShareDictionary& dictionary, Action success, Callback<int, std::string> fail) {
  if (_sdk) _sdk->Share(dictionary, std::move(success), std::move(fail));
}
void KorvaneSdk::ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                          Action result) {
  if (_sdk) _sdk->ShareApp(title, imageUrl, imageUrlId, std::move(result));
}
void KorvaneSdk::SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId) {
  if (_sdk) _sdk->SetShareStyle(title, imageUrl, imageUrlId);
}
void KorvaneSdk::ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                   const std::string& imageUrlId, const std::string& query, Action success) {
  if (_sdk) _sdk->ShareAppWithQuery(title, imageUrl, imageUrlId, query, std::move(success));
}
void KorvaneSdk::ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                  const std::string& imageUrlId, const std::string& taskId, const std::string& ext,
                                  Action success) {
  if (_sdk) _sdk->ShareAppWithTask(title, imageUrl, imageUrlId, taskId, ext, std::move(success));
}
std::shared_ptr<IGameClubButton> KorvaneSdk::CreateGameClubButton(int left, int top, int width, int height,
                                                                  const std::string& imageUrl) {
  // May return null, both without an SDK and when the channel itself gives none, so the caller has
  // to test the button before using it.
  return _sdk ? _sdk->CreateGameClubButton(left, top, width, height, imageUrl) : nullptr;
}
void KorvaneSdk::GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                   Callback<const std::vector<GameClubDataByType>&> success,
                                   Callback<std::string> fail) {
  if (_sdk) _sdk->GetWxGameClubData(dataTypeList, std::move(success), std::move(fail));
}
void KorvaneSdk::UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                                 Action success, Callback<std::string> fail) {
  if (_sdk) _sdk->UploadShareTask(taskId, fromUid, ext, std::move(success), std::move(fail));
}
void KorvaneSdk::GetShareTaskDetail(const std::string& taskId,
                                    Callback<const std::vector<ShareTaskDetailInfo>&> success,
                                    Callback<std::string> fail) {
  if (_sdk) _sdk->GetShareTaskDetail(taskId, std::move(success), std::move(fail));
}
void KorvaneSdk::GetRankData(const RankData& rankData, Callback<const std::vector<RankResponseInfo>&> success,
                             Callback<std::string> fail) {
  if (_sdk) _sdk->GetRankData(rankData, std::move(success), std::move(fail));
}
void KorvaneSdk::UploadUserRankData(const UpScore& upScore, Action success, Callback<std::string> fail) {
  if (_sdk) _sdk->UploadUserRankData(upScore, std::move(success), std::move(fail));
}
// Bounds the wait for the channel's configuration. Without an SDK the callback gets an empty text
// at once, before this call returns; otherwise it hears the channel's text or, after timeOut
// seconds, an empty one.
void KorvaneSdk::RequestRemoteConfig(Callback<std::string> complete, float timeOut) {
  if (!_sdk) {
    if (complete) complete("");
    return;
  }
  // Whichever comes first answers, once: the channel or the time-out.
  auto holder = std::make_shared<ActionHandlerOf<std::string>>(std::move(complete));
  _sdk->RequestRemoteConfig([holder](std::string text) { holder->Invoke(std::move(text), true); });
  WaitTo(timeOut, [holder] { holder->Invoke("", true); });
}
void KorvaneSdk::PlayMiniGameBgm(const std::string& url) {
  if (_sdk) _sdk->PlayMiniGameBgm(url);
}
void KorvaneSdk::StopMiniGameBgm() {
  if (_sdk) _sdk->StopMiniGameBgm();
}
void KorvaneSdk::UmaTrackEvent(const std::string& eventId) {
  if (_sdk) _sdk->UmaTrackEvent(eventId);
}
// Passes the values on as they came; unlike DoEventMultiple it does not turn them into items
// first.
void KorvaneSdk::UmaTrackEvent(const std::string& eventId, const std::vector<KVValue>& keyValues) {
  if (_sdk) _sdk->UmaTrackEvent(eventId, keyValues);
}
// Init has already started the local server, so there is nothing left to wait for and success is
// called within this call. With a channel archive the channel answers in its own time.
void KorvaneSdk::CloudArchive_Initialize(Action success, Callback<std::string> fail) {
  if (UseLocalHostCloudArchiveServer()) {
    // The simulator is running once the facade has started.
    if (success) success();
    return;
  }
  if (_sdk) _sdk->CloudArchive_Initialize(std::move(success), std::move(fail));
}
void KorvaneSdk::CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success,
                                      Callback<std::string> fail) {
  if (UseLocalHostCloudArchiveServer()) {
    // The reference is tested because the server may be unset or gone. In that case neither
    // callback runs, and the request does not move on to the channel.
    if (LocalHostCloudArchiveServer* server = _localHostCloudArchiveServer.get())
      server->GetKeys(std::move(success), std::move(fail));
    return;
  }
  if (_sdk) _sdk->CloudArchive_GetKeys(std::move(success), std::move(fail));
}
void KorvaneSdk::CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                                      Callback<std::string> fail) {
  // The same choice as in CloudArchive_GetKeys. Reads and writes have to ask the same question, or
  // data would be written to one store and looked for in the other.
  if (UseLocalHostCloudArchiveServer()) {
    if (LocalHostCloudArchiveServer* server = _localHostCloudArchiveServer.get())
      server->GetData(key, std::move(success), std::move(fail));
    return;
  }
  if (_sdk) _sdk->CloudArchive_GetData(key, std::move(success), std::move(fail));
}
// Takes no callbacks, so the caller is not told here whether the data was stored.
void KorvaneSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
  if (UseLocalHostCloudArchiveServer()) {
    if (LocalHostCloudArchiveServer* server = _localHostCloudArchiveServer.get()) server->SetData(key, version, content);
    return;
  }
  if (_sdk) _sdk->CloudArchive_SetData(key, version, content);
}
void KorvaneSdk::CloudArchive_UploadSync() {
  if (UseLocalHostCloudArchiveServer()) {
    // On the local path the facade raises the begin and end events itself, around the call, so
    // listeners see the same pair as with a channel that reports through the two Invoke methods.
    // Both are raised even if the server is gone.
    InvokeOnCloudArchiveSyncBegin();
    if (LocalHostCloudArchiveServer* server = _localHostCloudArchiveServer.get()) server->UploadSync();
    InvokeOnCloudArchiveSyncEnd();
    return;
  }
  // Here the facade raises nothing: the channel has to report begin and end through
  // InvokeOnCloudArchiveSyncBegin and InvokeOnCloudArchiveSyncEnd.
  if (_sdk) _sdk->CloudArchive_UploadSync();
}
void KorvaneSdk::MPush_ReqItems(const std::string& planId, int count, Callback<const MPushReqItemsData&> success,
                                Callback<std::string> fail) {
  if (_sdk) _sdk->MPush_ReqItems(planId, count, std::move(success), std::move(fail));
}
void KorvaneSdk::MPush_ClickItem(const MPushContent& content, Action success, Callback<std::string> fail) {
  if (_sdk) _sdk->MPush_ClickItem(content, std::move(success), std::move(fail));
}
void KorvaneSdk::OrvelApi_User(const std::string& route, const engine::json::Json& body,
                               Callback<const OrvelApiResponse<>&> response, Callback<std::string> fail) {
  if (_sdk) _sdk->OrvelApi_User(route, body, std::move(response), std::move(fail));
}
bool KorvaneSdk::GetSpecialGameSwitch() { return _sdk && _sdk->GetSpecialGameSwitch(); }
bool KorvaneSdk::IsEnterFromSidebar() { return _sdk && _sdk->IsEnterFromSidebar(); }
bool KorvaneSdk::IsSupportSidebar() { return _sdk && _sdk->IsSupportSidebar(); }
void KorvaneSdk::NavigateToSidebar(Action success, Callback<std::string> fail) {
  if (_sdk) _sdk->NavigateToSidebar(std::move(success), std::move(fail));
}
bool KorvaneSdk::CanShareVideoToRank() { return _sdk && _sdk->CanShareVideoToRank(); }
void KorvaneSdk::ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                  const std::vector<std::string>& topics,
                                  Callback<const ShareAppSuccessResult&> success, Callback<std::string> fail,
                                  Action cancel) {
  // Success, failure and cancelling are separate answers; the order of the callbacks has to match
  // the channel's signature, where cancel comes last.
  if (_sdk) _sdk->ShareVideoToRank(title, desc, tag, topics, std::move(success), std::move(fail), std::move(cancel));
}
void KorvaneSdk::RequestVideoLikeRank(const std::string& tag, Callback<const VideoRankRsp&> success,
                                      Callback<std::string> fail, int numOfTop, RankType rankType, bool showToast) {
  if (_sdk) _sdk->RequestVideoLikeRank(tag, std::move(success), std::move(fail), numOfTop, rankType, showToast);
}
void KorvaneSdk::RequestVideoTimeRank(const std::string& tag, Callback<const VideoRankRsp&> success,
                                      Callback<std::string> fail, int numOfTop, bool showToast) {
  if (_sdk) _sdk->RequestVideoTimeRank(tag, std::move(success), std::move(fail), numOfTop, showToast);
}
void KorvaneSdk::NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete) {
  if (_sdk) _sdk->NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}
}  // namespace Korvane

// Defined between the two namespace blocks because VideoRankItem lives in the global namespace.
// The item supplies its own videoId, and Instance creates the facade if there is none yet.
void VideoRankItem::NavigateToVideoView(std::function<void()> success, std::function<void()> fail,
                                        std::function<void()> complete) const {
  Korvane::KorvaneSdk::Instance().NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}

namespace Korvane {

std::vector<std::string> KorvaneSdk::GetAAAndroidBundleFiles() {
  // An empty list stands for no SDK as well as for no files, so callers can loop over the result
  // without a check.
  return _sdk ? _sdk->GetAAAndroidBundleFiles() : std::vector<std::string>{};
}
std::vector<std::string> KorvaneSdk::GetAndroidAssetsFiles(const std::string& dir) {
  return _sdk ? _sdk->GetAndroidAssetsFiles(dir) : std::vector<std::string>{};
}
void KorvaneSdk::ShowPrivacy() {
  if (_sdk) _sdk->ShowPrivacy();
}
bool KorvaneSdk::IsEURegion() { return _sdk && _sdk->IsEURegion(); }
void KorvaneSdk::GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived) {
  if (_sdk) _sdk->GetGameJson(matchVersion, std::move(onDataReceived));
}
bool KorvaneSdk::IsSupportPrivacyBtn() { return _sdk && _sdk->IsSupportPrivacyBtn(); }
void KorvaneSdk::OpenWifiSettings() {
  if (_sdk) _sdk->OpenWifiSettings();
}
void KorvaneSdk::OpenPhoneSettings() {
  if (_sdk) _sdk->OpenPhoneSettings();
}
void KorvaneSdk::PhoneVibrate(int type) {
  if (_sdk) _sdk->PhoneVibrate(type);
}
void KorvaneSdk::GetFeatureWhitelist(Callback<const std::vector<std::string>&> success, Action fail) {
  if (_sdk) _sdk->GetFeatureWhitelist(std::move(success), std::move(fail));
}
void KorvaneSdk::SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action) {
  if (_sdk) _sdk->SetImRankData(imRankData, std::move(action));
}
void KorvaneSdk::ShowImRankList(const ImRankListInfo& imRankListInfo, Callback<bool, std::string> action) {
  if (_sdk) _sdk->ShowImRankList(imRankListInfo, std::move(action));
}
void KorvaneSdk::RequestAssetDelivery(const std::string& packName, Callback<std::string, std::string> action) {
  if (_sdk) _sdk->RequestAssetDelivery(packName, std::move(action));
}
std::string KorvaneSdk::GetAssetPath(const std::string& packName) { return _sdk ? _sdk->GetAssetPath(packName) : ""; }
void KorvaneSdk::RemovePack(const std::string& packName) {
  if (_sdk) _sdk->RemovePack(packName);
}
void KorvaneSdk::CancelPack(const std::string& packName) {
  if (_sdk) _sdk->CancelPack(packName);
}
// Without an SDK the result is a value-initialised DeviceInfo, which the caller cannot tell from a
// channel's answer with the same contents.
DeviceInfo KorvaneSdk::GetDeviceInfo() { return _sdk ? _sdk->GetDeviceInfo() : DeviceInfo{}; }
void KorvaneSdk::GetSubsidyInfo(Callback<const SubsidyInfoResult&> success, Callback<std::string> fail) {
  if (_sdk) _sdk->GetSubsidyInfo(std::move(success), std::move(fail));
}
// The fallback is a default rectangle and not the full screen, so layout code should check for it
// before fitting anything into it.
engine::Rect KorvaneSdk::GetSafeArea() { return _sdk ? _sdk->GetSafeArea() : engine::Rect{}; }
void KorvaneSdk::ShowRewardInters(const std::string& sceneName, Action success, Action fail) {
  if (_sdk) _sdk->ShowRewardInters(sceneName, std::move(success), std::move(fail));
}
bool KorvaneSdk::HasRewardInters() { return _sdk && _sdk->HasRewardInters(); }

// ---- the layer's utilities ----

namespace {
// A coroutine: both parameters are taken by value and so live in its frame across the wait.
// References to the caller's variables could dangle by the time it resumes.
engine::Routine WaitThen(float time, Action callback) {
  co_await engine::WaitForSeconds{time};
  if (callback) callback();
}
}  // namespace

// Returns at once; the routine started on this component runs the callback later. An empty
// callback is allowed and simply ends the wait.
void KorvaneSdk::WaitTo(float time, Action callback) { StartRoutine(WaitThen(time, std::move(callback))); }

// Whole seconds from the world's clock, so a world with a controlled clock also controls the
// stamps that GetUrl builds in.
int64_t KorvaneSdk::TimeStampNow() { return engine::World::Current().clock().UnixSeconds(); }

// The stamp changes once a second: two calls within the same second give the same text, a later
// one a different address.
std::string KorvaneSdk::GetUrl(const std::string& url) { return fmt::format("{0}?={1}", url, TimeStampNow()); }

}  // namespace Korvane
