/*
 * Supplies what the SDK layer does when a channel leaves a method alone. Small helpers write a
 * diagnostic line and, where the method has a failure callback, the default usually runs it with a
 * short text; capability queries answer false. The callbacks run here are called directly, before
 * the method returns, so a caller must be ready for its answer during the call. Some defaults do
 * real work instead: they read the device, the screen and the Android asset list from the current
 * world, or quit the application.
 */
#include "platform/sdk/BaseSdk.hpp"

#include <fmt/format.h>

#include <set>

#include "engine/log.hpp"
#include "platform/sdk/AndroidActivityBridge.hpp"
#include "platform/sdk/KorvaneADListener.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/PlayAssetDeliveryPaths.hpp"

namespace Korvane {

namespace {
// Puts the class tag in front and sends the text through KorvaneSdk::Log, so the defaults share
// one prefix and one way out.
void Line(std::string_view text) { KorvaneSdk::Log(fmt::format("[BaseSdk] {}", text)); }
// Logs and answers in one expression, which lets a capability query be a single return statement.
// The logged text says that false is the default return.
bool False(std::string_view op) {
  Line(fmt::format("{} 默认返回:false", op));
  return false;
}
// The logged words mean "empty implementation". Without args the line ends there; with them they
// follow after a space. HideBanner gives "HideBanner  空实现！", and ShowBlock with scene "home" gives
// "ShowBlock  空实现！ scene：home".
void Empty(std::string_view op, std::string_view args = {}) {
  Line(args.empty() ? fmt::format("{}  空实现！", op) : fmt::format("{}  空实现！ {}", op, args));
}
// The text announces that the failure callback is being triggered, but this helper only logs. A
// default that uses it has to run its own failure callback afterwards, or the line would be
// untrue.
void Unsupported(std::string_view op) { Line(fmt::format("{} 不支持！ 触发失败回调", op)); }
// Callers may pass an empty callback, so it is tested before the call.
void Fail(const Action& fail) {
  if (fail) fail();
}
// The same guard for failure callbacks that take a reason; text becomes the std::string the
// callback receives.
void Fail(const Callback<std::string>& fail, const char* text) {
  if (fail) fail(text);
}
// Builds the argument text shared by the event defaults, so the single-field, list and items forms
// log in one layout: name, level by its name, then the items as JSON.
std::string Analytics(const std::string& eventName, EventLevel level, const KVItems& items) {
  return fmt::format("eventName：{} level：{} items：{}", eventName, NameOf(level), ToJsonText(items));
}
// Looks the current world up at each call and stores nothing, so a default works with whichever
// world is current at that moment.
engine::World& World() { return engine::World::Current(); }
}  // namespace

// Counts with size(), which is bytes and not letters for non-ASCII text. "abc123" gives "<6 chars
// hidden>", and an empty value gives "<0 chars hidden>", so a log still shows that an identifier
// was absent.
std::string Hidden(std::string_view secret) { return fmt::format("<{} chars hidden>", secret.size()); }

// Neither callback runs in the two login defaults. A caller that waits for an answer before going
// on needs a channel that overrides them.
void BaseSdk::LoginGoogle(Callback<std::string, std::string>, Action) { Empty("LoginGoogle"); }
void BaseSdk::Login(Action, Action) { Empty("Login"); }

// Success is left unnamed and is not called, so a reward tied to it is not granted. The failure
// callback is the caller's answer.
void BaseSdk::ShowVideo(const std::string& sceneName, Action, Action fail) {
  Line(fmt::format("ShowVideo 空实现！sceneName：{} 触发失败回调", sceneName));
  Fail(fail);
}
bool BaseSdk::HasVideo() { return False("HasVideo"); }
bool BaseSdk::IsClickTriggerVideo() { return False("IsClickTriggerVideo"); }
bool BaseSdk::HasInters() { return False("HasInters"); }
// Nothing is shown, yet onClose runs, so a flow that continues when the ad closes goes on at once.
void BaseSdk::ShowInters(const std::string& scene, Action onClose) {
  Line(fmt::format("ShowInters  空实现！ sceneName：{}", scene));
  Line("ShowInters  触发onclose");
  if (onClose) onClose();
}
// Plays the whole sequence in the order a shown ad would have, onShow before onClose. Both lines
// are written before either callback runs, and they appear even when a callback is empty.
void BaseSdk::ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose) {
  Line(fmt::format("ShowInterstitial 空实现！sceneName：{}", sceneName));
  Line("ShowInterstitial  onShow");
  Line("ShowInterstitial  onClose");
  if (onShow) onShow();
  if (onClose) onClose();
}

