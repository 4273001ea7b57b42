/*
 * Drives simulated pointer and key input through a scene and checks which object receives which
 * event, and in what order. Input is posted first and takes effect when a frame runs, so the tests
 * post, call Player::Frame and then read a log or a counter. Raycast tests skip the frame and ask
 * RaycastTop directly. The routing they pin down starts from the topmost object under the pointer
 * and climbs to the nearest ancestor that handles the event.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_input.hpp"
#include "support/ui_pointer.hpp"

using namespace engine;
using testing_support::ClickPath;
using testing_support::ScreenCenterOf;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

// Writes every pointer event it gets as "name:event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The log is borrowed, not owned, so it must live for as long as events can still reach this
  // component.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnBeginDrag(PointerEventData& e) override {
    Note("begin");
    // Kept so that a test can tell the point where the drag began from the point of the press.
    beginAt = e.position;
  }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData& e) override {
    Note("end");
    // A plain pointer taken out of the event's handle, so it does not notice if that object is
    // destroyed later.
    endOver = e.pointerCurrentRaycast.get();
  }
  Vec2 beginAt;
  GameObject* endOver = nullptr;

 private:
  void Note(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
  std::vector<std::string>* log_;
};

// Vetoes each raycast on its object, which lets the press fall through to whatever lies behind.
class RefuseAll : public Component, public ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(const Vec2&) const override { return false; }
};

struct UiScene {
  World world;
  Player player{world};
  GameObject& canvas = UiCanvas(world);
  // Read once from the canvas, whose position is the middle of the screen, so it would not follow
  // a later change of screen size. It has to be declared after canvas, which it uses.
  Vec2 center = Vec2(canvas.transform().position());
};

// Front is created after Back and so wins by default. Each arrangement then either changes who is
// on top or takes Front out of the running, and the first case leaves the default as a baseline.
TEST(UiPointer, ThePressGoesToTheTopmostRaycastTarget) {
  struct Case {
    const char* name;
    // Builds "Back" and "Front", both covering the centre, and changes the scene; the centre's
    // press must go to `expected`.
    std::function<void(UiScene&, GameObject& back, GameObject& front)> arrange;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"later sibling on top", [](UiScene&, GameObject&, GameObject&) {}, "Front"},
      {"sibling order changed", [](UiScene&, GameObject& back, GameObject&) { back.transform().SetAsLastSibling(); },
       "Back"},
      {"child above its parent",
       [](UiScene& s, GameObject& back, GameObject& front) {
         front.transform().SetParent(&back.transform());
         (void)s;
       },
       "Front"},
      {"front does not take raycasts",
       [](UiScene&, GameObject&, GameObject& front) { front.GetComponent<Image>()->raycastTarget = false; }, "Back"},
      {"front inactive", [](UiScene&, GameObject&, GameObject& front) { front.SetActive(false); }, "Back"},
      {"front's image disabled",
       [](UiScene&, GameObject&, GameObject& front) { front.GetComponent<Image>()->SetEnabled(false); }, "Back"},
      {"front under a group that lets raycasts through",
       [](UiScene&, GameObject&, GameObject& front) { front.AddComponent<CanvasGroup>().blocksRaycasts = false; },
       "Back"},
      {"front refused by a filter", [](UiScene&, GameObject&, GameObject& front) { front.AddComponent<RefuseAll>(); },
       "Back"},
      {"back on a canvas drawn later",
       [](UiScene& s, GameObject& back, GameObject&) {
         // The order value of 5 puts this canvas above the first one, so moving Back onto it beats
         // the sibling order that favoured Front.
         GameObject& tips = UiCanvas(s.world, "Tips", 5);
         back.transform().SetParent(&tips.transform(), false);
       },
       "Back"},
      {"front outside any canvas",
       [](UiScene&, GameObject&, GameObject& front) { front.transform().SetParent(nullptr, true); }, "Back"},
  };
  for (const Case& c : cases) {
    // A fresh scene for each case keeps one rearrangement from affecting the next.
    UiScene s;
    GameObject& back = UiBox(s.world, "Back", s.canvas.transform());
    GameObject& front = UiBox(s.world, "Front", s.canvas.transform());
    c.arrange(s, back, front);
    // No frame has run since the arrangement, so the raycast must read sibling order, active state
    // and filters as they are at the call.
    GameObject* top = RaycastTop(s.world, s.center);
    ASSERT_NE(top, nullptr) << c.name;
    EXPECT_EQ(top->name(), c.expected) << c.name;
  }
}

TEST(UiPointer, EventsComeInTheOrderPressDragReleaseClickEndDrag) {
  struct Case {
    const char* name;
    std::vector<Vec2> moves;  // offsets from the press, before the release at the last one
    std::vector<std::string> expected;
  };
  // Of the offsets tried, 6 stays under the drag threshold and 12 passes it. In the last case the
  // move to 4 reports nothing, 12 gives begin and the first drag, 30 gives the second drag, and
  // the release gives up and end without a click.
  const std::vector<Case> cases = {
      {"a tap clicks", {}, {"Box:down", "Box:up", "Box:click"}},
      {"a move under the threshold still clicks", {{6, 0}}, {"Box:down", "Box:up", "Box:click"}},
      {"a drag never clicks",
       {{4, 0}, {12, 0}, {30, 0}},
       {"Box:down", "Box:begin", "Box:drag", "Box:drag", "Box:up", "Box:end"}},
  };
  for (const Case& c : cases) {
    UiScene s;
    std::vector<std::string> log;
    // At 200 wide the box still lies under the pointer at an offset of 30, so the click in the
    // last case is withheld because of the drag and not because the pointer left.
    GameObject& box = UiBox(s.world, "Box", s.canvas.transform(), {}, {200, 200});
    box.AddComponent<Recorder>(&log);
    Input& input = Input::Of(s.world);
    input.PointerDown(s.center);
    for (Vec2 m : c.moves) input.PointerMove(s.center + m);
    // Calling back() on an empty vector is undefined, so a tap releases at the press point
    // instead.
    input.PointerUp(c.moves.empty() ? s.center : s.center + c.moves.back());
    s.player.Frame();
    EXPECT_EQ(log, c.expected) << c.name;
  }
}

TEST(UiPointer, AReleaseAwayFromThePressedObjectDoesNotClick) {
  UiScene s;
  std::vector<std::string> log;
  // A plain press handler without drag handling: moving away cannot turn into a drag.
  GameObject& button = UiBox(s.world, "Button", s.canvas.transform(), {-200, 0});
  button.AddComponent<Button>().onClick.AddListener([&] { log.push_back("clicked"); });
  UiBox(s.world, "Other", s.canvas.transform(), {200, 0});
  Input& input = Input::Of(s.world);
  input.PointerDown(ScreenCenterOf(button));
  input.PointerUp(s.center + Vec2{200, 0});
  s.player.Frame();
  EXPECT_TRUE(log.empty());
  // A complete click on the same button does reach the listener, which shows that the empty log
  // above was not caused by a button that never works.
  input.Click(ScreenCenterOf(button));
  s.player.Frame();
  EXPECT_EQ(log, std::vector<std::string>{"clicked"});
}

TEST(UiPointer, DragEventsStayWithTheObjectThatBeganTheDragAndSeeWhatLiesBelowAtTheEnd) {
  UiScene s;
  std::vector<std::string> log;
  GameObject& piece = UiBox(s.world, "Piece", s.canvas.transform(), {0, 0});
  auto& rec = piece.AddComponent<Recorder>(&log);
  GameObject& cell = UiBox(s.world, "Cell", s.canvas.transform(), {300, 0});
  Input& input = Input::Of(s.world);
  input.PointerDown(s.center);
  // This move of 20 passes the threshold, so it yields both begin and the first drag, and beginAt
  // records this point and not the press.
  input.PointerMove(s.center + Vec2{20, 0});
  s.player.Frame();
  input.PointerMove(s.center + Vec2{300, 0});  // now over the cell, far from the piece
  // The up and end events still go to the piece, although the raycast at the release finds the
  // cell. That is how a dragged object learns what it was dropped on.
  input.PointerUp(s.center + Vec2{300, 0});
  s.player.Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"Piece:down", "Piece:begin", "Piece:drag", "Piece:drag", "Piece:up",
                                           "Piece:end"}));
  EXPECT_EQ(rec.beginAt, s.center + Vec2(20, 0));
  EXPECT_EQ(rec.endOver, &cell);
}

TEST(UiPointer, AnEventGoesToTheNearestAncestorWithAHandler) {
  UiScene s;
  int clicks = 0;
  GameObject& button = UiBox(s.world, "Button", s.canvas.transform(), {}, {300, 120});
  button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  GameObject& label = s.world.CreateObject("Text (Legacy)", &button.transform());
  RectOf(label).SetSizeDelta({200, 60});
  label.AddComponent<Text>().text = "GO";
  // The label is the topmost hit but has no click handler, so the click has to climb to its
  // parent, the button.
  EXPECT_EQ(RaycastTop(s.world, s.center), &label);
  // No Frame call follows, because ClickPath is given the player and carries the click through by
  // itself.
  EXPECT_TRUE(ClickPath(s.player, "Canvas/Button"));
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, NothingIsRoutedWhileTheDispatcherIsOff) {
  UiScene s;
  int clicks = 0;
  GameObject& button = UiBox(s.world, "Button", s.canvas.transform());
  button.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  EventSystem* es = EventSystem::Current(s.world);
  ASSERT_NE(es, nullptr);
  // The pointer fetched above is kept so that the same object can be switched on again further
  // down.
  es->gameObject().SetActive(false);
  Input::Of(s.world).Click(s.center);
  s.player.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Input::Of(s.world).GetMouseButtonUp(0));  // the raw input still saw it
  es->gameObject().SetActive(true);
  Input::Of(s.world).Click(s.center);
  s.player.Frame();
  // Exactly one: the click made while the dispatcher was off is lost and not delivered late.
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, ClickPathReportsWhatCoversTheObject) {
  UiScene s;
  GameObject& button = UiBox(s.world, "Button", s.canvas.transform());
  button.AddComponent<Button>();
  // As a later sibling of 500 by 500 at the same centre, this lies over the button, and the
  // failure message has to name it.
  UiBox(s.world, "Cover", s.canvas.transform(), {}, {500, 500});
  testing::AssertionResult r = ClickPath(s.player, "Canvas/Button");
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("Cover"), std::string::npos) << r.message();
  // A path that matches no object is reported as a failed result too.
  EXPECT_FALSE(ClickPath(s.player, "Canvas/Missing"));
}

TEST(UiPointer, KeysAreDownOnlyInTheFrameTheyWerePressed) {
  World world;
  Player player(world);
  Input& input = Input::Of(world);
  input.PressKey(KeyCode::G);
  EXPECT_FALSE(input.GetKeyDown(KeyCode::G));  // not before the next frame
  player.Frame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::G));
  EXPECT_TRUE(input.GetKey(KeyCode::G));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::L));
  player.Frame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::G));
  EXPECT_TRUE(input.GetKey(KeyCode::G));
  // A release also waits for the next frame. GetKeyUp then holds in that frame, and GetKey, true
  // since the press, turns false.
  input.ReleaseKey(KeyCode::G);
  player.Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::G));
  EXPECT_FALSE(input.GetKey(KeyCode::G));
}

}  // namespace
