// The developer test scenes: the coordinate conversions, the two flight paths, the save test's
// file under the data folder, and that the scenes open only with the developer switch.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devtests/CTUtils.hpp"
#include "devtests/DevTestScenes.hpp"
#include "devtests/FlightPaths.hpp"
#include "devtests/LoopScrollView.hpp"
#include "devtests/TestSaveData.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_rect.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"

using engine::Vec2;
using engine::Vec3;

namespace {

// The tolerance is absolute and serves pixels and world units alike. The text names the
// conversion, because a failure is reported at these lines and not at the caller's. The type of
// the first argument picks the overload, so the second can be a plain braced list.
void ExpectNear(Vec2 a, Vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

// A main camera 10 world units high over the 1290 x 2796 screen, centred on the origin.
struct CameraWorld {
  engine::World world;
  engine::Camera* camera = nullptr;
  // CTUtils keeps statics, such as its point object, that would outlive a test's world. They are
  // cleared before the camera exists and again at the end.
  CameraWorld() {
    CTUtils::ResetStatics();
    engine::GameObject& go = world.CreateObject("Main Camera");
    go.SetTag("MainCamera");
    camera = &go.AddComponent<engine::Camera>();
    // This is half the visible height: 5 means 10 world units over 2796 pixels, or 279.6 pixels
    // per unit.
    camera->orthographicSize = 5;
    // From z -10 the plane z = 0 lies at depth 10, which is why screen and viewport points are
    // given a z of 10 on their way back to the world.
    go.transform().SetPosition({0, 0, -10});
  }
  // The body runs before the members are destroyed, so the statics are cleared while the world
  // still exists.
  ~CameraWorld() { CTUtils::ResetStatics(); }
};

TEST(CoordinateConversions, WorldScreenAndViewportAgreeAndGoBothWays) {
  CameraWorld w;
  constexpr float kPixelsPerUnit = 2796.0f / 10;
  const Vec3 world{1, 2, 0};
  const Vec2 screen = CTUtils::World2Screen(world);
  // The origin is at the screen's centre (645, 1398), so the point (1, 2) lands on (924.6,
  // 1957.2).
  ExpectNear(screen, {645 + kPixelsPerUnit, 1398 + 2 * kPixelsPerUnit}, "world to screen");
  ExpectNear(CTUtils::Screen2World(screen.ToVec3(10)), {1, 2, 0}, "screen to world at the camera's depth");
  ExpectNear(CTUtils::World2Viewport(world), {screen.x / 1290, screen.y / 2796}, "world to viewport");
  ExpectNear(CTUtils::Viewport2World({0.5f, 0.5f, 10}), {0, 0, 0}, "the viewport's centre");
  ExpectNear(CTUtils::Screen2Viewport({1290, 0}), {1, 0}, "screen to viewport");
  ExpectNear(CTUtils::Viewport2Screen({0.25f, 0.75f}), {322.5f, 2097}, "viewport to screen");
  // An explicit camera wins over the main one.
  engine::GameObject& other = w.world.CreateObject("Other");
  auto& wide = other.AddComponent<engine::Camera>();
  // Half the height in pixels makes one unit one pixel, and the position below puts the lower left
  // corner of the view on the origin. World (100, 200) is then also screen (100, 200), which the
  // main camera would not give.
  wide.orthographicSize = 1398;
  other.transform().SetPosition({645, 1398, -10});
  ExpectNear(CTUtils::World2Screen({100, 200, 0}, &wide), {100, 200}, "a camera of screen pixels");
}

TEST(CoordinateConversions, ScreenAndWorldPointsLandInARectanglesLocalSpace) {
  CameraWorld w;
  engine::GameObject& canvas = w.world.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  engine::GameObject& panel = w.world.CreateObject("Panel", &canvas.transform());
  engine::RectOf(panel).SetSizeDelta({400, 200});
  // The canvas is centred on (645, 1398), so this offset puts the panel's centre at (745, 1348),
  // the point that the checks below subtract.
  engine::RectOf(panel).SetAnchoredPosition({100, -50});
  const engine::RectTransform& rect = engine::RectOf(panel);
  // Overlay UI: a screen point is a world point.
  ExpectNear(CTUtils::Screen2UILocal({745, 1348}, rect), {0, 0}, "the panel's centre");
  ExpectNear(CTUtils::Screen2UILocal({755, 1368}, rect), {10, 20}, "off its centre");
  ExpectNear(CTUtils::UIWorld2Screen({12, 34, 0}), {12, 34}, "overlay UI world to screen");
  // A battlefield point under the main camera, shown on the panel.
  const Vec3 field{0.5f, -0.25f, 0};
  // With 279.6 pixels per unit the point is at (784.8, 1328.1) on the screen, which is (39.8,
  // -19.9) from the panel's centre.
  const Vec2 onScreen = CTUtils::World2Screen(field);
  ExpectNear(CTUtils::World2UILocal(field, rect), onScreen - Vec2{745, 1348}, "world to UI local");
  ExpectNear(CTUtils::GetLocalPosition(rect), rect.transform().localPosition(), "its place in its parent");
}

TEST(CoordinateConversions, TheAnchorPositionPutsTheChildOnTheLocalPointForAnyAnchorsAndPivot) {
  engine::World world;
  engine::GameObject& parent = world.CreateObject("Parent");
  engine::RectTransform& p = engine::RectOf(parent);
  p.SetSizeDelta({400, 200});
  // An uneven pivot keeps the parent's local origin away from its centre: the rectangle runs from
  // -100 to 300 in x and from -150 to 50 in y.
  p.SetPivot({0.25f, 0.75f});
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, size;
  };
  // The cases cover two corner anchors, a stretch in both directions and a stretch in y only.
  // Where the anchors are apart, the size is added to their span, so -20 and -10 give a child of
  // 380 x 190.
  const Case cases[] = {{{0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 50}},
                        {{1, 1}, {1, 1}, {0, 1}, {80, 40}},
                        {{0, 0}, {1, 1}, {0, 0}, {-20, -10}},
                        {{0.5f, 0}, {0.5f, 1}, {0.3f, 0.6f}, {60, 0}}};
  const Vec2 local{-35, 22};
  for (const Case& c : cases) {
    engine::GameObject& child = world.CreateObject("Child", &parent.transform());
    engine::RectTransform& r = engine::RectOf(child);
    // The anchors and the pivot have to be set before the conversion, since the anchored position
    // depends on them. With both anchors at the upper right corner (300, 50), the local point
    // (-35, 22) needs the anchored position (-335, -28).
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetSizeDelta(c.size);
    r.SetAnchoredPosition(CTUtils::UILocal2UIAnchor(local, p, r));
    ExpectNear(Vec2(child.transform().localPosition()), local, "the child's pivot on the point");
  }
  // The worked case: a 100 x 50 child anchored at the lower left of a centred 400 x 200 parent.
  p.SetPivot({0.5f, 0.5f});
  engine::GameObject& child = world.CreateObject("Plain", &parent.transform());
  engine::RectTransform& r = engine::RectOf(child);
  r.SetAnchors({0, 0}, {0, 0});
  r.SetSizeDelta({100, 50});
  // The parent's lower left corner is at (-200, -100), so (10, 20) lies (210, 120) away from it.
  // The child's size plays no part, as its anchors meet in one point.
  ExpectNear(CTUtils::UILocal2UIAnchor({10, 20}, p, r), {210, 120}, "the worked case");
}

TEST(CoordinateConversions, RelativePositionSumsTheAncestorsBelowTheTargetsSiblingAndEdgesMoveAlongX) {
  engine::World world;
  engine::GameObject& root = world.CreateObject("Root");
  engine::RectOf(root);
  // The return type is spelled out because a lambda would otherwise deduce a plain object and try
  // to return a copy.
  auto at = [&](engine::GameObject& parent, const char* name, Vec2 pos) -> engine::GameObject& {
    engine::GameObject& go = world.CreateObject(name, &parent.transform());
    engine::RectOf(go).SetAnchoredPosition(pos);
    return go;
  };
  engine::GameObject& a = at(root, "A", {10, 20});
  engine::GameObject& b = at(a, "B", {30, 40});
  engine::GameObject& c = at(b, "C", {5, 5});
  engine::GameObject& target = at(root, "Target", {500, 500});
  // The walk goes up from C and stops at A, which shares its parent with the target: (5, 5) + (30,
  // 40) = (35, 45). A's own (10, 20) is left out, and so is the target's position.
  ExpectNear(CTUtils::FindRelativePosi(engine::RectOf(c), engine::RectOf(target)), {35, 45}, "C and B, not A");
  ExpectNear(CTUtils::FindRelativePosi(engine::RectOf(a), engine::RectOf(target)), {0, 0}, "a sibling itself");

  // With the statics cleared, the point object checked below must come from the edge calls on this
  // box.
  CTUtils::ResetStatics();
  engine::GameObject& box = at(root, "Box", {0, 0});
  engine::RectOf(box).SetSizeDelta({200, 100});
  box.transform().SetPosition({500, 600, 0});
  ExpectNear(CTUtils::GetRecttransformEdgePosi(engine::RectOf(box), {1, 0}), {700, 600, 0}, "the width");
  // The second component scales the height, yet the result still moves along x: 500 + 100 = 600,
  // with y unchanged.
  ExpectNear(CTUtils::GetRecttransformEdgePosi(engine::RectOf(box), {0, 1}), {600, 600, 0}, "the height, along x");
  ASSERT_TRUE(CTUtils::point);
  EXPECT_EQ(CTUtils::point->transform().parent(), &box.transform());
  // The point object belongs to this world, so the static is cleared before the world goes away.
  CTUtils::ResetStatics();
}

TEST(FlightPaths, TheBallisticFlightReachesBAfterItsTimeAndFallsOn) {
  engine::World world;
  engine::Player player{world, 1.0f / 60};
  engine::GameObject& go = world.CreateObject("Shell");
  auto& flight = go.AddComponent<PaoWuXian2>();
  flight.pointA = {0, 0, 0};
  flight.pointB = {300, 0, 0};
  player.Frame();  // starts: on A, with its start velocity
  // 300 units at 100 per second take 3 seconds. Rising at 15 and being level again after 3 seconds
  // means a gravity of 10, and so a top of 15 * 15 / 20 = 11.25.
  EXPECT_NEAR(flight.speed.x, 100, 1e-4);
  EXPECT_NEAR(flight.speed.y, 15, 1e-4);
  float highest = 0;
  // 180 frames of 1/60 second are the 3 seconds of the flight.
  for (int i = 0; i < 180; ++i) {
    player.Frame();
    highest = std::max(highest, go.transform().position().y);
  }
  // At the end of the flight time: on B, give or take one step's share of gravity.
  EXPECT_NEAR(go.transform().position().x, 300, 1e-2);
  EXPECT_NEAR(go.transform().position().y, 0, 0.5);
  EXPECT_NEAR(highest, 11.25, 0.5);  // the top of the arc, half way
  // One more second shows that the flight does not stop at B: after 4 seconds the height is about
  // 15 * 4 - 5 * 16 = -20.
  player.Frames(60);
  EXPECT_LT(go.transform().position().y, -15);
}

TEST(FlightPaths, TheHomingFlightLeavesAtAnAngleBendsOntoItsTargetAndEndsOnIt) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    engine::World world;
    // The start angle is random, so the seed is set before the component exists to make each run
    // repeatable. Four seeds try several angles.
    world.random().Seed(seed);
    engine::Player player{world, 1.0f / 60};
    engine::GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({0, 2000, 0});
    engine::GameObject& go = world.CreateObject("Missile");
    auto& flight = go.AddComponent<PaoWuXIan>();
    flight.Init(target.transform());
    EXPECT_EQ(flight.speed, 1000);  // no battle: speed 1
    EXPECT_FLOAT_EQ(flight.distanceToTarget, 2000);
    const float angle = flight.angleOne();
    // The sign only tells the side on which the missile leaves, so the range is checked on the
    // absolute value.
    EXPECT_GE(std::abs(angle), 30) << seed;
    EXPECT_LE(std::abs(angle), 44) << seed;
    player.Frame();
    // Off the straight line by the start angle, at most 42 degrees.
    const Vec3 heading = go.transform().right();
    // The target is straight up, so atan2 takes x first to measure the angle from the y axis. A
    // drawn angle of 44 is flown as 42, hence the min, and the 1.5 degrees allow for the turn made
    // in the first frame.
    EXPECT_NEAR(std::abs(std::atan2(heading.x, heading.y) * 180 / 3.14159265f), std::min(std::abs(angle), 42.0f), 1.5)
        << seed;
    // The component removes itself on arrival, which ends the wait. From here on the reference
    // flight is dangling, so the end position is read from the object.
    ASSERT_TRUE(player.RunUntil([&] { return go.GetComponent<PaoWuXIan>() == nullptr; }, 600)) << seed;
    const Vec3 end = go.transform().position();
    EXPECT_NEAR(end.x, 0, 1e-3) << seed;
    EXPECT_NEAR(end.y, 2000, 1e-3) << seed;
  }
}

