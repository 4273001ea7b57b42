/*
 * Defines the one interface through which callers reach a channel, as an abstract class with
 * overridable defaults. A caller hands its listener to OnCreate, which stores it and starts the
 * channel; InitSdk then reports through its two callbacks. After that a caller usually asks a Has,
 * Can or IsSupport query before it uses the matching action, and results come back through
 * callbacks. A channel must implement OnCreate and InitSdk and overrides just the features its
 * host offers.
 */
#pragma once
// The base of every channel SDK: the whole interface of the platform SDK layer towards
// advertising, login, sharing, recording, analytics, rankings, cloud archives, device facts and
// host features, each with a default that says the channel does not support it.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/json.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "platform/sdk/ClassRegistry.hpp"
#include "platform/sdk/SdkTypes.hpp"

// Declared in the global namespace and pulled into Korvane below. The name is enough for the
// reference and the Ref in this header; code that calls the client needs its full definition.
class XHttpClient;

namespace Korvane {

class BaskSdkListener;
using ::XHttpClient;

// Channels derive from this class. Overriding one overload of a name hides its other overloads in
// the derived class, so a channel that overrides a single DotEvent, DoEventMultiple or OnCreate
// needs a using declaration if the rest are to be called on the derived type. Calls through
// BaseSdk are not affected.
class BaseSdk : public ReflectedClass {
 public:
  ~BaseSdk() override = default;

  // Shared with whoever created the listener, and null until OnCreate has been given one, so code
  // that may run earlier has to test it.
  std::shared_ptr<BaskSdkListener> SdkListener;

  // Stores the listener, then runs the channel's own start.
  void OnCreate(std::shared_ptr<BaskSdkListener> sdkListener) {
    // Stored before the virtual start runs, so that the channel's OnCreate can already use
    // SdkListener. With the two lines swapped, a channel that reports during its start would find
    // the previous listener or null.
    SdkListener = std::move(sdkListener);
    OnCreate();
  }
  // Called from the overload above. Call that one from outside, since calling this one directly
  // leaves SdkListener as it was.
  virtual void OnCreate() = 0;
  virtual void InitSdk(Action success, Action fail) = 0;

  // Login.
  virtual void LoginGoogle(Callback<std::string, std::string> success, Action fail);
  // Login and LoginGoogle call neither callback by default, so a channel that offers login must
  // override them and answer on each path.
  virtual void Login(Action success, Action fail);

  // Rewarded video and interstitial.
  virtual void ShowVideo(const std::string& sceneName, Action success, Action fail);
  // Keep this in step with ShowVideo: a channel that overrides one should override the other, or
  // callers will be told there is no video while one could be shown.
  virtual bool HasVideo();
  virtual bool IsClickTriggerVideo();
  virtual bool HasInters();
  // An override has to run onClose even when it shows nothing, because callers continue from
  // there, as the default does.
  virtual void ShowInters(const std::string& scene, Action onClose);
  // Callers may rely on onShow coming before onClose; an override should keep that order.
  virtual void ShowInterstitial(const std::string& sceneName, Action onShow, Action onClose);

