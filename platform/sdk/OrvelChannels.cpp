/*
 * Maps the configured app channel to its numeric id on the server platform. The ids come from a
 * shipped JSON asset that Asset loads on first use into one function-local static, where the test
 * and reset methods also write. GetChannelID joins the two, and -1 stands for no id throughout.
 */
#include "platform/sdk/OrvelChannels.hpp"

#include "data/tables/ShippedAssets.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "platform/sdk/AppConfig.hpp"

namespace Korvane {

namespace {
struct Loaded {
  bool read = false;
  std::optional<OrvelChannels> asset;
};
Loaded& State() {
  static Loaded state;
  return state;
}
}  // namespace

const std::optional<OrvelChannels>& OrvelChannels::Asset() {
  Loaded& state = State();
  if (!state.read) {
    // Set before the attempt, so a missing or broken asset is looked for and logged once, not on
    // each call.
    state.read = true;
    if (auto text = FindShippedAsset(kOrvelChannelsAssetPath)) {
      try {
        state.asset = engine::json::FromJson<OrvelChannels>(*text);
      } catch (const engine::json::JsonError& e) {
        engine::log::Error("[OrvelChannels] the channel-id asset is unreadable ({}); every id is -1", e.what());
      }
    } else {
      engine::log::Error("[OrvelChannels] the channel-id asset {} is not shipped; every id is -1",
                         kOrvelChannelsAssetPath);
    }
  }
  return state.asset;
}

// Marks the state as read, so Asset returns the given value, even an empty one, without looking
// for the shipped file.
void OrvelChannels::UseForTests(std::optional<OrvelChannels> asset) { State() = {true, std::move(asset)}; }
void OrvelChannels::ResetStatics() { State() = {}; }

int OrvelChannels::IdOf(AppChannel channel) const {
  using C = AppChannel;
  // Platform variants of one channel share an id: both ByteDance values give ByteDanceChannelID. A
  // channel not listed gives -1.
  switch (channel) {
    case C::ByteDanceMiniGame:
    case C::ByteDanceMiniGameIOS: return ByteDanceChannelID;
    case C::WeChat: return WechatChannelID;
    case C::OppoMini: return OppoChannelID;
    case C::VivoMini: return VivoChannelID;
    case C::WeChat_Brim: return WechatBrimChannelID;
    case C::Vivo_Brim: return VivoBrimChannelID;
    case C::Oppo_Brim: return OppoBrimChannelID;
    case C::WeChat_Ulsdk: return WechatUlsdkChannelID;
    case C::Vivo_Ulsdk: return VivoUlsdkChannelID;
    case C::Oppo_Ulsdk: return OppoUlsdkChannelID;
    case C::Douyin_Ulsdk_Android:
    case C::Douyin_Ulsdk_IOS: return DouyinUlsdkChannelID;
    default: return -1;
  }
}

int OrvelChannels::GetChannelID() {
  const std::optional<OrvelChannels>& asset = Asset();
  return asset ? asset->IdOf(AppConfig::CHANNEL()) : -1;
}

}  // namespace Korvane
