// The platform SDK layer: the channel binding, the base defaults, the publisher adapter with its
// relays and one-shot holders, the test channel and the local cloud archive.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation_ad.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "platform/sdk/AndroidActivityBridge.hpp"
#include "platform/sdk/AppConfig.hpp"
#include "platform/sdk/ChannelSdks.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/LocalHostCloudArchiveServer.hpp"
#include "platform/sdk/VeyPublisher.hpp"
#include "support/GameFixture.hpp"

using namespace Korvane;
using testing_support::GameWorld;

namespace {

// A build configured for another channel while it lives.
struct Configured {
  // Create this before the first KorvaneSdk::Instance() of a test, because the facade picks its
  // channel when it starts.
  explicit Configured(AppConfigAsset asset) { AppConfig::UseForTests(asset); }
  explicit Configured(AppChannel channel) {
    AppConfigAsset asset;
    asset.CHANNEL = channel;
    AppConfig::UseForTests(asset);
  }
  // The override is shared state, so it is dropped here to keep it from reaching the next test.
  ~Configured() { AppConfig::ResetStatics(); }
};

// Only root objects are searched, and each match adds one because the comparison converts to 0 or
// 1.
int ObjectsNamed(engine::World& world, const char* name) {
  int n = 0;
  for (engine::GameObject* go : world.RootObjects()) n += go->name() == name;
  return n;
}

// One expected row: the class bound to the channel, whether the channel brings its own cloud
// archive, and the short form used in the version code.
struct BindingCase {
  AppChannel channel;
  const char* className;
  bool cloudArchive;
  const char* abbreviation;
};

// The fixed binding table; only two of its classes are part of this game.
const BindingCase kBindings[] = {
    {AppChannel::Vey, "Korvane.VeySdk", false, "a"},
    {AppChannel::Google, "Korvane.TeylGoogleSdk", false, "g"},
    {AppChannel::IOSInland, "Korvane.IOSSdkInstance", false, "ii"},
    {AppChannel::IOSOverseas, "Korvane.IOSSdkInstance", false, "io"},
    {AppChannel::ByteDanceMiniGame, "Korvane.ByteDanceSdk", true, "d"},
    {AppChannel::Test, "Korvane.KorvaneTestSdk", false, "t"},
    {AppChannel::WeChat, "Korvane.WXSdk", true, "w"},
    {AppChannel::ByteDanceMiniGameIOS, "Korvane.ByteDanceSdk", true, "di"},
    {AppChannel::OppoMini, "Korvane.OppoMiniSdk", true, "o"},
    {AppChannel::VivoMini, "Korvane.VivoMiniSdk", true, "v"},
    {AppChannel::SovikGoogle, "Korvane.SovikGoogleSdk", true, "g2"},
    {AppChannel::WeChat_Brim, "Korvane.WXBrimSdk", false, "w2"},
    {AppChannel::Vivo_Brim, "Korvane.VivoBrimSdk", false, "v2"},
    {AppChannel::Oppo_Brim, "Korvane.OppoBrimSdk", false, "o2"},
    {AppChannel::WeChat_Ulsdk, "Korvane.WXUlsdk", true, "w3"},
    {AppChannel::Vivo_Ulsdk, "Korvane.VivoUlsdk", true, "v3"},
    {AppChannel::Oppo_Ulsdk, "Korvane.OppoUlsdk", true, "o3"},
    {AppChannel::Douyin_Ulsdk_Android, "Korvane.DouyinUlsdk", true, "d2"},
    {AppChannel::Douyin_Ulsdk_IOS, "Korvane.DouyinUlsdk", true, "di2"},
    {AppChannel::IOS_Tamsel_China, "Korvane.IOSTamselSdk", false, "ixc"},
    {AppChannel::IOS_Tamsel_Sea, "Korvane.IOSTamselSdk", false, "ixs"},
    {AppChannel::Android_Light, "Korvane.LightSdk", false, "a2"},
    {AppChannel::Kuaishou_Ulsdk_Android, "Korvane.KuaishouUlsdk", true, "k"},
    {AppChannel::Huawei_Ulsdk, "Korvane.HuaweiUlsdk", true, "h"},
};

class Binding : public testing::TestWithParam<BindingCase> {};

// The row must be in the table even when its class is not in this build, so the row is checked
// first and the object really bound afterwards.
TEST_P(Binding, EachChannelBindsItsClassOrFallsBackAndRunsTheLocalArchiveWhenItHasNone) {
  const BindingCase& c = GetParam();
  GameWorld g;
  Configured config(c.channel);
  // The capture starts before the facade does, because the channel line and any binding error are
  // written during startup.
  engine::log::Capture cap;
  KorvaneSdk& sdk = KorvaneSdk::Instance();

  const SDKBindingItem* row = KorvaneSdk::BindingOf(c.channel);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->ClassFullName, c.className);
  EXPECT_EQ(row->IsSupportCloudArchive, c.cloudArchive);
  EXPECT_EQ(row->Abbreviation, c.abbreviation);
  // For Google the abbreviation is g, which gives 1.0.0.230830_g_release.
  EXPECT_EQ(sdk.GetVersionCode(), std::string("1.0.0.230830_") + c.abbreviation + "_release");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "[KorvaneSdk] Channel:" + NameOf(c.channel)));
  // The local archive object stands in only where the channel has none: Vey gets one, WeChat gets
  // zero.
  EXPECT_EQ(ObjectsNamed(g.world, "本地云存档模拟"), c.cloudArchive ? 0 : 1);

  BaseSdk* bound = sdk.Sdk();
  ASSERT_NE(bound, nullptr);
  if (c.channel == AppChannel::Vey) {
    // The cast checks the object's real type, since Sdk() only returns the base pointer.
    EXPECT_NE(dynamic_cast<VeySdk*>(bound), nullptr);
  } else if (c.channel == AppChannel::Test) {
    EXPECT_NE(dynamic_cast<KorvaneTestSdk*>(bound), nullptr);
  } else {
    // A class of another build: the game plays on with the fallback, and says why.
    EXPECT_NE(dynamic_cast<DemoSdk*>(bound), nullptr);
    // The error must name the class that could not be made, not just report that the fallback was
    // used.
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, c.className));
  }
  // This other error is for channels without a table row. Every case here has a row, so it must
  // not appear.
  EXPECT_FALSE(cap.Contains(engine::log::Level::Error, "未绑定SDK Class"));
}

