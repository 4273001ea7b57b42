// The older front end: its player record in its own JSON file with the reset to initial values,
// and its three panels as a build that shows them would: registered by name, with a record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/DataManager.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/LegacyPanels.hpp"
#include "framework/PlayerManager.hpp"
#include "framework/StringManager.hpp"
#include "framework/UIFacade.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"

using testing_support::GameWorld;
using testing_support::Hub;

namespace {

// Boots the game up to the hub and then attaches a record and the three panels by hand. A
// constructor cannot use the ASSERT macros, so it reports through atHub. A test must assert that
// flag first, because record stays null and the panels are not created when the hub was not
// reached.
struct LegacyWorld {
  // The process id keeps test programs running at the same time out of each other's files.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bunfort-legacy-" + std::to_string(::getpid()));
  GameWorld g;
  PlayerManager* record = nullptr;
  std::unique_ptr<PlayerManager> owned;
  bool atHub = false;

  LegacyWorld() {
    // Clears what an earlier run with the same process id may have left, so a test starts without
    // a saved record.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Set before Boot, so that whatever uses this path during startup already works in the
    // temporary directory.
    g.world.device().persistentDataPath = dir.string();
    g.Boot();
    atHub = testing_support::RunToHub(g.player);
    if (!atHub) return;
    owned = std::make_unique<PlayerManager>();
    record = owned.get();
    // The manager and the hub each keep a pointer to the record. Both must get the same one, or
    // panels and saving would work on different data.
    GameManager::Instance->playerManager = record;
    Hub()->mPlayerManager = record;
    for (const char* name : {StringManager::MainPanel, StringManager::SetPanel, StringManager::GameLoadPanel}) {
      engine::GameObject* go = Hub()->GetGameObjectResource(FactoryType::UIPanelFactory, name, Hub()->canvasTransform.get());
      if (!go) continue;
      auto* panel = go->GetComponent<BasePanel>();
      // Initialised before it is entered under its name, so code that finds the panel there gets a
      // ready one.
      panel->InitPanel();
      Hub()->currentScenePanelDict.Add(name, engine::Ref<engine::Component>(panel));
    }
  }
  ~LegacyWorld() {
    // Members are destroyed in reverse order, so the owned record dies before the game world.
    // Without this line GameManager would point at a dead record while the world is torn down.
    if (GameManager::Instance) GameManager::Instance->playerManager = nullptr;
    std::filesystem::remove_all(dir);
  }
  template <class T>
  T* Panel(const char* name) {
    return Hub()->GetPanel<T>(name);
  }
  std::filesystem::path File(const char* name) const { return dir / name; }
  // Creates the folders first, since a name may contain a subfolder. The stream is a temporary
  // that closes at the end of its statement, so the text is on disk when Write returns.
  void Write(const char* name, const std::string& text) {
    std::filesystem::create_directories(File(name).parent_path());
    std::ofstream(File(name)) << text;
  }
  // A panel in view stands at 0; one that has slid away stands at 1920 or -1920.
  float X(BasePanel* p) const { return p->transform().localPosition().x; }
};

TEST(LegacyRecord, ANewRecordUnlocksTheFirstLevelOfTheTableAndSavesAsItsOwnFile) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  const size_t levels = DataManager::Instance()->levelExcelData.items.size();
  ASSERT_GT(levels, 1u);
  ASSERT_EQ(w.record->unlockLevel.size(), levels);
  EXPECT_TRUE(w.record->unlockLevel[0]);
  EXPECT_EQ(std::count(w.record->unlockLevel.begin(), w.record->unlockLevel.end(), true), 1);
  EXPECT_TRUE(w.record->inTheBattleTower.empty());

  w.record->coin = 99;
  w.record->killBossNum = 3;
  w.record->unLockedNormalModelBigLevelList = {true, false};
  w.record->SaveData();
  std::ifstream in(w.File(Memento::kRecordFile));
  std::stringstream text;
  text << in.rdbuf();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test. It fixes the names and the order of the first keys, and the 99 shows that the changed
  // coin was written.
  EXPECT_EQ(text.str().rfind("{\"adventrueModelNum\":0,\"burriedLevelNum\":0,\"bossModelNum\":0,\"coin\":99,", 0), 0u)
      << text.str();
}

