/*
 * Keeps archive items locally and syncs them with the server one key at a time.
 * CloudArchive_SetData puts the value in local_ and its key in changed_; StartQueue, reached by
 * the timer or by CloudArchive_UploadSync, copies the changed items into queue_, and RunNext sends
 * them in turn. A key leaves changed_ only when the copy sent still equals the local one, and
 * until then reads prefer the local value. Requests go through Request, which logs in first when
 * there is no user, and their callbacks hold a Ref to the component and check it before use.
 */
#include "platform/sdk/OrvelCloudArchive.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/OrvelApiDevelopment.hpp"

namespace Korvane {

using engine::json::Json;

namespace {
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Turns an already parsed value into a record by way of text, since FromJson reads text. On
// failure it returns nothing and puts the reason in error, so error has meaning only then.
template <class T>
std::optional<T> Read(const Json& j, std::string& error) {
  try {
    if (auto r = engine::json::FromJson<T>(Dump(j))) return r;
    error = "empty answer";
  } catch (const engine::json::JsonError& e) {
    error = e.what();
  }
  return std::nullopt;
}
}  // namespace

void OrvelArchiveSyncWork::Run(OrvelCloudArchive& archive, Callback<bool, std::string> done) const {
  const OrvelArchiveReq64KData piece{data_.version, data_.key, data_.content};
  archive.Request(
      OrvelCloudArchive::kSave64KWork, Json::parse(engine::json::ToJson(piece)),
      [done](const Json&) {
        if (done) done(true, "");
      },
      [done](std::string error) {
        if (done) done(false, std::move(error));
      });
}

XHttpClient& OrvelCloudArchive::Client() {
  if (!client_) client_ = XHttpClient::CreateInstance();
  return *client_.get();
}

void OrvelCloudArchive::Login(Action then, Callback<std::string> fail) {
  // Callers that arrive while a login is under way wait in this list and share its result, so
  // there is one login request at a time.
  afterLogin_.emplace_back(std::move(then), std::move(fail));
  if (loggingIn_) return;
  loggingIn_ = true;
  engine::Ref<OrvelCloudArchive> self(this);
  auto settle = [self](const Orvel::Model::User* user, const std::string& error) {
    OrvelCloudArchive* archive = self.get();
    if (!archive) return;
    // Cleared on failure as well, so that the next request can try to log in again.
    archive->loggingIn_ = false;
    // The user has to be set before the waiting actions run: they call Request again, which would
    // otherwise go back to Login.
    if (user) archive->user_ = *user;
    // The list is moved out before the callbacks run, because one of them may call Login and add
    // to afterLogin_, which would upset a loop over the member itself.
    auto waiting = std::move(archive->afterLogin_);
    archive->afterLogin_.clear();
    for (auto& [then, fail] : waiting) {
      if (user && then) then();
      if (!user && fail) fail(error);
    }
  };
  OrvelApi::Login(
      Client(), setting.Address(), [settle](const Orvel::Model::User& user) { settle(&user, ""); },
      [settle](std::string error) { settle(nullptr, error); });
}

// Posts the body and passes on only the data part of an answer whose ret is "ok"; a failed
// transfer, unreadable text or another ret goes to fail. The callbacks keep path as a bare
// pointer, so it must outlive the request, as a string constant does.
void OrvelCloudArchive::Request(const char* path, const Json& body, Callback<const Json&> ok,
                                Callback<std::string> fail) {
  if (!user_) {
    engine::Ref<OrvelCloudArchive> self(this);
    return Login(
        [self, path, body, ok, fail] {
          if (OrvelCloudArchive* archive = self.get()) archive->Request(path, body, ok, fail);
        },
        fail);
  }
  const std::string url = setting.Address().ServiceBaseAddress + kArchivePath + path;
  Client().Post(
      url, Dump(body),
      [ok, fail, path](HttpPostSuccessResult r) {
        std::string error;
        std::optional<OrvelArchiveModel<Json>> answer;
        try {
          answer = engine::json::FromJson<OrvelArchiveModel<Json>>(r.Data);
        } catch (const engine::json::JsonError& e) {
          error = e.what();
        }
        if (!answer) {
          if (fail) fail(fmt::format("{} answer unreadable: {}", path, error.empty() ? "empty" : error));
          return;
        }
        if (answer->ret != "ok") {
          if (fail) fail(fmt::format("{} refused: {}", path, answer->ret));
          return;
        }
        if (ok) ok(answer->data);
      },
      fail, OrvelApi::HeadersFor(&*user_));
}

// Fetching the key list serves as the start-up test: it forces the login and shows that the
// archive answers. The list itself is dropped.
void OrvelCloudArchive::CloudArchive_Initialize(Action success, Callback<std::string> fail) {
  CloudArchive_GetKeys(
      [success](const CloudArchiveGetKeysResult&) {
        if (success) success();
      },
      std::move(fail));
}

void OrvelCloudArchive::CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success,
                                             Callback<std::string> fail) {
  engine::Ref<OrvelCloudArchive> self(this);
  Request(
      kReqAllKey, Json::object(),
      [self, success, fail](const Json& data) {
        OrvelCloudArchive* archive = self.get();
        if (!archive) return;
        std::string error;
        std::optional<OrvelArchiveReqAllKeyData> all = Read<OrvelArchiveReqAllKeyData>(data, error);
        if (!all) {
          if (fail) fail(fmt::format("{} answer unreadable: {}", kReqAllKey, error));
          return;
        }
        // What was changed here and has not gone up yet is newer than the server's.
        CloudArchiveGetKeysResult result;
        // Merges the server's list with the local changes. If the server has a at 3 and b at 2,
        // while b at 5 and c at 1 are changed here, the result is a 3, b 5, c 1: this loop gives a
        // and b, and the next adds c.
        for (const ArchiveKeyInfo& k : all->keys) {
          const bool mine = std::count(archive->changed_.begin(), archive->changed_.end(), k.key) != 0;
          result.KeyVersion.emplace_back(k.key, mine ? archive->local_[k.key].version : k.version);
        }
        for (const std::string& key : archive->changed_)
          if (std::none_of(all->keys.begin(), all->keys.end(), [&](const ArchiveKeyInfo& k) { return k.key == key; }))
            result.KeyVersion.emplace_back(key, archive->local_[key].version);
        if (success) success(result);
      },
      std::move(fail));
}

