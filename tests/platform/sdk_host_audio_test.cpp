// The audio bridge of mini-game hosts: its commands to a host's script side with the numbered
// answers, and the same commands played here with each sound fetched once into the cache.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/json.hpp"
#include "platform/sdk/KorvaneH5Audio.hpp"
#include "platform/sdk/KorvaneH5AudioLocal.hpp"
#include "support/http_world.hpp"

using namespace Korvane;
using testing_support::HttpAnswer;
namespace fs = std::filesystem;

namespace {

// The kind is read from the end of the path, without regard to case, and a query or fragment is
// ignored: "Hit.MP3" ends as ".mp3" and "theme.wav?v=2#x" as ".wav". A kind found only in the
// query, in a folder, without a dot or before another extension gives no name.
TEST(H5AudioCache, TheFileNameIsTheAddressesMd5AndOneOfTheThreeKindsOnly) {
  struct Case {
    const char* url;
    // Empty means the address is not accepted for the cache.
    std::optional<std::string> name;
  };
  for (const Case& c : {
           Case{"http://cdn.example/sfx/Hit.MP3", "2abe63e1f7ec8161d7a37784377ee351.mp3"},
           Case{"https://cdn.example/bgm/theme.wav?v=2#x", "d3078ce539db25825047cc2115f4d495.wav"},
           Case{"http://cdn.example/a/b.aac", "c17aba1140c708445e0124163f6b7fd3.aac"},
           Case{"http://cdn.example/a/b.ogg", std::nullopt},
           Case{"http://cdn.example/a/mp3", std::nullopt},
           Case{"http://cdn.example/a.mp3/..", std::nullopt},
           Case{"http://cdn.example/get?file=a.mp3", std::nullopt},
           Case{"http://cdn.example/a.mp3.exe", std::nullopt},
       })
    EXPECT_EQ(H5AudioDownloadTask::CacheFileName(c.url), c.name) << c.url;

  // Whatever the address holds, the name is a hash and a kind: it cannot lead anywhere else.
  const std::regex shape("[0-9a-f]{32}\\.(mp3|wav|aac)");
  for (const char* url : {"http://x/..%2F..%2Fetc%2Fpasswd.mp3", "http://x/../../a.wav", "http://x/%00.aac",
                          "http://x/C:\\Windows\\a.mp3"}) {
    std::optional<std::string> name = H5AudioDownloadTask::CacheFileName(url);
    // Stops the test before the empty optional would be dereferenced below.
    ASSERT_TRUE(name) << url;
    // regex_match has to cover the whole name, so a slash or a second extension anywhere in it
    // fails.
    EXPECT_TRUE(std::regex_match(*name, shape)) << url << " -> " << *name;
  }
}

// ---- the host's script side ----

struct HostWorld {
  engine::World world;
  // The callback registry is static, so it is reset on both ends to keep callbacks of one test out
  // of the next.
  HostWorld() { CallBackHandler::ResetStatics(); }
  ~HostWorld() { CallBackHandler::ResetStatics(); }
  // The messages belong to this world and are kept in the order they were sent, which the tests
  // index by.
  std::vector<H5ScriptSide::Message>& sent() { return H5ScriptSide::Of(world).sent; }
};

TEST(H5AudioBridge, EachOperationIsOneCommandWithItsDataToTheHostsScriptSide) {
  HostWorld w;
  // The bridge is not handed a world, so HostWorld is created before it.
  WechatH5Audio audio;
  audio.Init();
  audio.PrepareAudioInstance("http://cdn.example/a.mp3", true);
  audio.SetVolume("http://cdn.example/a.mp3", 0.5f);
  audio.SetLoop("http://cdn.example/a.mp3", true);
  audio.Play("http://cdn.example/a.mp3");
  audio.Seek("http://cdn.example/a.mp3", 1.5f);
  audio.Pause("http://cdn.example/a.mp3");
  audio.Stop("http://cdn.example/a.mp3");
  audio.Destroy("http://cdn.example/a.mp3");
  audio.PlayBgm("http://cdn.example/bgm.wav");
  audio.StopBgm();
  audio.ClearCacheAudio({"http://cdn.example/bgm.wav"});
  // The data is compared as exact text, so the order of the fields and the form of the numbers are
  // part of what the host receives. Commands without arguments still send an empty object.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"INIT", "{}"},
      {"PREPARE_AUDIO_INSTANCE", R"({"url":"http://cdn.example/a.mp3","isLong":true})"},
      {"SET_VOLUME", R"({"url":"http://cdn.example/a.mp3","volume":0.5})"},
      {"SET_LOOP", R"({"url":"http://cdn.example/a.mp3","loop":true})"},
      {"PLAY", R"({"url":"http://cdn.example/a.mp3"})"},
      {"SEEK", R"({"url":"http://cdn.example/a.mp3","position":1.5})"},
      {"PAUSE", R"({"url":"http://cdn.example/a.mp3"})"},
      {"STOP", R"({"url":"http://cdn.example/a.mp3"})"},
      {"DESTROY", R"({"url":"http://cdn.example/a.mp3"})"},
      {"PLAY_BGM", R"({"url":"http://cdn.example/bgm.wav"})"},
      {"STOP_BGM", "{}"},
      {"CLEAR_CACHE_AUDIO", R"({"ignores":["http://cdn.example/bgm.wav"]})"},
  };
  // Has to hold before the loop, which indexes both lists by the same counter.
  ASSERT_EQ(w.sent().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    // The host side is addressed by the name of the bridge class; the Vivo test below expects its
    // own.
    EXPECT_EQ(w.sent()[i].target, "WechatH5Audio");
    EXPECT_EQ(w.sent()[i].command, expected[i].first);
    EXPECT_EQ(w.sent()[i].data, expected[i].second) << expected[i].first;
  }
}

TEST(H5AudioBridge, TheHostsNumberedAnswersReachTheirCallbacksOnce) {
  HostWorld w;
  VivoH5Audio audio;
  std::vector<int64_t> sizes;
  audio.GetCacheSize([&](int64_t size) { sizes.push_back(size); });
  ASSERT_EQ(w.sent().size(), 1u);
  EXPECT_EQ(w.sent()[0].target, "VivoH5Audio");
  EXPECT_EQ(w.sent()[0].command, "GET_CACHE_SIZE");
  // The number is taken from the message itself, as a host would do, so the test does not depend
  // on where the numbering starts.
  const int64_t sizeId = engine::json::Json::parse(w.sent()[0].data).at("call_back_id").get<int64_t>();
  CallBackHandler::Run(sizeId, R"({"size":2048})");
  // A repeated answer with the same number finds no callback any more, so the 1 is not added to
  // the sizes.
  CallBackHandler::Run(sizeId, R"({"size":1})");
  EXPECT_EQ(sizes, (std::vector<int64_t>{2048}));

  std::vector<std::string> outcomes;
  audio.PreDownloadAudioFiles({"http://cdn.example/a.mp3", "http://cdn.example/b.aac"},
                              [&](const PreDownloadAudioFilesResultHandler::ResultData& r) {
                                outcomes.push_back((r.Success ? "ok " : "failed ") + r.Error);
                              });
  // Index 1, since the size request is still first in the list. The addresses are checked apart
  // from the number, whose value is not fixed here.
  const engine::json::Json sent = engine::json::Json::parse(w.sent()[1].data);
  EXPECT_EQ(sent.at("urls").dump(), R"(["http://cdn.example/a.mp3","http://cdn.example/b.aac"])");
  CallBackHandler::Run(sent.at("call_back_id").get<int64_t>(), R"({"success":false,"error":"no space"})");
  EXPECT_EQ(outcomes, (std::vector<std::string>{"failed no space"}));
}

// ---- played here ----

struct LocalAudioWorld : testing_support::HttpWorld {
  // The process id keeps test processes running side by side in separate folders. Tests within one
  // process share the path, so it is emptied before and after each.
  fs::path data = fs::temp_directory_path() / ("bunfort-h5audio-" + std::to_string(::getpid()));
  KorvaneH5AudioLocal* audio = nullptr;
  LocalAudioWorld() {
    CallBackHandler::ResetStatics();
    fs::remove_all(data);
    // Set before the component is created and initialised, so the cache lands in the temporary
    // folder.
    world.device().persistentDataPath = data.string();
    audio = &world.CreateObject("KorvaneH5AudioLocal").AddComponent<KorvaneH5AudioLocal>();
    audio->Init();
  }
  ~LocalAudioWorld() {
    CallBackHandler::ResetStatics();
    fs::remove_all(data);
  }
  // Counts requests that reached the server, so a sound taken from the cache adds nothing.
  int RequestsFor(const std::string& path) const {
    int n = 0;
    for (const auto& r : server.Seen()) n += r.path == path;
    return n;
  }
  // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST(H5AudioLocal, EachSoundIsFetchedOnceIntoTheCacheAndCommandsGivenMeanwhileWaitForIt) {
  LocalAudioWorld w;
  // The length is given because the text holds a zero byte; without it the string would end after
  // "ID3". The 12 bytes show that the cache stores sounds unchanged.
  const std::string bytes("ID3\0\x01\xff sound", 12);
  // The delay leaves the sound missing while the commands below are given.
  w.server.On("/sfx/hit.mp3", HttpAnswer{200, bytes, {}, 0.05});
  const std::string url = w.server.Url("/sfx/hit.mp3");

  std::vector<std::string> outcomes;
  auto record = [&](const PreDownloadAudioFilesResultHandler::ResultData& r) {
    // Appends the error on success too, so a plain "ok" also proves that the error was empty.
    outcomes.push_back((r.Success ? "ok" : "failed ") + r.Error);
  };
  // The same address twice must give one answer for the whole list and, together with the player
  // below, one request.
  w.audio->PreDownloadAudioFiles({url, url}, record);
  w.audio->PrepareAudioInstance(url, false);
  w.audio->SetVolume(url, 2.0f);
  w.audio->Play(url);
  H5AudioInstance* instance = w.audio->InstanceOf(url);
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(instance->ready);
  // The volume and the play wait in the queue; preparing the instance is not a queued command.
  EXPECT_EQ(instance->pending.size(), 2u);
  EXPECT_TRUE(instance->source().events().empty()) << "nothing plays before the sound is here";

  ASSERT_TRUE(w.RunUntil([&] { return !outcomes.empty() && instance->ready; }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(w.RequestsFor("/sfx/hit.mp3"), 1) << "one fetch for the list and the player together";
  const fs::path cached = w.audio->CacheFolder() / *H5AudioDownloadTask::CacheFileName(url);
  EXPECT_EQ(LocalAudioWorld::Read(cached), bytes);
  // Exactly one entry in the folder, the finished file.
  EXPECT_EQ(std::distance(fs::directory_iterator(w.audio->CacheFolder()), fs::directory_iterator{}), 1)
      << "no part-written file is left beside it";
  // Only the play is recorded as an event. The volume of 2.0 was applied too, cut down to 1.0.
  ASSERT_EQ(instance->source().events().size(), 1u);
  EXPECT_EQ(instance->source().events()[0].kind, engine::AudioEvent::Kind::Play);
  EXPECT_EQ(instance->source().volume, 1.0f) << "a volume above full is full";

  // Another player of the same sound, even a later run's, takes it from the cache.
  w.audio->PlayBgm(url);
  // Bgm() is tested for null first, since the player may not exist yet when the condition is
  // evaluated.
  ASSERT_TRUE(w.RunUntil([&] { return w.audio->Bgm() && w.audio->Bgm()->ready; }));
  EXPECT_TRUE(w.audio->Bgm()->source().loop);
  EXPECT_TRUE(w.audio->Bgm()->source().isPlaying());
  outcomes.clear();
  w.audio->PreDownloadAudioFiles({url}, record);
  ASSERT_TRUE(w.RunUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"ok"}));
  // Still 1 after the background music and a second download of the list, so both were served from
  // the cache.
  EXPECT_EQ(w.RequestsFor("/sfx/hit.mp3"), 1);
}

TEST(H5AudioLocal, OnlyMp3WavAndAacAreFetchedAndAFailedFetchLeavesNothingCached) {
  LocalAudioWorld w;
  // The route would answer, so zero requests for it later shows that the kind is refused before
  // anything is sent.
  w.server.On("/a.ogg", HttpAnswer{200, "OggS", {}});
  w.server.On("/gone.wav", HttpAnswer{404, "", {}});
  std::optional<PreDownloadAudioFilesResultHandler::ResultData> result;
  w.audio->PreDownloadAudioFiles({w.server.Url("/a.ogg"), w.server.Url("/gone.wav")},
                                 [&](const PreDownloadAudioFilesResultHandler::ResultData& r) { result = r; });
  ASSERT_TRUE(w.RunUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(result->Success);
  // The refused sound comes first in the list and the 404 second, so its message is kept. The
  // second is still requested, so one failure does not stop the rest.
  EXPECT_EQ(result->Error, w.server.Url("/a.ogg") + ": only mp3, wav and aac sounds are accepted")
      << "the first failure is the one reported";
  EXPECT_EQ(w.RequestsFor("/a.ogg"), 0);
  EXPECT_EQ(w.RequestsFor("/gone.wav"), 1);
  EXPECT_TRUE(fs::is_empty(w.audio->CacheFolder()));

  // A player of a sound that never came drops what it was asked to do.
  w.audio->PrepareAudioInstance(w.server.Url("/gone.wav"), false);
  w.audio->Play(w.server.Url("/gone.wav"));
  H5AudioInstance* instance = w.audio->InstanceOf(w.server.Url("/gone.wav"));
  // The queue empties after a success as well as after a failure, so the checks below on ready and
  // on the events are what tell the two apart.
  ASSERT_TRUE(w.RunUntil([&] { return instance->pending.empty(); }));
  EXPECT_FALSE(instance->ready);
  EXPECT_TRUE(instance->source().events().empty());
}

TEST(H5AudioLocal, TheCacheSizeCountsAndClearingRemovesOnlyTheCachesOwnFilesButTheIgnoredOnes) {
  LocalAudioWorld w;
  // Different lengths make the sums tell which file was counted: 100 + 30 gives 130, and 30 is
  // left once this one is cleared.
  w.server.On("/a.mp3", HttpAnswer{200, std::string(100, 'a'), {}});
  w.server.On("/b.aac", HttpAnswer{200, std::string(30, 'b'), {}});
  std::optional<bool> fetched;
  w.audio->PreDownloadAudioFiles({w.server.Url("/a.mp3"), w.server.Url("/b.aac")},
                                 [&](const PreDownloadAudioFilesResultHandler::ResultData& r) { fetched = r.Success; });
  ASSERT_TRUE(w.RunUntil([&] { return fetched.has_value(); }));
  ASSERT_TRUE(*fetched);
  // Its name is not one the cache would give, so it must be neither counted nor deleted. The
  // temporary stream closes at the end of the statement, so the file is complete before the sizes
  // are taken.
  std::ofstream(w.audio->CacheFolder() / "notes.txt") << "the player's own file";

  std::vector<int64_t> sizes;
  w.audio->GetCacheSize([&](int64_t size) { sizes.push_back(size); });
  // The list names the sounds to keep, not the ones to delete.
  w.audio->ClearCacheAudio({w.server.Url("/b.aac")});
  w.audio->GetCacheSize([&](int64_t size) { sizes.push_back(size); });
  // Both sizes are there without running a frame, so each call answers before it returns.
  EXPECT_EQ(sizes, (std::vector<int64_t>{130, 30}));
  EXPECT_TRUE(fs::exists(w.audio->CacheFolder() / "notes.txt"));
  EXPECT_TRUE(fs::exists(w.audio->CacheFolder() / *H5AudioDownloadTask::CacheFileName(w.server.Url("/b.aac"))));

  // A cleared sound is fetched again when it is wanted.
  w.audio->PrepareAudioInstance(w.server.Url("/a.mp3"), false);
  // Looks the instance up again on each try and waits for the new fetch to finish.
  ASSERT_TRUE(w.RunUntil([&] { return w.audio->InstanceOf(w.server.Url("/a.mp3"))->ready; }));
  // One request from the first download and one after the clearing; a total of 1 would mean that
  // the removed file was still taken as cached.
  EXPECT_EQ(w.RequestsFor("/a.mp3"), 2);
}

}  // namespace
