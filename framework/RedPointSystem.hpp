#pragma once
// The tree of notification badges, keyed by paths such as "Shop|freeCoin".
#include <string>
#include <string_view>
#include <vector>

class RedPointSystem {
 public:
  static void AddBaseNode(std::string_view name);
  static const std::vector<std::string>& BaseNodes() { return baseNodes_; }
  static void ResetStatics() { baseNodes_.clear(); }

 private:
  static inline std::vector<std::string> baseNodes_;
};
