/*
 * Runs the SDK manager singleton inside a booted game and checks its callbacks and counters as
 * well as the saved "PlayerData.txt" text, so a count that changes in memory but not in the store
 * is noticed. Each table case builds its own GameWorld, which keeps counts and waiting shares from
 * one case out of the next. The dictionary tests need no world, since those static helpers turn
 * maps into text and back.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

GameSDKManager& Sdk() { return Singleton<GameSDKManager>::Instance(); }

// The share sheet's answer reaches the caller once; a success is counted and saved, and with no
// answer nothing is shared and the caller hears nothing.
TEST(SdkShare, AShareCallsBackOnlyWithTheSheetsAnswerAndCountsASuccess) {
  struct Case {
    std::optional<bool> sheet;
    std::vector<bool> heard;
    int shares;
  };
  // With true, the first call hears true and uses the answer up, so the second call hears nothing:
  // one entry in heard and a count of 1, not 2.
  for (const Case& c : {Case{std::nullopt, {}, 0}, Case{true, {true}, 1}, Case{false, {false}, 0}}) {
    GameWorld g;
    g.Boot();
    // Taken after Boot, so whatever start-up writes is already part of the text compared later.
    const std::string before = g.store().GetString("PlayerData.txt");
    if (c.sheet) engine::automation::NextAdOutcome::Of(g.world).share.Set(*c.sheet);
    std::vector<bool> heard;
    Sdk().ShareAppMessage([&](bool ok) { heard.push_back(ok); });
    Sdk().ShareAppMessage([&](bool ok) { heard.push_back(ok); });  // the answer was used up
    g.player.Frames(3);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(Sdk().GetshareCount2(), c.shares);
    EXPECT_FALSE(Sdk().isSharing);
    // Without a success the save must stay identical. The searched text ends in a comma so that a
    // count of 1 does not also match 10.
    if (c.shares == 0) EXPECT_EQ(g.store().GetString("PlayerData.txt"), before);
    else EXPECT_NE(g.store().GetString("PlayerData.txt").find("\"AllShareAcount\":1,"), std::string::npos);
  }
}

TEST(SdkShare, VibrationChangesNothing) {
  GameWorld g;
  g.Boot();
  const std::string before = g.store().GetString("PlayerData.txt");
  Sdk().ZhenDong(-1);
  g.player.Frames(3);
  EXPECT_EQ(g.store().GetString("PlayerData.txt"), before);
}

TEST(SdkShare, CountsReadTheRecordAndAShareCountIsSavedAtOnce) {
  GameWorld g;
  g.Boot();
  PlayerData& player = DataManager::Instance()->playerData;
  player.AllAdAcount = 7;
  EXPECT_EQ(Sdk().GetadCount(), 7);
  EXPECT_EQ(Sdk().GetshareCount2(), 0);
  Sdk().AddshareCount2();
  Sdk().AddshareCount2();
  EXPECT_EQ(Sdk().GetshareCount2(), 2);
  // No frame runs between the two adds and this read, so AddshareCount2 has to save by itself.
  EXPECT_NE(g.store().GetString("PlayerData.txt").find("\"AllShareAcount\":2,"), std::string::npos);
}

// A share waiting when the game comes back is settled by how long the player stayed away.
TEST(SdkShare, AWaitingShareCountsOnlyAfterTwoSecondsAway) {
  struct Case {
    double away;
    bool firstShared;
    std::vector<bool> heard;
    int shares;
    bool stillWaiting;
  };
  // Exactly 2.0 seconds already counts and 1.9 does not. With FirstShared set, even 5.0 seconds
  // settles nothing: no callback, no count, and the share keeps waiting.
  for (const Case& c : {Case{2.0, false, {true}, 1, false}, Case{1.9, false, {false}, 0, false},
                        Case{5.0, true, {}, 0, true}}) {
    GameWorld g;
    g.Boot();
    PlayerData& player = DataManager::Instance()->playerData;
    player.FirstShared = c.firstShared;
    std::vector<bool> heard;
    // The waiting state is written by hand as flag, start time and callback. The start comes from
    // the fake clock, so Advance gives the exact time away.
    Sdk().isSharing = true;
    Sdk().ShareTime = g.clock->LocalNow();
    Sdk().ShareCallback = [&](bool ok) { heard.push_back(ok); };
    g.clock->Advance(c.away);
    Sdk().OnShow();
    EXPECT_EQ(heard, c.heard) << c.away;
    EXPECT_EQ(player.AllShareAcount, c.shares) << c.away;
    EXPECT_EQ(Sdk().isSharing, c.stillWaiting) << c.away;
  }
}

TEST(SdkStore, AnIntIsKeptUnderItsKeyAndAnAbsentKeyReadsZero) {
  GameWorld g;
  g.Boot();
  EXPECT_EQ(Sdk().LoadData("sdk.someCount"), 0);
  Sdk().SaveData(41, "sdk.someCount");
  Sdk().SaveData(-3, "sdk.other");
  EXPECT_EQ(Sdk().LoadData("sdk.someCount"), 41);
  // Read straight from the store, which shows that the key is used unchanged and the value is kept
  // as an int.
  EXPECT_EQ(g.store().GetInt("sdk.other"), -3);
}

TEST(SdkDictionaryJson, RoundTripsPlainKeysAndValues) {
  const std::map<std::string, int> byName{{"a", 1}, {"键", -2}};
  const std::string text = GameSDKManager::SerializeDicToJson(&byName);
  EXPECT_EQ(text, R"({"a":1,"键":-2})");
  EXPECT_EQ((GameSDKManager::DeserializeDicToJson<std::string, int>(text)), byName);

  // Integer keys become quoted names but keep the map's numeric order: 3 comes before 10, though
  // as text "10" would sort first.
  const std::map<int, std::string> byId{{3, "x"}, {10, "y"}};
  const std::string idText = GameSDKManager::SerializeDicToJson(&byId);
  EXPECT_EQ(idText, R"({"3":"x","10":"y"})");
  EXPECT_EQ((GameSDKManager::DeserializeDicToJson<int, std::string>(idText)), byId);
}

TEST(SdkDictionaryJson, EmptyAbsentAndNonObjectInputs) {
  const std::map<std::string, int> empty;
  // An empty map is written as "" and not "{}", the same as a null pointer, so the text cannot
  // tell the two apart.
  EXPECT_EQ(GameSDKManager::SerializeDicToJson(&empty), "");
  EXPECT_EQ((GameSDKManager::SerializeDicToJson<std::string, int>(nullptr)), "");
  EXPECT_EQ((GameSDKManager::DeserializeDicToJson<std::string, int>("")), (std::map<std::string, int>{}));
  // Bad input gives nullopt, which callers can tell from the empty map that "" gives. One wrongly
  // typed value rejects the whole text.
  for (const char* bad : {"[1,2]", "3", "\"text\"", "{\"a\":", "{\"a\":\"not a number\"}"})
    EXPECT_EQ((GameSDKManager::DeserializeDicToJson<std::string, int>(bad)), std::nullopt) << bad;
}

}  // namespace
