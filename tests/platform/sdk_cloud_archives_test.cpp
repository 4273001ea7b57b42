// The two cloud archives of other channels: the makers' archive API with its queue of changed
// keys, and the mini-game SDK server with its local copy and version comparison.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "platform/HttpApi.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/OrvelCloudArchive.hpp"
#include "platform/sdk/UlsdkCloudArchive.hpp"
#include "support/http_world.hpp"

using namespace Korvane;
using engine::json::Json;
using testing_support::HttpAnswer;
using testing_support::HttpRequestSeen;

namespace {

// Serves both as the stubbed route and as the filter in Saved(), so the two cannot drift apart.
constexpr const char* kSavePath = "/orvel_archive/user/archive/save_64k_work";

// A world with a stubbed login and one archive component pointed at the local server. It counts
// the begin and end events, which show how many upload queues ran.
struct OrvelWorld : testing_support::HttpWorld {
  OrvelCloudArchive* archive = nullptr;
  int begins = 0, ends = 0;
  OrvelWorld() {
    KorvaneSdk::ResetStatics();
    server.On("/orvel_user/login",
              HttpAnswer{200, R"({"ret":"ok","error":"","result":{"user_id":42,"name":"p","token":"tok"}})", {}});
    archive = &world.CreateObject("OrvelCloudArchive").AddComponent<OrvelCloudArchive>();
    // Set before a test asks for anything, so the login and the uploads go to the local server.
    archive->setting.ReleaseAddress.ServiceBaseAddress = server.Url("");
    KorvaneSdk::OnCloudArchiveSyncBeginEvent.Add([this] { ++begins; });
    KorvaneSdk::OnCloudArchiveSyncEndEvent.Add([this] { ++ends; });
  }
  // The event handlers added in the constructor hold this object, so the shared state is reset
  // before it goes away.
  ~OrvelWorld() { KorvaneSdk::ResetStatics(); }
  // The pieces that went up, as "key version content".
  std::vector<std::string> Saved() const {
    std::vector<std::string> out;
    // Lists what arrived, not what was accepted: a piece the server refused is here too. Other
    // requests, such as the login, are skipped.
    for (const HttpRequestSeen& r : server.Seen()) {
      if (r.path != kSavePath) continue;
      const Json piece = Json::parse(r.body);
      out.push_back(piece.at("key").get<std::string>() + " " + std::to_string(piece.at("version").get<int64_t>()) +
                    " " + piece.at("content").get<std::string>());
    }
    return out;
  }
};

TEST(OrvelCloudArchive, ChangedKeysGoUpOneAtATimeInTheOrderTheyChangedAndAKeyChangedMeanwhileStays) {
  OrvelWorld w;
  // The 0.1 delay holds each answer back, which leaves time to look at the queue while a piece is
  // under way.
  w.server.On(kSavePath, HttpAnswer{200, R"({"ret":"ok","data":{}})", {}, 0.1});
  // Set as b, a, c so that a queue sorted by key would send a, b, c and fail the check.
  w.archive->CloudArchive_SetData("b", 1, "B1");
  w.archive->CloudArchive_SetData("a", 1, "A1");
  w.archive->CloudArchive_SetData("c", 1, "C1");
  w.archive->CloudArchive_UploadSync();
  ASSERT_TRUE(w.RunUntil([&] { return w.Saved().size() == 1; }));
  // Extra frames give a second piece the chance to appear too early.
  w.player.Frames(2);
  EXPECT_EQ(w.Saved().size(), 1u) << "the next piece waits for the answer to this one";

  // Changed while its queue runs: a key goes with the next queue, and no second queue starts.
  w.archive->CloudArchive_SetData("d", 1, "D1");
  // The running queue still sends "a 1 A1"; version 2 must stay marked as changed after that older
  // piece is accepted, or the newer content would never go up.
  w.archive->CloudArchive_SetData("a", 2, "A2");
  w.archive->CloudArchive_UploadSync();
  ASSERT_TRUE(w.RunUntil([&] { return !w.archive->IsSyncing(); }));
  EXPECT_EQ(w.Saved(), (std::vector<std::string>{"b 1 B1", "a 1 A1", "c 1 C1"}));
  EXPECT_EQ(w.archive->Changed(), (std::vector<std::string>{"a", "d"}));
  // One begin for two calls of UploadSync shows that the second call started no queue of its own.
  EXPECT_EQ(w.begins, 1);
  EXPECT_EQ(w.ends, 1);
  const std::vector<HttpRequestSeen> seen = w.server.Seen();
  EXPECT_EQ(seen.front().path, "/orvel_user/login") << "the platform login comes first";
  // The last request is a save, and it has to carry the token from the login answer.
  EXPECT_EQ(seen.back().headers.at("token"), "tok");

  // The timer starts the next queue.
  w.archive->AutoSyncTime = 0.5f;
  // Three pieces from the first queue plus "a" and "d" make five. Waiting for the sync to end as
  // well lets the last answer clear its key.
  ASSERT_TRUE(w.RunUntil([&] { return w.Saved().size() == 5 && !w.archive->IsSyncing(); }));
  EXPECT_EQ(w.Saved(), (std::vector<std::string>{"b 1 B1", "a 1 A1", "c 1 C1", "a 2 A2", "d 1 D1"}));
  EXPECT_TRUE(w.archive->Changed().empty());
}

TEST(OrvelCloudArchive, ARefusedPieceEndsItsQueueAndItAndTheRestGoWithTheNext) {
  OrvelWorld w;
  // The refusal also has status 200, so the archive must judge by the "ret" field and not by the
  // HTTP status.
  w.server.On(kSavePath, [](const HttpRequestSeen& r) {
    const bool refuse = Json::parse(r.body).at("key") == "b";
    return HttpAnswer{200, refuse ? R"({"ret":"busy"})" : R"({"ret":"ok"})", {}};
  });
  engine::log::Capture cap;
  for (const char* key : {"a", "b", "c"}) w.archive->CloudArchive_SetData(key, 1, key);
  w.archive->CloudArchive_UploadSync();
  ASSERT_TRUE(w.RunUntil([&] { return !w.archive->IsSyncing(); }));
  // "b" reached the server and was refused, while "c" was never sent, so both remain changed.
  EXPECT_EQ(w.Saved(), (std::vector<std::string>{"a 1 a", "b 1 b"}));
  EXPECT_EQ(w.archive->Changed(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "[OrvelCloudArchive] b did not go up"));
  // The end event comes for a failed queue too, so a listener waiting for it is not left hanging.
  EXPECT_EQ(w.ends, 1);
}

TEST(OrvelCloudArchive, AKeyOverOnePieceIsRefusedAndReadsCombineTheServersKeysWithChangesNotYetUp) {
  OrvelWorld w;
  // The server has "save" at version 3 while the change made below is at 4, so the combined list
  // must show 4.
  w.server.On("/orvel_archive/user/archive/req_allkey",
              HttpAnswer{200, R"({"ret":"ok","data":{"keys":[{"key":"save","version":3},{"key":"cfg","version":1}],"count":2}})", {}});
  w.server.On("/orvel_archive/user/archive/req_64k", HttpAnswer{200, R"({"ret":"ok","data":{"version":1,"key":"cfg","content":"C"}})", {}});
  engine::log::Capture cap;
  w.archive->CloudArchive_SetData("save", 4, "S4");
  // One byte over the limit. The later "save 4" and "save=S4" show that neither the version nor
  // the content of the refused call was taken.
  w.archive->CloudArchive_SetData("save", 5, std::string(OrvelCloudArchive::kMaxContentBytes + 1, 'x'));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "the key keeps what it had"));

  std::vector<std::string> got;
  w.archive->CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) {
    for (const ArchiveKeyInfo& k : r.KeyVersion) got.push_back(k.key + " " + std::to_string(k.version));
  }, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return got.size() == 2; }));
  auto data = [&](const CloudArchiveGetDateResult& r) { got.push_back(r.Key + "=" + r.Content); };
  w.archive->CloudArchive_GetData("save", data, nullptr);
  EXPECT_EQ(got.size(), 3u) << "a key changed here answers at once";
  w.archive->CloudArchive_GetData("cfg", data, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return got.size() == 4; }));
  EXPECT_EQ(got, (std::vector<std::string>{"save 4", "cfg 1", "save=S4", "cfg=C"}));
  // Listing the keys and fetching "cfg" both go to the server, yet they share one login.
  int logins = 0;
  for (const HttpRequestSeen& r : w.server.Seen()) logins += r.path == "/orvel_user/login";
  EXPECT_EQ(logins, 1);
}

