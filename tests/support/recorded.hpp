#pragma once
// What the game handed to its recording services: analytics events and played sounds.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The names of the analytics events sent so far, oldest first.
std::vector<std::string> SentEventNames();
// How often the sound clip was started, at any pitch or at the one given.
int ClipPlays(std::string_view clip, std::optional<float> pitch = std::nullopt);

}  // namespace testing_support
