#pragma once
// What the game handed to its recording services and the player: analytics events, played sounds
// and tips.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The names of the analytics events sent so far, oldest first.
std::vector<std::string> SentEventNames();
// How often the sound clip was started, at any pitch or at the one given.
int ClipPlays(std::string_view clip, std::optional<float> pitch = std::nullopt);
// Tips waiting in the queue and tips already on the tip canvas.
std::vector<std::string> Tips();
bool Tipped(const std::string& text);

}  // namespace testing_support