// From here to SetADLoadingState the show and hide defaults only log their arguments, and the
// matching Has and Flag queries answer false. A caller that asks first therefore doesn't reach the
// show call.
void BaseSdk::ShowBanner(BannerType bannerType) { Empty("ShowBanner", "bannerType：" + NameOf(bannerType)); }
void BaseSdk::HideBanner() { Empty("HideBanner"); }
bool BaseSdk::HasBigNative() { return False("HasBigNative"); }
void BaseSdk::HideBigNative() { Empty("HideBigNative"); }
void BaseSdk::ShowBigNative(const std::string& scene) { Empty("ShowBigNative", "scene：" + scene); }
bool BaseSdk::HasNative() { return False("HasNative"); }
void BaseSdk::ShowNativeAd(const std::string& scene) { Empty("ShowNativeAd", "scene：" + scene); }
void BaseSdk::HideNative() { Empty("HideNative"); }
void BaseSdk::ShowFloatIconAd(float posX, float posY) {
  Empty("ShowFloatIconAd", fmt::format("posX：{} posY：{}", posX, posY));
}
void BaseSdk::HideFloatIcon() { Empty("HideFloatIcon"); }
void BaseSdk::ShowCustomAd(int type, float x, float y) { Empty("ShowCustomAd", fmt::format("type：{} x：{} y：{}", type, x, y)); }
void BaseSdk::HideCustomAd(int type) { Empty("HideCustomAd", fmt::format("type：{}", type)); }
void BaseSdk::ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y) {
  Empty("ShowCustomAdPos", fmt::format("sceneId：{} pivotX：{} pivotY：{} x：{} y：{}", sceneId, pivotX, pivotY, x, y));
}
void BaseSdk::HideCustomAdPos(const std::string& sceneId) { Empty("HideCustomAdPos", "sceneId：" + sceneId); }
bool BaseSdk::GetTemplateAdFlag() { return False("GetTemplateAdFlag"); }
void BaseSdk::ShowTemplateAd(const std::string& scene) { Empty("ShowTemplateAd", "scene：" + scene); }
void BaseSdk::HideTemplateAd() { Empty("HideTemplateAd"); }
bool BaseSdk::GetNativeIconFlag() { return False("GetNativeIconFlag"); }
void BaseSdk::ShowNativeIcon(const std::string& scene, float spx, float spy) {
  Empty("ShowNativeIcon", fmt::format("scene：{} spx：{} spy：{}", scene, spx, spy));
}
void BaseSdk::HideNativeIcon() { Empty("HideNativeIcon"); }
bool BaseSdk::GetBlockFlag() { return False("GetBlockFlag"); }
void BaseSdk::ShowBlock(const std::string& scene) { Empty("ShowBlock", "scene：" + scene); }
void BaseSdk::HideBlock() { Empty("HideBlock"); }
bool BaseSdk::GetNavigateBoxBannerFlag() { return False("GetNavigateBoxBannerFlag"); }
void BaseSdk::ShowNavigateBoxBanner(const std::string& scene) { Empty("ShowNavigateBoxBanner", "scene：" + scene); }
void BaseSdk::HideNavigateBoxBanner() { Empty("HideNavigateBoxBanner"); }
bool BaseSdk::GetPatchAdFlag() { return False("GetPatchAdFlag"); }
void BaseSdk::ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                          float widthNormalize, float heightNormalize) {
  // The patch type is cast to int, so the line shows its number, while ShowBanner shows its type
  // by name.
  Empty("ShowPatchAd", fmt::format("scene：{} type：{} x：{} y：{} width：{} height：{}", scene, int(type), xNormalize,
                                   yNormalize, widthNormalize, heightNormalize));
}
void BaseSdk::HidePatchAd() { Empty("HidePatchAd"); }
void BaseSdk::SetADLoadingState(bool isOn) { Empty("SetADLoadingState", fmt::format("isOn：{}", isOn)); }