void OrvelCloudArchive::CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                                             Callback<std::string> fail) {
  // A changed key is answered from memory at once, without a request, since the server still holds
  // the older value.
  if (std::count(changed_.begin(), changed_.end(), key)) {
    const OrvelArchiveKeyData& mine = local_[key];
    if (success) success(CloudArchiveGetDateResult(key, mine.version, mine.content));
    return;
  }
  engine::Ref<OrvelCloudArchive> self(this);
  Request(
      kReq64K, Json{{"key", key}},
      [self, key, success, fail](const Json& data) {
        std::string error;
        std::optional<OrvelArchiveReq64KData> piece = Read<OrvelArchiveReq64KData>(data, error);
        if (!piece) {
          if (fail) fail(fmt::format("{} answer unreadable: {}", kReq64K, error));
          return;
        }
        // The test is made again because the key may have been set while the request was out;
        // storing the answer then would overwrite a value that has not gone up.
        if (OrvelCloudArchive* archive = self.get())
          if (!std::count(archive->changed_.begin(), archive->changed_.end(), key))
            archive->local_[key] = OrvelArchiveKeyData(key, piece->version, piece->content);
        if (success) success(CloudArchiveGetDateResult(key, piece->version, piece->content));
      },
      std::move(fail));
}

void OrvelCloudArchive::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
  // The limit counts bytes, not characters, and content of exactly that size is accepted. A
  // refused write leaves both local_ and changed_ as they were.
  if (content.size() > kMaxContentBytes) {
    engine::log::Error("[OrvelCloudArchive] {}: {} bytes are over the {} a key holds; the key keeps what it had", key,
                       content.size(), kMaxContentBytes);
    return;
  }
  auto it = local_.find(key);
  if (it == local_.end())
    local_.emplace(key, OrvelArchiveKeyData(key, version, content));
  else
    it->second.Set(version, content);
  // A key is listed once however often it is set, so versions 4 and 5 written before a sync lead
  // to one upload, of version 5.
  if (!std::count(changed_.begin(), changed_.end(), key)) changed_.push_back(key);
}

void OrvelCloudArchive::CloudArchive_UploadSync() { StartQueue(); }

void OrvelCloudArchive::OnUpdate() {
  CurrentTime += gameObject().world().time().unscaledDeltaTime;
  // The timer uses unscaled time, so a changed time scale does not affect it, and an upload asked
  // for directly does not restart it.
  if (CurrentTime < AutoSyncTime) return;
  CurrentTime = 0;
  StartQueue();
}

void OrvelCloudArchive::StartQueue() {
  // One queue runs at a time. A request made during a sync is ignored, but its keys stay in
  // changed_ for a later start.
  if (syncing_ || changed_.empty()) return;
  // The queue gets clones, so writes made during the sync do not alter what is being sent.
  for (const std::string& key : changed_) queue_.emplace_back(local_[key].Clone());
  // Set before the begin event, so a handler that asks for an upload does not start a second
  // queue.
  syncing_ = true;
  KorvaneSdk::InvokeOnCloudArchiveSyncBegin();
  RunNext();
}

void OrvelCloudArchive::RunNext() {
  if (queue_.empty()) {
    // Cleared before the end event, so a handler may start the next queue from there.
    syncing_ = false;
    KorvaneSdk::InvokeOnCloudArchiveSyncEnd();
    return;
  }
  engine::Ref<OrvelCloudArchive> self(this);
  queue_.front().Run(*this, [self](bool ok, std::string error) {
    OrvelCloudArchive* archive = self.get();
    if (!archive) return;
    // Copied, not referenced, because pop_front destroys the front entry and the item is still
    // needed below.
    const OrvelArchiveKeyData sent = archive->queue_.front().Data();
    archive->queue_.pop_front();
    if (!ok) {
      // The rest stays changed and goes with the next queue.
      engine::log::Error("[OrvelCloudArchive] {} did not go up: {}", sent.key, error);
      archive->queue_.clear();
      archive->syncing_ = false;
      KorvaneSdk::InvokeOnCloudArchiveSyncEnd();
      return;
    }
    // Version and content are both compared, so a rewrite under the same version is noticed too.
    // If version 4 was sent and version 5 was set meanwhile, the key stays in changed_ and 5 goes
    // up next time.
    const OrvelArchiveKeyData& now = archive->local_[sent.key];
    // A key changed again while it went up stays for the next queue.
    if (now.version == sent.version && now.content == sent.content)
      std::erase(archive->changed_, sent.key);
    // The next item starts only after this one has been answered, so uploads keep the order of
    // changed_.
    archive->RunNext();
  });
}

}  // namespace Korvane
