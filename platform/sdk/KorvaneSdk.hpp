/*
 * Declares a facade component that game code calls instead of a concrete channel class. Calls come
 * in through the single instance and go to the one BaseSdk object it owns. Results come back
 * through the callbacks passed with each call or, for channels that report to the facade, through
 * callbacks kept in its fields. The event slots, switches, instance reference and mutex are
 * static, so they belong to the program rather than to one facade object. Start-up is private and
 * is triggered by the first use of the instance, after which the bound SDK can be reached.
 */
#pragma once
// The one entry point of the platform SDK layer: binds the channel SDK that the application
// configuration's channel names and forwards every operation to it.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/GameAction.hpp"
#include "platform/sdk/BaseSdk.hpp"
#include "platform/sdk/KorvaneADListener.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

// A forward declaration is enough here because the class below holds just a reference to the
// server. A source file that calls into the server needs its full definition.
class LocalHostCloudArchiveServer;

// One row of the channel table. The archive flag defaults to false, so a row that leaves it out
// counts as a channel without a cloud archive and leads to the local simulator.
struct SDKBindingItem {
  // Plain text: C++ cannot construct a class from its name, so a new row does not by itself make a
  // new channel class available.
  std::string ClassFullName;
  bool IsSupportCloudArchive = false;
  std::string Abbreviation;
};

// As a component it belongs to a scene object, whose lifetime is separate from the static
// reference to it. Non-static operations need the instance, while the static ones can be called
// before it exists or after it has been forgotten.
class KorvaneSdk : public engine::Component {
 public:
  static constexpr const char* GIFT_RESULT_CLASS_NAME = "Korvane.KorvaneSdkGiftResult";
  // The marker file that opens the layer's debug mode.
  static constexpr const char* DEBUG_MARKER_FILE = "korvanesdk_debug.bin";

  // The single facade, made and started on first use.
  static KorvaneSdk& Instance();
  // Lets code ask about the facade without the creation that Instance() would trigger, which
  // matters while a scene is being torn down.
  static bool HasInstance();
  // Forgets the single instance; its scene object stays.
  static void SetInstanceNull();
  // Test fixtures call this with every fresh world.
  static void ResetStatics();

  // The fixed channel binding table.
  static const std::map<AppChannel, SDKBindingItem>& _SdkBindings();
  // Returns a pointer into the shared table, not a copy. The pointer type leaves room for null, so
  // test it before reading a field.
  static const SDKBindingItem* BindingOf(AppChannel channel);

  // Writes to the engine log only while the layer's debug mode is on.
  static void Log(std::string_view conent);
  // One variable for the whole program, off at start, so Log stays silent until it is switched on.
  // It is a plain bool without synchronisation: do not write it on one thread while another logs.
  static inline bool LOG_MODE = false;
  static inline bool UserPropertyIsEnable = true;

  // The event slots are static, so handlers are tied to the class and not to a facade object.
  // Dropping the instance does not by itself detach them; a handler that captures a shorter-lived
  // object must be removed before that object dies.
  static inline EventSlot<> OnVideoRewardSuccessEvent;
  static inline EventSlot<bool> OnIOSPauseGameEvent;
  static inline EventSlot<> OnRecordCompleteEvent;
  static inline EventSlot<> OnCloudArchiveSyncBeginEvent;
  static inline EventSlot<> OnCloudArchiveSyncEndEvent;

  AppChannel Channel() const;
  // Constant false whatever the channel, so a branch guarded by it is not taken.
  bool IsDevelopment() const { return false; }
  void Build() {}
  std::string GetVersionCode();
  // Whether the bound channel lacks a cloud archive, so the local simulator serves.
  static bool UseLocalHostCloudArchiveServer();

  // The bound channel SDK; null before the facade starts.
  BaseSdk* Sdk() const { return _sdk.get(); }

  // What the game uses.
  void InitSdk(Action success, Action fail);
  void Login(Action success, Action fail);
  bool GetVideoFlag();
  // The facade has one pair of slots for video callbacks, not a queue. If video A is shown and
  // then video B before A has reported, a result delivered through the facade reaches B's
  // callbacks.
  void ShowVideo(const std::string& sceneName, Action success, Action fail);
  bool GetIntersFlag();
  void ShowInters(const std::string& sceneName, Action onClose);
  void ShowBanner(BannerType bannerType);
  void HideBanner();
  ChannelName GetChannelName();
  bool HasMoreGame();
  void OpenMoreGame();

