/*
 * Drives the game from boot through the start scene to the main scene's hub, and checks the mask
 * fades, the building and clearing of panels and the button sounds on the way. A test boots a
 * GameWorld, puts its own panel templates in place, runs frames until the hub is there and then
 * acts on the UIFacade that Hub() returns. Panels are held twice: the facade's dictionary has the
 * panel interfaces and its mUIManager's has the objects, and the two can differ. The order of
 * events is read back from the GameTrace lines.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/BasePanel.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"
#include "framework/PanelTemplates.hpp"
#include "framework/SceneStates.hpp"
#include "framework/UIManager.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;

namespace {

// Boots with the minimal template of every panel, whatever the later steps have registered.
void BootWithStandIns(GameWorld& g) {
  // Boot comes first because a later registration of the same path takes the place of an earlier
  // one. Tests that need a special hub panel rely on this too and register theirs after this call.
  g.Boot();
  RegisterUiTemplates(g.world.resources());
}

bool Requested() {
  // Polled from the first frame on, when there may be no hub yet or a hub without a scene state,
  // so both are checked before the name is read.
  UIFacade* hub = Hub();
  return hub && hub->currentSceneState && std::string(hub->currentSceneState->Name()) == "MainSceneState";
}

// Gives the position of the first matching line, or the number of lines when there is none. A
// result below Lines().size() therefore means the line was logged.
size_t IndexOf(const std::string& line) {
  const auto& t = GameTrace::Lines();
  return size_t(std::find(t.begin(), t.end(), line) - t.begin());
}

// The panels anywhere under the canvas: the hub's tabs hang under the hub.
std::vector<std::string> PanelChildren(UIFacade& hub) {
  std::vector<std::string> out;
  // A std::function because the lambda has to call itself. It goes down into panels as well as
  // plain objects, so a tab inside the hub panel is counted along with the hub.
  std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
    for (engine::Transform* c : t.children()) {
      if (c->gameObject().GetComponent<IBasePanel>()) out.push_back(c->gameObject().name());
      walk(*c);
    }
  };
  walk(*hub.canvasTransform);
  return out;
}

TEST(UiHub, TheSceneChangeFadesTheMaskInForOneSecondThenEntersTheMainSceneAndHidesIt) {
  GameWorld g;
  engine::Player player(g.world, 0.25f);
  BootWithStandIns(g);
  // With steps of 0.25 s the one-second fade takes exactly four frames, which the checks below
  // count off one by one.
  ASSERT_TRUE(player.RunUntil(Requested, 20));  // asked for at the end of this frame
  UIFacade& hub = *Hub();
  engine::GameObject& mask = *hub.mask;
  engine::Transform& canvas = *hub.canvasTransform;
  engine::GameObject* effect = &mask.transform().Find("Effect")->gameObject();
  EXPECT_TRUE(mask.activeSelf());
  EXPECT_TRUE(effect->activeSelf());
  // The mask has to be the last child of the canvas while it covers the scene change, after
  // whatever else hangs there.
  EXPECT_EQ(mask.transform().GetSiblingIndex(), canvas.childCount() - 1);
  EXPECT_EQ(hub.maskImage->color, engine::Color(0, 0, 0, 0));

  // Three quarters of the fade: still the start scene, no panels, the mask darkening.
  float lastAlpha = 0;
  for (int i = 0; i < 3; ++i) {
    player.Frame();
    EXPECT_GT(hub.maskImage->color.a, lastAlpha);
    lastAlpha = hub.maskImage->color.a;
    EXPECT_NE(g.world.Find("StartCanvas"), nullptr);
    EXPECT_TRUE(hub.mUIManager->currentScenePanelDict.empty());
  }
  EXPECT_LT(lastAlpha, 1);

  // The fourth frame completes the fade: the start state exits, scene 1 loads at the end of the
  // frame and is entered, and the mask goes at once, opaque, to fade back out of sight.
  player.Frame();
  EXPECT_EQ(g.world.Find("StartCanvas"), nullptr);
  EXPECT_NE(g.world.Find("Main Camera"), nullptr);
  EXPECT_EQ(hub.currentScenePanelDict.size(), MainSceneState::PanelNames().size());
  EXPECT_FALSE(mask.activeSelf());
  EXPECT_FALSE(effect->activeSelf());
  EXPECT_EQ(mask.transform().GetSiblingIndex(), 10);
  EXPECT_EQ(hub.maskImage->color, engine::Color(0, 0, 0, 1));
  // The mask object is already inactive here, yet its image goes on fading: still visible in value
  // after three frames, fully transparent after the fourth.
  player.Frames(3);
  EXPECT_GT(hub.maskImage->color.a, 0);
  player.Frame();
  EXPECT_EQ(hub.maskImage->color, engine::Color(0, 0, 0, 0));

  std::vector<std::string> order = {"scene state requested: MainSceneState",
                                    "mask fades in",
                                    "mask opaque, StartLoadSceneState exits",
                                    "scene 1 load requested",
                                    "scene 1 loaded: MainScene",
                                    "MainSceneState enters",
                                    "19 panels registered",
                                    "19 panels initialised",
                                    "hub opened: MainPlaneCopyWithQuillaroPlane",
                                    "mask hidden"};
  // Compares neighbours only. A missing line gets the index Lines().size(), which is not below
  // anything, so its comparison with the next line fails.
  for (size_t i = 1; i < order.size(); ++i) EXPECT_LT(IndexOf(order[i - 1]), IndexOf(order[i])) << order[i];
  // The last line has no successor, and if it were missing its large index would pass the loop, so
  // it needs this check of its own.
  EXPECT_LT(IndexOf(order.back()), GameTrace::Lines().size());
  // The start scene was active before the hub existed: it is never entered.
  EXPECT_EQ(IndexOf("scene 0 loaded: StartScene"), GameTrace::Lines().size());
}

// Logs its life cycle under the name it was registered with.
class RecordingPanel : public BasePanel {
 public:
  // Shared by all recording panels, so that one list shows the order across them.
  static inline std::vector<std::string> log;
  std::string name;
  void InitPanel() override { log.push_back("init " + name); }
  void EnterPanel() override { log.push_back("enter " + name); }
};

void RegisterRecordingPanels(engine::World& world) {
  // The log is static and outlives a test's world, so it is emptied before new panels can write to
  // it.
  RecordingPanel::log.clear();
  for (const std::string& name : MainSceneState::PanelNames())
    world.resources().RegisterTemplate("Prefabs/UIPanel/" + name, [name](engine::GameObject& root) {
      // This runs when the template is built, after the loop has moved on, which is why the name
      // is captured by value. It is set here so that InitPanel already has it to log.
      engine::RectOf(root).Stretch();
      root.AddComponent<RecordingPanel>().name = name;
    });
}

TEST(UiHub, PanelsAreRegisteredByNameInOrderInitialisedInThatOrderAndThenTheHubIsEntered) {
  GameWorld g;
  g.Boot();
  RegisterRecordingPanels(g.world);
  ASSERT_TRUE(RunToHub(g.player));
  UIFacade& hub = *Hub();
  const auto& names = MainSceneState::PanelNames();
  EXPECT_EQ(hub.currentScenePanelDict.Names(), names);
  EXPECT_EQ(hub.mUIManager->currentScenePanelDict.Names(), names);
  std::vector<std::string> expected;
  for (const auto& n : names) expected.push_back("init " + n);
  // Just one enter line is expected: the other panels are initialised but not entered, and the hub
  // is entered only after the last init.
  expected.push_back("enter MainPlaneCopyWithQuillaroPlane");
  EXPECT_EQ(RecordingPanel::log, expected);

  auto* battle = hub.GetPanel<RecordingPanel>("DesertBattlePlane");
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->name, "DesertBattlePlane");
  // The dictionaries use the bare template name as key, while the object itself carries the
  // "(Clone)" suffix.
  EXPECT_EQ(battle->gameObject().name(), "DesertBattlePlane(Clone)");
  EXPECT_EQ(battle->transform().parent(), hub.canvasTransform.get());
  EXPECT_EQ(battle->mUIFacade, &hub);
  EXPECT_EQ(hub.GetPanel("NoSuchPlane"), nullptr);
}

TEST(UiHub, APanelWithoutThePanelInterfaceIsLeftOutAndAMissingHubOpensNothing) {
  GameWorld g;
  BootWithStandIns(g);
  g.world.resources().RegisterTemplate("Prefabs/UIPanel/MainPlaneCopyWithQuillaroPlane",
                                       [](engine::GameObject& root) { engine::RectOf(root).Stretch(); });
  engine::log::Capture cap;
  // No hub panel can open in this test, so it waits for the trace line of the finished
  // initialisation instead. One of the 19 panels lacks the interface, which leaves 18.
  ASSERT_TRUE(g.player.RunUntil([] { return IndexOf("18 panels initialised") < GameTrace::Lines().size(); }, 600));
  UIFacade& hub = *Hub();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "面板获取IBasePanel失败MainPlaneCopyWithQuillaroPlane(Clone)"));
  // The warning above is about the object without the interface. This error names the hub that
  // could not be opened as a result.
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "MainPlaneCopyWithQuillaroPlane"));
  EXPECT_EQ(hub.currentScenePanelDict.size(), 18u);
  EXPECT_FALSE(hub.currentScenePanelDict.Contains("MainPlaneCopyWithQuillaroPlane"));
  // The object itself was made and is cleared with the others.
  EXPECT_TRUE(hub.mUIManager->currentScenePanelDict.Contains("MainPlaneCopyWithQuillaroPlane"));
}

TEST(UiHub, RegisteringANameTwiceKeepsTheFirstPanelAndDropsTheSecond) {
  GameWorld g;
  BootWithStandIns(g);
  ASSERT_TRUE(RunToHub(g.player));
  UIFacade& hub = *Hub();
  engine::GameObject* first = hub.mUIManager->currentScenePanelDict.Find("SettingPanel")->get();
  engine::log::Capture cap;
  hub.AddPanelToDict("SettingPanel");
  // Gives the dropped second object a frame to go, so that the count of panels under the canvas
  // below is back to one per name.
  g.player.Frame();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "SettingPanel is registered twice"));
  EXPECT_EQ(hub.mUIManager->currentScenePanelDict.Find("SettingPanel")->get(), first);
  EXPECT_EQ(PanelChildren(hub).size(), MainSceneState::PanelNames().size());
}

TEST(UiHub, ASecondMainStateDestroysTheOldPanelsAndBuildsAllOfThemAfresh) {
  GameWorld g;
  BootWithStandIns(g);
  ASSERT_TRUE(RunToHub(g.player));
  UIFacade& hub = *Hub();
  // Refs rather than raw pointers, since they are tested after the objects are destroyed and must
  // then read as false.
  std::vector<engine::Ref<engine::GameObject>> old;
  for (const auto& [name, ref] : hub.mUIManager->currentScenePanelDict) old.push_back(ref);
  engine::log::Capture cap;
  hub.ChangeSceneState(std::make_unique<MainSceneState>(&hub));
  ASSERT_TRUE(RunToHub(g.player));
  for (const auto& ref : old) EXPECT_FALSE(ref) << "an old panel survived";
  // Counting under the canvas as well as in the dictionary shows that no old object is left
  // hanging there without an entry.
  EXPECT_EQ(PanelChildren(hub).size(), MainSceneState::PanelNames().size());
  EXPECT_EQ(hub.currentScenePanelDict.size(), MainSceneState::PanelNames().size());
  // Every object went back under the name of its template.
  EXPECT_FALSE(cap.Contains("对象池中"));
}

TEST(UiHub, ClearingHandsEachPanelBackUnderItsNameWithoutTheLastSevenCharacters) {
  GameWorld g;
  BootWithStandIns(g);
  ASSERT_TRUE(RunToHub(g.player));
  UIFacade& hub = *Hub();
  engine::GameObject* renamed = hub.mUIManager->currentScenePanelDict.Find("RankingPlane")->get();
  // "(Clone)" is seven characters long, so "RankingPlane(Clone)" would go back as "RankingPlane".
  // Renamed to "Ranking(Clone)" it goes back as "Ranking", a name without a template.
  renamed->SetName("Ranking(Clone)");
  engine::log::Capture cap;
  hub.ClearDict();
  // The factory knows no "Ranking": it says so and keeps the object.
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "当前没有Ranking对象池中"));
  EXPECT_FALSE(cap.Contains("当前没有RankingPlane"));
  // The failed return must not stop the clearing: both dictionaries end up empty, the renamed
  // panel's entry included.
  EXPECT_TRUE(hub.mUIManager->currentScenePanelDict.empty());
  EXPECT_TRUE(hub.currentScenePanelDict.empty());
}

TEST(UiHub, AMaskFadeAroundAnActionEndsActiveAndTransparentAndTheNextChangeFadesFromThere) {
  GameWorld g;
  engine::Player player(g.world, 0.25f);
  BootWithStandIns(g);
  ASSERT_TRUE(RunToHub(player, 100));
  UIFacade& hub = *Hub();
  player.Frames(4);  // the hide fade is over
  int ran = 0;
  hub.ActiveShowMask([&] { ++ran; });
  // Three frames of 0.25 s are 0.75 s of the fade, so the action must not have run. The fourth
  // frame completes the second and runs it once.
  player.Frames(3);
  EXPECT_EQ(ran, 0);
  EXPECT_GT(hub.maskImage->color.a, 0.5f);
  player.Frame();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(hub.mask->activeSelf());
  EXPECT_FALSE(hub.mask->transform().Find("Effect")->gameObject().activeSelf());
  // The image is transparent in the very frame the action runs, with no fade back, though the mask
  // object stays active.
  EXPECT_EQ(hub.maskImage->color, engine::Color(0, 0, 0, 0));
  player.Frames(4);
  EXPECT_TRUE(hub.mask->activeSelf());

  hub.ChangeSceneState(std::make_unique<MainSceneState>(&hub));
  player.Frame();
  // Strictly between 0 and 1 after one frame shows that the new fade starts from transparent, and
  // that the mask left active by the action does not block it.
  EXPECT_GT(hub.maskImage->color.a, 0);
  EXPECT_LT(hub.maskImage->color.a, 1);
  EXPECT_TRUE(hub.mask->transform().Find("Effect")->gameObject().activeSelf());
}

// Counts repeats, which IndexOf cannot show because it stops at the first match.
size_t Count(const std::string& line) {
  const auto& t = GameTrace::Lines();
  return size_t(std::count(t.begin(), t.end(), line));
}

TEST(UiHub, WhileASideSceneIsOpenItsLoadNeitherEntersTheStateNorTouchesTheMask) {
  GameWorld g;
  BootWithStandIns(g);
  g.world.RegisterScene(2, "SideScene", [](engine::World& w) { w.CreateObject("SideCamera"); });
  ASSERT_TRUE(RunToHub(g.player));
  UIFacade& hub = *Hub();
  g.player.Frames(60);
  // As the more-games entry opens its side scene, behind the mask.
  hub.ActiveShowMask([&] {
    // Set before the load is requested, because the flag decides what the finished load does:
    // while it is true, the main scene state is not entered again.
    GameStatic::isNeedChanceScene = true;
    g.world.LoadScene(2);
  });
  // Read before any frame runs, so the action and its scene load are still to come and any entry
  // they caused would show up in the count.
  const size_t entries = Count("MainSceneState enters");
  g.player.Frames(70);
  ASSERT_NE(g.world.Find("SideCamera"), nullptr);
  EXPECT_EQ(Count("MainSceneState enters"), entries);
  EXPECT_TRUE(hub.mask->activeSelf());
  EXPECT_EQ(hub.maskImage->color, engine::Color(0, 0, 0, 0));

  // Its back button clears the flag and asks for the main scene state again.
  GameStatic::isNeedChanceScene = false;
  hub.ChangeSceneState(std::make_unique<MainSceneState>(&hub));
  ASSERT_TRUE(RunToHub(g.player));
  EXPECT_EQ(Count("MainSceneState enters"), entries + 1);
  EXPECT_FALSE(hub.mask->activeSelf());
}

int ClickSounds(GameWorld&) {
  // Returns -1 when there is no source for the click sound, which keeps that apart from 0, a
  // source that has not played. The count covers the source's whole history, so callers compare it
  // with an earlier reading.
  const auto& sources = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sources.find("1按钮点击");
  if (it == sources.end()) return -1;
  int n = 0;
  for (const auto& e : it->second->events())
    if (e.kind == engine::AudioEvent::Kind::Play) ++n;
  return n;
}

TEST(UiHub, ClickingThroughStartUpIntoTheHubPlaysTheClickSoundExceptOnRemButAndHiddenButtons) {
  GameWorld g;
  BootWithStandIns(g);
  // A hub with three buttons side by side, one tagged to make its own sound and one hidden.
  g.world.resources().RegisterTemplate("Prefabs/UIPanel/MainPlaneCopyWithQuillaroPlane", [](engine::GameObject& root) {
    engine::RectOf(root).Stretch();
    root.AddComponent<StandInPanel>().placeOnInit = StandInPanel::Place::Last;
    // Centres at -300, 0 and 300 with boxes 200 wide leave gaps of 100, so a click on one button
    // cannot land on another.
    float x = -300;
    for (const char* name : {"Plain", "CloseButton", "Hidden"}) {
      engine::GameObject& b = testing_support::UiBox(root.world(), name, root.transform(), {x, 0}, {200, 100});
      b.AddComponent<engine::Button>();
      x += 300;
    }
    root.transform().Find("CloseButton")->gameObject().SetTag("remBut");
    // Hidden while the hub is built, and so passed over when click sounds are attached. Making it
    // active later does not give it one.
    root.transform().Find("Hidden")->gameObject().SetActive(false);
  });
  ASSERT_TRUE(RunToHub(g.player));
  int clicks = 0;
  auto* hubPanel = Hub()->GetPanel<StandInPanel>("MainPlaneCopyWithQuillaroPlane");
  ASSERT_NE(hubPanel, nullptr);
  // Passing true takes in the inactive button, so the counter is attached to all three.
  for (auto* b : hubPanel->gameObject().GetComponentsInChildren<engine::Button>(true))
    b->onClick.AddListener([&] { ++clicks; });
  hubPanel->transform().Find("Hidden")->gameObject().SetActive(true);
  g.player.Frames(60);  // the mask fades out of the way

  const std::string hub = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/";
  // Getting through the start-up has already played click sounds, so only the difference from here
  // on counts.
  int before = ClickSounds(g);
  ASSERT_TRUE(ClickPath(g.player, hub + "Plain"));
  EXPECT_EQ(ClickSounds(g), before + 1);
  ASSERT_TRUE(ClickPath(g.player, hub + "CloseButton"));
  ASSERT_TRUE(ClickPath(g.player, hub + "Hidden"));
  EXPECT_EQ(ClickSounds(g), before + 1);
  // Three clicks against one sound shows that the two silent buttons did receive their clicks.
  EXPECT_EQ(clicks, 3);
}

}  // namespace
