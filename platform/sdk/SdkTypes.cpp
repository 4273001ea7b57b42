/*
 * Turns the layer's enumerations and loosely typed report values into text, and builds the ordered
 * key-value lists of reports. Most NameOf overloads hand a table of members and names to one
 * shared lookup; the channel code table is also searched by number to turn a plain code into a
 * member. Report lists are filled through one insertion method, whether from braces or from a flat
 * array, so both follow the same rule for repeated keys.
 */
#include "platform/sdk/SdkTypes.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace Korvane {

namespace {
// A linear scan in which the first match wins. A value without a row comes out as its decimal
// number, so AppChannel 99 gives "99".
template <class E, size_t N>
std::string Lookup(E value, const std::array<std::pair<E, const char*>, N>& names) {
  for (const auto& [v, name] : names)
    if (v == value) return name;
  return std::to_string(int(value));
}
}  // namespace

std::string NameOf(AppChannel channel) {
  using C = AppChannel;
  // Built on the first call and kept. The row count is part of the type, so a new member needs
  // both a row and a larger count.
  static const std::array<std::pair<C, const char*>, 24> names{{
      {C::Vey, "Vey"},
      {C::Google, "Google"},
      {C::IOSInland, "IOSInland"},
      {C::IOSOverseas, "IOSOverseas"},
      {C::ByteDanceMiniGame, "ByteDanceMiniGame"},
      {C::Test, "Test"},
      {C::WeChat, "WeChat"},
      {C::ByteDanceMiniGameIOS, "ByteDanceMiniGameIOS"},
      {C::OppoMini, "OppoMini"},
      {C::VivoMini, "VivoMini"},
      {C::SovikGoogle, "SovikGoogle"},
      {C::WeChat_Brim, "WeChat_Brim"},
      {C::Vivo_Brim, "Vivo_Brim"},
      {C::Oppo_Brim, "Oppo_Brim"},
      {C::WeChat_Ulsdk, "WeChat_Ulsdk"},
      {C::Vivo_Ulsdk, "Vivo_Ulsdk"},
      {C::Oppo_Ulsdk, "Oppo_Ulsdk"},
      {C::Douyin_Ulsdk_Android, "Douyin_Ulsdk_Android"},
      {C::Douyin_Ulsdk_IOS, "Douyin_Ulsdk_IOS"},
      {C::IOS_Tamsel_China, "IOS_Tamsel_China"},
      {C::IOS_Tamsel_Sea, "IOS_Tamsel_Sea"},
      {C::Android_Light, "Android_Light"},
      {C::Kuaishou_Ulsdk_Android, "Kuaishou_Ulsdk_Android"},
      {C::Huawei_Ulsdk, "Huawei_Ulsdk"},
  }};
  return Lookup(channel, names);
}

std::string NameOf(BuildType type) {
  using B = BuildType;
  static const std::array<std::pair<B, const char*>, 5> names{
      {{B::Base, "Base"}, {B::Alpha, "Alpha"}, {B::Beta, "Beta"}, {B::RC, "RC"}, {B::Release, "Release"}}};
  return Lookup(type, names);
}

std::string NameOf(BannerType type) {
  static const std::array<std::pair<BannerType, const char*>, 2> names{
      {{BannerType::Bottom, "Bottom"}, {BannerType::Top, "Top"}}};
  return Lookup(type, names);
}

std::string NameOf(DeviceType type) {
  using D = DeviceType;
  static const std::array<std::pair<D, const char*>, 6> names{{{D::UnKnown, "UnKnown"},
                                                               {D::Window, "Window"},
                                                               {D::Android, "Android"},
                                                               {D::Ios, "Ios"},
                                                               {D::Mac, "Mac"},
                                                               {D::Devtools, "Devtools"}}};
  return Lookup(type, names);
}

std::string NameOf(NetworkType type) {
  using N = NetworkType;
  static const std::array<std::pair<N, const char*>, 7> names{{{N::WIFI, "WIFI"},
                                                               {N::_5G, "_5G"},
                                                               {N::_4G, "_4G"},
                                                               {N::_3G, "_3G"},
                                                               {N::_2G, "_2G"},
                                                               {N::NO, "NO"},
                                                               {N::UnKnown, "UnKnown"}}};
  return Lookup(type, names);
}

// Needs no table, and a level past the last member keeps the same form: 12 gives "Level_12", not
// "12".
std::string NameOf(EventLevel level) { return fmt::format("Level_{}", int(level)); }

