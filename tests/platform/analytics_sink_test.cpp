/*
 * Checks the file that analytics events are written to: one JSON object per line, in the order
 * sent, with credentials masked. Events are raised through the shared TDAnalyticsManager, which
 * keeps recent ones in sent, and the file is then read back and compared with sent or searched as
 * text. The sink must point at the test's folder before the events of interest, either through
 * UseSink or by setting the data path before Boot. Two tests use AnalyticsSink directly, for a
 * folder that cannot be opened and for the choice of secret keys.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "platform/AnalyticsSink.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/GameFixture.hpp"

using testing_support::BattleWorld;
using testing_support::GameWorld;

namespace {

// A folder of its own under the system's temporary folder, gone with the test; the process id
// keeps runs of the same test at the same time apart.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    path = std::filesystem::temp_directory_path() /
           ("bunfort-sink-" + std::to_string(::getpid()) + "-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

std::vector<engine::json::Json> Lines(const std::filesystem::path& file) {
  std::vector<engine::json::Json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(engine::json::Json::parse(line));
  return out;
}

// A file that cannot be opened gives an empty text, in which no secret can be found; callers must
// first check that something was written.
std::string Text(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AnalyticsSink, TheEventsOfABattleAreWrittenDownInOrderWithTheirTime) {
  TempDir dir;
  BattleWorld b;
  const std::filesystem::path file = dir.path / AnalyticsSink::kFileName;
  auto& manager = TDAnalyticsManager::instance();
  manager.service().UseSink(file, AnalyticsSink::kDefaultMaxBytes);
  // The sink starts with an empty file, so the events already in memory are dropped too; otherwise
  // the two lists would not line up.
  manager.sent.clear();

  // A level played through, with the reports its screens make on the way.
  b.OpenBattle(1, {1011});
  manager.Battle_Start_Scene(1, 0.5f);
  b.BuildTower(1011, {0, 0, 0});
  manager.Battle_Start_Button(1, 1);
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.player.Frames(300);
  b.game.clock->Advance(30);
  manager.User_Level(1, 1);
  b.ReturnToBuilding();
  manager.Level_Complete_Success(1, 30.5f);
  manager.UI_Battle_OneExit_Open();

  std::vector<std::string> sentNames;
  for (const AnalyticsEvent& e : manager.sent) sentNames.push_back(e.name);
  ASSERT_GE(sentNames.size(), 5u);
  const std::vector<engine::json::Json> lines = Lines(file);
  std::vector<std::string> written;
  for (const auto& line : lines) {
    written.push_back(line.at("event").get<std::string>());
    EXPECT_TRUE(engine::DateTime::ParseGeneral(line.at("time").get<std::string>())) << line.dump();
  }
  // This must stop the test on a mismatch, because the loop below uses the line's index to reach
  // into sent.
  ASSERT_EQ(written, sentNames);
  EXPECT_EQ(written.front(), "Battle_Start_Scene");
  EXPECT_EQ(written.back(), "UI_Battle_OneExit_Open");
  EXPECT_EQ(lines.front().at("time").get<std::string>(), testing_support::TestNow().ToGeneralString());
  EXPECT_EQ(lines.back().at("time").get<std::string>(), b.game.clock->LocalNow().ToGeneralString());
  // Values keep their kinds.
  for (size_t i = 0; i < lines.size(); ++i)
    for (const auto& [key, value] : manager.sent[i].properties) {
      const auto& v = lines[i].at("properties").at(key);
      if (std::holds_alternative<int>(value)) {
        EXPECT_EQ(v.get<int>(), std::get<int>(value)) << key;
      } else if (std::holds_alternative<float>(value)) {
        EXPECT_FLOAT_EQ(v.get<float>(), std::get<float>(value)) << key;
      } else if (!AnalyticsSink::IsSecretKey(key)) {
        EXPECT_EQ(v.get<std::string>(), std::get<std::string>(value)) << key;
      }
    }
}

TEST(AnalyticsSink, ALongRunStaysWithinTwoFilesOfItsSizeAndMemoryKeepsOnlyTheRecent) {
  TempDir dir;
  GameWorld g;
  g.Boot();
  const std::filesystem::path file = dir.path / AnalyticsSink::kFileName;
  auto& manager = TDAnalyticsManager::instance();
  const size_t maxBytes = 16 * 1024;
  manager.service().UseSink(file, maxBytes);
  // Even at 20 bytes a line this run would need 400000 bytes against 16384 for each file, so the
  // sink has to replace its older file many times.
  for (int i = 0; i < 20000; ++i) manager.Battle_Start_Button(i, i % 7);
  const auto size = std::filesystem::file_size(file);
  const auto older = std::filesystem::file_size(manager.service().sink()->olderFile());
  EXPECT_LE(size, maxBytes);
  EXPECT_LE(older, maxBytes);
  // The older file must be more than half full, which shows that a file is put aside when it is
  // near its limit and not much earlier.
  EXPECT_GT(older, maxBytes / 2);
  const std::vector<engine::json::Json> lines = Lines(file);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().at("properties").at("level").get<int>(), 19999);
  EXPECT_LE(manager.sent.size(), AnalyticsService::kRecentEvents);
  EXPECT_EQ(std::get<int>(manager.sent.back().properties.at("level")), 19999);
}

TEST(AnalyticsSink, AccountIdsAndOtherCredentialsNeverReachTheFileOrTheLog) {
  TempDir dir;
  engine::log::Capture log;
  GameWorld g;
  // Set before Boot, since start-up places the analytics file in this folder; the capture above
  // also starts early enough to see the start-up's log.
  g.world.device().persistentDataPath = dir.path.string();
  g.Boot();
  const std::string id = DataManager::Instance()->playerData.playerID.value_or("");
  // An empty id would be found in any text and make the search below fail for the wrong reason.
  ASSERT_FALSE(id.empty());
  TDAnalyticsManager::instance().TrackEvent("Login", {{"accountId", std::string("acct-secret-1")}, {"token", std::string("tok-9")}});
  const std::string text = Text(dir.path / AnalyticsSink::kFileName);
  EXPECT_NE(text.find("\"event\":\"Login\""), std::string::npos) << "the start-up's events are there too";
  EXPECT_NE(text.find("\"accountId\":\"***\""), std::string::npos);
  for (const std::string& secret : {id, std::string("acct-secret-1"), std::string("tok-9"), std::string(testing_support::kDeviceId)}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

TEST(AnalyticsSink, AFolderThatCannotBeWrittenCostsOneWarningAndNoEvent) {
  engine::log::Capture log;
  AnalyticsSink sink("/nonexistent-folder/for/sure/analytics.jsonl");
  EXPECT_FALSE(sink.open());
  // Writing to a sink that did not open must do no harm beyond the warning.
  sink.Write("2026/1/1 0:00:00", "X", {});
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "analytics events are not written down"));
}

TEST(AnalyticsSink, SecretKeys) {
  // Account, device and player ids and tokens are recognised in several spellings. The second list
  // guards the other side: a plain key taken for a secret would lose its value in the file.
  for (const char* key : {"accountId", "account_id", "AccountID", "deviceId", "token", "accessToken", "playerID"})
    EXPECT_TRUE(AnalyticsSink::IsSecretKey(key)) << key;
  for (const char* key : {"level", "stage", "error_code", "scene", "time", "num"})
    EXPECT_FALSE(AnalyticsSink::IsSecretKey(key)) << key;
}

}  // namespace