// The channel names become test names, so they have to be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(Table, Binding, testing::ValuesIn(kBindings),
                         [](const testing::TestParamInfo<BindingCase>& info) { return NameOf(info.param.channel); });

TEST(KorvaneSdkBinding, TheTableHoldsEveryChannelOnce) {
  // The suite above finds a row for every case, and the cases name distinct channels, so equal
  // sizes leave no room for an extra row.
  EXPECT_EQ(KorvaneSdk::_SdkBindings().size(), std::size(kBindings));
}

TEST(KorvaneSdkBinding, AnUnboundChannelGetsTheFallbackWithAnErrorAndTheLocalArchive) {
  GameWorld g;
  // The number 99 has no row in the table, which takes the lookup down its other path: no class
  // name at all, instead of a class that is absent from the build.
  Configured config(AppChannel(99));
  engine::log::Capture cap;
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  EXPECT_NE(dynamic_cast<DemoSdk*>(sdk.Sdk()), nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "未绑定SDK Class Channel:99 采用默认实现：DemoSdk"));
  // With no row there is no abbreviation, and the word unknown takes its place.
  EXPECT_EQ(sdk.GetVersionCode(), "1.0.0.230830_unknown_release");
  EXPECT_EQ(ObjectsNamed(g.world, "本地云存档模拟"), 1);
  // The fallback logs in at once.
  int logins = 0;
  // The login is nested in the success callback of the initialisation, so one login shows that
  // both answered before InitSdk returned.
  sdk.InitSdk([&] { sdk.Login([&] { ++logins; }, nullptr); }, nullptr);
  EXPECT_EQ(logins, 1);
}

TEST(KorvaneSdkBinding, TheFirstUseMakesOneFacadeAndLaterUsesDoNotStartItAgain) {
  GameWorld g;
  engine::log::Capture cap;
  KorvaneSdk& first = KorvaneSdk::Instance();
  KorvaneSdk& second = KorvaneSdk::Instance();
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(KorvaneSdk::HasInstance());
  EXPECT_EQ(ObjectsNamed(g.world, "KorvaneSdk"), 1);
  int channelLines = 0;
  // A second start would write the channel line again, so counting that line shows how often
  // startup ran.
  for (const auto& line : cap.Lines()) channelLines += line.text == "[KorvaneSdk] Channel:Vey";
  EXPECT_EQ(channelLines, 1);
  // The shipped configuration is a new asset's.
  EXPECT_EQ(first.GetVersionCode(), "1.0.0.230830_a_release");
  EXPECT_EQ(first.Channel(), AppChannel::Vey);
}

TEST(KorvaneSdkBinding, TheVersionCodeJoinsVersionDateChannelAndBuildType) {
  GameWorld g;
  // The date part is left at its default, so the parts join as 2.1, then .230830, then _t, then
  // _beta.
  AppConfigAsset asset;
  asset.VERSION = "2.1";
  asset.CHANNEL = AppChannel::Test;
  asset.BUILD_TYPE = BuildType::Beta;
  Configured config(asset);
  EXPECT_EQ(KorvaneSdk::Instance().GetVersionCode(), "2.1.230830_t_beta");
}

TEST(KorvaneSdkBinding, AMalformedConfigurationIsLoggedAndReadAsANewAsset) {
  engine::log::Capture cap;
  // The text lacks its closing brace and has a string where the channel number belongs. Parse does
  // not throw but returns a complete default asset.
  AppConfigAsset a = AppConfig::Parse("{\"CHANNEL\": \"six\"");
  EXPECT_EQ(a.CHANNEL, AppChannel::Vey);
  EXPECT_EQ(a.VERSION, "1.0.0");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "[AppConfig]"));
  // Well-formed text is still honoured, and the channel is stored as a number, with 6 meaning
  // Test.
  EXPECT_EQ(AppConfig::Parse("{\"CHANNEL\":6,\"VERSION\":\"3.0\"}").CHANNEL, AppChannel::Test);
}

// ---- the debug marker ----

struct MarkerCase {
  const char* name;
  engine::RuntimePlatform platform;
  int levelsUp;  // where the marker lies above the data folder; -1: nowhere
  bool debug;
};
// GoogleTest uses this to print a failing case by name; without it the struct would be shown as
// raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
class DebugMarker : public testing::TestWithParam<MarkerCase> {};

