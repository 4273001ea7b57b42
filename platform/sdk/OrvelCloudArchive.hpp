#pragma once
// A cloud archive on the makers' archive API, after a login on their platform. Changed keys go up
// as work items, one queue at a time, on a timer or when asked.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/world.hpp"
#include "platform/SdkRecords.hpp"
#include "platform/XHttpClient.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

class OrvelCloudArchive;

// The upload of one changed key, as it stood when its queue was made.
class OrvelArchiveSyncWork {
 public:
  explicit OrvelArchiveSyncWork(OrvelArchiveKeyData data) : data_(std::move(data)) {}
  const OrvelArchiveKeyData& Data() const { return data_; }
  void Run(OrvelCloudArchive& archive, Callback<bool, std::string> done) const;

 private:
  OrvelArchiveKeyData data_;
};

class OrvelCloudArchive : public engine::Component {
 public:
  static constexpr const char* kArchivePath = "/orvel_archive";
  static constexpr const char* kReqAllKey = "/user/archive/req_allkey";
  static constexpr const char* kReq64K = "/user/archive/req_64k";
  static constexpr const char* kSave64KWork = "/user/archive/save_64k_work";
  // A key's content goes up in one piece of at most this many bytes.
  static constexpr size_t kMaxContentBytes = 64 * 1024;

  OrvelSetting setting;
  float AutoSyncTime = 30;
  float CurrentTime = 0;

  void CloudArchive_Initialize(Action success, Callback<std::string> fail);
  void CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success, Callback<std::string> fail);
  void CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                            Callback<std::string> fail);
  // Kept here at once; it goes up with the next queue.
  void CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content);
  // Starts a queue now, unless one is under way.
  void CloudArchive_UploadSync();

  void OnUpdate() override;

  bool IsSyncing() const { return syncing_; }
  // Keys changed since they last went up, in the order of their first change.
  const std::vector<std::string>& Changed() const { return changed_; }

  // A POST of the archive API with the user's token; ok hears the answer's data once its ret is
  // "ok". Logs in first when there is no user yet.
  void Request(const char* path, const engine::json::Json& body, Callback<const engine::json::Json&> ok,
               Callback<std::string> fail);

 private:
  void Login(Action then, Callback<std::string> fail);
  void StartQueue();
  void RunNext();
  XHttpClient& Client();

  std::optional<Orvel::Model::User> user_;
  // Requests made while the login is under way wait for it instead of logging in again.
  bool loggingIn_ = false;
  std::vector<std::pair<Action, Callback<std::string>>> afterLogin_;
  std::map<std::string, OrvelArchiveKeyData> local_;
  std::vector<std::string> changed_;
  std::deque<OrvelArchiveSyncWork> queue_;
  bool syncing_ = false;
  engine::Ref<XHttpClient> client_;
};

}  // namespace Korvane