  // Entry points of channels that report results to the facade instead of the callbacks.
  void OnRewardVideoCallBack(bool success);
  // Takes no argument, so the callback to run has to come from the facade's stored state. A show
  // call must therefore have filled that state first.
  void InvokeVideoSuccess();
  void InvokeVideoFail();
  void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);
  void OnExtraCallBack(CallBackCode code, const std::string& data);
  // Static, like the two archive notifications below, because the event slots it serves are static
  // too: platform code can raise it without creating the facade.
  static void InvokeIOSPauseEvent(bool isPause);
  static void InvokeOnCloudArchiveSyncBegin();
  static void InvokeOnCloudArchiveSyncEnd();

  // The rest of the channel interface, forwarded; with no channel SDK they do nothing and give
  // false, 0 or empty.
  void LoginGoogle(Callback<std::string, std::string> success, Action fail);
  bool HasVideo();
  bool IsClickTriggerVideo();
  bool HasInters();
  bool HasBigNative();
  void HideBigNative();
  void ShowBigNative();
  void ShowBigNative(const std::string& scene);
  bool HasNative();
  void ShowNativeAd(const std::string& scene);
  void HideNative();
  void ShowFloatIconAd(float posX, float posY);
  void HideFloatIcon();
  void ShowCustomAd(int type, float x, float y);
  void HideCustomAd(int type);
  void ShowCustomAdPos(const std::string& sceneId, PivotType pivot, float x, float y);
  // Chosen over the overload above by argument count: a PivotType and two coordinates, or four
  // floats. Both are hidden by scene id, so keep the string used to show the ad.
  void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
  void HideCustomAdPos(const std::string& sceneId);
  bool GetTemplateAdFlag();
  void ShowTemplateAd(const std::string& scene);
  void HideTemplateAd();
  bool GetNativeIconFlag();
  void ShowNativeIcon(const std::string& scene, float spx, float spy);
  void HideNativeIcon();
  bool GetBlockFlag();
  void ShowBlock(const std::string& scene);
  void HideBlock();
  bool GetNavigateBoxBannerFlag();
  void ShowNavigateBoxBanner(const std::string& scene);
  void HideNavigateBoxBanner();
  bool GetPatchAdFlag();
  // The last four arguments share one type, so the compiler cannot catch a swapped position and
  // size.
  void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                   float widthNormalize, float heightNormalize);
  void HidePatchAd();
  void SetADLoadingState(bool isOn);
  bool IsSupportExitRetention();
  void PopUpExitRetention();
  bool HasExit();
  void Exit();
  bool HasGameCounsel();
  void OpenReview();
  void OpenNativeReview();
  void OpenStore(const std::string& pkm);
  std::string GetNetWorkCountryIso();
  DeviceType GetDeviceType();
  NetworkType GetNetworkType();
  std::string GetSDKUserID();
  std::string GetSdkUID();
  std::string GetDeviceUniqueID();
  engine::Vec2 GetMiniGameScreenSize();
  bool CanRecord();
  bool StartRecord();
  bool StopRecord();
  float GetRecordDuration();
  bool CanShareRecord();
  // Three separate outcomes: a user who backs out is reported through cancel, not fail, so a
  // caller that waits for an end must handle all three.
  void ShareRecord(Action success, Callback<std::string> fail, Action cancel, const std::string& title,
                   const std::vector<std::string>& topics);
  void ClearRecord();
  void OpenCustomerService(Action success, Action fail);
  bool HasCustomerService();
  bool IsSupportShortcut();
  void CreateShortcut(Action success, Action fail);
  bool IsSupportCommonUse();
  void AddCommonUse(Action success, Action fail);
  void Gift(const std::string& giftCode);
  bool CanGift();
  void Track(const std::string& eventName, const std::string& field, const KVValue& value, EventLevel level);
  void Track(const std::string& eventName, const KVItems& items, EventLevel level);
  // The type of the value picks the overload: 3 goes to int, 1.5f to float and a quoted text to
  // string. A plain 1.5 is a double, which converts equally well to int and float, so the call
  // does not compile without the f suffix or a cast.
  void DotEvent(const std::string& eventName, const std::string& field, const std::string& value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
  void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level, const std::vector<KVValue>& keyValues);
  void DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues);
  void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  void SetUserProperty(const std::vector<KVValue>& data);
  void SetUserProperty(const KVItems& items);
  void TrackUserProperty(const KVItems& items);
  void TrackUserProperty(const std::string& property, const KVValue& value);
  void Share(const ShareDictionary& dictionary, Action success, Callback<int, std::string> fail);
  void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId, Action result);
  void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  void ShareAppWithQuery(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                         const std::string& query, Action success);
  void ShareAppWithTask(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        const std::string& taskId, const std::string& ext, Action success);
  // The result is empty when no channel SDK is bound, so check it before use.
  std::shared_ptr<IGameClubButton> CreateGameClubButton(int left, int top, int width, int height,
                                                        const std::string& imageUrl);
  void GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                         Callback<const std::vector<GameClubDataByType>&> success, Callback<std::string> fail);
  void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext, Action success,
                       Callback<std::string> fail);
  void GetShareTaskDetail(const std::string& taskId, Callback<const std::vector<ShareTaskDetailInfo>&> success,
                          Callback<std::string> fail);
  void GetRankData(const RankData& rankData, Callback<const std::vector<RankResponseInfo>&> success,
                   Callback<std::string> fail);
  void UploadUserRankData(const UpScore& upScore, Action success, Callback<std::string> fail);
  // There is no failure callback. With no channel SDK the call does nothing, so complete does not
  // run either; do not block start-up on it alone. The timeout is a float here but an int in the
  // HTTP calls, where 1.5 would be cut to 1.
  void RequestRemoteConfig(Callback<std::string> complete, float timeOut);
  void PlayMiniGameBgm(const std::string& url);
  void StopMiniGameBgm();
  void UmaTrackEvent(const std::string& eventId);
  void UmaTrackEvent(const std::string& eventId, const std::vector<KVValue>& keyValues);
  void HttpPost(const std::string& url, const std::string& data, Callback<const HttpPostSuccessResult&> success,
                Callback<std::string> fail, const Headers& header, int timeOut);
  void HttpGet(const std::string& url, Callback<const HttpGetSuccessResult&> success, Callback<std::string> fail,
               const Headers& header, int timeOut);
  int ShowToast(const std::string& text, bool blocksRaycasts, float duration);
  void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  // The result arrives by const reference. Copy whatever is needed after the callback returns
  // instead of keeping the reference.
  void CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success, Callback<std::string> fail);
  void CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                            Callback<std::string> fail);
  // Unlike the read calls, this takes no callbacks and returns nothing, so the caller cannot learn
  // from it whether the write succeeded.
  void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  void CloudArchive_UploadSync();
  bool IsSeaApp();
  void GetNTP(Callback<int64_t> success, Callback<std::string> fail);
  void GetIp(Callback<std::string> success, Callback<std::string> fail);
  void GetArea(Callback<const AreaData&> success, Callback<std::string> fail);
  void MPush_ReqItems(const std::string& planId, int count, Callback<const MPushReqItemsData&> success,
                      Callback<std::string> fail);
  void MPush_ClickItem(const MPushContent& content, Action success, Callback<std::string> fail);
  // The empty angle brackets select the template's default payload type.
  void OrvelApi_User(const std::string& route, const engine::json::Json& body,
                     Callback<const OrvelApiResponse<>&> response, Callback<std::string> fail);
  bool GetSpecialGameSwitch();
  bool IsEnterFromSidebar();
  bool IsSupportSidebar();
  void NavigateToSidebar(Action success, Callback<std::string> fail);
  bool CanShareVideoToRank();
  void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                        const std::vector<std::string>& topics, Callback<const ShareAppSuccessResult&> success,
                        Callback<std::string> fail, Action cancel);
  void RequestVideoLikeRank(const std::string& tag, Callback<const VideoRankRsp&> success, Callback<std::string> fail,
                            int numOfTop, RankType rankType, bool showToast);
  void RequestVideoTimeRank(const std::string& tag, Callback<const VideoRankRsp&> success, Callback<std::string> fail,
                            int numOfTop, bool showToast);
  void NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete);
  std::vector<std::string> GetAAAndroidBundleFiles();
  std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  void ShowPrivacy();
  bool IsEURegion();
  void GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived);
  bool IsSupportPrivacyBtn();
  void OpenWifiSettings();
  void OpenPhoneSettings();
  void PhoneVibrate(int type);
  void GetFeatureWhitelist(Callback<const std::vector<std::string>&> success, Action fail);
  void SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action);
  void ShowImRankList(const ImRankListInfo& imRankListInfo, Callback<bool, std::string> action);
  void RequestAssetDelivery(const std::string& packName, Callback<std::string, std::string> action);
  // Gives an empty string when no channel SDK is bound, so test for that before building a file
  // path from it. The pack name is the key shared by the request, path, remove and cancel calls.
  std::string GetAssetPath(const std::string& packName);
  void RemovePack(const std::string& packName);
  void CancelPack(const std::string& packName);
  DeviceInfo GetDeviceInfo();
  void GetSubsidyInfo(Callback<const SubsidyInfoResult&> success, Callback<std::string> fail);
  engine::Rect GetSafeArea();
  void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
  bool HasRewardInters();

  // The layer's utilities.
  void WaitTo(float time, Action callback);
  // A single callback and no failure path: the caller has to judge the outcome from the map it
  // receives.
  void LoadCdnConfig(const std::string& url, Callback<const std::map<std::string, engine::json::Json>&> complete,
                     int timeOut);
  static std::string GetUrl(const std::string& url);
  static int64_t TimeStampNow();

  // The callbacks of the last video and interstitial, for channels that report to the facade.
  Action _videoSuccess, _videoFail;
  Action _intersClose, _interOnShow;

 private:
  void Init();
  void InitializeLocalHostCloudArchiveServer();
  void TryOpenDebugMode();
  void BuildSdkInstance();

  // Sole owner of the channel object. Sdk() hands out a borrowed pointer, which must not be
  // deleted or kept beyond the facade's life.
  std::unique_ptr<BaseSdk> _sdk;
  // Shared ownership lets the listener outlive this field while another holder still has a copy.
  std::shared_ptr<BaskSdkListener> _sdkListener;
  engine::Ref<LocalHostCloudArchiveServer> _localHostCloudArchiveServer;
  engine::Ref<XHttpClient> _httpClient;

  static inline engine::Ref<KorvaneSdk> _instance;
  // Static because it must exist before any instance does. It is not recursive: code holding it
  // must not call anything that locks it again on the same thread.
  static inline std::mutex _lock;
};

}  // namespace Korvane