TEST_P(DebugMarker, TheMarkerFileOpensTheLayersOwnLogLines) {
  const MarkerCase& c = GetParam();
  namespace fs = std::filesystem;
  // The process id and the case name keep the folders of parallel runs and of different cases
  // apart.
  const fs::path root = fs::temp_directory_path() / ("bunfort-marker-" + std::to_string(::getpid()) + c.name);
  // The folder is deep enough to climb four levels and stay inside the test's own root: from files
  // the path goes through d, c and b to a.
  const fs::path data = root / "a" / "b" / "c" / "d" / "files";
  fs::create_directories(data);
  fs::path at = data;
  for (int i = 0; i < c.levelsUp; ++i) at = at.parent_path();
  // The file is created empty, so its presence alone has to switch the mode on. The temporary
  // stream closes at the end of the statement, before the facade looks.
  if (c.levelsUp >= 0) std::ofstream(at / "korvanesdk_debug.bin") << "";
  GameWorld g;
  // The platform and the data path must be in place before the facade is first used, because the
  // search for the marker depends on both.
  g.world.device().platform = c.platform;
  g.world.device().persistentDataPath = data.string();
  engine::log::Capture cap;
  KorvaneSdk::Instance().GetVersionCode();
  EXPECT_EQ(KorvaneSdk::LOG_MODE, c.debug);
  // The call trace must appear exactly when the mode is on, so this checks the effect of the
  // switch as well as its value.
  EXPECT_EQ(cap.Contains("[SDK调用成功] GetVersionCode result：1.0.0.230830_a_release"), c.debug);
  fs::remove_all(root);
}