  // Banner and other ad forms.
  virtual void ShowBanner(BannerType bannerType);
  virtual void HideBanner();
  // The ad forms below come in groups of a query, a show and a hide. Overriding only the show call
  // leaves the query answering false, so callers that ask first won't use it.
  virtual bool HasBigNative();
  virtual void HideBigNative();
  virtual void ShowBigNative(const std::string& scene);
  virtual bool HasNative();
  virtual void ShowNativeAd(const std::string& scene);
  virtual void HideNative();
  virtual void ShowFloatIconAd(float posX, float posY);
  virtual void HideFloatIcon();
  virtual void ShowCustomAd(int type, float x, float y);
  virtual void HideCustomAd(int type);
  virtual void ShowCustomAdPos(const std::string& sceneId, float pivotX, float pivotY, float x, float y);
  virtual void HideCustomAdPos(const std::string& sceneId);
  virtual bool GetTemplateAdFlag();
  virtual void ShowTemplateAd(const std::string& scene);
  virtual void HideTemplateAd();
  virtual bool GetNativeIconFlag();
  virtual void ShowNativeIcon(const std::string& scene, float spx, float spy);
  virtual void HideNativeIcon();
  virtual bool GetBlockFlag();
  virtual void ShowBlock(const std::string& scene);
  virtual void HideBlock();
  virtual bool GetNavigateBoxBannerFlag();
  virtual void ShowNavigateBoxBanner(const std::string& scene);
  virtual void HideNavigateBoxBanner();
  virtual bool GetPatchAdFlag();
  // The default does no range check on the position and size and only logs them, so an override
  // must settle for itself what it accepts.
  virtual void ShowPatchAd(const std::string& scene, PatchAdType type, float xNormalize, float yNormalize,
                           float widthNormalize, float heightNormalize);
  virtual void HidePatchAd();
  virtual void SetADLoadingState(bool isOn);

  // Exit and channel.
  virtual bool IsSupportExitRetention();
  virtual void PopUpExitRetention();
  // False by default, which leaves the caller to offer its own way out before it calls Exit.
  virtual bool HasExit();
  // Ends the application by default; an override replaces that completely.
  virtual void Exit();
  virtual ChannelName GetChannelName();
  virtual bool HasGameCounsel();
  virtual void OpenReview();
  virtual void OpenNativeReview();
  virtual void OpenStore(const std::string& pkm);

  // Device.
  virtual std::string GetNetWorkCountryIso();
  virtual DeviceType GetDeviceType();
  // NO means unreachable. UnKnown is what a reachable network gives by default, so it mustn't be
  // handled as offline.
  virtual NetworkType GetNetworkType();
  // The default here, in GetSdkUID and in GetDeviceUniqueID is the same device identifier. A
  // channel with real accounts overrides the first two, and code that stores data by user must
  // expect them to differ then.
  virtual std::string GetSDKUserID();
  virtual std::string GetSdkUID();
  virtual std::string GetDeviceUniqueID();
  virtual engine::Vec2 GetMiniGameScreenSize();

  // Recording.
  virtual bool CanRecord();
  virtual bool StartRecord();
  virtual bool StopRecord();
  virtual float GetRecordDuration();
  virtual bool CanShareRecord();
  // At most one of the three callbacks fits an outcome: shared, failed with a reason, or cancelled
  // by the user. The default fails.
  virtual void ShareRecord(Action success, Callback<std::string> fail, Action cancel, const std::string& title,
                           const std::vector<std::string>& topics);
  virtual void ClearRecord();

  // Host features.
  virtual void OpenCustomerService(Action success, Action fail);
  virtual bool HasCustomerService();
  virtual bool IsSupportShortcut();
  virtual void CreateShortcut(Action success, Action fail);
  virtual bool IsSupportCommonUse();
  virtual void AddCommonUse(Action success, Action fail);

  // Gift codes.
  virtual void Gift(const std::string& giftCode);
  // Ask this before Gift, which has no callback to report that a code was refused.
  virtual bool CanGift();

  // Analytics.
  virtual void DotEvent(const std::string& eventName, const std::string& field, const std::string& value,
                        EventLevel level);
  // Pass the exact type: a double argument fits int and float equally well, so the call doesn't
  // compile. Write 0.5f, not 0.5.
  virtual void DotEvent(const std::string& eventName, const std::string& field, int value, EventLevel level);
  virtual void DotEvent(const std::string& eventName, const std::string& field, float value, EventLevel level);
  virtual void DoEventMultipleWithLevel(const std::string& eventName, EventLevel level,
                                        const std::vector<KVValue>& keyValues);
  // Has no level parameter; the default logs it at Level_0. Use the next overload or
  // DoEventMultipleWithLevel to choose one.
  virtual void DoEventMultiple(const std::string& eventName, const std::vector<KVValue>& keyValues);
  virtual void DoEventMultiple(const std::string& eventName, const KVItems& items, EventLevel level);
  virtual void SetUserProperty(const std::vector<KVValue>& data);
  virtual void SetUserProperty(const KVItems& items);
  virtual void TrackUserProperty(const KVItems& items);
  virtual void Track(const std::string& eventName, const KVItems& items, EventLevel level);

