#pragma once
// The shared vocabulary of the platform SDK layer: its enumerations, callback shapes, the
// key-value items of analytics reports and the records the layer hands through its callbacks.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/SdkRecords.hpp"

namespace Korvane {

using Action = std::function<void()>;
template <class... A>
using Callback = std::function<void(A...)>;
using Headers = std::map<std::string, std::string>;

enum class AppChannel {
  Vey = 1,
  Google = 2,
  IOSInland = 3,
  IOSOverseas = 4,
  ByteDanceMiniGame = 5,
  Test = 6,
  WeChat = 7,
  ByteDanceMiniGameIOS = 8,
  OppoMini = 9,
  VivoMini = 10,
  SovikGoogle = 11,
  WeChat_Brim = 12,
  Vivo_Brim = 13,
  Oppo_Brim = 14,
  WeChat_Ulsdk = 15,
  Vivo_Ulsdk = 16,
  Oppo_Ulsdk = 17,
  Douyin_Ulsdk_Android = 18,
  Douyin_Ulsdk_IOS = 19,
  IOS_Tamsel_China = 20,
  IOS_Tamsel_Sea = 21,
  Android_Light = 22,
  Kuaishou_Ulsdk_Android = 23,
  Huawei_Ulsdk = 24,
};
// The member's name, or its number for a value outside the enumeration.
std::string NameOf(AppChannel channel);

enum class BuildType { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };
std::string NameOf(BuildType type);

enum class BannerType { Bottom = 0, Top = 1 };
std::string NameOf(BannerType type);

enum class CallBackCode { IntersOnClose = 0 };

enum class PivotType {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};

enum class DeviceType { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5 };
std::string NameOf(DeviceType type);

enum class NetworkType { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };
std::string NameOf(NetworkType type);

enum class PatchAdType { Center = 0, Bottom = 1, Custom = 2 };

enum class EventLevel {
  Level_0 = 0,
  Level_1,
  Level_2,
  Level_3,
  Level_4,
  Level_5,
  Level_6,
  Level_7,
  Level_8,
  Level_9,
  Level_10,
};
std::string NameOf(EventLevel level);

enum class RankType { Month = 0, Week = 1 };

// The publisher's channel codes.
enum class ChannelName {
  Unknown = -1,
  Veyrian = 1000,
  UC = 1001,
  _360 = 1003,
  Baidu = 1004,
  XiaoMi = 1005,
  _4399 = 1006,
  Oppo = 1007,
  Vivo = 1008,
  Huawei = 1012,
  Meizu = 1019,
  YingYongBao = 1041,
  XiaoQi = 1055,
  Nubia = 1131,
  UCSingle = 1137,
  KuaiShou = 1158,
  HuaWei_Sea = 1182,
  YiJiaEPSDK = 1199,
  _233LeYuan = 1208,
  GuangGaoQuDao = 1238,
  TapTap = 1239,
  BanHaoZhuanYong = 2000,
  DouYinFaXingRen_AD = 2003,
  HaoYouKuaiBao_AD = 2004,
  KuaiShou_AD = 2005,
  JvLiang_AD = 2006,
  Sigmob_AD = 2007,
  Mintegral_AD = 2008,
  MoMoYu_AD = 2009,
  KuKuPao_AD = 2010,
  _233_AD = 2011,
  KuaiShou_EPSDK = 2012,
  JinRiTouTiao_EPSDK = 2013,
  Sigmob_EPSDK = 2014,
  Mintegral_EPSDK = 2015,
  Tencent_EPSDK = 2016,
  _7723_EPSDK = 2017,
  _7723_AD = 2018,
  _4399_AD = 2019,
  TapTap_EPSDK = 2020,
  MoMoYu_EPSDK = 2021,
  HaoYouKuaiBao_EPSDK = 2022,
  YingYongHui_EPSDK = 2023,
  KuKuPao_EPSDK = 2024,
  DouYinFaXingRen_EPSDK = 2025,
  _233_EPSDK = 2026,
  HuaWeiYingYong = 2027,
  TapTap_AD = 2028,
  DouYinZhiBo_Unite = 2029,
  BaiZeHuDong = 2030,
  MiGu_EPSDK = 2034,
  Ohayoo_AD = 2035,
  Honor_Sea = 2037,
  BiliBili = 2038,
  MoMoYu_Unite = 2039,
  WuFanYouXiTing = 2046,
};
// The member for a publisher's code; Unknown for a code the list lacks.
ChannelName ChannelNameOf(int code);
std::string NameOf(ChannelName name);

// A value of an analytics report or a share request: nothing, a bool, a number or a text.
using KVValue = std::variant<std::monostate, bool, int, int64_t, float, double, std::string>;
std::string TextOf(const KVValue& value);

// The items of an analytics report: keys and values of any plain kind, in the order added;
// adding a key again replaces its value.
class KVItems {
 public:
  KVItems() = default;
  KVItems(std::initializer_list<std::pair<KVValue, KVValue>> items);
  void Add(KVValue key, KVValue value);
  const std::vector<std::pair<KVValue, KVValue>>& Items() const { return items_; }
  bool empty() const { return items_.empty(); }
  size_t size() const { return items_.size(); }

 private:
  std::vector<std::pair<KVValue, KVValue>> items_;
};
// An object array read as key, value, key, value; a last key without a value gets nothing.
KVItems ObjectsToKvItems(const std::vector<KVValue>& keyValues);

// A dictionary of a share request.
using ShareDictionary = std::map<std::string, KVValue>;

// A host's game-club button.
class IGameClubButton {
 public:
  virtual ~IGameClubButton() = default;
  virtual void Hide() = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};
// The button of a host without game clubs: nothing to show.
class SimpleGameClubButton : public IGameClubButton {
 public:
  void Hide() override {}
  void Show() override {}
  void Destroy() override {}
  void SetShareStyle(const std::string& /*title*/, const std::string& /*imageUrl*/,
                     const std::string& /*imageUrlId*/) {}
};

// The layer's records, defined with its network services.
using ::AreaData;
using ::ArchiveKeyInfo;
using ::CloudArchiveGetDateResult;
using ::CloudArchiveGetKeysResult;
using ::DeviceInfo;
using ::GameClubDataByType;
using ::HttpGetSuccessResult;
using ::HttpPostSuccessResult;
using ::ImRankData;
using ::ImRankListInfo;
using ::MPushContent;
using ::MPushReqItemsData;
using ::OrvelApiResponse;
using ::RankData;
using ::RankResponseInfo;
using ::ShareAppSuccessResult;
using ::ShareTaskDetailInfo;
using ::SubsidyInfoResult;
using ::UpScore;
using ::VideoRankRsp;

}  // namespace Korvane