// Two cases do have a marker and still expect false: one lies at a level that is skipped, the
// other is on a platform that does not look.
INSTANTIATE_TEST_SUITE_P(Cases, DebugMarker,
                         testing::Values(MarkerCase{"NoMarker", engine::RuntimePlatform::Android, -1, false},
                                         MarkerCase{"InTheDataFolder", engine::RuntimePlatform::Android, 0, true},
                                         MarkerCase{"FourLevelsUp", engine::RuntimePlatform::Android, 4, true},
                                         MarkerCase{"TwoLevelsUpIsNotLookedAt", engine::RuntimePlatform::Android, 2,
                                                    false},
                                         MarkerCase{"NotOnAndroid", engine::RuntimePlatform::Other, 0, false}),
                         [](const testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

// ---- the base defaults, through the fallback channel ----

struct DemoWorld {
  // Members are built in this order and destroyed in reverse. The world must exist and the channel
  // be set before sdk starts the facade, and the override ends before the world does.
  GameWorld g;
  Configured config{AppChannel(0)};
  KorvaneSdk& sdk = KorvaneSdk::Instance();
};

TEST(BaseSdkDefaults, TheFallbackHasNoVideoFailsAShowAndClosesAnInterstitialAtOnce) {
  DemoWorld w;
  std::vector<std::string> calls;
  EXPECT_FALSE(w.sdk.GetVideoFlag());
  w.sdk.ShowVideo("scene", [&] { calls.push_back("video success"); }, [&] { calls.push_back("video fail"); });
  w.sdk.ShowInters("scene", [&] { calls.push_back("inters closed"); });
  w.sdk.ShowInterstitial("scene", [&] { calls.push_back("shown"); }, [&] { calls.push_back("closed"); });
  // The list is complete as soon as the calls return, so every callback ran inside its own call.
  // The video ran only its failure callback, while the interstitial reported shown before closed.
  EXPECT_EQ(calls, (std::vector<std::string>{"video fail", "inters closed", "shown", "closed"}));
  EXPECT_FALSE(w.sdk.HasMoreGame());
  EXPECT_EQ(w.sdk.GetChannelName(), ChannelName::Unknown);
  EXPECT_FALSE(w.sdk.GetIntersFlag());
  EXPECT_FALSE(w.sdk.StopRecord());
  EXPECT_EQ(w.sdk.GetRecordDuration(), 0.0f);
  EXPECT_EQ(w.sdk.GetNetWorkCountryIso(), "unknown");
}

TEST(BaseSdkDefaults, OperationsWithAFailureCallbackFailOnceWithTheirTextAndNeverSucceed) {
  DemoWorld w;
  std::vector<std::string> fails;
  int successes = 0;
  auto text = [&](std::string t) { fails.push_back(t); };
  auto ok = [&] { ++successes; };
  w.sdk.ShareRecord(ok, text, nullptr, "title", {});
  w.sdk.CloudArchive_SetData("k", 1, "v");  // goes to the local archive, not to a failure
  w.sdk.UploadShareTask("task", "uid", "ext", ok, text);
  w.sdk.NavigateToSidebar(ok, text);
  w.sdk.Share({}, ok, [&](int code, std::string t) { fails.push_back(std::to_string(code) + " " + t); });
  w.sdk.OpenCustomerService(ok, [&] { fails.push_back("plain"); });
  // This call reports twice, first the failure and then the completion, so a caller can clean up
  // in the completion callback alone.
  w.sdk.NavigateToVideoView("id", ok, [&] { fails.push_back("fail"); }, [&] { fails.push_back("complete"); });
  w.sdk.GetFeatureWhitelist(nullptr, [&] { fails.push_back("whitelist"); });
  // The brackets make the two empty strings visible in the list as [].
  w.sdk.RequestAssetDelivery("pack", [&](std::string a, std::string b) { fails.push_back("[" + a + b + "]"); });
  // Eight failing calls leave nine entries, because the video view adds two. The archive call adds
  // none.
  EXPECT_EQ(fails, (std::vector<std::string>{"no support", "not support", "not support", "-1 不支持分享", "plain",
                                             "fail", "complete", "whitelist", "[]"}));
  EXPECT_EQ(successes, 0);
}

TEST(BaseSdkDefaults, ValueDefaultsComeFromTheDevice) {
  DemoWorld w;
  EXPECT_EQ(w.sdk.GetDeviceType(), DeviceType::UnKnown);
  EXPECT_EQ(w.sdk.GetNetworkType(), NetworkType::UnKnown);
  // The network state is read at the time of the call, so a change after startup shows in the next
  // answer.
  w.g.world.device().networkReachable = false;
  EXPECT_EQ(w.sdk.GetNetworkType(), NetworkType::NO);
  EXPECT_EQ(w.sdk.GetDeviceInfo().GAID, testing_support::kDeviceId);
  EXPECT_EQ(w.sdk.GetSDKUserID(), testing_support::kDeviceId);
  EXPECT_TRUE(w.sdk.GetAAAndroidBundleFiles().empty());
  w.g.world.device().platform = engine::RuntimePlatform::Android;
  EXPECT_EQ(w.sdk.GetDeviceType(), DeviceType::Android);
  // The folder holds a file of another type and a repeated name. Only names of bundles come back,
  // each once, in the order first met.
  AndroidPlayerActivity::Of(w.g.world).assetFolders["aa/Android"] = {"a.bundle", "catalog.json", "b.bundle",
                                                                     "a.bundle"};
  EXPECT_EQ(w.sdk.GetAAAndroidBundleFiles(), (std::vector<std::string>{"a.bundle", "b.bundle"}));
  // The starting text tells an empty answer apart from a callback that never ran.
  std::string remote = "unset";
  w.sdk.RequestRemoteConfig([&](std::string t) { remote = t; }, 5);
  EXPECT_EQ(remote, "");
  ASSERT_NE(w.sdk.CreateGameClubButton(1, 2, 3, 4, "url"), nullptr);
}

// The device id keys the player's account: even the debug lines show its length only.
TEST(BaseSdkDefaults, IdentifiersNeverReachTheLogEvenInDebugMode) {
  DemoWorld w;
  // The switch is static, so the test sets it directly and needs no marker file.
  KorvaneSdk::LOG_MODE = true;
  engine::log::Capture cap;
  w.sdk.GetSDKUserID();
  w.sdk.GetSdkUID();
  w.sdk.GetDeviceUniqueID();
  w.sdk.GetDeviceInfo();
  w.sdk.Gift("SECRET-GIFT");
  w.sdk.CloudArchive_SetData("save", 3, "the player's archive");
  // With an empty log the loop below would check nothing and still pass.
  ASSERT_FALSE(cap.Lines().empty());
  for (const auto& line : cap.Lines()) {
    EXPECT_EQ(line.text.find(testing_support::kDeviceId), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("SECRET-GIFT"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("the player's archive"), std::string::npos) << line.text;
  }
}

TEST(BaseSdkDefaults, TheLayersOwnLinesStayHiddenOutsideDebugMode) {
  DemoWorld w;
  // The capture starts after the world is built, so the lines written during startup do not count.
  engine::log::Capture cap;
  w.sdk.HideBanner();
  // The fallback answers a video with its failure callback, so this also shows that an empty
  // callback is tolerated.
  w.sdk.ShowVideo("scene", nullptr, nullptr);
  EXPECT_TRUE(cap.Lines().empty());
  KorvaneSdk::LOG_MODE = true;
  w.sdk.HideBanner();
  EXPECT_TRUE(cap.Contains("[BaseSdk] HideBanner  空实现！"));
}

// This state differs from the fallback channel: with no SDK bound, calls are dropped without
// running even the failure callback.
TEST(KorvaneSdkFacade, WithoutAChannelSdkNothingRunsAndTheDeviceAnswers) {
  GameWorld g;
  engine::GameObject& go = g.world.CreateObject("KorvaneSdk");
  KorvaneSdk& bare = go.AddComponent<KorvaneSdk>();  // never started: no channel SDK bound
  int calls = 0;
  bare.ShowVideo("s", [&] { ++calls; }, [&] { ++calls; });
  bare.InitSdk([&] { ++calls; }, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(bare.GetChannelName(), ChannelName::Unknown);
  EXPECT_FALSE(bare.HasMoreGame());
  EXPECT_FALSE(bare.GetVideoFlag());
  // Some answers differ from the fallback's: StopRecord gives true here and false there, and the
  // country is empty here instead of unknown.
  EXPECT_TRUE(bare.StopRecord());
  EXPECT_EQ(bare.GetNetWorkCountryIso(), "");
  EXPECT_EQ(bare.GetNetworkType(), NetworkType::UnKnown);
  EXPECT_EQ(bare.GetSDKUserID(), testing_support::kDeviceId);
  std::string remote = "unset";
  bare.RequestRemoteConfig([&](std::string t) { remote = t; }, 5);
  EXPECT_EQ(remote, "");
  // The pivot is checked even with no SDK bound, so 9 throws where the other calls are quietly
  // dropped.
  EXPECT_THROW(bare.ShowCustomAdPos("s", PivotType(9), 0, 0), std::invalid_argument);
}

TEST(KorvaneSdkFacade, TheLastVideoCallbacksAreKeptForChannelsThatReportToTheFacade) {
  GameWorld g;
  Configured config(AppChannel::Test);
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  std::vector<std::string> calls;
  sdk.ShowVideo("a", [&] { calls.push_back("first"); }, nullptr);
  // This show replaces the pair of callbacks kept from the first one. Each show also runs its own
  // success at once, because the test channel answers by itself.
  sdk.ShowVideo("b", [&] { calls.push_back("second"); }, [&] { calls.push_back("second fail"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  int rewarded = 0;
  // The listener is added after both shows, so it counts only what is reported to the facade
  // below.
  KorvaneSdk::OnVideoRewardSuccessEvent.Add(std::function<void()>([&] { ++rewarded; }));
  sdk.OnRewardVideoCallBack(true);
  sdk.OnRewardVideoCallBack(false);
  // The kept callbacks are not cleared by use: after the reported success, the reported failure
  // still finds the callback of the same show.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "second fail"}));
  // Of the two reports only the successful one raises the event.
  EXPECT_EQ(rewarded, 1);
  // The extra callback closes the last interstitial.
  sdk.ShowInterstitial("c", nullptr, [&] { calls.push_back("closed"); });
  // Whatever the show itself called is dropped here, so the list can only hold what the extra
  // callback runs.
  calls.clear();
  sdk.OnExtraCallBack(CallBackCode::IntersOnClose, "");
  EXPECT_EQ(calls, (std::vector<std::string>{"closed"}));
}

TEST(KorvaneSdkFacade, UserPropertiesAreSkippedWhileTheirSwitchIsOff) {
  GameWorld g;
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  VeyPublisher& publisher = VeyPublisher::Of(g.world);
  sdk.TrackUserProperty("vip", 3);
  KorvaneSdk::UserPropertyIsEnable = false;
  engine::log::Capture cap;
  sdk.TrackUserProperty("vip", 4);
  // The first property arrived as a JSON object of its own; the second, sent with the switch off,
  // never reached the publisher.
  EXPECT_EQ(publisher.userProperties, (std::vector<std::string>{"{\"vip\":3}"}));
  EXPECT_TRUE(cap.Contains("[KorvaneSdk] 用户属性开关已关闭，略过上报"));
}

// ---- the test channel ----

TEST(KorvaneTestSdk, AnswersEveryCallWithSuccessButOffersNoInterstitial) {
  GameWorld g;
  Configured config(AppChannel::Test);
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  std::vector<std::string> calls;
  sdk.InitSdk([&] { calls.push_back("init"); }, [&] { calls.push_back("init fail"); });
  sdk.Login([&] { calls.push_back("login"); }, [&] { calls.push_back("login fail"); });
  // The id and the token are joined with a slash so that one entry shows both and their order.
  sdk.LoginGoogle([&](std::string id, std::string token) { calls.push_back(id + "/" + token); }, nullptr);
  EXPECT_TRUE(sdk.GetVideoFlag());
  sdk.ShowVideo("s", [&] { calls.push_back("video"); }, [&] { calls.push_back("video fail"); });
  EXPECT_TRUE(sdk.CanShareRecord());
  sdk.ShareRecord([&] { calls.push_back("record shared"); }, nullptr, nullptr, "t", {});
  sdk.ShareApp("t", "u", "i", [&] { calls.push_back("app shared"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"init", "login", "86720917k6/qalpemto", "video", "record shared",
                                             "app shared"}));
  // This is the exception on this channel: a caller that asks first is told there is no
  // interstitial.
  EXPECT_FALSE(sdk.GetIntersFlag());
  EXPECT_EQ(sdk.GetChannelName(), ChannelName::Unknown);
}

// ---- the publisher adapter, its relays and holders ----

struct VeyWorld {
  // The references below point to objects tied to this world, so it is declared first and outlives
  // them.
  GameWorld g;
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  VeyPublisher& publisher = VeyPublisher::Of(g.world);
  engine::automation::NextAdOutcome& next = engine::automation::NextAdOutcome::Of(g.world);
  std::vector<std::string> events;

  // Every relay event of a handler, named, in the order they come.
  void Watch(ADResultHandler& h) {
    // The name is copied into each listener. The listeners also capture this, so a VeyWorld must
    // stay in place while events can still arrive.
    const std::string n = h.Name();
    h.AddOnShowSuccess([this, n] { events.push_back(n + " shown"); });
    h.AddOnShowFail([this, n] { events.push_back(n + " show failed"); });
    h.AddOnAdClicked([this, n] { events.push_back(n + " clicked"); });
    h.AddOnAdClosed([this, n] { events.push_back(n + " closed"); });
  }
};

TEST(VeySdk, ALoginRunsTheCallersSuccessOnceAndALaterFailureReportReachesNobody) {
  VeyWorld w;
  std::vector<std::string> calls;
  w.sdk.Login([&] { calls.push_back("ok 1"); }, [&] { calls.push_back("fail 1"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"ok 1"}));
  // The first answer emptied both holders, so neither late report finds a callback to run.
  w.publisher.ReportLogin(false);
  // A late success still submits role data although no caller hears of it. With the two logins
  // that makes three records, and the failed report adds none.
  w.publisher.ReportLogin(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"ok 1"}));
  w.sdk.Login([&] { calls.push_back("ok 2"); }, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"ok 1", "ok 2"}));
  // Each success, the late one included, submits the role data; its id is the device's.
  ASSERT_EQ(w.publisher.roleData.size(), 3u);
  EXPECT_EQ(w.publisher.roleData[0].roleID, testing_support::kDeviceId);
  EXPECT_EQ(w.publisher.roleData[0].dataType, 2);
  EXPECT_EQ(w.publisher.roleData[0].partyName, "宇宙无敌超级厉害帮");
}

TEST(VeySdk, AFailedLoginRunsTheFailureOnceAndSubmitsNoRoleData) {
  VeyWorld w;
  // The outcome is set before the call, because the publisher answers while Login is still
  // running.
  w.next.login.Set(false);
  std::vector<std::string> calls;
  engine::log::Capture cap;
  w.sdk.Login([&] { calls.push_back("ok"); }, [&] { calls.push_back("fail"); });
  w.publisher.SwitchAccount();  // a later account reaches no caller either
  EXPECT_EQ(calls, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "登录失败！"));
  EXPECT_EQ(w.publisher.roleData.size(), 1u);  // the switched account's
}

TEST(VeySdk, AFailedInitialisationRunsTheFailureCallback) {
  GameWorld g;
  // The outcome is set before the facade is first used, ahead of any initialisation.
  engine::automation::NextAdOutcome::Of(g.world).init.Set(false);
  engine::log::Capture cap;
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  std::vector<std::string> calls;
  sdk.InitSdk([&] { calls.push_back("ok"); }, [&] { calls.push_back("fail"); });
  EXPECT_EQ(calls, (std::vector<std::string>{"fail"}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "SDK初始化失败！"));
}

TEST(VeySdk, AVideoRelaysItsEventsAndRunsExactlyOneOfTheCallersCallbacks) {
  VeyWorld w;
  w.Watch(KorvaneADListener::VideoHandler());
  w.sdk.ShowVideo("s", [&] { w.events.push_back("success"); }, [&] { w.events.push_back("fail"); });
  // The second video is closed early and so pays nothing; the first used the default outcome,
  // which rewards.
  w.next.Set(engine::automation::AdOutcome::Closed);
  w.sdk.ShowVideo("s", [&] { w.events.push_back("success"); }, [&] { w.events.push_back("fail"); });
  // The caller's callback runs between the shown and closed events. Both videos end with closed,
  // so that event alone does not tell whether the reward was earned.
  EXPECT_EQ(w.events, (std::vector<std::string>{"VideoHandler shown", "success", "VideoHandler closed",
                                                "VideoHandler shown", "fail", "VideoHandler closed"}));
}

TEST(VeySdk, AnInterstitialClosesOnceWhetherItShowedOrFailedToShow) {
  VeyWorld w;
  w.Watch(KorvaneADListener::InterHandler());
  w.sdk.ShowInters("s", [&] { w.events.push_back("caller closed"); });
  // This makes the next interstitial fail to show, to check that a caller waiting for the close is
  // not left hanging.
  w.next.inters.Set(engine::automation::IntersOutcome::Broken);
  w.sdk.ShowInters("s", [&] { w.events.push_back("caller closed"); });
  // The relay's closed event comes before the caller's callback. A failed show raises no closed
  // event, yet the caller's callback still runs once.
  EXPECT_EQ(w.events, (std::vector<std::string>{"InterHandler shown", "InterHandler closed", "caller closed",
                                                "InterHandler show failed", "caller closed"}));
}

TEST(VeySdk, TheBannerGoesToThePublisherWithItsPositionAsText) {
  VeyWorld w;
  w.Watch(KorvaneADListener::BannerHandler());
  w.sdk.ShowBanner(BannerType::Top);
  // The position travels as text: 1 for the top, 0 for the bottom, and an empty string once the
  // banner is hidden.
  EXPECT_EQ(w.publisher.bannerPosition, "1");
  w.sdk.ShowBanner(BannerType::Bottom);
  EXPECT_EQ(w.publisher.bannerPosition, "0");
  w.sdk.HideBanner();
  EXPECT_EQ(w.publisher.bannerPosition, "");
  // Showing a banner again raises the shown event again, while hiding raises none, even though
  // Watch also listens for closed.
  EXPECT_EQ(w.events, (std::vector<std::string>{"BannerHandler shown", "BannerHandler shown"}));
}

// Each row pairs a publisher code with the answers that depend on it.
struct ChannelCodeCase {
  int code;
  bool moreGames;
  bool counsel;
  bool logoutQuits;
};
class VeyChannelCode : public testing::TestWithParam<ChannelCodeCase> {};

TEST_P(VeyChannelCode, TheChannelCodeDecidesMoreGamesCounselAndWhatALogoutDoes) {
  const ChannelCodeCase& c = GetParam();
  VeyWorld w;
  // The code is changed after the facade has started, so the adapter has to read it on each call
  // and must not keep an early copy.
  w.publisher.channelCode = c.code;
  EXPECT_EQ(w.sdk.GetChannelName(), ChannelNameOf(c.code));
  EXPECT_EQ(w.sdk.HasMoreGame(), c.moreGames);
  EXPECT_EQ(w.sdk.HasGameCounsel(), c.counsel);
  w.sdk.OpenMoreGame();
  // The call is passed on for every code, even where HasMoreGame says false, so hiding the button
  // is up to the caller.
  EXPECT_EQ(w.publisher.moreGamesOpened, 1);
  w.publisher.Logout();
  // A logout asks the game to quit for 1006 and 2019 only; with the other codes tested the game
  // keeps running.
  EXPECT_EQ(w.g.world.quitRequested(), c.logoutQuits);
}

INSTANTIATE_TEST_SUITE_P(Codes, VeyChannelCode,
                         testing::Values(ChannelCodeCase{1000, false, true, false}, ChannelCodeCase{1007, true, true, false},
                                         ChannelCodeCase{1006, false, true, true}, ChannelCodeCase{2019, false, true, true},
                                         ChannelCodeCase{1182, false, false, false},
                                         ChannelCodeCase{2037, false, false, false}),
                         [](const testing::TestParamInfo<ChannelCodeCase>& info) {
                           return "Code" + std::to_string(info.param.code);
                         });

TEST(VeySdk, AGiftCodeResultReachesTheListenersReceiver) {
  VeyWorld w;
  // Only this code is known to the publisher. The other one comes back as a failure with count 0
  // and an empty product name.
  w.publisher.giftCodes["GOOD"] = {5, "coin"};
  engine::log::Capture cap;
  EXPECT_TRUE(w.sdk.CanGift());
  w.sdk.Gift("GOOD");
  w.sdk.Gift("BAD");
  // The receiver's only visible effect here is its log line, so the result is checked through the
  // text.
  EXPECT_TRUE(cap.Contains("兑换成功,count=5，productName=coin"));
  EXPECT_TRUE(cap.Contains("兑换失败,count=0，productName="));
}

TEST(VeySdk, ATrackedEventReachesThePhoneAsOneJsonReport) {
  VeyWorld w;
  // The items cover the three conversions: a number stays a number, a bool turns into text, and an
  // empty value is sent as 1.
  w.sdk.Track("Level_Start", KVItems{{"level", 3}, {"endless", true}, {"none", KVValue{}}}, EventLevel::Level_2);
  const auto& calls = AndroidPlayerActivity::Of(w.g.world).calls;
  // Exactly one call means that neither startup nor the tracking itself sent anything else to the
  // phone.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].method, "ReportEvent");
  ASSERT_EQ(calls[0].args.size(), 1u);
  // The items keep the order in which they were given, and the event level goes out as its number,
  // 2.
  EXPECT_EQ(calls[0].args[0],
            "{\"eventName\":\"Level_Start\",\"data\":{\"level\":3,\"endless\":\"true\",\"none\":1},\"level\":2}");
}

// A channel of another build that reaches the phone through the layer's own base.
struct PhoneChannel : AndroidSdk {
  explicit PhoneChannel(bool isEnable) : AndroidSdk(isEnable) {}
};

TEST(AndroidSdk, SwitchedOnItFindsTheActivityAndCallsItWithTaggedLinesSwitchedOffNothing) {
  GameWorld g;
  // This is a reference to the live list, so calls made later show up in it.
  const auto& calls = AndroidPlayerActivity::Of(g.world).calls;
  engine::log::Capture cap;
  // The capture must already be running here, because the constructor writes the first expected
  // line.
  PhoneChannel on(true);
  on.Call("ReportEvent", {"{}"});
  on.CallStatic("Init");
  // The call is recorded as the third one although its answer is empty, so an empty result does
  // not mean that nothing was sent.
  EXPECT_EQ(on.CallReturn("GetOaid"), "");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].method, "ReportEvent");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"{}"}));
  EXPECT_TRUE(calls[1].isStatic);
  std::vector<std::string> lines;
  for (const engine::log::Line& line : cap.Lines()) lines.push_back(line.text);
  // CallReturn is logged with the word Call, like a plain call, while a static call has its own
  // wording.
  EXPECT_EQ(lines, (std::vector<std::string>{"@@##korvanesdk:AndroidSdk instance 创建成功",
                                             "@@##korvanesdk:[AndroidSdk] Call methodName:ReportEvent",
                                             "@@##korvanesdk:[AndroidSdk] CallStatic methodName:Init",
                                             "@@##korvanesdk:[AndroidSdk] Call methodName:GetOaid"}))
      << "written whether or not the layer's debug mode is on";

  // Clearing here makes the later check for an empty log speak only for the channel that is
  // switched off.
  cap.Clear();
  PhoneChannel off(false);
  off.Call("ReportEvent");
  off.CallStatic("Init");
  EXPECT_EQ(off.CallReturn("GetOaid"), "");
  // The count is still the three calls of the first channel, so the second one reached nothing.
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_FALSE(off.IsEnable);
}