bool BaseSdk::IsSupportExitRetention() { return False("IsSupportExitRetention"); }
void BaseSdk::PopUpExitRetention() { Empty("PopUpExitRetention"); }
// False tells the caller that the channel brings no exit dialog of its own; it doesn't stop Exit
// below from working.
bool BaseSdk::HasExit() {
  Line("HasExit 默认返回：false");
  return false;
}
// Unlike its neighbours this default acts: it quits through the current world. An override that
// still wants the application to close must do that itself or call this one.
void BaseSdk::Exit() {
  Line("Exit 调用 Application.Quit 退出游戏");
  World().Quit();
}
ChannelName BaseSdk::GetChannelName() {
  Line("GetChannelName 未实现！  默认返回:Unknown");
  return ChannelName::Unknown;
}
bool BaseSdk::HasGameCounsel() { return False("HasGameCounsel"); }
void BaseSdk::OpenReview() { Empty("OpenReview"); }
void BaseSdk::OpenNativeReview() { Empty("OpenNativeReview"); }
void BaseSdk::OpenStore(const std::string& pkm) { Empty("OpenStore", "pkm：" + pkm); }

// The answer is the literal word "unknown" and not an empty string, so code that tests for a
// country has to compare with that word.
std::string BaseSdk::GetNetWorkCountryIso() {
  Line("GetNetWorkCountryIso 不支持！返回:unknown");
  return "unknown";
}
// Starts from UnKnown and changes it only for the iOS and Android players, so another platform
// keeps UnKnown instead of being taken for a phone.
DeviceType BaseSdk::GetDeviceType() {
  DeviceType type = DeviceType::UnKnown;
  switch (World().device().platform) {
    case engine::RuntimePlatform::IPhonePlayer: type = DeviceType::Ios; break;
    case engine::RuntimePlatform::Android: type = DeviceType::Android; break;
    default: break;
  }
  Line(fmt::format("GetDeviceType result：{}", NameOf(type)));
  return type;
}
NetworkType BaseSdk::GetNetworkType() {
  // No reachable network is the one definite answer here, and it returns without a log line. When
  // the network is reachable the kind stays UnKnown, so a caller must read UnKnown as connected
  // and not as offline.
  if (!World().device().networkReachable) return NetworkType::NO;
  Line(fmt::format("GetNetworkType result：{}", NameOf(NetworkType::UnKnown)));
  return NetworkType::UnKnown;
}
// The device's identifier is an account key: lines show its length only.
std::string BaseSdk::GetSDKUserID() {
  // This getter and the two below return the same device identifier. The reference avoids a copy
  // for the log line; the return makes the caller's own copy.
  const std::string& id = World().device().uniqueIdentifier;
  Line("GetSDKUserID result：" + Hidden(id));
  return id;
}
std::string BaseSdk::GetSdkUID() {
  const std::string& id = World().device().uniqueIdentifier;
  Line("GetSdkUID result：" + Hidden(id));
  return id;
}
std::string BaseSdk::GetDeviceUniqueID() {
  const std::string& id = World().device().uniqueIdentifier;
  Line("GetDeviceUniqueID result：" + Hidden(id));
  return id;
}
// Reports the current screen's width and height as floats; a channel whose host gives the game
// another area overrides it.
engine::Vec2 BaseSdk::GetMiniGameScreenSize() {
  const engine::Screen& screen = engine::Screen::Of(World());
  engine::Vec2 size(float(screen.width()), float(screen.height()));
  Line(fmt::format("GetMiniGameScreenSize result:({}, {})", size.x, size.y));
  return size;
}

