#pragma once
// Facts about the device the game runs on; the app fills them, tests set their own.
#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

struct Device {
  std::string uniqueIdentifier = "headless-device";
  RuntimePlatform platform = RuntimePlatform::Other;
  std::string persistentDataPath;
  // Whether any network connection is up.
  bool networkReachable = true;
};

}  // namespace engine
