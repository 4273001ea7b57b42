/*
 * Joins pack folders and bundle file names into paths as plain text; a name that fails its check
 * gives no path, and the disk is not consulted.
 */
#include "platform/sdk/PlayAssetDeliveryPaths.hpp"

#include <algorithm>
#include <cctype>

namespace Korvane {

// The casts matter: a negative char passed to isalpha or isalnum is undefined behaviour.
bool PlayAssetDeliveryPaths::IsPackName(const std::string& packName) {
  if (packName.empty() || !std::isalpha(static_cast<unsigned char>(packName[0]))) return false;
  return std::all_of(packName.begin(), packName.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

std::optional<std::string> PlayAssetDeliveryPaths::BuildPath(const std::string& packsRoot, const std::string& packName) {
  if (!IsPackName(packName)) return std::nullopt;
  return packsRoot + "/" + packName + "/src/main/assets/" + kBundleFolder;
}

std::optional<std::string> PlayAssetDeliveryPaths::RuntimePath(const std::string& assetPackPath,
                                                               const std::string& bundleFile) {
  // The leading-dot test also refuses a bare ".bundle", while "ui.bundle" passes.
  const bool plain = !bundleFile.empty() && bundleFile.find_first_of("/\\") == std::string::npos &&
                     bundleFile.front() != '.' && bundleFile.ends_with(".bundle");
  if (!plain || assetPackPath.empty()) return std::nullopt;
  return assetPackPath + "/" + kBundleFolder + "/" + bundleFile;
}

}  // namespace Korvane