// The stored file differs from the live record in its lists too. Only the eleven counts and the
// big level list may change; the other three lists must keep the values they had before the read.
TEST(LegacyRecord, ReadDataTakesTheCountsAndBigLevelsAndKeepsTheOtherLists) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  PlayerManager stored;
  // The values run from 1 to 11 without repeats, so two fields swapped in saving or reading would
  // show.
  stored.adventrueModelNum = 1, stored.burriedLevelNum = 2, stored.bossModelNum = 3, stored.coin = 4;
  stored.killMonsterNum = 5, stored.killBossNum = 6, stored.clearItemNum = 7;
  stored.cookies = 8, stored.milk = 9, stored.nest = 10, stored.diamands = 11;
  stored.unLockedNormalModelBigLevelList = {true, true, false};
  stored.unLockedNormalModelLevelNum = {5, 5};
  stored.unlockLevel = {true, true};
  stored.inTheBattleTower = {1001};
  w.Write(Memento::kRecordFile, engine::json::ToJson(stored));

  w.record->unLockedNormalModelLevelNum = {1};
  w.record->inTheBattleTower = {2002, 2003};
  // A copy taken before ReadData, to compare with afterwards.
  const std::vector<bool> unlock = w.record->unlockLevel;
  w.record->ReadData();
  const PlayerManager& r = *w.record;
  EXPECT_EQ((std::vector<int>{r.adventrueModelNum, r.burriedLevelNum, r.bossModelNum, r.coin, r.killMonsterNum,
                              r.killBossNum, r.clearItemNum, r.cookies, r.milk, r.nest, r.diamands}),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(r.unLockedNormalModelBigLevelList, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(r.unLockedNormalModelLevelNum, std::vector<int>{1});
  EXPECT_EQ(r.unlockLevel, unlock);
  EXPECT_EQ(r.inTheBattleTower, (std::vector<int>{2002, 2003}));
}

TEST(LegacyRecord, AMissingOrDamagedFileIsLoggedAndReadsAsTheDefault) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  // Three ways to fail: no file at all, JSON that breaks off, and valid JSON that is an array
  // instead of an object.
  for (const char* text : {static_cast<const char*>(nullptr), "{\"coin\": \"lots\"", "[1,2]"}) {
    // Deletes the file of the previous pass. Removing a file that does not exist is no error, so
    // the first pass is fine as well.
    std::filesystem::remove(w.File(Memento::kRecordFile));
    if (text) w.Write(Memento::kRecordFile, text);
    engine::log::Capture cap;
    const PlayerManager loaded = Memento().LoadByJson();
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "PlayerManager数据读取失败")) << (text ? text : "missing");
    EXPECT_EQ(loaded.coin, 0);
    EXPECT_EQ(loaded.unlockLevel, PlayerManager().unlockLevel);
  }
}

TEST(LegacySetPanel, SlidesInShowsItsPagesAndStatisticsAndSlidesBackToTheTitle) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  SetPanel* set = w.Panel<SetPanel>("SetPanel");
  MainPanel* title = w.Panel<MainPanel>("MainPanel");
  ASSERT_TRUE(set && title);
  EXPECT_FLOAT_EQ(w.X(set), -1920);
  EXPECT_EQ(set->transform().GetSiblingIndex(), 2);
  // The title's button slides the settings in.
  title->MoveToRight();
  // Longer than the slide takes, so the panel has come to rest when its position is read.
  w.g.player.Seconds(0.6);
  EXPECT_NEAR(w.X(set), 0, 1e-3);
  EXPECT_TRUE(set->optionPageGo->activeSelf());
  EXPECT_FALSE(set->statisticsPanelGo->activeSelf());

  w.record->coin = 42;
  w.record->killMonsterNum = 17;
  // The page shows the record as it is at this call, so the values are set just before. Coin is at
  // index 3 and killed monsters at index 4, the places they have among the record's counts.
  set->ShowStatisticsPage();
  EXPECT_FALSE(set->optionPageGo->activeSelf());
  EXPECT_TRUE(set->statisticsPanelGo->activeSelf());
  ASSERT_EQ(set->statisticesTexts.size(), 7u);
  EXPECT_EQ(set->statisticesTexts[3]->text, "42");
  EXPECT_EQ(set->statisticesTexts[4]->text, "17");
  set->ShowProducerPage();
  EXPECT_TRUE(set->producerPanel->activeSelf());
  EXPECT_FALSE(set->statisticsPanelGo->activeSelf());

  set->ExitPanel();
  EXPECT_FLOAT_EQ(w.X(set), -1920);  // at once
  EXPECT_TRUE(title->cloudTrans->gameObject().activeSelf());
}

TEST(LegacySetPanel, TheSwitchesTurnMusicAndEffectsOverAndShowTheirPictures) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  SetPanel* set = w.Panel<SetPanel>("SetPanel");
  AudioSourceManager& audio = *GameManager::Instance->audioSourceManager;
  // Music must be playing at the start, or the first switch would not show that it stops.
  ASSERT_TRUE(audio.audioSource[0]->isPlaying());
  set->CloseOrOpenBGMusic();
  EXPECT_FALSE(set->playBGMusic);
  EXPECT_FALSE(audio.playBGMusic);
  EXPECT_FALSE(audio.audioSource[0]->isPlaying());
  // The pictures come in pairs of on and off: 0 and 1 for effects, 2 and 3 for music.
  EXPECT_EQ(set->img_Btn_BGVideo->sprite, set->btnSprites[3]);
  set->CloseOrOpenBGMusic();
  EXPECT_TRUE(audio.audioSource[0]->isPlaying());
  EXPECT_EQ(set->img_Btn_BGVideo->sprite, set->btnSprites[2]);
  set->CloseOrOpenEffectMusic();
  EXPECT_FALSE(audio.playEffectMusic);
  EXPECT_EQ(set->img_Btn_EffectAudio->sprite, set->btnSprites[1]);
  set->CloseOrOpenEffectMusic();
  EXPECT_TRUE(audio.playEffectMusic);
  EXPECT_EQ(set->img_Btn_EffectAudio->sprite, set->btnSprites[0]);
  // Two null pointers would also compare equal above, so this makes sure that a picture was really
  // loaded.
  ASSERT_NE(set->btnSprites[0], nullptr);
}

