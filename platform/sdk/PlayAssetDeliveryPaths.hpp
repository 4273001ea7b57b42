#pragma once
// Where packaged asset bundles lie: in the build, in the asset pack module of their pack; at run
// time, under the folder the delivered pack was given.
#include <optional>
#include <string>

namespace Korvane {

struct PlayAssetDeliveryPaths {
  // The bundles' folder inside a pack and inside the application's packaged assets.
  static constexpr const char* kBundleFolder = "aa/Android";

  // A pack name as the phone's asset delivery takes it: a letter, then letters, digits or "_".
  static bool IsPackName(const std::string& packName);
  // "<packsRoot>/<packName>/src/main/assets/aa/Android"; nothing for a name that is not a pack's.
  static std::optional<std::string> BuildPath(const std::string& packsRoot, const std::string& packName);
  // The bundle inside the delivered pack at assetPackPath; nothing for a bundle name that is not
  // a plain file name ending ".bundle", so no name leads out of the pack.
  static std::optional<std::string> RuntimePath(const std::string& assetPackPath, const std::string& bundleFile);
};

}  // namespace Korvane
