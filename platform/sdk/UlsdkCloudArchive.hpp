#pragma once
// A cloud archive on the mini-game SDK server, with a local copy in the stored settings: at the
// start the newer version of each key wins, the local copy answers reads, and changed keys go up
// on a timer or when asked.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/world.hpp"
#include "platform/SdkRecords.hpp"
#include "platform/XHttpClient.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

inline constexpr const char* kUlsdkCloudArchiveKey = "KORVANE_SDK_KEY_ULSDK_CLOUD_ARCHIVE_PLAYER_PREFS_KEY";

// The server's answer frame, as its other answers have it.
using UlsdkArchiveResult = MiniServerResult<std::vector<GetCloudArchiveDataRspData>>;

class UlsdkCloudArchive : public engine::Component {
 public:
  static constexpr const char* kGetPath = "/api/game_user/get_game_archive";
  static constexpr const char* kSyncPath = "/api/game_user/sync_game_archive";

  using Archive = std::map<std::string, GetCloudArchiveDataRspData>;
  struct Comparison {
    Archive merged;                    // the newer item of every key
    std::vector<std::string> toUpload;  // keys whose local version is newer, or only local
  };
  // Per key, the higher version wins; equal versions keep the local copy and send nothing.
  static Comparison Compare(const Archive& local, const std::vector<GetCloudArchiveDataRspData>& server);

  float AutoSyncTime = 30;
  float CurrentTime = 0;

  // Reads the local copy, then compares it with the server's; without the server the local copy
  // serves and fail hears why.
  void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  void CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success, Callback<std::string> fail);
  void CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                            Callback<std::string> fail);
  // Into the local copy and the store at once; up with the next upload.
  void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  void CloudArchive_UploadSync();

  void OnUpdate() override;

  const Archive& Local() const { return local_; }
  const std::set<std::string>& Pending() const { return pending_; }

 private:
  void LoadLocal();
  void StoreLocal();
  void Post(const char* path, const std::string& body, Callback<const UlsdkArchiveResult&> ok,
            Callback<std::string> fail);
  XHttpClient& Client();

  Archive local_;
  bool loaded_ = false;
  std::set<std::string> pending_;
  bool uploading_ = false;
  bool again_ = false;
  engine::Ref<XHttpClient> client_;
};

}  // namespace Korvane