struct DataFolder {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("bunfort-devtests-" + std::to_string(::getpid()));
  // The process id in the name keeps test processes that run side by side apart. A folder left
  // behind under the same id is removed first, so that the first read finds nothing saved.
  DataFolder() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~DataFolder() { std::filesystem::remove_all(dir); }
};

TEST(SaveTest, SavesUnderTheDataFolderAndReadsBackShowingTheTextAndLoggingEachEntry) {
  DataFolder folder;
  engine::World world;
  world.device().persistentDataPath = folder.dir.string();
  engine::GameObject& go = world.CreateObject("SaveTest");
  auto& test = go.AddComponent<TestSaveData>();
  engine::GameObject& label = world.CreateObject("Text", &go.transform());
  test.text = &label.AddComponent<engine::Text>();

  engine::log::Capture cap;
  // Reading before any save must log an error and leave the text empty.
  test.ClickRead();  // nothing saved yet: nothing shown
  EXPECT_EQ(test.text->text, "");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "nothing saved to read"));

  test.ClickSave();
  const std::filesystem::path file = folder.dir / "devtests" / "test.txt";
  ASSERT_TRUE(std::filesystem::exists(file));
  test.ClickRead();
  std::ifstream in(file);
  // Stream buffer iterators keep every byte, white space included, so the comparison with the
  // shown text is exact. The extra parentheses stop the line from being parsed as a function
  // declaration.
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(test.text->text, saved);
  // The entries keep the order they were added in, in the file and in the lines read back.
  EXPECT_EQ(saved, "{\"testDic\":{\"哈哈哈哈\":\"oooo\",\"11111\":\"22222\",\"33333\":\"22222\"},"
                   "\"testList\":[\"nidahidfhai\",\"999999\"]}");
  std::vector<std::string> readBack;
  // The entries read back are logged at Error level too, so the message of the first, empty read
  // has to be filtered out by its text.
  for (const engine::log::Line& line : cap.Lines())
    if (line.level == engine::log::Level::Error && line.text.find("nothing saved") == std::string::npos)
      readBack.push_back(line.text);
  // The dictionary comes first as key--value, then the list. A map sorted by key would put 11111
  // in front, so this also fixes the order of insertion.
  EXPECT_EQ(readBack, (std::vector<std::string>{"哈哈哈哈--oooo", "11111--22222", "33333--22222", "nidahidfhai",
                                                "999999"}));

  // A damaged file is reported, and the text keeps what it showed.
  for (const char* damaged : {"{\"testDic\": [", "{\"testDic\":[\"a\"]}", "{\"testDic\":{\"a\":1}}"}) {
    // Clearing the capture makes each damaged file produce its own message. The three are a
    // cut-off text, an array where the dictionary belongs, and a number where an entry's text
    // belongs.
    cap.Clear();
    // The temporary stream truncates the file and closes at the end of the statement, so the
    // damaged text is on disk before the read.
    std::ofstream(file) << damaged;
    test.ClickRead();
    EXPECT_EQ(test.text->text, saved) << damaged;
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "is not a saved test record")) << damaged;
  }

  // Without a data folder nothing is written anywhere.
  engine::World bare;
  engine::GameObject& other = bare.CreateObject("SaveTest");
  auto& homeless = other.AddComponent<TestSaveData>();
  // This world was given no persistentDataPath, so the path is empty and the save can only report
  // it.
  EXPECT_TRUE(TestSaveData::FilePath(bare).empty());
  homeless.ClickSave();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "no data folder"));
}

