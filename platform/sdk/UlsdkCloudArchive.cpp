/*
 * Keeps versioned key/content items in memory, mirrors them to the stored settings and exchanges
 * them with the server as JSON. Initialize loads the stored copy, merges the server's answer into
 * it and marks what the server lacks as pending; SetData marks its key as well. UploadSync sends
 * the pending keys, one request at a time, and a key leaves the pending set only once the server
 * has accepted exactly what is still held. Answers may come after the component is gone, so their
 * handlers go through a Ref and check it.
 */
#include "platform/sdk/UlsdkCloudArchive.hpp"

#include <fmt/format.h>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "platform/HttpApi.hpp"

namespace Korvane {

using engine::json::Json;

namespace {
// Compact output; bytes that are not valid UTF-8 become the replacement character, where the
// default handler would throw on a player's content.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The stored copy: a list of {key, version, content}.
struct StoredArchive {
  std::vector<GetCloudArchiveDataRspData> items;
  template <class V>
  void Visit(V& v) {
    v("items", items);
  }
};
}  // namespace

UlsdkCloudArchive::Comparison UlsdkCloudArchive::Compare(const Archive& local,
                                                         const std::vector<GetCloudArchiveDataRspData>& server) {
  // Starting from the local items keeps ties and local-only keys without further work. With local
  // a:3, b:1 and server a:2, b:4, c:1, the merge holds a:3, b:4, c:1 and only a is to be uploaded.
  Comparison c{local, {}};
  std::set<std::string> onServer;
  for (const GetCloudArchiveDataRspData& theirs : server) {
    onServer.insert(theirs.key);
    auto mine = local.find(theirs.key);
    if (mine == local.end() || theirs.version > mine->second.version)
      c.merged[theirs.key] = theirs;
    else if (mine->second.version > theirs.version)
      c.toUpload.push_back(theirs.key);
  }
  // The loop above sees only the server's keys, so those it never had are collected here.
  for (const auto& [key, item] : local)
    if (!onServer.count(key)) c.toUpload.push_back(key);
  return c;
}

XHttpClient& UlsdkCloudArchive::Client() {
  if (!client_) client_ = XHttpClient::CreateInstance();
  return *client_.get();
}

void UlsdkCloudArchive::LoadLocal() {
  if (loaded_) return;
  // Set before the read, so a copy that cannot be read is reported once and not tried again on
  // each call.
  loaded_ = true;
  local_.clear();
  std::string text;
  try {
    text = gameObject().world().store().GetString(kUlsdkCloudArchiveKey);
    if (std::optional<StoredArchive> stored = engine::json::FromJson<StoredArchive>(text))
      for (GetCloudArchiveDataRspData& item : stored->items) local_[item.key] = std::move(item);
  } catch (const engine::json::JsonError& e) {
    // The copy is the player's data: the line names the key, not the text.
    engine::log::Error("[UlsdkCloudArchive] the local copy under {} is unreadable ({}); the server's serves",
                       kUlsdkCloudArchiveKey, e.what());
  } catch (const engine::StoreError& e) {
    engine::log::Error("[UlsdkCloudArchive] the stored settings cannot be read ({})", e.what());
  }
}

// Writes the whole archive each time. A failed write is only logged, and the items in memory go on
// serving.
void UlsdkCloudArchive::StoreLocal() {
  StoredArchive stored;
  for (const auto& [key, item] : local_) stored.items.push_back(item);
  try {
    gameObject().world().store().SetString(kUlsdkCloudArchiveKey, engine::json::ToJson(stored));
  } catch (const engine::StoreError& e) {
    engine::log::Error("[UlsdkCloudArchive] the local copy could not be stored ({})", e.what());
  }
}

// Sends one request and sorts its answer into ok or fail; both may be empty. With no server
// configured, fail runs before Post returns, so callers must have their state ready beforehand.
void UlsdkCloudArchive::Post(const char* path, const std::string& body, Callback<const UlsdkArchiveResult&> ok,
                             Callback<std::string> fail) {
  if (HttpApi::endpoints.miniGameServer.empty()) {
    if (fail) fail("no mini-game server is configured");
    return;
  }
  // The handler outlives this call, so it holds copies of the callbacks. The path is held as a
  // bare pointer, which works because callers pass constants.
  Client().Post(
      HttpApi::endpoints.miniGameServer + path, body,
      [path, ok, fail](HttpPostSuccessResult r) {
        std::optional<UlsdkArchiveResult> answer;
        // Stays as the reason when parsing yields no value without throwing.
        std::string error = "empty answer";
        try {
          answer = engine::json::FromJson<UlsdkArchiveResult>(r.Data);
        } catch (const engine::json::JsonError& e) {
          error = e.what();
        }
        if (!answer) {
          if (fail) fail(fmt::format("{} answer unreadable: {}", path, error));
        } else if (!answer->succeed) {
          if (fail) fail(fmt::format("{} refused: {} {}", path, answer->code, answer->codeMsg));
        } else if (ok) {
          ok(*answer);
        }
      },
      fail, {{"Content-Type", "application/json"}}, HttpApi::kLookupTimeOutSeconds);
}

void UlsdkCloudArchive::CloudArchive_Initialize(Action success, Callback<std::string> fail) {
  LoadLocal();
  // The Ref yields null once the component is destroyed; the answer is then dropped and success is
  // not called.
  engine::Ref<UlsdkCloudArchive> self(this);
  const Json body{{"uid", gameObject().world().device().uniqueIdentifier}};
  Post(
      kGetPath, Dump(body),
      [self, success](const UlsdkArchiveResult& answer) {
        UlsdkCloudArchive* archive = self.get();
        if (!archive) return;
        // Compares with the items held when the answer arrives, so a SetData made during the
        // request takes part in the merge.
        Comparison c = Compare(archive->local_, answer.data);
        archive->local_ = std::move(c.merged);
        archive->pending_.insert(c.toUpload.begin(), c.toUpload.end());
        // Stored before success runs, so the caller finds the merged items both in memory and in
        // the store.
        archive->StoreLocal();
        if (success) success();
      },
      std::move(fail));
}

// Answers from the local copy before returning; it has no failure to report, hence the unnamed
// second callback.
void UlsdkCloudArchive::CloudArchive_GetKeys(Callback<const CloudArchiveGetKeysResult&> success,
                                             Callback<std::string>) {
  LoadLocal();
  CloudArchiveGetKeysResult r;
  for (const auto& [key, item] : local_) r.KeyVersion.emplace_back(key, item.version);
  if (success) success(r);
}

void UlsdkCloudArchive::CloudArchive_GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                                             Callback<std::string>) {
  LoadLocal();
  auto it = local_.find(key);
  // An unknown key is no failure: success gets version 0 and empty content.
  const CloudArchiveGetDateResult r = it == local_.end() ? CloudArchiveGetDateResult(key, 0, "")
                                                         : CloudArchiveGetDateResult(key, it->second.version, it->second.content);
  if (success) success(r);
}

