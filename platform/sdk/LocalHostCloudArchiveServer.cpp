/*
 * Keeps an archive of versioned items as one JSON text in the settings store and serves it through
 * callbacks, as a remote archive would be. StartServer has to run first: it fills Cloud from the
 * store, and a write before it would save a Cloud that has not yet read the old text. Reads are
 * answered from Cloud. Outside editor mode SetData changes Cloud and stores it at once; in editor
 * mode it changes Cache, and UploadSync, called directly or by the OnUpdate timer, copies Cache
 * over Cloud and stores that.
 */
#include "platform/sdk/LocalHostCloudArchiveServer.hpp"

#include <nlohmann/json.hpp>

#include "engine/log.hpp"
#include "engine/store.hpp"

namespace Korvane {

namespace {
engine::Ref<LocalHostCloudArchiveServer> instance;

// The stored archive: an object of key to {key, version, content}.
LocalHostCloudArchiveServer::Archive Read(const std::string& text) {
  LocalHostCloudArchiveServer::Archive archive;
  // Blank text counts as an empty archive and returns before the parse, so it does not log the
  // unreadable error.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return archive;
  // With exceptions off, a failed parse gives a discarded value, which the object test below turns
  // away.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    // The archive itself is the player's data: the line names the key, not the text.
    engine::log::Error("[LocalHostCloudArchiveServer] the stored archive under {} is unreadable; it starts empty",
                       kLocalHostCloudArchiveKey);
    return archive;
  }
  for (auto& [key, value] : j.items()) {
    if (!value.is_object()) continue;
    LocalHostCloudArchiveServer::Item item;
    // The outer name decides the key; a "key" field inside the entry is not read. A missing or
    // mistyped field keeps its default: {"a":{"version":"3","content":"x"}} loads as a, version 0,
    // content x.
    item.key = key;
    if (auto v = value.find("version"); v != value.end() && v->is_number_integer()) item.version = v->get<int64_t>();
    if (auto c = value.find("content"); c != value.end() && c->is_string()) item.content = c->get<std::string>();
    archive[key] = std::move(item);
  }
  return archive;
}

std::string Write(const LocalHostCloudArchiveServer::Archive& archive) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (const auto& [key, item] : archive)
    j[key] = nlohmann::ordered_json{{"key", item.key}, {"version", item.version}, {"content", item.content}};
  // Invalid UTF-8 is replaced instead of throwing; Store catches StoreError only, so a JSON
  // exception would pass through it.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

LocalHostCloudArchiveServer& LocalHostCloudArchiveServer::Instance() {
  if (LocalHostCloudArchiveServer* s = instance.get()) return *s;
  engine::World& world = engine::World::Current();
  engine::GameObject& go = world.CreateObject("本地云存档模拟");
  world.DontDestroyOnLoad(&go);
  instance = &go.AddComponent<LocalHostCloudArchiveServer>();
  return *instance.get();
}

void LocalHostCloudArchiveServer::StartServer(float autoSyncTime) {
  IsInEditor = false;
  try {
    Cloud = Read(gameObject().world().store().GetString(kLocalHostCloudArchiveKey));
  } catch (const engine::StoreError& e) {
    engine::log::Error("[LocalHostCloudArchiveServer] the stored settings cannot be read ({}); the archive starts empty",
                       e.what());
    // A second start may find items from the first in Cloud, and a failed read leaves them there,
    // so they are cleared.
    Cloud.clear();
  }
  if (autoSyncTime < 1) autoSyncTime = 5;
  // UploadSync replaces Cloud as a whole in editor mode, so Cache must start with the stored items
  // or they would be lost.
  Cache = Cloud;
  CurrentTime = 0;
  AutoSyncTime = autoSyncTime;
  IsRunning = true;
  Modify = false;
}

void LocalHostCloudArchiveServer::Store() {
  try {
    gameObject().world().store().SetString(kLocalHostCloudArchiveKey, Write(Cloud));
  } catch (const engine::StoreError& e) {
    // The archive stays in memory and goes out with the next upload.
    engine::log::Error("[LocalHostCloudArchiveServer] the archive could not be stored ({})", e.what());
  }
}

void LocalHostCloudArchiveServer::SetData(const std::string& key, int64_t version, const std::string& content) {
  if (IsInEditor) {
    Cache[key] = {key, version, content};
    Modify = true;
    return;
  }
  Cloud[key] = {key, version, content};
  Store();
}

void LocalHostCloudArchiveServer::UploadSync() {
  if (IsInEditor) {
    Cloud = Cache;
    Modify = false;
  }
  // Outside editor mode this only writes Cloud again, which retries a save that failed earlier.
  Store();
}

void LocalHostCloudArchiveServer::GetData(const std::string& key, Callback<const CloudArchiveGetDateResult&> success,
                                          Callback<std::string> fail) {
  if (IsInEditor && !IsRunning) {
    if (fail) fail("连接服务器失败！");
    return;
  }
  // An unknown key is a success with version 0 and empty content, not a failure.
  auto it = Cloud.find(key);
  CloudArchiveGetDateResult r = it == Cloud.end() ? CloudArchiveGetDateResult(key, 0, "")
                                                  : CloudArchiveGetDateResult(key, it->second.version, it->second.content);
  if (success) success(r);
}

void LocalHostCloudArchiveServer::GetKeys(Callback<const CloudArchiveGetKeysResult&> success,
                                          Callback<std::string> fail) {
  if (IsInEditor && !IsRunning) {
    if (fail) fail("访问服务器失败！");
    return;
  }
  CloudArchiveGetKeysResult r;
  for (const auto& [key, item] : Cloud) r.KeyVersion.emplace_back(key, item.version);
  if (success) success(r);
}

// The timed upload runs in the editor only.
void LocalHostCloudArchiveServer::OnUpdate() {
  if (!IsInEditor || !IsRunning) return;
  CurrentTime += gameObject().world().time().unscaledDeltaTime;
  if (CurrentTime < AutoSyncTime) return;
  // The timer restarts from zero and drops the excess: with an interval of 5, reaching 5.2 loses
  // the 0.2. It restarts even when nothing was modified.
  CurrentTime = 0;
  if (Modify) UploadSync();
}

}  // namespace Korvane