// The two files hold different coins, 7 in the initial values and 99 in the saved record, so the
// number read tells which file was used.
TEST(LegacySetPanel, TheResetReadsTheInitialValuesAndEveryLaterReadDoesToo) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  PlayerManager initial;
  initial.coin = 7;
  w.Write(Memento::kInitFile, engine::json::ToJson(initial));
  w.record->coin = 99;
  w.record->SaveData();
  SetPanel* set = w.Panel<SetPanel>("SetPanel");
  set->ShowResetPanel();
  EXPECT_TRUE(set->panel_ResetGo->activeSelf());
  set->ResetGame();
  EXPECT_EQ(w.record->coin, 7);
  EXPECT_EQ(set->statisticesTexts[3]->text, "7");
  EXPECT_FALSE(set->panel_ResetGo->activeSelf());
  EXPECT_TRUE(GameManager::Instance->initPlayerManager);
  // The saved record still holds 99, but reads now go to the initial values.
  w.record->coin = 50;
  w.record->ReadData();
  EXPECT_EQ(w.record->coin, 7);
  w.record->SaveData();  // the save goes to the record, never to the initial values
  EXPECT_EQ(Memento().LoadByJson().coin, 7);
  // With the flag off, loading goes back to the saved record. That file held 99 until the save
  // above replaced it with 7, so 7 here shows that the save reached the record.
  GameManager::Instance->initPlayerManager = false;
  EXPECT_EQ(Memento().LoadByJson().coin, 7);
}

TEST(LegacyMainPanel, GrowsItsCarrotSlidesAwayAndBackAndLeavesSavingTheRecord) {
  LegacyWorld w;
  ASSERT_TRUE(w.atHub);
  MainPanel* title = w.Panel<MainPanel>("MainPanel");
  ASSERT_TRUE(title && title->carrotAnimator);
  EXPECT_EQ(title->carrotAnimator->currentState(), "CarrotGrow");
  // Kept from before time passes. The check below asks only that the height has changed, as the
  // exact value depends on the moment.
  const float monsterY = title->monsterTrans->localPosition().y;
  w.g.player.Seconds(0.5);
  EXPECT_NE(title->monsterTrans->localPosition().y, monsterY);  // bobbing

  // Without a chosen exit, leaving moves nothing; with one, it slides out and back.
  title->ExitPanel();
  w.g.player.Seconds(0.6);
  EXPECT_NEAR(w.X(title), 0, 1e-3);
  // Chooses the direction of the exit, so the same ExitPanel call that moved nothing before now
  // takes the title to 1920.
  title->MoveToRight();
  title->ExitPanel();
  w.g.player.Seconds(0.6);
  EXPECT_NEAR(w.X(title), 1920, 1e-3);
  EXPECT_FALSE(title->cloudTrans->gameObject().activeSelf());
  title->EnterPanel();
  w.g.player.Seconds(0.6);
  EXPECT_NEAR(w.X(title), 0, 1e-3);
  EXPECT_TRUE(title->cloudTrans->gameObject().activeSelf());

  GameLoadPanel* loading = w.Panel<GameLoadPanel>("GameLoadPanel");
  EXPECT_FALSE(loading->gameObject().activeSelf());
  title->ToBossModelScene();
  EXPECT_TRUE(loading->gameObject().activeSelf());

  // Opened only now, so the warning found below comes from MoveToLeft.
  engine::log::Capture cap;
  title->MoveToLeft();  // no help panel in this front end
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "no panel \"HelpPanel\""));

  // Changed but not saved, so finding 5 in the file shows that ExitGame writes the record.
  w.record->coin = 5;
  title->ExitGame();
  EXPECT_TRUE(std::filesystem::exists(w.File(Memento::kRecordFile)));
  EXPECT_EQ(Memento().LoadByJson().coin, 5);
  // Quitting is only requested, so the test can go on and look at the file.
  EXPECT_TRUE(w.g.world.quitRequested());
}

// EXPECT_STREQ compares the characters; EXPECT_EQ would compare the addresses of these C strings.
// Panel names must equal their identifiers, since the tests above look panels up by literals such
// as "SetPanel".
TEST(LegacyStrings, PanelNamesAreTheirOwnValuesAndPlacementsAreEmpty) {
  EXPECT_STREQ(StringManager::Version, "0.1");
  EXPECT_STREQ(StringManager::MainPlaneCopyWithQuillaroPlane, "MainPlaneCopyWithQuillaroPlane");
  EXPECT_STREQ(StringManager::ShareFriendsPanel, "ShareFriendsPanel");
  EXPECT_STREQ(StringManager::结算双倍奖励, "");
}

}  // namespace
