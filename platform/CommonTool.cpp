/*
 * Decides by channel number whether the build is overseas: four channels always are, two depend on
 * the publisher's code, and the rest are not.
 */
#include "platform/CommonTool.hpp"

#include "engine/log.hpp"

namespace {
// Channel values of the application configuration.
enum : int { Vey = 1, Google = 2, IOSOverseas = 4, SovikGoogle = 11, IOS_Tamsel_Sea = 21, Android_Light = 22 };
}  // namespace

bool CommonTool::IsSeaApp(int channel, int publisherChannelCode) {
  switch (channel) {
    case Google:
    case IOSOverseas:
    case SovikGoogle:
    case IOS_Tamsel_Sea:
      return true;
    case Vey:
    case Android_Light:
      return publisherChannelCode == kHuaWeiSeaChannelCode;
    default:
      return false;
  }
}

// Without hooks the channel is Vey and the code 0, which is not 1182, so the answer is false.
bool CommonTool::IsSeaApp() {
  const int channel = configuredChannel ? configuredChannel() : Vey;
  const int code = boundChannelCode ? boundChannelCode() : 0;
  const bool flag = IsSeaApp(channel, code);
  engine::log::Info("[CommonTool] IsSeaApp flag = {}", flag);
  return flag;
}