  // Sharing and social.
  virtual void Share(const ShareDictionary& dictionary, Action success, Callback<int, std::string> fail);
  virtual void ShareApp(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId,
                        Action result);
  virtual void SetShareStyle(const std::string& title, const std::string& imageUrl, const std::string& imageUrlId);
  virtual void ShareAppWithQuery(const std::string& title, const std::string& imageUrl,
                                 const std::string& imageUrlId, const std::string& query, Action success);
  virtual void ShareAppWithTask(const std::string& title, const std::string& imageUrl,
                                const std::string& imageUrlId, const std::string& taskId, const std::string& ext,
                                Action success);
  // The default returns a simulated button and not null. An override should return an object as
  // well, so that callers can go on without a test.
  virtual std::shared_ptr<IGameClubButton> CreateGameClubButton(int left, int top, int width, int height,
                                                                const std::string& imageUrl);
  virtual void GetWxGameClubData(const std::vector<std::pair<int64_t, std::string>>& dataTypeList,
                                 Callback<const std::vector<GameClubDataByType>&> success,
                                 Callback<std::string> fail);
  virtual void UploadShareTask(const std::string& taskId, const std::string& fromUid, const std::string& ext,
                               Action success, Callback<std::string> fail);
  virtual void GetShareTaskDetail(const std::string& taskId,
                                  Callback<const std::vector<ShareTaskDetailInfo>&> success,
                                  Callback<std::string> fail);
  virtual void GetRankData(const RankData& rankData, Callback<const std::vector<RankResponseInfo>&> success,
                           Callback<std::string> fail);
  virtual void UploadUserRankData(const UpScore& upScore, Action success, Callback<std::string> fail);
  // One callback for success and absence: an empty string means there is no remote configuration.
  virtual void RequestRemoteConfig(Callback<std::string> complete);

  // Mini-game host audio and other analytics.
  virtual void PlayMiniGameBgm(const std::string& url);
  virtual void StopMiniGameBgm();
  virtual void UmaTrackEvent(const std::string& eventId);
  virtual void UmaTrackEvent(const std::string& eventId, const std::vector<KVValue>& keyValues);

  // HTTP and toast (the layer's own services).
  virtual void HttpPost(const std::string& url, const std::string& data,
                        Callback<const HttpPostSuccessResult&> success, Callback<std::string> fail,
                        const Headers& header, int timeOut);
  virtual void HttpGet(const std::string& url, Callback<const HttpGetSuccessResult&> success,
                       Callback<std::string> fail, const Headers& header, int timeOut);
  virtual int ShowToast(const std::string& text, bool blocksRaycasts, float duration);

