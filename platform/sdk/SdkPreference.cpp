#include "platform/sdk/SdkPreference.hpp"

#include "engine/json.hpp"
#include "engine/log.hpp"

namespace Korvane {

SdkPreference SdkPreference::Parse(std::string_view text) {
  try {
    if (auto preference = engine::json::FromJson<SdkPreference>(text)) return *preference;
    engine::log::Error("[SdkPreference] the settings are empty; a new asset's answers serve");
  } catch (const engine::json::JsonError& e) {
    // The test users carry tokens: the line names the fault, not the text.
    engine::log::Error("[SdkPreference] the settings are unreadable ({}); a new asset's answers serve", e.what());
  }
  return SdkPreference{};
}

}  // namespace Korvane
