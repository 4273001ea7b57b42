#pragma once
// Small facts of the build that the platform SDK layer's network services ask for.
#include <functional>

class CommonTool {
 public:
  // Whether this is an overseas build: by the configured channel, and for the publisher's
  // channels by the code that the bound channel SDK reports.
  static bool IsSeaApp();
  static bool IsSeaApp(int channel, int publisherChannelCode);

  // Filled by the platform facade: the configured channel (Vey, 1, until it says otherwise)
  // and the bound channel SDK's publisher channel code.
  static inline std::function<int()> configuredChannel;
  static inline std::function<int()> boundChannelCode;

  static void ResetStatics() {
    configuredChannel = nullptr;
    boundChannelCode = nullptr;
  }

  static constexpr int kHuaWeiSeaChannelCode = 1182;
};