// ---- the mini-game SDK server's archive ----

using Item = GetCloudArchiveDataRspData;

// With "mine" at 3 against 2 the local item wins and goes up; with "theirs" at 1 against 4 the
// server's wins. At equal versions the local content is kept but not sent, and a key known to one
// side only is merged from that side.
TEST(UlsdkCloudArchive, TheHigherVersionOfEachKeyWinsAndOnlyNewerLocalKeysGoUp) {
  const UlsdkCloudArchive::Archive local{
      {"mine", {"mine", 3, "local"}}, {"theirs", {"theirs", 1, "local"}}, {"same", {"same", 2, "local"}},
      {"onlyHere", {"onlyHere", 1, "local"}}};
  const std::vector<Item> server{
      {"mine", 2, "server"}, {"theirs", 4, "server"}, {"same", 2, "server"}, {"onlyThere", 1, "server"}};
  const UlsdkCloudArchive::Comparison c = UlsdkCloudArchive::Compare(local, server);
  std::vector<std::string> merged;
  for (const auto& [key, item] : c.merged) merged.push_back(key + " " + std::to_string(item.version) + " " + item.content);
  EXPECT_EQ(merged, (std::vector<std::string>{"mine 3 local", "onlyHere 1 local", "onlyThere 1 server", "same 2 local",
                                              "theirs 4 server"}));
  EXPECT_EQ(c.toUpload, (std::vector<std::string>{"mine", "onlyHere"}));
}

