/*
 * Finds content by exact path; the first match in list order wins.
 */
#include "data/tables/ShippedAssets.hpp"

std::optional<std::string_view> FindShippedAsset(std::string_view relPath) {
  for (const auto& [path, content] : shipped_assets::All()) {
    if (path == relPath) return content;
  }
  return std::nullopt;
}