// Recording is refused at each step: the queries, start and stop answer false and the duration is
// zero, so a caller that checks StartRecord won't wait for a clip.
bool BaseSdk::CanRecord() { return False("CanRecord"); }
bool BaseSdk::StartRecord() { return False("StartRecord"); }
bool BaseSdk::StopRecord() { return False("StopRecord"); }
float BaseSdk::GetRecordDuration() {
  Line("GetRecordDuration 不支持！返回0");
  return 0;
}
bool BaseSdk::CanShareRecord() { return False("CanShareRecord"); }
// Only the failure callback runs, with "no support"; the unnamed success and cancel callbacks stay
// silent. The title goes to the log, the topics don't.
void BaseSdk::ShareRecord(Action, Callback<std::string> fail, Action, const std::string& title,
                          const std::vector<std::string>&) {
  Unsupported("ShareRecord title：" + title);
  Fail(fail, "no support");
}
void BaseSdk::ClearRecord() { Empty("ClearRecord"); }

// This default, CreateShortcut and AddCommonUse follow one pattern: log, then fail without a
// reason, since their failure callback takes no argument.
void BaseSdk::OpenCustomerService(Action, Action fail) {
  Unsupported("OpenCustomerService");
  Fail(fail);
}
bool BaseSdk::HasCustomerService() { return False("HasCustomerService"); }
bool BaseSdk::IsSupportShortcut() { return False("IsSupportShortcut"); }
void BaseSdk::CreateShortcut(Action, Action fail) {
  Unsupported("CreateShortcut");
  Fail(fail);
}
bool BaseSdk::IsSupportCommonUse() { return False("IsSupportCommonUse"); }
void BaseSdk::AddCommonUse(Action, Action fail) {
  Unsupported("AddCommonUse");
  Fail(fail);
}

// A gift code is a redeemable secret: the line does not show it.
void BaseSdk::Gift(const std::string& giftCode) { Empty("Gift", "giftCode：" + Hidden(giftCode)); }
bool BaseSdk::CanGift() { return False("CanGift"); }

// The three overloads differ only in the value's type. Each wraps field and value as a single
// item, so the value reaches ToJsonText through KVItems and is not turned into text first.
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                       EventLevel level) {
  Empty("DotEvent", Analytics(eventName, level, KVItems{{field, value}}));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level) {
  Empty("DotEvent", Analytics(eventName, level, KVItems{{field, value}}));
}
void BaseSdk::DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level) {
  Empty("DotEvent", Analytics(eventName, level, KVItems{{field, value}}));
}
void BaseSdk::DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                       const std::vector<KVValue>& keyValues) {
  // The list is converted to KVItems first, so this form logs like the overload that takes items
  // directly.
  Empty("DoEventMultipleWithLevel", Analytics(eventName, level, ObjectsToKvItems(keyValues)));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues) {
  // This signature has no level, so Level_0 is filled in.
  Empty("DoEventMultiple", Analytics(eventName, EventLevel::Level_0, ObjectsToKvItems(keyValues)));
}
void BaseSdk::DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level) {
  Empty("DoEventMultiple", Analytics(eventName, level, items));
}
void BaseSdk::SetUserProperty(const std::vector<KVValue>& data) {
  // User properties have neither event name nor level, so these defaults skip Analytics and log
  // the items alone.
  Empty("SetUserProperty", "items：" + ToJsonText(ObjectsToKvItems(data)));
}
void BaseSdk::SetUserProperty(const KVItems& items) { Empty("SetUserProperty", "items：" + ToJsonText(items)); }
void BaseSdk::TrackUserProperty(const KVItems& items) { Empty("TrackUserProperty", "items：" + ToJsonText(items)); }
void BaseSdk::Track(const std::string& eventName, const KVItems& items, EventLevel level) {
  Empty("Track", Analytics(eventName, level, items));
}

