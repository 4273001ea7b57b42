/*
 * Loads the shipped configuration once and keeps it in one function-local optional. Asset() fills
 * it on first use from Parse or, with nothing shipped, from a default-built asset; the test hooks
 * replace or empty that same slot.
 */
#include "platform/sdk/AppConfig.hpp"

#include <optional>

#include "data/tables/ShippedAssets.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"

namespace Korvane {

namespace {
std::optional<AppConfigAsset>& Loaded() {
  static std::optional<AppConfigAsset> asset;
  return asset;
}
}  // namespace

AppConfigAsset AppConfig::Parse(std::string_view text) {
  try {
    // An empty optional from FromJson is not an exception, so it falls through to the log line and
    // then to the default asset below.
    if (auto asset = engine::json::FromJson<AppConfigAsset>(text)) return *asset;
    engine::log::Error("[AppConfig] the configuration asset is empty; a new asset's values serve");
  } catch (const engine::json::JsonError& e) {
    engine::log::Error("[AppConfig] the configuration asset is unreadable ({}); a new asset's values serve", e.what());
  }
  return AppConfigAsset{};
}

const AppConfigAsset& AppConfig::Asset() {
  std::optional<AppConfigAsset>& asset = Loaded();
  if (!asset) {
    if (auto text = FindShippedAsset(kAppConfigAssetPath)) {
      asset = Parse(*text);
    } else {
      engine::log::Error("[AppConfig] the configuration asset {} is not shipped; a new asset's values serve",
                         kAppConfigAssetPath);
      asset = AppConfigAsset{};
    }
  }
  return *asset;
}

void AppConfig::UseForTests(const AppConfigAsset& asset) { Loaded() = asset; }
void AppConfig::ResetStatics() { Loaded().reset(); }

}  // namespace Korvane