  // Cloud archive.
  virtual void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  virtual void CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success, Callback<std::string> fail);
  virtual void CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                                    Callback<std::string> fail);
  // Has no callback, so a caller can't learn here whether the content was kept. The default only
  // logs the key and version.
  virtual void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  virtual void CloudArchive_UploadSync();

  // Network facts (the layer's own services).
  virtual bool IsSeaApp();
  virtual void GetNTP(Callback<int64_t> success, Callback<std::string> fail);
  virtual void GetIp(Callback<std::string> success, Callback<std::string> fail);
  virtual void GetArea(Callback<const AreaData&> success, Callback<std::string> fail);

  // More games and pushes.
  virtual bool HasMoreGame();
  virtual void OpenMoreGame();
  virtual void MPush_ReqItems(const std::string& planId, int count, Callback<const MPushReqItemsData&> success,
                              Callback<std::string> fail);
  virtual void MPush_ClickItem(const MPushContent& content, Action success, Callback<std::string> fail);
  virtual void OrvelApi_User(const std::string& route, const engine::json::Json& body,
                             Callback<const OrvelApiResponse<>&> response, Callback<std::string> fail);
  virtual bool GetSpecialGameSwitch();

  // Host sidebar and video rankings.
  virtual bool IsEnterFromSidebar();
  virtual bool IsSupportSidebar();
  virtual void NavigateToSidebar(Action success, Callback<std::string> fail);
  virtual bool CanShareVideoToRank();
  virtual void ShareVideoToRank(const std::string& title, const std::string& desc, const std::string& tag,
                                const std::vector<std::string>& topics,
                                Callback<const ShareAppSuccessResult&> success, Callback<std::string> fail,
                                Action cancel);
  virtual void RequestVideoLikeRank(const std::string& tag, Callback<const VideoRankRsp&> success,
                                    Callback<std::string> fail, int numOfTop, RankType rankType, bool showToast);
  virtual void RequestVideoTimeRank(const std::string& tag, Callback<const VideoRankRsp&> success,
                                    Callback<std::string> fail, int numOfTop, bool showToast);
  // Complete runs after either outcome; the default runs fail first and complete second.
  virtual void NavigateToVideoView(const std::string& videoId, Action success, Action fail, Action complete);

  // Asset packs, privacy and settings.
  virtual std::vector<std::string> GetAAAndroidBundleFiles();
  // Empty on platforms other than Android by default, so an empty list doesn't prove that the
  // folder is empty.
  virtual std::vector<std::string> GetAndroidAssetsFiles(const std::string& dir);
  virtual void ShowPrivacy();
  virtual bool IsEURegion();
  virtual void GetGameJson(const std::string& matchVersion, Callback<std::string> onDataReceived);
  virtual bool IsSupportPrivacyBtn();
  virtual void OpenWifiSettings();
  virtual void OpenPhoneSettings();
  virtual void PhoneVibrate(int type);
  virtual void GetFeatureWhitelist(Callback<const std::vector<std::string>&> success, Action fail);
  // Answers with a success flag and a text in one callback, unlike the separate success and fail
  // callbacks used elsewhere.
  virtual void SetImRankData(const ImRankData& imRankData, Callback<bool, std::string> action);
  virtual void ShowImRankList(const ImRankListInfo& imRankListInfo, Callback<bool, std::string> action);
  // The callback has no flag; two empty strings are the default's way to say that nothing was
  // delivered.
  virtual void RequestAssetDelivery(const std::string& packName, Callback<std::string, std::string> action);
  // An empty string means no path is known for the pack, so test it before building a file name
  // from it.
  virtual std::string GetAssetPath(const std::string& packName);
  virtual void RemovePack(const std::string& packName);
  virtual void CancelPack(const std::string& packName);
  virtual DeviceInfo GetDeviceInfo();
  virtual void GetSubsidyInfo(Callback<const SubsidyInfoResult&> success, Callback<std::string> fail);
  virtual engine::Rect GetSafeArea();
  // Success is the point at which a reward may be given; an override must not call it for an ad
  // that was closed early or failed.
  virtual void ShowRewardInters(const std::string& sceneName, Action success, Action fail);
  virtual bool HasRewardInters();

 protected:
  // Protected because only a channel class is meant to build this part; the pure virtual methods
  // already rule out an object of BaseSdk itself.
  BaseSdk() = default;
  // The channel SDK's own HTTP client, made on first use; it survives scene loads.
  XHttpClient& GetXHttpClient();

 private:
  // Private, so channels reach the client through GetXHttpClient and can't touch the reference
  // before it has been made.
  engine::Ref<XHttpClient> _httpClient;
  // Expires with the channel SDK, for answers that come after it.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

// How the layer writes an identifier into a diagnostic line: its length only, never the text.
std::string Hidden(std::string_view secret);

}  // namespace Korvane