// This failure callback takes a code as well as a reason: it receives -1 and a text that means
// sharing is not supported.
void BaseSdk::Share(const ShareDictionary&, Action, Callback<int, std::string> fail) {
  Unsupported("Share");
  if (fail) fail(-1, "不支持分享");
}
// The four share defaults from here only log, and the callback of those that have one isn't
// called, so a caller can't mistake the silence for a finished share.
void BaseSdk::ShareApp(const std::string& title, const std::string&, const std::string&, Action) {
  Empty("ShareApp", "title：" + title);
}
void BaseSdk::SetShareStyle(const std::string& title, const std::string&, const std::string&) {
  Empty("SetShareStyle", "title：" + title);
}
void BaseSdk::ShareAppWithQuery(const std::string& title, const std::string&, const std::string&,
                                const std::string& query, Action) {
  Empty("ShareAppWithQuery", fmt::format("title：{} query：{}", title, query));
}
void BaseSdk::ShareAppWithTask(const std::string& title, const std::string&, const std::string&,
                               const std::string& taskId, const std::string&, Action) {
  Empty("ShareAppWithTask", fmt::format("title：{} taskId：{}", title, taskId));
}
std::shared_ptr<IGameClubButton> BaseSdk::CreateGameClubButton(int left, int top, int width, int height,
                                                               const std::string& imageUrl) {
  Line(fmt::format("CreateGameClubButton 不支持！返回模拟按钮 left：{} top：{} width:{} height：{} imageUrl：{}", left, top,
                   width, height, imageUrl));
  return std::make_shared<SimpleGameClubButton>();
}
void BaseSdk::GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>&,
                                Callback<const std::vector<GameClubDataByType>&>, Callback<std::string> fail) {
  Unsupported("GetWxGameClubData");
  Fail(fail, "no support");
}
void BaseSdk::UploadShareTask(const std::string& taskId, const std::string&, const std::string&, Action,
                              Callback<std::string> fail) {
  Unsupported("UploadShareTask taskId：" + taskId);
  // The reason reads "not support" here and "no support" in others of these defaults, so callers
  // should treat it as text to show or log and not compare it with a fixed string.
  Fail(fail, "not support");
}
void BaseSdk::GetShareTaskDetail(const std::string& taskId, Callback<const std::vector<ShareTaskDetailInfo>&>,
                                 Callback<std::string> fail) {
  Unsupported("GetShareTaskDetail taskId：" + taskId);
  Fail(fail, "not support");
}
void BaseSdk::GetRankData(const RankData&, Callback<const std::vector<RankResponseInfo>&>,
                          Callback<std::string> fail) {
  Unsupported("GetRankData");
  Fail(fail, "no support");
}
void BaseSdk::UploadUserRankData(const UpScore&, Action, Callback<std::string> fail) {
  Unsupported("UploadUserRankData");
  Fail(fail, "no support");
}
// There is no failure callback, so the answer is an empty string: a caller has to treat empty text
// as no remote configuration and keep its own values.
void BaseSdk::RequestRemoteConfig(Callback<std::string> complete) {
  Line("RequestRemoteConfig  不支持！ 返回空");
  if (complete) complete("");
}

void BaseSdk::PlayMiniGameBgm(const std::string& url) { Empty("PlayMiniGameBgm", "url：" + url); }
void BaseSdk::StopMiniGameBgm() { Empty("StopMiniGameBgm"); }
void BaseSdk::UmaTrackEvent(const std::string& eventId) { Empty("UmaTrackEvent", "eventId：" + eventId); }
void BaseSdk::UmaTrackEvent(const std::string& eventId, const std::vector<KVValue>& keyValues) {
  Empty("UmaTrackEvent", fmt::format("eventId：{} items：{}", eventId, ToJsonText(ObjectsToKvItems(keyValues))));
}

// Reports success although this class keeps no archive, which lets a start-up sequence pass. The
// key and data requests below then fail, so success here doesn't promise that data can be read.
void BaseSdk::CloudArchive_Initialize(Action success, Callback<std::string>) {
  Line("CloudArchive_Initialize  默认初始化成功！");
  if (success) success();
}
void BaseSdk::CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&>, Callback<std::string> fail) {
  Unsupported("CloudArchive_GetKeys");
  Fail(fail, "no support");
}
void BaseSdk::CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&>,
                                   Callback<std::string> fail) {
  Unsupported("CloudArchive_GetData key：" + key);
  Fail(fail, "no support");
}
// The archive's content is the player's data: the line names the key only.
void BaseSdk::CloudArchive_SetData(const std::string& key, int64_t version, const std::string&) {
  // Nothing is stored, and the method has no callback to say so; a later CloudArchive_GetData on
  // this default still fails.
  Empty("CloudArchive_SetData", fmt::format("key：{} version：{}", key, version));
}
void BaseSdk::CloudArchive_UploadSync() { Empty("CloudArchive_UploadSync"); }

