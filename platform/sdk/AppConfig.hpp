/*
 * Declares the configuration record with its fallback values and a static facade over the one
 * loaded copy. A visitor walks the record by key name, and each getter of the facade goes through
 * Asset(), so the first getter called triggers the load. Later getters read the same cached record
 * until a test replaces or resets it.
 */
#pragma once
// The application configuration: which channel a build binds, its version and build facts and
// the hosts' ids. A shipped data asset; AppConfig reads its fields.
#include <string>

#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

// The initializers are the values served when the asset is missing, empty or unreadable, so
// changing one changes what such a build runs with. A new field needs its initializer here, its
// key in Visit and a getter in AppConfig.
struct AppConfigAsset {
  AppChannel CHANNEL = AppChannel::Vey;
  std::string BYTE_DANCE_VIDEO_AD_ID;
  std::string BYTE_DANCE_INTERS_AD_ID;
  std::string VERSION = "1.0.0";
  BuildType BUILD_TYPE = BuildType::Release;
  std::string BUILD_DATE_TIME = "230830";
  int BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
  int DOUYIN_ULSDK_CHANNEL_ID = -1;
  int KUAISHOU_ULSDK_CHANNEL_ID = -1;
  std::string KUAISHOU_APP_ID;
  bool KUAISHOU_GE_IS_ON = true;
  std::string KUAISHOU_GE_ACCESS_TOKEN;
  int KUAISHOU_GE_VERSION = 1;
  bool BYTE_DANCE_GE_IS_ON = true;
  std::string BYTE_DANCE_GE_ACCESS_TOKEN;
  std::string BYTE_DANCE_GE_AES_KEY;
  int BYTE_DANCE_GE_VERSION = 0;
  int HUAWEI_ULSDK_CHANNEL_ID = -1;
  std::string HUAWEI_APP_ID;
  int OPPO_ULSDK_CHANNEL_ID = -1;

  // Hands each field to v by reference under its key. A visitor that assigns fills the record; one
  // that only reads sees the present values. The keys have to match the asset's text, so rename a
  // key in both places together.
  template <class V>
  void Visit(V& v) {
    // The two enums travel as ints, so v works on these locals and not on the fields themselves.
    int channel = int(CHANNEL), buildType = int(BUILD_TYPE);
    v("CHANNEL", channel);
    v("BYTE_DANCE_VIDEO_AD_ID", BYTE_DANCE_VIDEO_AD_ID);
    v("BYTE_DANCE_INTERS_AD_ID", BYTE_DANCE_INTERS_AD_ID);
    v("VERSION", VERSION);
    v("BUILD_TYPE", buildType);
    v("BUILD_DATE_TIME", BUILD_DATE_TIME);
    v("BYTE_DANCE_ANDROID_CHANNEL_ID", BYTE_DANCE_ANDROID_CHANNEL_ID);
    v("DOUYIN_ULSDK_CHANNEL_ID", DOUYIN_ULSDK_CHANNEL_ID);
    v("KUAISHOU_ULSDK_CHANNEL_ID", KUAISHOU_ULSDK_CHANNEL_ID);
    v("KUAISHOU_APP_ID", KUAISHOU_APP_ID);
    v("KUAISHOU_GE_IS_ON", KUAISHOU_GE_IS_ON);
    v("KUAISHOU_GE_ACCESS_TOKEN", KUAISHOU_GE_ACCESS_TOKEN);
    v("KUAISHOU_GE_VERSION", KUAISHOU_GE_VERSION);
    v("BYTE_DANCE_GE_IS_ON", BYTE_DANCE_GE_IS_ON);
    v("BYTE_DANCE_GE_ACCESS_TOKEN", BYTE_DANCE_GE_ACCESS_TOKEN);
    v("BYTE_DANCE_GE_AES_KEY", BYTE_DANCE_GE_AES_KEY);
    v("BYTE_DANCE_GE_VERSION", BYTE_DANCE_GE_VERSION);
    v("HUAWEI_ULSDK_CHANNEL_ID", HUAWEI_ULSDK_CHANNEL_ID);
    v("HUAWEI_APP_ID", HUAWEI_APP_ID);
    v("OPPO_ULSDK_CHANNEL_ID", OPPO_ULSDK_CHANNEL_ID);
    // Copies the visited numbers back into the enums; without this step a value assigned by v
    // would be lost with the locals.
    CHANNEL = AppChannel(channel);
    BUILD_TYPE = BuildType(buildType);
  }
};

