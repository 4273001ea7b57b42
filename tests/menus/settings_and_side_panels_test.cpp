// The settings pop-up and the side panels of the battle tab, driven by clicks and drags: the
// music switched off stays off after a restart on the same store, the switches follow the
// record, the closing reports where it was opened from, and the one-time rewards pay once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/audio.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/store.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/SidePanels.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;
using testing_support::SentEventNames;

namespace {

const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";
const std::string kSettings = "Canvas/SettingPanel(Clone)";

// Takes the store as an argument so that two worlds, one after the other, can run on the same
// saved data.
struct HubWorld {
  GameWorld g;
  bool atHub = false;

  explicit HubWorld(std::unique_ptr<engine::SettingsStore> store = nullptr) : g(std::move(store)) {
    g.Boot();
    atHub = RunToHub(g.player);
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  SettingPanel* settings() { return Hub()->GetPanel<SettingPanel>("SettingPanel"); }
  // Source 0 plays the music; source 1 is checked below as one of the effects.
  engine::AudioSource& music() { return *GameManager::Instance->audioSourceManager->audioSource[0]; }
  bool Active(const std::string& path) {
    engine::GameObject* go = g.world.Find(path);
    return go && go->activeInHierarchy();
  }
  // The result is taken before the wait, so it tells whether the press arrived. After the 0.3 s a
  // pop-up has finished opening or closing, and Active can be asked directly.
  testing::AssertionResult Click(const std::string& path) {
    testing::AssertionResult r = ClickPath(g.player, path);
    g.player.Seconds(0.3);  // the pop-ups' scaling
    return r;
  }
  testing::AssertionResult OpenSettings() { return Click(kTab + "/SettingBtn"); }
  // Presses a slider and drags the pointer far past its left or right end.
  void DragSliderToEnd(const std::string& path, bool right) {
    engine::GameObject* go = g.world.Find(path);
    ASSERT_NE(go, nullptr) << path;
    const engine::Vec2 at = testing_support::ScreenCenterOf(*go);
    // The distance is far larger than the slider, so the value ends exactly at 0 or 1 wherever the
    // press began.
    const engine::Vec2 far = at + engine::Vec2{right ? 2000.0f : -2000.0f, 0};
    engine::Input& input = engine::Input::Of(g.world);
    // The whole drag is queued as down, move and up at one go, and the frame after it lets the
    // sliders and their listeners respond.
    input.PointerDown(at);
    input.PointerMove(far);
    input.PointerUp(far);
    g.player.Frame();
  }
  // PlayerData as stored.
  PlayerData Stored() {
    // Reads the store and not the live record, which lets a test tell a change in memory from one
    // that was saved. Text that cannot be parsed gives a default record.
    auto p = engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt"));
    return p ? *p : PlayerData{};
  }
};

// A folder for one test's database, removed together with its contents at the end. The process id
// in its name keeps test processes running at the same time apart.
struct TempFolder {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bunfort-settings-" + std::to_string(::getpid()));
  TempFolder() {
    // A run that was cut short may have left a folder under the same process id, and its old
    // settings would spoil the start values.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TempFolder() { std::filesystem::remove_all(dir); }
  std::string db() const { return (dir / "settings.db").string(); }
};

TEST(Settings, MusicSwitchedOffStaysOffAfterARestartOnTheSameStore) {
  TempFolder folder;
  {
    // The inner scope ends this world, and with it its store, before the second world opens the
    // same database, as a restart of the game would.
    HubWorld w(engine::SqliteStore::Open(folder.db()));
    ASSERT_TRUE(w.atHub);
    EXPECT_FLOAT_EQ(w.music().volume, 1);
    ASSERT_TRUE(w.OpenSettings());
    ASSERT_TRUE(w.Active(kSettings));
    w.DragSliderToEnd(kSettings + "/Body/MusicSlider", false);
    // At once, before anything is saved.
    EXPECT_FLOAT_EQ(w.music().volume, 0);
    EXPECT_FLOAT_EQ(w.player().MusicVolme, 0);
    // The drag has changed the record in memory to 0 while the store still says 1; closing the
    // panel is what saves it.
    EXPECT_FLOAT_EQ(w.Stored().MusicVolme, 1);
    ASSERT_TRUE(w.Click(kSettings + "/Body/CloseBtn"));
    EXPECT_FALSE(w.Active(kSettings));
    EXPECT_FLOAT_EQ(w.Stored().MusicVolme, 0);
    EXPECT_FLOAT_EQ(w.Stored().AudioVolme, 1);
  }
  HubWorld again(engine::SqliteStore::Open(folder.db()));
  ASSERT_TRUE(again.atHub);
  // Fatal, since the next line reads the clip's name. The clip has to be the running music, or a
  // volume of 0 would prove little.
  ASSERT_NE(again.music().clip, nullptr);
  EXPECT_EQ(again.music().clip->name, "4局外背景音乐");
  EXPECT_FLOAT_EQ(again.music().volume, 0);
  // The slider is set from the record as well, so the player sees the same value that the source
  // plays at.
  EXPECT_FLOAT_EQ(again.settings()->MusicSlider->value(), 0);
  EXPECT_FLOAT_EQ(again.settings()->AudioSlider->value(), 1);
  // Sound effects kept their full volume.
  EXPECT_FLOAT_EQ(GameManager::Instance->audioSourceManager->audioSource[1]->volume, 1);
}

TEST(Settings, TheEffectVolumeReachesEveryEffectSourceAndIsSavedOnClose) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenSettings());
  w.DragSliderToEnd(kSettings + "/Body/AudioSlider", false);
  AudioSourceManager& audio = *GameManager::Instance->audioSourceManager;
  // Goes through the whole map, because each effect source carries its own volume and one left out
  // would still be heard.
  for (const auto& [name, source] : audio.AudioSources) EXPECT_FLOAT_EQ(source->volume, 0) << name;
  EXPECT_FLOAT_EQ(w.music().volume, 1);
  // Dragging back to the right end makes the value that is saved on closing differ from the 0 just
  // checked.
  w.DragSliderToEnd(kSettings + "/Body/AudioSlider", true);
  EXPECT_FLOAT_EQ(audio.AudioSources.begin()->second->volume, 1);
  ASSERT_TRUE(w.Click(kSettings + "/Body/CloseBtn"));
  EXPECT_FLOAT_EQ(w.Stored().AudioVolme, 1);
}

TEST(Settings, EachSwitchFlipsItsFlagAndShowsTheButtonThatMatchesIt) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenSettings());
  const std::string body = kSettings + "/Body/";
  EXPECT_TRUE(w.player().isZhenDong);
  // The flag starts true, so the first press turns it off. It is turned on again and then off,
  // which tries both directions and leaves a value that differs from the stored one.
  for (bool expected : {false, true, false}) {
    const int clicks = testing_support::ClipPlays("1按钮点击");
    // The button on show stands for the present state and pressing it leaves that state: ZDOpenBtn
    // is visible while the flag is true and sets it to false.
    ASSERT_TRUE(w.Click(body + (expected ? "ZDCloseBtn" : "ZDOpenBtn")));
    EXPECT_EQ(testing_support::ClipPlays("1按钮点击"), clicks + 1) << "one click sound a press";
    EXPECT_EQ(w.player().isZhenDong, expected);
    EXPECT_EQ(w.Active(body + "ZDOpenBtn"), expected);
    EXPECT_EQ(w.Active(body + "ZDCloseBtn"), !expected);
  }
  EXPECT_FALSE(w.player().isCloseTowerLight);
  EXPECT_TRUE(w.Active(body + "HeChengOpenBtn"));
  // This flag runs the other way round: HeChengOpenBtn is visible while isCloseTowerLight is
  // false, and pressing it makes the flag true.
  ASSERT_TRUE(w.Click(body + "HeChengOpenBtn"));
  EXPECT_TRUE(w.player().isCloseTowerLight);
  EXPECT_TRUE(w.Active(body + "HeChengCloseBtn"));
  EXPECT_FALSE(w.Active(body + "HeChengOpenBtn"));
  // Only in memory until the close saves.
  EXPECT_TRUE(w.Stored().isZhenDong);
  // Both sounds are counted just before the close, so the presses above do not enter the
  // comparison.
  const int closes = testing_support::ClipPlays("2所有返回或关闭按钮");
  const int clicks = testing_support::ClipPlays("1按钮点击");
  ASSERT_TRUE(w.Click(body + "CloseBtn"));
  EXPECT_EQ(testing_support::ClipPlays("2所有返回或关闭按钮"), closes + 1);
  EXPECT_EQ(testing_support::ClipPlays("1按钮点击"), clicks) << "the close plays no click";
  EXPECT_FALSE(w.Stored().isZhenDong);
  EXPECT_TRUE(w.Stored().isCloseTowerLight);
  // The next copy of the panel, made by the next load of the main scene, starts from the record.
  Hub()->ChangeSceneState(std::make_unique<MainSceneState>(Hub()));
  // The scene is loaded anew, so the panel is fetched again afterwards; a pointer from before the
  // change would belong to the earlier copy.
  ASSERT_TRUE(RunToHub(w.g.player));
  SettingPanel* fresh = w.settings();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->HeChengCloseBtn->gameObject().activeSelf());
  EXPECT_FALSE(fresh->HeChengOpenBtn->gameObject().activeSelf());
  EXPECT_TRUE(fresh->ZDCloseBtn->gameObject().activeSelf());
}