bool BaseSdk::HasMoreGame() { return False("HasMoreGame"); }
void BaseSdk::OpenMoreGame() { Empty("OpenMoreGame"); }
void BaseSdk::MPush_ReqItems(const std::string& planId, int count, Callback<const MPushReqItemsData&>,
                             Callback<std::string> fail) {
  // The plan and count go into the operation's name, since Unsupported takes a single text and
  // puts its own words after it.
  Unsupported(fmt::format("MPush_ReqItems planId：{} count：{}", planId, count));
  Fail(fail, "no support");
}
void BaseSdk::MPush_ClickItem(const MPushContent&, Action, Callback<std::string> fail) {
  Unsupported("MPush_ClickItem");
  Fail(fail, "no support");
}
void BaseSdk::OrvelApi_User(const std::string& route, const engine::json::Json&, Callback<const OrvelApiResponse<>&>,
                            Callback<std::string> fail) {
  // Logs the route only; the request body is left out of the line.
  Unsupported("OrvelApi_User route：" + route);
  Fail(fail, "no support");
}
bool BaseSdk::GetSpecialGameSwitch() { return False("GetSpecialGameSwitch"); }

bool BaseSdk::IsEnterFromSidebar() { return False("IsEnterFromSidebar"); }
bool BaseSdk::IsSupportSidebar() { return False("IsSupportSidebar"); }
void BaseSdk::NavigateToSidebar(Action, Callback<std::string> fail) {
  Unsupported("NavigateToSidebar");
  Fail(fail, "not support");
}
bool BaseSdk::CanShareVideoToRank() { return False("CanShareVideoToRank"); }
// Success and cancel stay silent and only the failure callback runs. A caller that hides a waiting
// screen must do so on failure too.
void BaseSdk::ShareVideoToRank(const std::string& title, const std::string&, const std::string& tag,
                               const std::vector<std::string>&, Callback<const ShareAppSuccessResult&>,
                               Callback<std::string> fail, Action) {
  Unsupported(fmt::format("ShareVideoToRank title：{} tag：{}", title, tag));
  Fail(fail, "not support");
}
// The count, the rank type and the toast flag are ignored; both ranking requests log the tag and
// fail with the same reason.
void BaseSdk::RequestVideoLikeRank(const std::string& tag, Callback<const VideoRankRsp&>, Callback<std::string> fail,
                                   int, RankType, bool) {
  Unsupported("RequestVideoLikeRank tag：" + tag);
  Fail(fail, "not support");
}
void BaseSdk::RequestVideoTimeRank(const std::string& tag, Callback<const VideoRankRsp&>, Callback<std::string> fail,
                                   int, bool) {
  Unsupported("RequestVideoTimeRank tag：" + tag);
  Fail(fail, "not support");
}
void BaseSdk::NavigateToVideoView(const std::string&, Action, Action fail, Action complete) {
  Line("NavigateToVideoView 不支持，返回失败");
  // Complete follows fail, so clean-up placed in complete runs after the failure was handled. Each
  // is tested on its own, so a missing fail callback doesn't suppress complete.
  if (fail) fail();
  if (complete) complete();
}