// Points the shared endpoint at the local server and resets it on both ends, so no address leaks
// into another test.
struct UlsdkWorld : testing_support::HttpWorld {
  UlsdkCloudArchive* archive = nullptr;
  UlsdkWorld() {
    HttpApi::ResetStatics();
    HttpApi::endpoints.miniGameServer = server.Url("");
    // This identifier is the "uid" expected in the request bodies.
    world.device().uniqueIdentifier = "device-7";
  }
  ~UlsdkWorld() { HttpApi::ResetStatics(); }
  // Kept out of the constructor so a test can place a stored copy, or change the endpoint, before
  // the component exists.
  void Start() { archive = &world.CreateObject("UlsdkCloudArchive").AddComponent<UlsdkCloudArchive>(); }
};

TEST(UlsdkCloudArchive, TheStartMergesTheStoredCopyWithTheServersKeepsTheResultAndSendsWhatIsNewerHere) {
  UlsdkWorld w;
  // Each side is newer for one key: "save" is 3 here and 2 on the server, "cfg" is 1 here and 5
  // there.
  w.world.store().SetString(kUlsdkCloudArchiveKey,
                            R"({"items":[{"key":"save","version":3,"content":"S3"},{"key":"cfg","version":1,"content":"C1"}]})");
  w.server.On(UlsdkCloudArchive::kGetPath,
              HttpAnswer{200, R"({"succeed":true,"code":0,"data":[{"key":"save","version":2,"content":"S2"},{"key":"cfg","version":5,"content":"C5"}]})", {}});
  w.server.On(UlsdkCloudArchive::kSyncPath, HttpAnswer{200, R"({"succeed":true,"code":0})", {}});
  w.Start();
  // Empty until one of the callbacks runs, which tells "no answer yet" from a reported failure.
  std::optional<bool> started;
  w.archive->CloudArchive_Initialize([&] { started = true; }, [&](std::string) { started = false; });
  ASSERT_TRUE(w.RunUntil([&] { return started.has_value(); }));
  ASSERT_TRUE(*started);
  // Compared as text, so the order counts: "cfg" comes before "save" although the stored copy had
  // them the other way round.
  EXPECT_EQ(w.world.store().GetString(kUlsdkCloudArchiveKey),
            R"({"items":[{"key":"cfg","version":5,"content":"C5"},{"key":"save","version":3,"content":"S3"}]})");
  EXPECT_EQ(w.archive->Pending(), (std::set<std::string>{"save"}));

  // Nothing calls UploadSync here; the timer alone has to send the pending key.
  w.archive->AutoSyncTime = 0.5f;
  ASSERT_TRUE(w.RunUntil([&] { return w.archive->Pending().empty(); }));
  const std::vector<HttpRequestSeen> seen = w.server.Seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].body, R"({"uid":"device-7"})");
  EXPECT_EQ(seen[1].path, UlsdkCloudArchive::kSyncPath);
  // Only the pending piece is sent; "cfg" came from the server and does not go back.
  EXPECT_EQ(seen[1].body, R"({"uid":"device-7","data":[{"key":"save","version":3,"content":"S3"}]})");
}