TEST(Settings, MoreGamesIsHiddenOnAPlatformWithoutAMoreGamesPage) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenSettings());
  EXPECT_FALSE(w.Active(kSettings + "/Body/MoreGame"));
  // The close button beside it is visible, so the hidden one is not hidden merely because the
  // panel is closed.
  EXPECT_TRUE(w.Active(kSettings + "/Body/CloseBtn"));
}

TEST(Settings, ClosingReportsWhetherItWasOpenedFromTheTabANormalBattleOrAnEndlessRun) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  // Gathers the closing events in the order they were sent. The other events of opening and
  // fighting are left out, so the final comparison can be exact.
  auto closes = [] {
    std::vector<std::string> out;
    for (const std::string& e : SentEventNames())
      if (e.find("Setting_Close") != std::string::npos) out.push_back(e);
    return out;
  };
  ASSERT_TRUE(w.OpenSettings());
  ASSERT_TRUE(w.Click(kSettings + "/Body/CloseBtn"));
  DesertBattlePlane* battle = Hub()->GetPanel<DesertBattlePlane>("DesertBattlePlane");
  ASSERT_NE(battle, nullptr);
  // The battle panel is switched on by hand and no battle is played; isEndLess is what tells the
  // two kinds of run apart for the report.
  for (bool endless : {false, true}) {
    battle->gameObject().SetActive(true);
    battle->isEndLess = endless;
    battle->ClickSettingBtn();
    w.g.player.Seconds(0.3);
    ASSERT_TRUE(w.Active(kSettings));
    ASSERT_TRUE(w.Click(kSettings + "/Body/CloseBtn"));
  }
  // One event for each closing, in order: from the tab, from a normal battle and from an endless
  // run. The double underscore belongs to the first name.
  EXPECT_EQ(closes(), (std::vector<std::string>{"UI_BattleMain__Setting_Close", "UI_BattleIn_Setting_Close",
                                                "UI_EC_Setting_Close"}));
}