void UlsdkCloudArchive::CloudArchive_SetData(const std::string& key, int64_t version, const std::string& content) {
  LoadLocal();
  // The caller's version is taken as it stands, even if it is not higher than the one held.
  local_[key] = GetCloudArchiveDataRspData{key, version, content};
  pending_.insert(key);
  StoreLocal();
}

void UlsdkCloudArchive::CloudArchive_UploadSync() {
  if (pending_.empty()) return;
  if (uploading_) {
    // However many calls come during an upload, they lead to a single further one when it settles.
    again_ = true;
    return;
  }
  // Copies of the items as sent, to be compared with the current ones when the answer comes.
  std::vector<GetCloudArchiveDataRspData> sent;
  for (const std::string& key : pending_)
    if (auto it = local_.find(key); it != local_.end()) sent.push_back(it->second);
  Json items = Json::array();
  for (const GetCloudArchiveDataRspData& item : sent)
    items.push_back(Json{{"key", item.key}, {"version", item.version}, {"content", item.content}});
  // Must precede Post, which can settle the upload before it returns; set afterwards, the flag
  // would stay on and block later uploads.
  uploading_ = true;
  engine::Ref<UlsdkCloudArchive> self(this);
  auto settle = [self, sent](bool ok, const std::string& error) {
    UlsdkCloudArchive* archive = self.get();
    if (!archive) return;
    archive->uploading_ = false;
    if (!ok) engine::log::Error("[UlsdkCloudArchive] the upload failed, it is tried again later: {}", error);
    // After a failure nothing is erased, so all the keys stay pending for another attempt. Content
    // is compared as well as version, because SetData can change one without the other.
    for (const GetCloudArchiveDataRspData& item : sent) {
      auto it = archive->local_.find(item.key);
      // A key changed again while it went up goes with the next upload.
      if (ok && it != archive->local_.end() && it->second.version == item.version && it->second.content == item.content)
        archive->pending_.erase(item.key);
    }
    // Runs after a failure too. The flag is cleared first, so one request made meanwhile brings
    // one more upload and not an endless chain.
    if (archive->again_) {
      archive->again_ = false;
      archive->CloudArchive_UploadSync();
    }
  };
  Post(
      kSyncPath, Dump(Json{{"uid", gameObject().world().device().uniqueIdentifier}, {"data", items}}),
      [settle](const UlsdkArchiveResult&) { settle(true, ""); }, [settle](std::string error) { settle(false, error); });
}

void UlsdkCloudArchive::OnUpdate() {
  CurrentTime += gameObject().world().time().unscaledDeltaTime;
  if (CurrentTime < AutoSyncTime) return;
  // Starts again from zero and drops any overrun. The interval passes without a request when
  // nothing is pending.
  CurrentTime = 0;
  CloudArchive_UploadSync();
}

}  // namespace Korvane
