/*
 * Boots the game in a test world and checks what start-up leaves behind, how pause, resume and
 * quit save, and what happens when the store refuses to read or write. The evidence comes from the
 * trace lines, the analytics manager's sent list, captured log messages and the store itself. The
 * managers are reached through static accessors, so a test makes a GameWorld and calls Boot before
 * it looks at them. Boot creates the root, while the move on to the main scene state needs frames,
 * which the tests step through a player. Tests that compare whole event lists clear the sent list
 * after Boot, since start-up reports events of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "data/records.hpp"
#include "engine/audio.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/StartLoadPanel.hpp"
#include "framework/UIManager.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"

using testing_support::GameWorld;

namespace {

// Store keys of the six records. The trace lines are these same keys followed by " created" or "
// loaded", so a changed key must be changed in the expected traces too.
const std::vector<std::string> kRecordKeys = {"PlayerData.txt",      "BagData.txt",
                                              "EndLessDate.txt",     "ContinueToChallengeDate.txt",
                                              "BuryingPointDate.txt", "OtherGameData.txt"};

// Polled while the game is still loading, so a missing root, UI manager or scene state counts as
// "not yet" and gives false.
bool InMainState() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager && gm->uiManager->mUIFacade->currentSceneState &&
         std::string(gm->uiManager->mUIFacade->currentSceneState->Name()) == "MainSceneState";
}

// A missing line is reported here and yields lines.size(), which sorts behind every line that was
// found. An order check could therefore still pass with its later line missing; the expectation in
// here is what fails the test. With repeated lines the first one counts.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  EXPECT_NE(it, lines.end()) << "missing trace line: " << line;
  return size_t(it - lines.begin());
}

TEST(StartUp, CreatesTheRootInsideTheDataReadyCallbackInTheFixedOrder) {
  GameWorld g;
  g.Boot();
  const auto& t = GameTrace::Lines();
  // Records first, then the root's creation sequence, all inside the start scene's creation.
  std::vector<std::string> order = {"PlayerData.txt created",
                                    "OtherGameData.txt created",
                                    "data ready",
                                    "GameManager: pools, timers, factories and audio sources made",
                                    "GameController initialised",
                                    "GameStatic::TestSaveTowersData",
                                    "GameStatic::VersionUpdateData",
                                    "UIManager made, scene state StartLoadSceneState",
                                    "DuckQueueManger added",
                                    "NewPlayerGuideManger initialised",
                                    "badge root Bag",
                                    "badge root OnLine",
                                    "all six records saved"};
  // Comparing neighbours is enough to fix the whole sequence, and other trace lines may stand
  // between two expected ones.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(IndexOf(t, order[i - 1]), IndexOf(t, order[i])) << order[i];
  for (const char* tab : {"Bag", "Battle", "Shop", "OnLine"}) {
    ASSERT_NE(RedPointSystem::Instance().FindNode(tab), nullptr) << tab;
    EXPECT_EQ(RedPointSystem::Instance().GetRedpointNum(tab), 0) << tab;
  }
  // The root's count is 4 while the four tabs checked above show 0, so it is not the sum of those
  // tabs.
  EXPECT_EQ(RedPointSystem::Instance().Root().redNum, 4);

  ASSERT_NE(GameManager::Instance, nullptr);
  ASSERT_NE(GameController::Instance, nullptr);
  EXPECT_EQ(GameManager::Instance->nowLevel, 1);
  EXPECT_EQ(g.world.targetFrameRate, 60);
  EXPECT_FLOAT_EQ(GameController::Instance->mapRote, 0.82f);
  EXPECT_TRUE(GameController::Instance->isBuilding);
  EXPECT_EQ(GameManager::Instance->severTime, testing_support::TestNow());
  for (const auto& key : kRecordKeys) EXPECT_TRUE(g.store().HasKey(key)) << key;
}

TEST(StartUp, ReportsLoadingAndLoginAfterTheRootExistsAndTheFirstSave) {
  GameWorld g;
  g.Boot();
  const auto& sent = TDAnalyticsManager::instance().sent;
  std::vector<std::string> names;
  for (const auto& e : sent) names.push_back(e.name);
  // The stamina of a new record is reported while it is made; loading and login come last.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "One_Power_Number");
  // The check for at least three names comes first because the size is unsigned: with one name,
  // size() - 2 would wrap to a huge index.
  EXPECT_EQ(names[names.size() - 2], "Game_Start_Loading2");
  EXPECT_EQ(names.back(), "Login");
  // std::get throws when the property holds another type, so this pins the stored type as well as
  // the value.
  EXPECT_EQ(std::get<int>(sent[sent.size() - 2].properties.at("steps")), 20);
  EXPECT_EQ(std::get<std::string>(sent.back().properties.at("accountId")),
            DataManager::Instance()->playerData.playerID.value());
}

TEST(StartUp, ADataReadyCallAfterTheStartSceneIsGoneReachesNoLoadingPanel) {
  GameWorld g;
  g.Boot();
  ASSERT_TRUE(testing_support::RunToHub(g.player));
  g.player.Frame();  // the start scene's objects are gone for good
  ASSERT_TRUE(g.world.FindObjectsOfType<StartLoadPanel>(true).empty());
  auto readyCount = [] { return std::count(GameTrace::Lines().begin(), GameTrace::Lines().end(), "data ready"); };
  const auto before = readyCount();
  // A cloud-save answer arriving late calls the data-ready callback again.
  DataManager::Instance()->OnInitToSever("{\"code\":500}");
  // An unchanged count shows that the late answer did not run the start scene's data-ready code a
  // second time, which would have added another trace line.
  EXPECT_EQ(readyCount(), before);
  EXPECT_TRUE(GameManager::Instance->gameObject().activeSelf());
}

// The loading routine sums scaled frame time at each end of frame: 0.6 s at least, then only
// while the data are ready, up to 1.0 s.
int ExpectedSwitchFrame(float dt) {
  // Sums in float, one frame at a time, so that rounding builds up as it does in a running total
  // of frame times. With dt 0.25 the first loop ends at frame 3 (0.75) and the second at frame 4
  // (1.0). With dt 1.0 or 2.0 the first frame passes both limits and the answer is 1.
  float time = 0;
  int frame = 0;
  do {
    ++frame;
    time += dt;
  } while (time < 0.6f);
  while (time < 1.0f) {
    ++frame;
    time += dt;
  }
  return frame;
}

TEST(StartUp, AsksForTheMainSceneStateAtTheFirstEndOfFrameWhereOneSecondIsReached) {
  struct Case {
    float dt;
    int expected;
  };
  for (Case c : {Case{1.0f / 60.0f, ExpectedSwitchFrame(1.0f / 60.0f)}, Case{0.25f, 4}, Case{1.0f, 1}, Case{2.0f, 1}}) {
    GameWorld g;
    // This player drives the world with the case's own frame time; the fixture's player is not
    // stepped in this test.
    engine::Player player(g.world, c.dt);
    g.Boot();
    int frames = 0;
    // The limit of 1000 turns a main state that is never reached into a failed comparison instead
    // of an endless loop.
    while (!InMainState() && frames < 1000) {
      player.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.expected) << "dt " << c.dt;
  }
  // Checks the helper itself: sixty float additions of 1/60 may land just below or at 1.0, so
  // frame 60 or 61 is right and anything else means the sum is wrong.
  EXPECT_GE(ExpectedSwitchFrame(1.0f / 60.0f), 60);
  EXPECT_LE(ExpectedSwitchFrame(1.0f / 60.0f), 61);
}

TEST(StartUp, SecondStartLoadsTheRecordsTheFirstOneSaved) {
  // The process id keeps test runs going on at the same time out of each other's directory, and
  // the removal clears what an earlier run with the same id left behind.
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-startup-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  std::string firstId;
  {
    // The inner block destroys the first world before the second one opens the same database file.
    GameWorld g(engine::SqliteStore::Open(db));
    g.Boot();
    firstId = DataManager::Instance()->playerData.playerID.value();
    // The change is made in memory alone. Nothing here calls a save, so the 777 found by the
    // second start must have been written by Quit.
    DataManager::Instance()->playerData.coin = 777;
    g.world.Quit();
  }
  {
    GameWorld g(engine::SqliteStore::Open(db));
    g.clock->Advance(3600);
    g.Boot();
    // The returned index is ignored; IndexOf is used for its built-in check that the line exists.
    for (const auto& key : kRecordKeys) IndexOf(GameTrace::Lines(), key + " loaded");
    EXPECT_EQ(DataManager::Instance()->playerData.playerID.value(), firstId);
    EXPECT_EQ(DataManager::Instance()->playerData.coin, 777);
  }
  std::filesystem::remove_all(dir);
}

TEST(StartUp, PauseResumeAndQuitEachSaveAllRecords) {
  GameWorld g;
  g.Boot();
  g.player.Frames(2);
  DataManager* dm = DataManager::Instance();
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  int coin = 100;
  for (const Step& s : {Step{"pause", [&] { g.world.SetApplicationPaused(true); }},
                        Step{"resume", [&] { g.world.SetApplicationPaused(false); }},
                        Step{"quit", [&] { g.world.Quit(); }}}) {
    // The steps store 101, 102 and 103, so a step that saves nothing is caught: the value left by
    // the step before it cannot match. The number also goes into a second record, to show that the
    // save reaches beyond the player's.
    dm->playerData.coin = ++coin;
    dm->otherGameData.LookVedioToUnlock.value()[7] = coin;
    s.act();
    std::string player = g.store().GetString("PlayerData.txt");
    std::string other = g.store().GetString("OtherGameData.txt");
    // The comma ends the number, so 101 is not found inside a longer one such as 1010. The map
    // entry below is searched without it, since a last entry has no comma after it.
    EXPECT_NE(player.find("\"coin\":" + std::to_string(coin) + ","), std::string::npos) << s.what;
    EXPECT_NE(other.find("\"7\":" + std::to_string(coin)), std::string::npos) << s.what;
  }
}

TEST(StartUp, PauseIsShowAndResumeIsHide) {
  GameWorld g;
  g.Boot();
  auto& sent = TDAnalyticsManager::instance().sent;
  sent.clear();
  g.world.SetApplicationPaused(true);
  g.clock->Advance(42.7);
  g.world.SetApplicationPaused(false);
  std::vector<std::string> names;
  for (const auto& e : sent) names.push_back(e.name);
  // The names run against intuition: going into the background sends GameShow, and coming back
  // sends GameHide with the seconds spent away, followed by the two bag reports.
  EXPECT_EQ(names, (std::vector<std::string>{"GameShow", "GameHide", "BagLockTowers", "BagTowersLevel"}));
  // The clock moved 42.7 s, and the reported time is cut to whole seconds, though it is carried as
  // a float.
  EXPECT_FLOAT_EQ(std::get<float>(sent[1].properties.at("time")), 42.0f);
  EXPECT_EQ(TDAnalyticsManager::instance().timedEvents, (std::vector<std::string>{"GameHide"}));
}

TEST(StartUp, ServerTimeIsTheDeviceClockAnnouncedToItsListenersAndFillsOnlyAnEmptyFirstActivation) {
  GameWorld g;
  g.Boot();
  PlayerData& player = DataManager::Instance()->playerData;
  std::vector<engine::DateTime> heard;
  // Added after Boot, so nothing announced during start-up is recorded. The list is captured by
  // reference and cleared for each case, which lets the check below demand exactly one
  // announcement per call.
  GameAction::RefSeverTime.Add([&](const engine::DateTime& t) { heard.push_back(t); });
  struct Case {
    std::optional<std::string> stored;
    std::string expected;  // after the second look at the clock
  };
  const engine::DateTime later = testing_support::TestNow().AddSeconds(90);
  for (const Case& c : {Case{std::nullopt, later.ToGeneralString()}, Case{"", later.ToGeneralString()},
                        Case{"2025/5/6 7:08:09", "2025/5/6 7:08:09"}}) {
    heard.clear();
    // Overwrites what start-up or the previous case left in the record, so that each case begins
    // from its own stored state.
    player.AcitveTime = c.stored;
    g.clock->Set(later);
    Singleton<GameSDKManager>::Instance().GetSeverTime();
    EXPECT_EQ(GameManager::Instance->severTime, later);
    EXPECT_EQ(heard, std::vector<engine::DateTime>{later});
    EXPECT_EQ(player.AcitveTime, c.expected) << c.stored.value_or("(none)");
  }
}

TEST(StartUp, BackgroundSecondsAreWholeWithoutSignAndAFarStampStaysWithinAnInt) {
  const engine::DateTime t0 = testing_support::TestNow();
  struct Case {
    engine::DateTime start, end;
    int seconds;
  };
  // A span of 1.9 s is cut to 1, and swapped stamps 150 s apart give 150, not -150. The span
  // between the two extreme dates is far more seconds than an int can hold (about 68 years'
  // worth), so it stops at INT_MAX in both directions.
  for (const Case& c : {Case{t0, t0.AddSeconds(1.9), 1}, Case{t0.AddSeconds(150), t0, 150},
                        Case{engine::DateTime::MinValue(), engine::DateTime::MaxValue(), INT_MAX},
                        Case{engine::DateTime::MaxValue(), engine::DateTime::MinValue(), INT_MAX}})
    EXPECT_EQ(GameSDKManager::GetSubSeconds(c.start, c.end), c.seconds) << c.start.ToGeneralString();

  // A damaged record's stamp from the year 1 still reports a time that is not negative.
  GameWorld g;
  g.Boot();
  // The resume measures from this stored stamp. No pause comes before it in this test, so the old
  // stamp is not replaced by a fresh one.
  DataManager::Instance()->buryingPointDate.GameShow = "0001/1/1 0:00:00";
  auto& sent = TDAnalyticsManager::instance().sent;
  sent.clear();
  g.world.SetApplicationPaused(false);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front().name, "GameHide");
  // A float cannot hold INT_MAX exactly and rounds it to 2147483648, so the expected value goes
  // through the same conversion.
  EXPECT_FLOAT_EQ(std::get<float>(sent.front().properties.at("time")), float(INT_MAX));
}

TEST(StartUp, EffectPoolFollowsPauseAndGameOver) {
  GameWorld g;
  g.Boot();
  GameController& gc = *GameController::Instance;
  engine::GameObject& pool = gc.EffectPool->gameObject();
  struct Case {
    bool gameover, pause, active;
  };
  // The pool is active just when neither flag is set. The order of the cases matters too: going
  // from the second to the third, the game ends first and the pause is lifted after it, and
  // lifting the pause must not bring the pool back.
  for (Case c : {Case{false, false, true}, Case{false, true, false}, Case{true, false, false}, Case{true, true, false}}) {
    gc.SetGameover(c.gameover);
    gc.SetIsPause(c.pause);
    EXPECT_EQ(pool.activeSelf(), c.active) << c.gameover << c.pause;
    gc.SetIsPause(c.pause);
    gc.SetGameover(c.gameover);
    EXPECT_EQ(pool.activeSelf(), c.active) << "other order " << c.gameover << c.pause;
  }
}

TEST(StartUp, RootHasThreeAudioSourcesThenOnePerSoundEffect) {
  GameWorld g;
  g.Boot();
  auto sources = GameManager::Instance->gameObject().GetComponents<engine::AudioSource>();
  // The expected number comes from the controller's clip list, so a new sound effect needs no
  // change here.
  EXPECT_EQ(sources.size(), 3u + GameController::Instance->audioClips.size());
}

}  // namespace

namespace {

// A store whose reads fail, like a damaged disk.
class UnreadableStore : public engine::MemoryStore {
 public:
  // Fails for every key, while HasKey and writing still work. A test can look at the real contents
  // by naming MemoryStore::GetString explicitly, which bypasses this override.
  std::string GetString(std::string_view, std::string_view) override { throw engine::StoreError("I/O error"); }
};

TEST(StartUp, UnreadableStoreStopsStartUpWithoutWritingDefaults) {
  auto store = std::make_unique<UnreadableStore>();
  // Taken before the move empties the unique_ptr; the test uses it to look into the store while
  // the world is running on it.
  UnreadableStore* raw = store.get();
  raw->MemoryStore::SetString("PlayerData.txt", "{\"coin\":5}");
  GameWorld g(std::move(store));
  engine::log::Capture cap;
  g.Boot();
  auto panels = g.world.FindObjectsOfType<StartLoadPanel>(true);
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_TRUE(panels[0]->refused);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "cannot be read"));
  EXPECT_EQ(GameManager::Instance, nullptr);
  // Start-up must end at the failed read. Going on with defaults would create this record and
  // could replace a player's progress that is merely unreadable at the moment.
  EXPECT_FALSE(raw->HasKey("BagData.txt"));
  EXPECT_EQ(raw->MemoryStore::GetString("PlayerData.txt", ""), "{\"coin\":5}");
}

}  // namespace

namespace {

// A device that refuses every write, as a full one does.
class RefusingStore : public engine::MemoryStore {
 public:
  // Switched off by a test to play the moment when space has been freed.
  bool refuse = true;
  void SetString(std::string_view key, std::string_view value) override {
    Refuse();
    MemoryStore::SetString(key, value);
  }
  void SetInt(std::string_view key, int value) override {
    Refuse();
    MemoryStore::SetInt(key, value);
  }
  void SetFloat(std::string_view key, float value) override {
    Refuse();
    MemoryStore::SetFloat(key, value);
  }

 private:
  // Each setter calls this before it reaches the base class, so a refused write leaves the stored
  // value as it was. Reads are not affected.
  void Refuse() const {
    if (refuse) throw engine::StoreError("database or disk is full", true);
  }
};

// The two halves of the message enclose the number of kilobytes, which depends on the data and is
// left unchecked.
constexpr const char* kFullDevice = "could not be written: the device is full; about ";
constexpr const char* kRoomNeeded = " KB of free space is needed";

TEST(StartUp, AFirstStartOnAFullDevicePlaysOnInMemoryAndSavesAllOnceThereIsRoom) {
  auto store = std::make_unique<RefusingStore>();
  RefusingStore* raw = store.get();
  GameWorld g(std::move(store));
  engine::log::Capture cap;
  g.Boot();
  auto panels = g.world.FindObjectsOfType<StartLoadPanel>(true);
  ASSERT_EQ(panels.size(), 1u);
  // A refused write is not a refused start: this flag stays false and the game goes on to the main
  // state, in contrast to a store that cannot be read.
  EXPECT_FALSE(panels[0]->refused);
  EXPECT_FALSE(cap.Contains(engine::log::Level::Error, "cannot be read"));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, std::string("\"ContinueToChallengeDate.txt\" ") + kFullDevice));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, kRoomNeeded));
  ASSERT_TRUE(g.player.RunUntil(InMainState, 120));
  // The store holds no record at this point, so these coins exist in memory alone.
  EXPECT_EQ(DataManager::Instance()->playerData.coin, 3000);
  for (const std::string& key : kRecordKeys) EXPECT_FALSE(raw->HasKey(key)) << key;

  raw->refuse = false;
  // One save after space is freed must write all six records, including those whose creation was
  // refused during start-up.
  DataManager::Instance()->SaveData(true);
  for (const std::string& key : kRecordKeys) EXPECT_TRUE(raw->HasKey(key)) << key;
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "works again"));
}

TEST(StartUp, ACopyThatAFullDeviceRefusesStopsStartUpWithNothingChangedAndNoRootLeft) {
  // An initialised bag turned into JSON is a sound record. What calls for a copy is that no player
  // record stands beside it, not damage to the bag.
  BagData bag;
  bag.Init();
  struct Case {
    const char* what;
    std::string key;
    std::string text;  // the stored record the refused copy was to keep
    const char* copy;
    // Tells how far start-up got before the refusal, and so whether there is a half-made root to
    // clear away.
    bool rootWasMade;
  };
  // The first case fails after the root was made. The second holds JSON without its closing brace,
  // so it fails on the player record, before the root exists.
  const Case cases[] = {
      {"a stored bag under a new player record", "BagData.txt", engine::json::ToJson(bag), "BagData.txt.beforeNewSave.",
       true},
      {"an unreadable player record", "PlayerData.txt", "{\"coin\":12", "PlayerData.txt.unreadable.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = std::make_unique<RefusingStore>();
    RefusingStore* raw = store.get();
    // Naming the base class bypasses the refusing override; a plain SetString would throw here.
    raw->MemoryStore::SetString(c.key, c.text);
    GameWorld g(std::move(store));
    engine::log::Capture cap;
    g.Boot();
    auto panels = g.world.FindObjectsOfType<StartLoadPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_TRUE(panels[0]->refused);
    EXPECT_FALSE(cap.Contains(engine::log::Level::Error, "cannot be read"));
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "start-up stops: "));
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, std::string(c.copy)));
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, kFullDevice));
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_EQ(GameController::Instance, nullptr);
    // Keeps the world running for a while, so that a root created late by a waiting routine would
    // show up.
    g.player.Frames(90);
    EXPECT_EQ(GameManager::Instance, nullptr);
    auto roots = g.world.FindObjectsOfType<GameManager>(true);
    if (c.rootWasMade) {
      EXPECT_TRUE(roots.empty()) << "the half-made root is destroyed";
    }
    // A GameManager that is still found must be inactive. In the first case the list has just been
    // shown to be empty, so this loop matters for the second.
    for (GameManager* gm : roots) EXPECT_FALSE(gm->gameObject().activeSelf());
    for (const std::string& key : kRecordKeys)
      EXPECT_EQ(raw->MemoryStore::GetString(key, "<none>"), key == c.key ? c.text : "<none>") << key;
  }
}

}  // namespace