// ---- side panels ----

int Count(const std::vector<std::string>& events, const std::string& name) {
  return int(std::count(events.begin(), events.end(), name));
}

TEST(SidePanels, AFailedShareTipsAndGrantsNothingAndASuccessfulOnePaysOnce) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  // The values before any share, so that the checks do not depend on what a new player starts
  // with.
  const int diamonds = w.player().diamond, coupons = w.player().freeAdCouponsCount;
  ASSERT_TRUE(w.Click(kTab + "/ShareBtn_Wx"));
  const std::string panel = "Canvas/ShareFriendsPanel(Clone)";
  ASSERT_TRUE(w.Active(panel));
  EXPECT_TRUE(w.Active(panel + "/Body/RewardPar"));
  // The share sheet says the share failed; then nothing answers at all.
  engine::automation::NextAdOutcome::Of(w.g.world).share.Set(false);
  // The first press uses up the failure set above, so the second finds no answer waiting.
  ASSERT_TRUE(w.Click(panel + "/Body/ShareBtn"));
  ASSERT_TRUE(w.Click(panel + "/Body/ShareBtn"));
  EXPECT_TRUE(testing_support::Tipped("分享失败！"));
  EXPECT_TRUE(w.Active(panel));
  EXPECT_EQ(w.player().diamond, diamonds);
  // The flag stays false after a failure, which keeps the reward open for the next attempt.
  EXPECT_FALSE(w.player().FirstShared);

  engine::automation::NextAdOutcome::Of(w.g.world).share.Set(true);
  ASSERT_TRUE(w.Click(panel + "/Body/ShareBtn"));
  // A late second answer pays nothing more.
  Hub()->GetPanel<ShareFriendsPanel>("ShareFriendsPanel")->ShareCallback(true);
  EXPECT_FALSE(w.Active(panel));
  EXPECT_EQ(w.player().diamond, diamonds + 100);
  // The reward has two parts, 100 diamonds and one coupon. Both are compared after the second
  // answer, so a double payment would show as 200 and 2.
  EXPECT_EQ(w.player().freeAdCouponsCount, coupons + 1);
  EXPECT_TRUE(w.Stored().FirstShared);
  EXPECT_EQ(w.Stored().diamond, diamonds + 100);
  // The gain is reported once although a successful answer arrived twice.
  EXPECT_EQ(Count(SentEventNames(), "One_Gem_Number"), 1);
  EXPECT_EQ(testing_support::ClipPlays("13战斗外所有获得钻石音效"), 1);
  // From now on the tab's share button shares without the panel, and pays nothing.
  const int shares = w.player().AllShareAcount;
  engine::automation::NextAdOutcome::Of(w.g.world).share.Set(true);
  ASSERT_TRUE(w.Click(kTab + "/ShareBtn_Wx"));
  EXPECT_FALSE(w.Active(panel));
  EXPECT_EQ(w.player().AllShareAcount, shares + 1);
  // The outcome has been used up, so a share really was asked for and the higher counter does not
  // come from the click alone.
  EXPECT_FALSE(engine::automation::NextAdOutcome::Of(w.g.world).share.Peek().has_value());
  EXPECT_EQ(w.player().diamond, diamonds + 100);
}

