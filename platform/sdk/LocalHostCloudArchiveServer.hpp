#pragma once
// The cloud archive of a channel that has none of its own: kept in the stored-settings store.
#include <cstdint>
#include <map>
#include <string>

#include "engine/world.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

inline constexpr const char* kLocalHostCloudArchiveKey =
    "KORVANE_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY";

class LocalHostCloudArchiveServer : public engine::Component {
 public:
  struct Item {
    std::string key;
    int64_t version = 0;
    std::string content;
    template <class V>
    void Visit(V& v) {
      v("key", key);
      v("version", version);
      v("content", content);
    }
  };
  using Archive = std::map<std::string, Item>;

  // Made on first use on its own object, kept across scene loads.
  static LocalHostCloudArchiveServer& Instance();

  // Reads the stored archive (an unreadable one is logged and starts empty) and runs.
  void StartServer(float autoSyncTime);
  void SetData(const std::string& key, int64_t version, const std::string& content);
  void UploadSync();
  void GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
               Callback<std::string> fail);
  void GetKeys(Callback<const CloudArchiveGetKeysResult&> success, Callback<std::string> fail);

  void OnUpdate() override;

  Archive Cloud;
  Archive Cache;
  float AutoSyncTime = 30;
  bool IsRunning = false;
  bool Modify = false;
  float CurrentTime = 0;
  bool IsInEditor = false;

 private:
  void Store();
};

}  // namespace Korvane
