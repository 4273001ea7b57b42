/*
 * Exercises buttons, toggles, sliders, scroll views, text layout and images, mostly through
 * simulated pointer input on a small canvas. The input tests queue or send a pointer action, let
 * the player run a frame where one is needed, and compare what the listeners recorded with the
 * expected sequence. The text and image tests need no player, since they read layout, vertices and
 * fill straight from the component. Expected positions follow from the sizes given to the boxes,
 * so changing a size means working out the numbers again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/tween_ui.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "support/ui_pointer.hpp"

using namespace engine;
using testing_support::ClickPath;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

// The world must stay the first member: the player and the canvas are both initialised from it,
// and members are built in the order they are declared.
struct UiScene {
  World world;
  Player player{world};
  GameObject& canvas = UiCanvas(world);
};

class Listener : public Component {
 public:
  // Must be set before any listener method runs, as both write through it unchecked.
  std::vector<std::string>* log = nullptr;
  void First() { log->push_back("first"); }
  void Second() { log->push_back("second"); }
};

TEST(UiButton, ListenersRunInOrderAndAreRemovedByNameIdOrAll) {
  UiScene s;
  std::vector<std::string> log;
  GameObject& go = UiBox(s.world, "Button", s.canvas.transform());
  Button& button = go.AddComponent<Button>();
  Listener& l = go.AddComponent<Listener>();
  l.log = &log;
  button.onClick.AddListener(&l, &Listener::First);
  ListenerId lambda = button.onClick.AddListener([&] { log.push_back("lambda"); });
  button.onClick.AddListener(&l, &Listener::Second);
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_EQ(log, (std::vector<std::string>{"first", "lambda", "second"}));

  log.clear();
  // An object and a method together name one registration, so Second on the same object stays. The
  // lambda has no such name and is removed by the id that AddListener returned.
  button.onClick.RemoveListener(&l, &Listener::First);
  button.onClick.RemoveListener(lambda);
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_EQ(log, std::vector<std::string>{"second"});

  log.clear();
  button.onClick.RemoveAllListeners();
  // The click must still land on the button; only the calls are gone.
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_TRUE(log.empty());
}

TEST(UiButton, ADestroyedListenerIsSkippedAndANonInteractableButtonDoesNothing) {
  UiScene s;
  std::vector<std::string> log;
  GameObject& go = UiBox(s.world, "Button", s.canvas.transform());
  Button& button = go.AddComponent<Button>();
  GameObject& other = s.world.CreateObject("Other");
  Listener& gone = other.AddComponent<Listener>();
  gone.log = &log;
  button.onClick.AddListener(&gone, &Listener::First);
  button.onClick.AddListener([&] { log.push_back("kept"); });
  // The owner of the first listener goes while its registration is still in the list. The click
  // must pass over it and still reach the lambda after it.
  s.world.DestroyImmediate(&other);
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_EQ(log, std::vector<std::string>{"kept"});

  log.clear();
  button.interactable = false;
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  // Switched back on so that the next click is stopped by the canvas group alone. Both clicks
  // still reach the button, which is why ClickPath succeeds while nothing is logged.
  button.interactable = true;
  go.AddComponent<CanvasGroup>().interactable = false;
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_TRUE(log.empty());
}

TEST(UiToggle, SwitchingOneOnInAGroupTurnsThePreviousOffFirst) {
  UiScene s;
  std::vector<std::string> log;
  GameObject& bar = s.world.CreateObject("Bar", &s.canvas.transform());
  ToggleGroup& group = bar.AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  for (const char* name : {"Bag", "Battle", "Shop"}) {
    // The number of tabs made so far sets the place: x is -200, 0 and 200, which spreads the boxes
    // out for the clicks.
    GameObject& go = UiBox(s.world, name, bar.transform(), {float(tabs.size()) * 200 - 200, 0});
    Toggle& t = go.AddComponent<Toggle>();
    t.SetGroup(&group);
    // The name is captured by value because the loop variable changes; it points to a string
    // literal, which outlives the listener.
    t.onValueChanged.AddListener([&log, name](bool on) { log.push_back(std::string(name) + (on ? " on" : " off")); });
    tabs.push_back(&t);
  }
  tabs[0]->SetIsOn(true);
  tabs[1]->SetIsOn(true);
  // Bag hears that it is off before Battle hears that it is on, so a listener that hides one page
  // and shows another works in that order.
  EXPECT_EQ(log, (std::vector<std::string>{"Bag on", "Bag off", "Battle on"}));
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{tabs[1]});

  // Clicking the one that is on keeps it on, and says so again.
  log.clear();
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Bar/Battle"));
  EXPECT_TRUE(tabs[1]->isOn());
  EXPECT_EQ(log, std::vector<std::string>{"Battle on"});

  log.clear();
  // With this set, the same click on the active toggle turns it off and may leave the group with
  // none on.
  group.allowSwitchOff = true;
  ASSERT_TRUE(ClickPath(s.player, "Canvas/Bar/Battle"));
  EXPECT_FALSE(group.AnyTogglesOn());
  EXPECT_EQ(log, std::vector<std::string>{"Battle off"});
}

TEST(UiSlider, AnnouncesOnlyRealChangesOfItsClampedValue) {
  UiScene s;
  std::vector<float> seen;
  GameObject& go = UiBox(s.world, "MusicSlider", s.canvas.transform(), {}, {400, 40});
  Slider& slider = go.AddComponent<Slider>();
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider.SetValue(0.5f);
  slider.SetValue(0.5f);
  // Clamped to 1 before it is compared and announced. The repeated 0.5 above and the silent 0.25
  // below add nothing, so two values are seen from four calls.
  slider.SetValue(7);
  slider.SetValueWithoutNotify(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);

  // A press a quarter of the way along its rectangle.
  seen.clear();
  Vec3 c = go.GetComponent<RectTransform>()->WorldCenter();
  // The slider is 400 wide, so 100 left of its centre is 100 from the left edge, and 100 / 400 =
  // 0.25. The click at +200 below is on the right edge and gives 1.
  Input::Of(s.world).PointerDown({c.x - 100, c.y});
  Input::Of(s.world).PointerUp({c.x - 100, c.y});
  s.player.Frame();
  EXPECT_TRUE(seen.empty());  // it already was 0.25
  Input::Of(s.world).Click({c.x + 200, c.y});
  s.player.Frame();
  EXPECT_EQ(seen, std::vector<float>{1.0f});
}

// A viewport 400 wide over a content row 1000 wide.
struct ScrollScene : UiScene {
  // The order of these members matters: the content is a child of the view, and the scroll
  // component is added to it. The constructor body then joins them.
  GameObject& view = UiBox(world, "Scroll View", canvas.transform(), {}, {400, 300});
  GameObject& content = UiBox(world, "Content", view.transform(), {}, {1000, 300});
  ScrollRect& scroll = view.AddComponent<ScrollRect>();
  ScrollScene() {
    scroll.content = content.GetComponent<RectTransform>();
    scroll.vertical = false;
    // The content reaches 500 to each side of its centre and the view 200, so a centre at 300 puts
    // the left edge at 300 - 500 = -200, the same as the view's.
    content.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});  // left edges together
  }
};

TEST(UiScrollView, NormalisedPositionMovesTheContentBetweenItsEdges) {
  ScrollScene s;
  EXPECT_NEAR(s.scroll.horizontalNormalizedPosition(), 0, 1e-4);
  // The content can travel 1000 - 400 = 600, from x = 300 at position 0 to x = -300 at position 1.
  // Halfway it is centred at 0.
  s.scroll.SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(s.scroll.ContentBounds().xMax(), s.scroll.ViewBounds().xMax(), 1e-3);
  s.scroll.SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(s.content.GetComponent<RectTransform>()->anchoredPosition().x, 0, 1e-3);
  EXPECT_NEAR(s.scroll.horizontalNormalizedPosition(), 0.5f, 1e-4);
}

TEST(UiScrollView, ADragMovesTheContentWithinItsBoundsAndTheChangeIsAnnouncedOncePerFrame) {
  ScrollScene s;
  std::vector<float> seen;
  s.scroll.onValueChanged.AddListener([&](Vec2 v) { seen.push_back(v.x); });
  s.player.Frame();
  Vec2 at = testing_support::ScreenCenterOf(s.view);
  Input& input = Input::Of(s.world);
  input.PointerDown(at);
  // This move crosses the drag threshold and only begins the drag. The next one goes 100 further,
  // and that is the distance that counts.
  input.PointerMove(at + Vec2{-50, 0});
  input.PointerMove(at + Vec2{-150, 0});
  s.player.Frame();
  // The drag counts from where it began, past the threshold.
  ASSERT_EQ(seen.size(), 1u);
  // 100 units out of 600 units of travel. Both moves fell into one frame, so they are announced as
  // one change.
  EXPECT_NEAR(seen[0], 100.0f / 600.0f, 1e-4);
  // Far past the right edge: held at it.
  input.PointerMove(at + Vec2{-5000, 0});
  input.PointerUp(at + Vec2{-5000, 0});
  s.player.Frame();
  EXPECT_NEAR(s.scroll.horizontalNormalizedPosition(), 1, 1e-4);
  s.player.Frame();
  EXPECT_EQ(seen.size(), 2u);  // nothing moved in the last frame

  // A tween of the position is announced as well, each frame it moves.
  tween::HorizontalNormalizedPos(s.scroll, 0, 0.05f);
  s.player.Frames(10);
  EXPECT_NEAR(s.scroll.horizontalNormalizedPosition(), 0, 1e-4);
  EXPECT_NEAR(seen.back(), 0, 1e-4);
  // Only a lower bound, as the number of announcements depends on how many frames the tween takes.
  EXPECT_GT(seen.size(), 2u);
}

TEST(UiText, LaysOutLinesAtLineFeedsAndAtTheRectangleWidth) {
  struct Case {
    const char* text;
    float width;  // 0: no rectangle width, no wrapping
    // Byte offsets into the source string, with markup counted. In the colour case the opening tag
    // takes 15 bytes, the letters 10 and the closing tag 8, so the eleventh letter starts at 33.
    // Tags take no width, so ten letters of 10 still fill 100 exactly and only the next one wraps.
    // A trailing line feed opens an empty last line.
    std::vector<size_t> starts;
  };
  // Font size 20: ASCII advances 10, other characters 20.
  const std::vector<Case> cases = {
      {"", 100, {0}},
      {"abcdefghij", 100, {0}},
      {"abcdefghijk", 100, {0, 10}},
      {"ab\ncd", 100, {0, 3}},
      {"ab\n", 100, {0, 3}},
      {"一二三四五六", 100, {0, 15}},  // 3 bytes each, five to a line
      {"<color=#ff0000>abcdefghij</color>k", 100, {0, 33}},
      {"abcdefghijk", 0, {0}},
  };
  World world;
  GameObject& canvas = UiCanvas(world);
  for (const Case& c : cases) {
    GameObject& go = world.CreateObject("Text", &canvas.transform());
    RectOf(go).SetSizeDelta({c.width, 40});
    Text& t = go.AddComponent<Text>();
    t.fontSize = 20;
    t.text = c.text;
    // A zero width stands for no wrapping in the table, so wrapping is switched off here too.
    t.wrap = c.width > 0;
    EXPECT_EQ(t.LineStarts(), c.starts) << c.text;
  }
}

// Tints vertices by their height, as a gradient effect would.
class TopWhite : public BaseMeshEffect {
 public:
  void ModifyMesh(std::vector<UIVertex>& vertices) override {
    // Starts below any height expected in a mesh. The highest vertex must be known before
    // colouring, hence two passes, and the exact comparison is sound because top is copied from
    // one of the vertices.
    float top = -1e9f;
    for (auto& v : vertices) top = std::max(top, v.position.y);
    for (auto& v : vertices)
      if (v.position.y == top) v.color = {255, 255, 255, 255};
  }
};

TEST(UiText, MeshEffectsReworkTheVerticesOfEachCharacter) {
  World world;
  GameObject& canvas = UiCanvas(world);
  GameObject& go = world.CreateObject("Text", &canvas.transform());
  RectOf(go).SetSizeDelta({200, 40});
  Text& t = go.AddComponent<Text>();
  t.text = "-12";
  t.color = {1, 0, 0, 1};
  TopWhite& effect = go.AddComponent<TopWhite>();
  std::vector<UIVertex> mesh = t.GetMesh();
  // Three characters with four vertices each.
  ASSERT_EQ(mesh.size(), 12u);
  EXPECT_EQ(mesh[0].color, (Color32{255, 0, 0, 255}));    // a lower corner
  EXPECT_EQ(mesh[1].color, (Color32{255, 255, 255, 255}));  // an upper one
  effect.SetEnabled(false);
  // With the effect off, the same vertex has the text's own red again, so the earlier tint must
  // not stay behind in the text's vertices.
  EXPECT_EQ(t.GetMesh()[1].color, (Color32{255, 0, 0, 255}));
}

TEST(UiImage, FillAmountIsKeptBetweenZeroAndOne) {
  World world;
  Image& image = world.CreateObject("HpBar").AddComponent<Image>();
  // Values outside the range are held at the nearer end: -0.3 becomes 0 and 1.7 becomes 1, while
  // 0.4 passes unchanged.
  image.SetFillAmount(-0.3f);
  EXPECT_EQ(image.fillAmount(), 0);
  image.SetFillAmount(1.7f);
  EXPECT_EQ(image.fillAmount(), 1);
  image.SetFillAmount(0.4f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.4f);
}

}  // namespace