// ---- holders and numbered callbacks ----

TEST(ActionHandler, ClearingRunsOnceAndKeepingRunsEachTime) {
  int runs = 0;
  ActionHandler once([&] { ++runs; });
  // The argument true empties the holder as it runs, so the second call finds no action and the
  // count stays at 1.
  once.Invoke(true);
  once.Invoke(true);
  EXPECT_EQ(runs, 1);
  ActionHandler kept([&] { ++runs; });
  // With false the action stays in the holder, and two runs take the count from 1 to 3.
  kept.Invoke(false);
  kept.Invoke(false);
  EXPECT_EQ(runs, 3);
  ActionHandlerOf<std::string> text([&](std::string t) { runs += int(t.size()); });
  // The text is four characters long, so the first call takes the count from 3 to 7 and the second
  // adds nothing.
  text.Invoke("abcd", true);
  text.Invoke("abcd", true);
  EXPECT_EQ(runs, 7);
}

TEST(CallBackHandler, TheNumberedAnswerRunsItsHandlerOnceAndAnUnknownNumberNothing) {
  GameWorld g;
  std::vector<int64_t> sizes;
  GetCacheSizeResultHandler handler([&](int64_t size) { sizes.push_back(size); });
  // The handler has its number from construction on; the answer is matched to it by that number
  // alone.
  const int64_t id = handler.GetCallBackID();
  // This number belongs to no handler, so the size 1 must not show up.
  CallBackHandler::Run(id + 1, "{\"Size\":1}");
  CallBackHandler::Run(id, "{\"Size\":42}");
  // The first answer used up the registration, so a repeated answer with the same number is
  // ignored.
  CallBackHandler::Run(id, "{\"Size\":43}");
  EXPECT_EQ(sizes, (std::vector<int64_t>{42}));
}