TEST(SaveTest, KeyADestroysTheObjectAndItsDestructionIsLogged) {
  engine::World world;
  engine::Player player{world};
  engine::GameObject& doomed = world.CreateObject("obj");
  doomed.AddComponent<desDemo>();
  world.CreateObject("DesCon").AddComponent<DesCon>().obj = &doomed;
  // The Ref turns false once its object is destroyed, so it can still be tested when doomed no
  // longer refers to a live object.
  engine::Ref<engine::GameObject> ref(&doomed);
  engine::log::Capture cap;
  // A few frames without the key show that the object is not destroyed on its own.
  player.Frames(3);
  EXPECT_TRUE(ref);
  engine::Input::Of(world).PressKey(engine::KeyCode::A);
  player.Frame();
  player.Frame();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "222222"));
}

TEST(DeveloperScenes, OpenOnTheirKeysOnlyWithTheDeveloperSwitch) {
  for (bool developer : {false, true}) {
    testing_support::GameWorld g;
    // The switch is static and shared by both passes, so each sets it, and does so before Boot.
    DeveloperSwitch::on = developer;
    g.Boot();
    ASSERT_TRUE(testing_support::RunToHub(g.player));
    engine::Input& input = engine::Input::Of(g.world);
    // The key is held for one frame and then released, and the frames after that give the scene
    // time to open.
    input.PressKey(engine::KeyCode::Alpha8);
    g.player.Frame();
    input.ReleaseKey(engine::KeyCode::Alpha8);
    g.player.Frames(3);
    engine::GameObject* list = g.world.Find("LoopScrollCanvas/NumberList");
    // The one check covers both passes: the list must be missing without the switch and present
    // with it.
    EXPECT_EQ(list != nullptr, developer);
    if (!list) continue;
    auto* view = list->GetComponent<LoopScroolView::LoopScrollView>();
    ASSERT_TRUE(view && view->loopContent);
    EXPECT_EQ(view->loopItemDatas.size(), 10000u);
    EXPECT_FALSE(view->loopContent->showItems.empty());
    // The 10000 entries do not each get a cell: only viewRow rows of 3 exist at a time.
    EXPECT_EQ(int(view->loopContent->showItems.size()), view->loopContent->viewRow * 3);
    // The hub is still there under it.
    EXPECT_NE(testing_support::Hub(), nullptr);
  }
}

}  // namespace
