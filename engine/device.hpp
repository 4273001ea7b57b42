#pragma once
// Facts about the device the game runs on; the app fills them, tests set their own.
#include <cstdint>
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

// Bytes of memory the process holds now (its resident set); 0 where the system does not say.
uint64_t ProcessMemoryBytes();

}  // namespace engine