namespace {
using CN = ChannelName;
// Read in both directions, by NameOf from member to name and by ChannelNameOf from number to
// member. The codes have gaps, so they cannot serve as array indexes.
const std::array<std::pair<CN, const char*>, 57> kChannelNames{{
    {CN::Unknown, "Unknown"},
    {CN::Veyrian, "Veyrian"},
    {CN::UC, "UC"},
    {CN::_360, "_360"},
    {CN::Baidu, "Baidu"},
    {CN::XiaoMi, "XiaoMi"},
    {CN::_4399, "_4399"},
    {CN::Oppo, "Oppo"},
    {CN::Vivo, "Vivo"},
    {CN::Huawei, "Huawei"},
    {CN::Meizu, "Meizu"},
    {CN::YingYongBao, "YingYongBao"},
    {CN::XiaoQi, "XiaoQi"},
    {CN::Nubia, "Nubia"},
    {CN::UCSingle, "UCSingle"},
    {CN::KuaiShou, "KuaiShou"},
    {CN::HuaWei_Sea, "HuaWei_Sea"},
    {CN::YiJiaEPSDK, "YiJiaEPSDK"},
    {CN::_233LeYuan, "_233LeYuan"},
    {CN::GuangGaoQuDao, "GuangGaoQuDao"},
    {CN::TapTap, "TapTap"},
    {CN::BanHaoZhuanYong, "BanHaoZhuanYong"},
    {CN::DouYinFaXingRen_AD, "DouYinFaXingRen_AD"},
    {CN::HaoYouKuaiBao_AD, "HaoYouKuaiBao_AD"},
    {CN::KuaiShou_AD, "KuaiShou_AD"},
    {CN::JvLiang_AD, "JvLiang_AD"},
    {CN::Sigmob_AD, "Sigmob_AD"},
    {CN::Mintegral_AD, "Mintegral_AD"},
    {CN::MoMoYu_AD, "MoMoYu_AD"},
    {CN::KuKuPao_AD, "KuKuPao_AD"},
    {CN::_233_AD, "_233_AD"},
    {CN::KuaiShou_EPSDK, "KuaiShou_EPSDK"},
    {CN::JinRiTouTiao_EPSDK, "JinRiTouTiao_EPSDK"},
    {CN::Sigmob_EPSDK, "Sigmob_EPSDK"},
    {CN::Mintegral_EPSDK, "Mintegral_EPSDK"},
    {CN::Tencent_EPSDK, "Tencent_EPSDK"},
    {CN::_7723_EPSDK, "_7723_EPSDK"},
    {CN::_7723_AD, "_7723_AD"},
    {CN::_4399_AD, "_4399_AD"},
    {CN::TapTap_EPSDK, "TapTap_EPSDK"},
    {CN::MoMoYu_EPSDK, "MoMoYu_EPSDK"},
    {CN::HaoYouKuaiBao_EPSDK, "HaoYouKuaiBao_EPSDK"},
    {CN::YingYongHui_EPSDK, "YingYongHui_EPSDK"},
    {CN::KuKuPao_EPSDK, "KuKuPao_EPSDK"},
    {CN::DouYinFaXingRen_EPSDK, "DouYinFaXingRen_EPSDK"},
    {CN::_233_EPSDK, "_233_EPSDK"},
    {CN::HuaWeiYingYong, "HuaWeiYingYong"},
    {CN::TapTap_AD, "TapTap_AD"},
    {CN::DouYinZhiBo_Unite, "DouYinZhiBo_Unite"},
    {CN::BaiZeHuDong, "BaiZeHuDong"},
    {CN::MiGu_EPSDK, "MiGu_EPSDK"},
    {CN::Ohayoo_AD, "Ohayoo_AD"},
    {CN::Honor_Sea, "Honor_Sea"},
    {CN::BiliBili, "BiliBili"},
    {CN::MoMoYu_Unite, "MoMoYu_Unite"},
    {CN::WuFanYouXiTing, "WuFanYouXiTing"},
}};
}  // namespace

// Compares numbers instead of casting, so 1003 gives _360 while 1002, which falls in a gap between
// members, gives Unknown.
ChannelName ChannelNameOf(int code) {
  for (const auto& [v, name] : kChannelNames)
    if (int(v) == code) return v;
  return ChannelName::Unknown;
}

std::string NameOf(ChannelName name) { return Lookup(name, kChannelNames); }

std::string TextOf(const KVValue& value) {
  // Each alternative of KVValue has its own overload. A type added to the variant needs one here
  // too, or it may convert silently to another overload.
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    // Formatted as a float without widening: 0.1f gives "0.1", where the same value as a double
    // would show 0.10000000149011612.
    std::string operator()(float f) const { return fmt::format("{}", f); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(Visitor{}, value);
}

KVItems::KVItems(std::initializer_list<std::pair<KVValue, KVValue>> items) {
  for (const auto& [k, v] : items) Add(k, v);
}

void KVItems::Add(KVValue key, KVValue value) {
  for (auto& [k, v] : items_) {
    // Variants are equal only when they hold the same type as well as the same value, so an int 1
    // and an int64_t 1 are two separate keys.
    if (k == key) {
      // The item keeps its first position: adding a=1, b=2, a=3 leaves a=3, b=2.
      v = std::move(value);
      return;
    }
  }
  items_.emplace_back(std::move(key), std::move(value));
}

KVItems ObjectsToKvItems(const std::vector<KVValue>& keyValues) {
  KVItems items;
  // The check on i + 1 keeps an odd-length array from being read past its end. With "a", 1, "b"
  // the second round has i = 2 and size 3, so "b" gets the empty value, which TextOf renders as
  // "".
  for (size_t i = 0; i < keyValues.size(); i += 2)
    items.Add(keyValues[i], i + 1 < keyValues.size() ? keyValues[i + 1] : KVValue{});
  return items;
}

}  // namespace Korvane