TEST(UlsdkCloudArchive, WithoutTheServerTheStoredCopyServesAndAChangeWaitsForTheNextUpload) {
  UlsdkWorld w;
  // Replaces the address set by the constructor, so both the start and the upload fail to connect.
  HttpApi::endpoints.miniGameServer = testing_support::LoopbackHttpServer::RefusedUrl();
  w.world.store().SetString(kUlsdkCloudArchiveKey, R"({"items":[{"key":"save","version":3,"content":"S3"}]})");
  w.Start();
  std::vector<std::string> failures;
  w.archive->CloudArchive_Initialize(nullptr, [&](std::string e) { failures.push_back(e); });
  ASSERT_TRUE(w.RunUntil([&] { return !failures.empty(); }));
  // Opened after the failed start, so the line waited for below belongs to the upload.
  engine::log::Capture cap;
  w.archive->CloudArchive_SetData("cfg", 1, "C1");
  w.archive->CloudArchive_UploadSync();
  ASSERT_TRUE(w.RunUntil([&] { return cap.Contains(engine::log::Level::Error, "the upload failed"); }));
  std::vector<std::string> got;
  // No frame runs before the check, so both keys must be answered from the local copy.
  for (const char* key : {"save", "cfg"})
    w.archive->CloudArchive_GetData(key, [&](const CloudArchiveGetDateResult& r) { got.push_back(r.Key + "=" + r.Content); },
                                    nullptr);
  EXPECT_EQ(got, (std::vector<std::string>{"save=S3", "cfg=C1"}));
  // The failed upload keeps "cfg" pending, while "save", which was only loaded from the store, is
  // not marked as changed.
  EXPECT_EQ(w.archive->Pending(), (std::set<std::string>{"cfg"}));
  EXPECT_NE(w.world.store().GetString(kUlsdkCloudArchiveKey).find("C1"), std::string::npos) << "stored at once";
}

TEST(UlsdkCloudArchive, AnUnreadableStoredCopyIsReportedWithoutItsText) {
  UlsdkWorld w;
  w.world.store().SetString(kUlsdkCloudArchiveKey, "{\"items\": secret-save");
  w.Start();
  // Opened after the component was added, so the error has to be logged by the GetKeys call below.
  engine::log::Capture cap;
  bool listed = false;
  // Becomes true only if the callback runs and its list is empty, so an unreadable copy still gets
  // an answer.
  w.archive->CloudArchive_GetKeys([&](const CloudArchiveGetKeysResult& r) { listed = r.KeyVersion.empty(); }, nullptr);
  EXPECT_TRUE(listed);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "[UlsdkCloudArchive]"));
  EXPECT_FALSE(cap.Contains("secret-save"));
}

}  // namespace