TEST(KVItemsExtension, TrackDataKeepsNumbersAndTurnsBoolsAndEmptiesIntoTheirReportForm) {
  // The cast comes before the shift because 1 << 40 would overflow an int. The result,
  // 1099511627776, checks that values beyond 32 bits are not cut.
  KVItems items{{"flag", true}, {2, 2}, {"big", int64_t(1) << 40}, {"name", std::string("x")}, {"empty", KVValue{}}};
  items.Add("flag", false);  // a key again replaces its value
  // The replaced flag keeps its first place in the output, and the integer key 2 becomes the text
  // key "2".
  EXPECT_EQ(KVItemsExtension::ToTrackDictionaryData(items).dump(),
            "{\"flag\":\"false\",\"2\":2,\"big\":1099511627776,\"name\":\"x\",\"empty\":1}");
  // Three objects make two items: a with 1, and b, which still counts although no value follows
  // it.
  EXPECT_EQ(ObjectsToKvItems({std::string("a"), 1, std::string("b")}).size(), 2u);
}

// ---- the local cloud archive ----

TEST(LocalCloudArchive, DataIsStoredAtOnceAndReadBackByTheNextRun) {
  auto store = std::make_unique<engine::MemoryStore>();
  // Ownership moves into the world on the next line, so this plain pointer is kept for looking
  // inside. It is valid only while that world lives.
  engine::MemoryStore* kept = store.get();
  // The optional lets the test end the first world at a chosen moment, before the second is built.
  std::optional<GameWorld> g(std::in_place, std::move(store));
  KorvaneSdk::Instance().CloudArchive_SetData("save", 7, "{\"coin\":3}");
  // No save or shutdown comes in between, so the write must have reached the store during the call
  // itself.
  EXPECT_NE(kept->GetString(kLocalHostCloudArchiveKey).find("save"), std::string::npos);

  // The next run reads the archive back from the store.
  std::string stored = kept->GetString(kLocalHostCloudArchiveKey);
  // The text was copied out beforehand, because kept must not be used after this line.
  g.reset();
  auto next = std::make_unique<engine::MemoryStore>();
  next->SetString(kLocalHostCloudArchiveKey, stored);
  GameWorld again(std::move(next));
  KorvaneSdk& sdk = KorvaneSdk::Instance();
  std::vector<std::string> got;
  sdk.CloudArchive_GetData("save", [&](const CloudArchiveGetDateResult& r) {
    got.push_back(r.Key + " " + std::to_string(r.Version) + " " + r.Content);
  }, nullptr);
  // An unknown key is not a failure: the success callback runs with version 0 and empty content,
  // which the brackets make visible.
  sdk.CloudArchive_GetData("missing", [&](const CloudArchiveGetDateResult& r) {
    got.push_back(r.Key + " " + std::to_string(r.Version) + " [" + r.Content + "]");
  }, nullptr);
  sdk.CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) {
    for (const ArchiveKeyInfo& k : r.KeyVersion) got.push_back("key " + k.key + " " + std::to_string(k.version));
  }, nullptr);
  // The key list holds only save, so asking for the missing key did not create an entry.
  EXPECT_EQ(got, (std::vector<std::string>{"save 7 {\"coin\":3}", "missing 0 []", "key save 7"}));
}

TEST(LocalCloudArchive, AnUnreadableArchiveStartsEmptyWithoutPrintingIt) {
  auto store = std::make_unique<engine::MemoryStore>();
  store->SetString(kLocalHostCloudArchiveKey, "not json: secret-token");
  GameWorld g(std::move(store));
  engine::log::Capture cap;
  // The default channel has no cloud archive of its own, so starting the facade also starts the
  // local one, which reads the damaged text.
  KorvaneSdk::Instance();
  EXPECT_TRUE(LocalHostCloudArchiveServer::Instance().Cloud.empty());
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "[LocalHostCloudArchiveServer]"));
  // The stored text may hold a player's data, so the error may name the component but must not
  // quote what it failed to read.
  EXPECT_FALSE(cap.Contains("secret-token"));
}

}  // namespace
