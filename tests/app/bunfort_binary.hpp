#pragma once
// The bunfort executable the app tests run: $BUNFORT_BIN when set, else the one built with them.
#include <cstdlib>
#include <string>

namespace app_tests {

inline std::string BunfortBinary() {
  const char* bin = std::getenv("BUNFORT_BIN");
  return bin && *bin ? std::string(bin) : std::string(BUNFORT_DEFAULT_BIN);
}

}  // namespace app_tests