// Keeps the names that end in ".bundle", drops repeats and preserves the order of first
// appearance. A listing of a.bundle, notes.json, b.bundle, a.bundle gives a.bundle, b.bundle.
std::vector<std::string> BaseSdk::GetAAAndroidBundleFiles() {
  std::vector<std::string> out;
  std::set<std::string> seen;
  // The listing goes through a virtual method, so a channel that overrides GetAndroidAssetsFiles
  // changes this result too. The suffix is tested before the insert, which keeps other files out
  // of the set.
  for (const std::string& name : GetAndroidAssetsFiles(PlayAssetDeliveryPaths::kBundleFolder))
    if (name.ends_with(".bundle") && seen.insert(name).second) out.push_back(name);
  return out;
}
std::vector<std::string> BaseSdk::GetAndroidAssetsFiles(const std::string& dir) {
  // The bridge is made only on Android; elsewhere the list is empty, and the bundle query above is
  // then empty as well.
  if (World().device().platform != engine::RuntimePlatform::Android) return {};
  return AndroidActivityBridge().ListAssets(dir);
}
void BaseSdk::ShowPrivacy() { Empty("ShowPrivacy"); }
bool BaseSdk::IsEURegion() { return False("IsEURegion"); }
// The data callback isn't called, so code that needs the JSON must not wait for it on a channel
// without its own version.
void BaseSdk::GetGameJson(const std::string& matchVersion, Callback<std::string>) {
  Empty("GetGameJson", "matchVersion：" + matchVersion);
}
bool BaseSdk::IsSupportPrivacyBtn() { return False("IsSupportPrivacyBtn"); }
void BaseSdk::OpenWifiSettings() { Empty("OpenWifiSettings"); }
void BaseSdk::OpenPhoneSettings() { Empty("OpenPhoneSettings"); }
void BaseSdk::PhoneVibrate(int type) { Empty("Vibrate", fmt::format("type：{}", type)); }
void BaseSdk::GetFeatureWhitelist(Callback<const std::vector<std::string>&>, Action fail) {
  Unsupported("GetFeatureWhitelist");
  Fail(fail);
}
// One callback carries both outcomes here and in ShowImRankList: false with the reason. Callers
// must look at the flag, since being called doesn't mean success.
void BaseSdk::SetImRankData(const ImRankData&, Callback<bool, std::string> action) {
  Line("SetImRankData 空实现!");
  if (action) action(false, "SetImRankData 空实现!");
}
void BaseSdk::ShowImRankList(const ImRankListInfo&, Callback<bool, std::string> action) {
  Line("ShowImRankList 空实现!");
  if (action) action(false, "ShowImRankList 空实现!");
}
void BaseSdk::RequestAssetDelivery(const std::string&, Callback<std::string, std::string> action) {
  Line("RequestAssetDelivery 空实现!");
  // This callback has no success flag, so the default answers with two empty strings; a caller
  // recognises the missing pack by the empty values.
  if (action) action("", "");
}
// An empty path means there is no pack, and this default returns it without a log line.
std::string BaseSdk::GetAssetPath(const std::string&) { return ""; }
void BaseSdk::RemovePack(const std::string& packName) { Empty("RemovePack", "packName：" + packName); }
void BaseSdk::CancelPack(const std::string& packName) { Empty("CancelPack", "packName：" + packName); }
DeviceInfo BaseSdk::GetDeviceInfo() {
  DeviceInfo info;
  // The device identifier fills the GAID field, and the other fields keep the values a new
  // DeviceInfo has. Code that needs a true advertising identifier must use a channel that supplies
  // one.
  info.GAID = World().device().uniqueIdentifier;
  Line("GetDeviceInfo GAID默认取SystemInfo.deviceUniqueIdentifier:" + Hidden(info.GAID));
  return info;
}
void BaseSdk::GetSubsidyInfo(Callback<const SubsidyInfoResult&>, Callback<std::string> fail) {
  Unsupported("GetSubsidyInfo");
  Fail(fail, "not support");
}
// Passes on the safe area of the current world's screen, so layouts get a usable rectangle even
// when the channel adds nothing.
engine::Rect BaseSdk::GetSafeArea() {
  engine::Rect area = engine::Screen::Of(World()).safeArea();
  Line(fmt::format("GetSafeArea=(x:{}, y:{}, width:{}, height:{})", area.x, area.y, area.width, area.height));
  return area;
}
// As with ShowVideo, success isn't called, so no reward follows; the caller learns the outcome
// from the failure callback.
void BaseSdk::ShowRewardInters(const std::string& sceneName, Action, Action fail) {
  Unsupported("ShowRewardInters sceneName：" + sceneName);
  Fail(fail);
}
bool BaseSdk::HasRewardInters() { return False("HasRewardInters"); }

}  // namespace Korvane
