#pragma once
// The makers' server platform's channel ids: a data asset of the build, each id -1 until set.
#include <optional>

#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

struct OrvelChannels {
  int ByteDanceChannelID = -1;
  int DouyinUlsdkChannelID = -1;
  int WechatChannelID = -1;
  int WechatUlsdkChannelID = -1;
  int WechatBrimChannelID = -1;
  int OppoChannelID = -1;
  int OppoBrimChannelID = -1;
  int OppoUlsdkChannelID = -1;
  int VivoChannelID = -1;
  int VivoBrimChannelID = -1;
  int VivoUlsdkChannelID = -1;

  template <class V>
  void Visit(V& v) {
    v("ByteDanceChannelID", ByteDanceChannelID);
    v("DouyinUlsdkChannelID", DouyinUlsdkChannelID);
    v("WechatChannelID", WechatChannelID);
    v("WechatUlsdkChannelID", WechatUlsdkChannelID);
    v("WechatBrimChannelID", WechatBrimChannelID);
    v("OppoChannelID", OppoChannelID);
    v("OppoBrimChannelID", OppoBrimChannelID);
    v("OppoUlsdkChannelID", OppoUlsdkChannelID);
    v("VivoChannelID", VivoChannelID);
    v("VivoBrimChannelID", VivoBrimChannelID);
    v("VivoUlsdkChannelID", VivoUlsdkChannelID);
  }

  // The id of the configured channel; -1 for a channel without one or without the asset.
  static int GetChannelID();
  // The asset as shipped, read once; nothing when it is missing or unreadable (logged).
  static const std::optional<OrvelChannels>& Asset();
  static void UseForTests(std::optional<OrvelChannels> asset);
  static void ResetStatics();
  int IdOf(AppChannel channel) const;
};

inline constexpr const char* kOrvelChannelsAssetPath = "sdk/OrvelChannels.json";

}  // namespace Korvane
