#pragma once
// The handle of one added listener, shared by the UI events and the skeleton components.
#include <cstdint>

namespace engine {

struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

}  // namespace engine