TEST(SidePanels, TheSideBarRewardPaysOnceAndThenOnlyReportsTheClick) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  const int diamonds = w.player().diamond;
  const std::string panel = "Canvas/CeBianlanGuangGaoPlane(Clone)";
  CeBianlanGuangGaoPlane* bar = Hub()->GetPanel<CeBianlanGuangGaoPlane>("CeBianlanGuangGaoPlane");
  ASSERT_NE(bar, nullptr);
  // Not on offer: the button only reports, each time.
  bar->isToGift = false;
  ASSERT_TRUE(w.Click(kTab + "/CeBianLanButton"));
  ASSERT_TRUE(w.Click(panel + "/Body/button"));
  ASSERT_TRUE(w.Click(panel + "/Body/button"));
  EXPECT_EQ(Count(SentEventNames(), "UI_SidebarIn_Click"), 2);
  EXPECT_EQ(w.player().diamond, diamonds);

  // With the gift on offer the same button pays and closes the panel instead of reporting a click.
  bar->isToGift = true;
  ASSERT_TRUE(w.Click(panel + "/Body/button"));
  EXPECT_FALSE(w.Active(panel));
  EXPECT_EQ(w.player().diamond, diamonds + 100);
  // The mark that the gift was taken is stored with the diamonds, so a restart does not offer it
  // again.
  EXPECT_TRUE(w.Stored().isHideCBL);
  EXPECT_EQ(w.Stored().alldiamond, w.player().alldiamond);
  // After the payment the button is labelled for the jump to the side bar and the reward's amount
  // is hidden.
  EXPECT_EQ(bar->text->text, "跳转侧边栏");
  EXPECT_FALSE(w.Active(panel + "/Body/Reward/DiamondNum"));

  ASSERT_TRUE(w.Click(kTab + "/CeBianLanButton"));
  ASSERT_TRUE(w.Click(panel + "/Body/button"));
  EXPECT_EQ(w.player().diamond, diamonds + 100);
  // Two presses before the gift and one after it make 3, so the press that paid was not reported
  // as a click.
  EXPECT_EQ(Count(SentEventNames(), "UI_SidebarIn_Click"), 3);
  EXPECT_EQ(Count(SentEventNames(), "One_Gem_Number"), 1);
  ASSERT_TRUE(w.Click(panel + "/Body/close"));
  EXPECT_FALSE(w.Active(panel));
  EXPECT_EQ(Count(SentEventNames(), "UI_Sidebar_Close"), 1);
}

TEST(SidePanels, TheShortcutPromptShowsItsOfferOnlyWithoutAShortcutAndTheRankingPanelCloses) {
  HubWorld w;
  ASSERT_TRUE(w.atHub);
  const std::string panel = "Canvas/CreateShortCutPanel(Clone)";
  ASSERT_TRUE(w.Click(kTab + "/CreatBtn_DouYin"));
  EXPECT_TRUE(w.Active(panel + "/Body/changeParent"));
  // A copy of the whole record, not a reference, so that later changes to the player do not reach
  // it.
  const PlayerData before = w.player();
  ASSERT_TRUE(w.Click(panel + "/Body/changeParent/GoCreatBtn"));
  // Asking for the shortcut neither closes the prompt nor pays here; it is closed by its own
  // button.
  EXPECT_TRUE(w.Active(panel));
  EXPECT_EQ(w.player().diamond, before.diamond);
  ASSERT_TRUE(w.Click(panel + "/Body/CloseBtn"));
  EXPECT_FALSE(w.Active(panel));
  // Set directly in the record. The panel reads it when it opens: it still appears, but without
  // the part that holds the offer.
  w.player().isCreatShortCut = true;
  ASSERT_TRUE(w.Click(kTab + "/CreatBtn_DouYin"));
  EXPECT_TRUE(w.Active(panel));
  EXPECT_FALSE(w.Active(panel + "/Body/changeParent"));

  RankingPlane* ranking = Hub()->GetPanel<RankingPlane>("RankingPlane");
  ASSERT_NE(ranking, nullptr);
  EXPECT_FALSE(w.Active("Canvas/RankingPlane(Clone)"));
  // Opened by a direct call and not through a button of the tab; the closing goes through a real
  // click.
  ranking->EnterPanel();
  ASSERT_TRUE(w.Click("Canvas/RankingPlane(Clone)/close"));
  EXPECT_FALSE(w.Active("Canvas/RankingPlane(Clone)"));
}

}  // namespace