// Where the build's configuration asset ships, below assets/.
inline constexpr const char* kAppConfigAssetPath = "sdk/AppConfigAsset.json";

// The shipped configuration's fields. An unreadable asset is logged and read as a new asset.
class AppConfig {
 public:
  // The reference points into the cached slot. ResetStatics destroys the object behind it, so
  // don't keep it, or a string reference from a getter below, across that call.
  static const AppConfigAsset& Asset();
  static AppChannel CHANNEL() { return Asset().CHANNEL; }
  static const std::string& BYTE_DANCE_VIDEO_AD_ID() { return Asset().BYTE_DANCE_VIDEO_AD_ID; }
  static const std::string& BYTE_DANCE_INTERS_AD_ID() { return Asset().BYTE_DANCE_INTERS_AD_ID; }
  static const std::string& VERSION() { return Asset().VERSION; }
  static BuildType BUILD_TYPE() { return Asset().BUILD_TYPE; }
  static const std::string& BUILD_DATE_TIME() { return Asset().BUILD_DATE_TIME; }
  static int BYTE_DANCE_ANDROID_CHANNEL_ID() { return Asset().BYTE_DANCE_ANDROID_CHANNEL_ID; }
  static int DOUYIN_ULSDK_CHANNEL_ID() { return Asset().DOUYIN_ULSDK_CHANNEL_ID; }
  static int KUAISHOU_ULSDK_CHANNEL_ID() { return Asset().KUAISHOU_ULSDK_CHANNEL_ID; }
  static const std::string& KUAISHOU_APP_ID() { return Asset().KUAISHOU_APP_ID; }
  static bool KUAISHOU_GE_IS_ON() { return Asset().KUAISHOU_GE_IS_ON; }
  static const std::string& KUAISHOU_GE_ACCESS_TOKEN() { return Asset().KUAISHOU_GE_ACCESS_TOKEN; }
  static int KUAISHOU_GE_VERSION() { return Asset().KUAISHOU_GE_VERSION; }
  static bool BYTE_DANCE_GE_IS_ON() { return Asset().BYTE_DANCE_GE_IS_ON; }
  static const std::string& BYTE_DANCE_GE_ACCESS_TOKEN() { return Asset().BYTE_DANCE_GE_ACCESS_TOKEN; }
  static const std::string& BYTE_DANCE_GE_AES_KEY() { return Asset().BYTE_DANCE_GE_AES_KEY; }
  static int BYTE_DANCE_GE_VERSION() { return Asset().BYTE_DANCE_GE_VERSION; }
  static int HUAWEI_ULSDK_CHANNEL_ID() { return Asset().HUAWEI_ULSDK_CHANNEL_ID; }
  static const std::string& HUAWEI_APP_ID() { return Asset().HUAWEI_APP_ID; }
  static int OPPO_ULSDK_CHANNEL_ID() { return Asset().OPPO_ULSDK_CHANNEL_ID; }

  // Reads an asset's text; a malformed one is logged and gives a new asset.
  static AppConfigAsset Parse(std::string_view text);
  // Tests build with another configuration; ResetStatics brings back the shipped one.
  static void UseForTests(const AppConfigAsset& asset);
  // Only empties the slot; the shipped asset is read again at the next getter.
  static void ResetStatics();
};

}  // namespace Korvane
