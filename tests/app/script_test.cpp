// Scripted play and inspection: the command language on a small UI world, and the bunfort
// executable running the scripts under scripts/ against their expected output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/automation.hpp"
#include "engine/automation_ad.hpp"
#include "engine/automation_script.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/store.hpp"
#include "engine/ui_controls.hpp"
#include "support/ui_pointer.hpp"
#include "bunfort_binary.hpp"

using namespace engine;
using namespace engine::automation;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

// Writes every pointer event it gets as "name:event", and where the drag ended.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The list is borrowed, so it must outlive the last event sent to this component.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData& e) override {
    Note("end");
    endAt = e.position;
  }
  // Pointer position at the end of the last drag; it means nothing until an "end" entry is in the
  // list.
  Vec2 endAt;

 private:
  // The object's name leads each entry, so a press on Handle is logged as "Handle:down".
  void Note(const char* what) { log_->push_back(gameObject().name() + ":" + what); }
  std::vector<std::string>* log_;
};

// Follows the pointer keeping the offset it was grabbed at when the drag began, as a dragged
// game piece does.
class KeepsGrab : public Component, public IBeginDragHandler, public IDragHandler {
 public:
  // The offset is taken when the drag begins, not at the press, so the distance moved before that
  // is lost. With the centre at x 100 and the drag beginning at 110, gap is -10, and a release at
  // 200 leaves the object at 190.
  void OnBeginDrag(PointerEventData& e) override { gap = Vec2(transform().position()) - e.position; }
  void OnDrag(PointerEventData& e) override {
    const Vec2 at = e.position + gap;
    transform().SetPosition({at.x, at.y, 0});
  }
  Vec2 gap;
};

// Shows an object when a drag on it begins, as a lifted piece opens the place it goes to.
class ShowsOnLift : public Component, public IBeginDragHandler, public IDragHandler {
 public:
  // Borrowed; null makes the lift show nothing, which the hidden-target case of the drag test
  // uses.
  GameObject* shows = nullptr;
  void OnBeginDrag(PointerEventData&) override {
    if (shows) shows->SetActive(true);
  }
  // Empty because KeepsGrab, on the same object, does the moving.
  void OnDrag(PointerEventData&) override {}
};

// Switches its first child on after some frames, as a panel that opens late.
class OpensLater : public Component {
 public:
  // Counts down once per update and acts only on reaching exactly 0, then runs on below it, so the
  // child is switched on a single time. Starting from 5, that is the fifth update.
  int frames = 5;
  void OnUpdate() override {
    if (--frames == 0) transform().GetChild(0)->gameObject().SetActive(true);
  }
};

// Takes the place of the real game behind a script: it counts how often it is started, can be told
// to refuse, and returns fixed records. Tests can thus tell which commands start the game and what
// a failed start prints.
class FakeHost : public ScriptHost {
 public:
  // A refused start is counted too; the error text is set only then.
  bool Start(std::string& error) override {
    ++starts;
    if (refuse) error = "the store is unreadable";
    return !refuse;
  }
  // One record with a text and one without, so the records command has to print both forms.
  std::vector<std::pair<std::string, std::optional<std::string>>> Records() override {
    return {{"A.txt", std::string("{\"coin\":3}")}, {"B.txt", std::nullopt}};
  }
  int starts = 0;
  bool refuse = false;
};

// Canvas (a root canvas over the 1290x2796 screen, centre 645,1398; the dispatcher is on)
//   Panel (stretched): Play (button), Locked (button, not interactable), Hidden (button, off),
//     Shut (off)/Inner (button), Under (button) with Cover (a plain box) drawn over it,
//     Label (a text, takes no click), Handle (records pointer events), Far (off the screen),
//     "My Slot" twice (only the second with a child Piece), Item(Clone)/Icon
// Late (no canvas): Door (off; Late switches it on in its fifth update)
struct ScriptWorld {
  // Members are initialised in the order they are declared, and player, canvas and panel are built
  // from world, so world has to stay first and canvas has to come before panel.
  World world;
  Player player{world};
  FakeHost host;
  // Borrowed: the world owns the clock once the constructor has handed it over.
  ScriptClock* clock = nullptr;
  // Raised by Play and by Under, so a 0 shows that neither was clicked.
  int plays = 0;
  std::vector<std::string> events;
  Recorder* handle = nullptr;
  GameObject& canvas = UiCanvas(world);
  GameObject& panel = world.CreateObject("Panel", &canvas.transform());

  ScriptWorld() {
    log::SetConsoleEnabled(false);
    // A fixed start time with no offset from UTC keeps the tests independent of the machine's
    // clock and zone.
    auto c = std::make_unique<ScriptClock>(world, DateTime::FromCivil(2026, 3, 4, 5, 6, 7), 0);
    // The pointer is taken before the move, after which c is empty.
    clock = c.get();
    world.SetClock(std::move(c));
    RectOf(panel).Stretch();
    Transform& p = panel.transform();
    AddButton(UiBox(world, "Play", p)).onClick.AddListener([this] { ++plays; });
    AddButton(UiBox(world, "Locked", p, {200, 0})).interactable = false;
    AddButton(UiBox(world, "Hidden", p, {-200, 0})).gameObject().SetActive(false);
    GameObject& shut = world.CreateObject("Shut", &p);
    RectOf(shut);
    AddButton(UiBox(world, "Inner", shut.transform(), {0, 200}));
    shut.SetActive(false);
    AddButton(UiBox(world, "Under", p, {0, -400})).onClick.AddListener([this] { ++plays; });
    // Cover comes after Under and shares its centre, so it is drawn on top and takes the pointer
    // at (645, 998), that is 1398 - 400.
    UiBox(world, "Cover", p, {0, -400}, {300, 300});
    GameObject& label = world.CreateObject("Label", &p);
    RectOf(label).SetSizeDelta({200, 50});
    RectOf(label).SetAnchoredPosition({0, 400});
    label.AddComponent<Text>().text = "你好 there";
    // Its centre is at (245, 1798): 645 - 400 and 1398 + 400. The events go to this world's own
    // list.
    handle = &UiBox(world, "Handle", p, {-400, 400}).AddComponent<Recorder>(&events);
    // Centre x is 645 + 2000 = 2645, beyond the 1290 pixels of the screen.
    AddButton(UiBox(world, "Far", p, {2000, 0}));
    // Two siblings share one name. A path that ends at "My Slot" finds this first, empty one,
    // while "My Slot/Piece" has to go on to the second.
    world.CreateObject("My Slot", &p);
    world.CreateObject("Piece", &world.CreateObject("My Slot", &p).transform());
    // Instantiating the template gives an object named "Item(Clone)", so paths with brackets are
    // covered too.
    world.resources().RegisterTemplate("Item", [](GameObject& root) {
      root.world().CreateObject("Icon", &root.transform());
    });
    world.Instantiate(*world.resources().LoadTemplate("Item"), &p);
    GameObject& late = world.CreateObject("Late");
    world.CreateObject("Door", &late.transform()).SetActive(false);
    late.AddComponent<OpensLater>();
  }

  static engine::Button& AddButton(GameObject& go) { return go.AddComponent<engine::Button>(); }

  // Plays a whole script under the name "test", which therefore leads each error message, and
  // returns its status. Either text may be dropped by passing null. The world keeps its state from
  // one call to the next, so frame counts add up.
  int Run(const std::string& script, std::string* out = nullptr, std::string* err = nullptr) {
    std::istringstream in(script);
    std::ostringstream o, e;
    int status = RunScript(in, "test", player, host, o, e);
    if (out) *out = o.str();
    if (err) *err = e.str();
    return status;
  }
  uint64_t frame() const { return world.time().frameCount; }
};

TEST(ScriptPointer, ClickPressesAndReleasesTheButtonThroughTheHitTestInOneFrame) {
  ScriptWorld s;
  std::string err;
  // The comment and the blank line take no frame: the count of 1 below belongs to the click alone.
  EXPECT_EQ(s.Run("# a comment, then a blank line\n\nclick Canvas/Panel/Play\n", nullptr, &err), 0) << err;
  EXPECT_EQ(s.plays, 1);
  EXPECT_EQ(s.frame(), 1u);
}

TEST(ScriptPointer, DragPressesMovesInStepsAndReleasesAtTheTarget) {
  ScriptWorld s;
  std::string err;
  ASSERT_EQ(s.Run("drag Canvas/Panel/Handle 100,200 4\n", nullptr, &err), 0) << err;
  // Five "drag" entries for four steps: the small move past the threshold sends "begin" and the
  // first "drag" together, then each step sends one more. The release gives "up" before "end".
  EXPECT_EQ(s.events, (std::vector<std::string>{"Handle:down", "Handle:begin", "Handle:drag", "Handle:drag", "Handle:drag",
                                                "Handle:drag", "Handle:drag", "Handle:up", "Handle:end"}));
  EXPECT_EQ(s.handle->endAt, Vec2(100, 200));
  EXPECT_EQ(s.frame(), 7u);  // the press, the move past the threshold, four moves, the release
}

// A finger's drag begins a few pixels from the press, however far it then goes: an object that
// keeps its grab offset ends in one place whatever the step count.
TEST(ScriptPointer, ADragBeginsJustPastTheThresholdSoItLandsTheSameInAnyNumberOfSteps) {
  const Vec2 target{200, 700};
  std::vector<Vec2> landed;
  // A new world for each step count, so each drag starts from the same place.
  for (int steps : {1, 3, 10, 100}) {
    ScriptWorld s;
    GameObject& box = UiBox(s.world, "Grab", s.panel.transform(), {300, -300});
    box.AddComponent<KeepsGrab>();
    std::string err;
    ASSERT_EQ(s.Run(fmt::format("drag Canvas/Panel/Grab {},{} {}\n", target.x, target.y, steps), nullptr, &err), 0)
        << err;
    landed.push_back(Vec2(box.transform().position()));
    // Grabbed at its centre, it ends where it is released, short by the few pixels of the threshold.
    EXPECT_LT((landed.back() - target).Magnitude(), 12.0f) << steps << " steps";
    // Landing points are compared with the one-step drag. A drag that began only after its first
    // full step would lose a different distance for each count and fail here.
    EXPECT_LT((landed.back() - landed.front()).Magnitude(), 0.01f) << steps << " steps";
  }
}

// A drag may head for a target that its own lift shows; one that stays hidden lifts the finger
// where it is and stops the script.
TEST(ScriptPointer, ADragTargetThatTheLiftShowsIsTakenOnceTheDragHasBegun) {
  // The same drag twice: once the lift switches Spot on, once it stays off.
  for (bool shown : {true, false}) {
    ScriptWorld s;
    GameObject& spot = UiBox(s.world, "Spot", s.panel.transform(), {300, 600});
    spot.SetActive(false);
    GameObject& lifted = UiBox(s.world, "Lifted", s.panel.transform(), {-300, -300});
    lifted.AddComponent<KeepsGrab>();
    // KeepsGrab moves the piece and ShowsOnLift opens the target, so both answer the same begin
    // event.
    lifted.AddComponent<ShowsOnLift>().shows = shown ? &spot : nullptr;
    std::string err;
    const int status = s.Run("drag Canvas/Panel/Lifted Canvas/Panel/Spot\n", nullptr, &err);
    const Vec2 at(lifted.transform().position());
    if (shown) {
      EXPECT_EQ(status, 0) << err;
      EXPECT_LT((at - testing_support::ScreenCenterOf(spot)).Magnitude(), 12.0f);
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_NE(err.find("cannot drag to \"Canvas/Panel/Spot\": it is inactive"), std::string::npos) << err;
      // Lifted starts at (345, 1098), the canvas centre less 300 each way, and may be off by no
      // more than the threshold's few pixels.
      EXPECT_LT((at - Vec2{645 - 300, 1398 - 300}).Magnitude(), 12.0f) << "the finger lifts where the drag began";
      // The failed drag must not leave a press behind, or later pointer commands would be refused.
      EXPECT_FALSE(EventSystem::Current(s.world)->pointerHeld());
    }
  }
}

TEST(ScriptPointer, PressAndReleaseAreSeparateFramesAndTheReleaseMayLandElsewhere) {
  ScriptWorld s;
  // Lines are fed one at a time here, so the events can be checked between the press and the
  // release.
  ScriptRunner runner(s.player, s.host, std::cout);
  ASSERT_TRUE(runner.RunLine("press Canvas/Panel/Handle")) << runner.error();
  EXPECT_EQ(s.events, (std::vector<std::string>{"Handle:down"}));
  ASSERT_TRUE(runner.RunLine("release Canvas/Panel/Play")) << runner.error();
  EXPECT_EQ(s.events.back(), "Handle:end");
  // The release names Play, so the drag ends at Play's centre, which is the centre of the canvas.
  EXPECT_EQ(s.handle->endAt, Vec2(645, 1398));
  EXPECT_EQ(s.plays, 0) << "a release after a drag clicks nothing";
  EXPECT_EQ(s.frame(), 2u);
}

// Each bad line stops the script with status 1 and a message naming the line; nothing after
// it runs (the last line would click Play).
TEST(ScriptErrors, EachBadLineStopsTheScriptNamingItsLineAndWhy) {
  struct Case {
    std::string lines;
    int line;
    std::string message;
  };
  // Messages are fragments looked for inside the error text, so a long list of children or fields
  // can be cut short here.
  const Case cases[] = {
      {"click Canvas/Panel/Nope", 2,
       "no object at \"Canvas/Panel/Nope\": \"Canvas/Panel\" has no child \"Nope\" (children: Play, Locked, Hidden,"},
      {"dump Nowhere/Play", 2, "no object at \"Nowhere/Play\": no root object \"Nowhere\" (roots: Canvas, EventSystem, Late)"},
      {"click Canvas/Panel/Hidden", 2, "cannot click \"Canvas/Panel/Hidden\": it is inactive"},
      {"click Canvas/Panel/Shut/Inner", 2, "cannot click \"Canvas/Panel/Shut/Inner\": it is inactive (\"Canvas/Panel/Shut\" is off)"},
      {"click Canvas/Panel/Under", 2,
       "cannot click \"Canvas/Panel/Under\": it is covered at (645, 998): the pointer lands on \"Canvas/Panel/Cover\""},
      {"press Canvas/Panel/Under", 2, "cannot press \"Canvas/Panel/Under\": it is covered"},
      {"click Canvas/Panel/Locked", 2, "\"Canvas/Panel/Locked\" is not interactable"},
      {"click Canvas/Panel/Label", 2, "cannot click \"Canvas/Panel/Label\": nothing at (645, 1798) takes a click"},
      {"click Canvas/Panel/Far", 2, "it lies off the 1290x2796 screen at (2645, 1398)"},
      {"drag 10,10 2000,10", 2, "cannot drag to 2000,10: it lies off the 1290x2796 screen"},
      {"release Canvas/Panel/Play", 2, "no press is held"},
      {"press Canvas/Panel/Handle\nclick Canvas/Panel/Play", 3, "a press is still held; release it first"},
      {"until Canvas/Panel/Hidden active 5", 2, "\"Canvas/Panel/Hidden\" was not active within 5 frames (it is inactive)"},
      {"until Canvas/Panel/Item(Clone) gone 3", 2, "was not gone within 3 frames (it is active)"},
      {"expect Canvas/Panel/Label text 你好", 2, "expected text 你好, but text is \"你好 there\""},
      {"expect Canvas/Panel/Play position 645,1398.01,0", 2, "but position is [645.0,1398.0,0.0]"},
      {"expect Canvas/Panel/Play colour 1,1,1,1", 2, "no field \"colour\" (fields: path, name, active,"},
      {"frobnicate Canvas", 2, "unknown command \"frobnicate\""},
      {"frames ten", 2, "usage: frames N"},
      {"seconds -1", 2, "usage: seconds S"},
      {"until Canvas/Panel/Play visible", 2, "usage: until PATH active|inactive|exists|gone [MAXFRAMES]"},
      {"drag Canvas/Panel/Handle", 2, "usage: drag PATH_OR_X,Y PATH_OR_X,Y [STEPS]"},
      {"dump \"Canvas/Panel", 2, "a quoted word is not closed"},
      {"key Tab", 2, "no key named \"Tab\""},
      {"clock 2026-13-01 10:00:00", 2, "usage: clock YYYY-MM-DD HH:MM:SS"},
      {"ad maybe", 2, "usage: ad watched|closed|unavailable"},
      // Past the ceilings of a line: refused before anything runs.
      {"frames 5184001", 2, "a line runs at most 5184000 frames (86400 seconds, a day of play)"},
      {"seconds 86401", 2, "a line runs at most 5184000 frames"},
      {"seconds 4e7", 2, "a line runs at most 5184000 frames"},
      {"seconds 1e400", 2, "usage: seconds S"},
      {"until Canvas/Panel/Play active 5184001", 2, "a line runs at most 5184000 frames"},
      {"drag 10,10 20,20 5184001", 2, "a line runs at most 5184000 frames"},
      {"advance -4e9", 2, "the clock moves at most 3153600000 seconds (a hundred years) a line"},
      {"frames 2147483648", 2, "usage: frames N"},
      // Numbers are decimal only.
      {"frames 0x10", 2, "usage: frames N"},
      {"seed 0x10", 2, "usage: seed N"},
      {"seconds 0x10", 2, "usage: seconds S"},
      {"advance 0x1p4", 2, "usage: advance SECONDS"},
      {"drag 0x10,10 20,20", 2, "no object at \"0x10,10\""},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so a press left held or a frame already run cannot reach the
    // next one.
    ScriptWorld s;
    std::string err;
    EXPECT_EQ(s.Run("frames 1\n" + c.lines + "\nclick Canvas/Panel/Play\n", nullptr, &err), 1) << c.lines;
    // Picks the line that is expected to fail. With no newline in the case, rfind gives npos, and
    // npos + 1 wraps to 0, so the whole text is taken.
    std::string lastLine = c.lines.substr(c.lines.rfind('\n') + 1);
    // rfind with position 0 can match only at the start, so the error must open with source, line
    // number and the line itself, such as "test:2: frames ten: ".
    EXPECT_EQ(err.rfind("test:" + std::to_string(c.line) + ": " + lastLine + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << "wanted: " << c.message << "\ngot:    " << err;
    EXPECT_EQ(s.plays, 0) << c.lines;
  }
}

TEST(ScriptErrors, AGameThatDoesNotStartStopsTheFirstCommandThatNeedsIt) {
  ScriptWorld s;
  s.host.refuse = true;
  std::string err;
  EXPECT_EQ(s.Run("seed 3\nframes 1\n", nullptr, &err), 1);
  EXPECT_EQ(err, "test:2: frames 1: the game did not start: the store is unreadable\n");
  EXPECT_EQ(s.frame(), 0u);
}

TEST(ScriptInspection, DumpIsOneStableJsonLineOfTheObjectsFields) {
  ScriptWorld s;
  std::string out, err;
  // Label has a text but no button, Locked a button but no text, and My Slot neither. A field that
  // does not apply is printed as null and not left out, so each line has the same keys in the same
  // order.
  ASSERT_EQ(s.Run("dump Canvas/Panel/Label\ndump Canvas/Panel/Locked\ndump \"Canvas/Panel/My Slot\"\n", &out, &err), 0)
      << err;
  EXPECT_EQ(out,
            "{\"path\":\"Canvas/Panel/Label\",\"name\":\"Label\",\"active\":true,\"activeInHierarchy\":true,"
            "\"position\":[645.0,1798.0,0.0],\"size\":[200.0,50.0],\"text\":\"你好 there\",\"sprite\":null,"
            "\"color\":[1.0,1.0,1.0,1.0],\"fill\":null,\"interactable\":null,\"children\":[]}\n"
            "{\"path\":\"Canvas/Panel/Locked\",\"name\":\"Locked\",\"active\":true,\"activeInHierarchy\":true,"
            "\"position\":[845.0,1398.0,0.0],\"size\":[100.0,100.0],\"text\":null,\"sprite\":null,"
            "\"color\":[1.0,1.0,1.0,1.0],\"fill\":1.0,\"interactable\":false,\"children\":[]}\n"
            "{\"path\":\"Canvas/Panel/My Slot\",\"name\":\"My Slot\",\"active\":true,\"activeInHierarchy\":true,"
            "\"position\":[645.0,1398.0,0.0],\"size\":null,\"text\":null,\"sprite\":null,"
            "\"color\":null,\"fill\":null,\"interactable\":null,\"children\":[]}\n");
}

TEST(ScriptInspection, TreeShowsNamesAndActiveFlagsIndentedAndRecordsShowWhatIsStored) {
  ScriptWorld s;
  std::string out, err;
  // The sign shows an object's own switch, not whether it can be seen: Inner gets "+" though its
  // parent Shut is off.
  ASSERT_EQ(s.Run("tree Canvas/Panel/Shut\ntree Late\nrecords\n", &out, &err), 0) << err;
  EXPECT_EQ(out,
            "- Shut\n"
            "  + Inner\n"
            "+ Late\n"
            "  - Door\n"
            "A.txt {\"coin\":3}\n"
            "B.txt (none)\n");
}

TEST(ScriptInspection, ExpectMatchesTextsNumbersWithinAThousandthArraysAndQuotedPaths) {
  ScriptWorld s;
  std::string err;
  // 645.0004 is within a thousandth of 645 and passes, while 1398.01 for 1398 is refused in the
  // error table above. Inner is active by its own flag but not in the hierarchy, and the path to
  // Piece works only through the second My Slot.
  EXPECT_EQ(s.Run("expect Canvas/Panel/Label text 你好 there\n"
                  "expect Canvas/Panel/Label text \"你好 there\"\n"
                  "expect Canvas/Panel/Play position 645,1398,0\n"
                  "expect Canvas/Panel/Play position [645.0004, 1398, 0]\n"
                  "expect Canvas/Panel/Play fill 1\n"
                  "expect Canvas/Panel/Locked interactable false\n"
                  "expect Canvas/Panel/Shut/Inner activeInHierarchy false\n"
                  "expect Canvas/Panel/Shut/Inner active true\n"
                  "expect Canvas/Panel/Label sprite null\n"
                  "expect \"Canvas/Panel/My Slot/Piece\" name Piece\n"
                  "expect Canvas/Panel/Item(Clone) children [\"Icon\"]\n",
                  nullptr, &err),
            0)
      << err;
}

// Counts the flushes of what it holds: what the reader of a pipe would have received.
class FlushCounter : public std::stringbuf {
 public:
  // Each entry is the whole text so far, not just what was added since the last flush.
  std::vector<std::string> flushed;

 protected:
  // An ostream's flush ends up here; 0 reports success, and any other result than success would
  // put the stream in a bad state.
  int sync() override {
    flushed.push_back(str());
    return 0;
  }
};

TEST(ScriptOutput, EveryCommandFlushesSoADriverReadsEachAnswerBeforeItsNextLine) {
  ScriptWorld s;
  FlushCounter outBuf, errBuf;
  std::ostream out(&outBuf), err(&errBuf);
  std::istringstream in("frames 1\ndump Canvas/Panel/Label\nframes 2\nclick Canvas/Panel/Hidden\n");
  EXPECT_EQ(RunScript(in, "test", s.player, s.host, out, err), 1);
  // One flush a line, also for the lines that print nothing; the dump is out before frames 2.
  ASSERT_GE(outBuf.flushed.size(), 4u);
  // The first line prints nothing and still flushes, so the first entry is empty.
  EXPECT_EQ(outBuf.flushed.front(), "");
  // Text adds up from flush to flush, so the dump's line is still found in an entry that follows
  // it.
  EXPECT_NE(outBuf.flushed[outBuf.flushed.size() - 2].find("\"name\":\"Label\""), std::string::npos);
  ASSERT_FALSE(errBuf.flushed.empty());
  // The failure must be flushed too, or a driver on the other end of a pipe would wait for it.
  EXPECT_NE(errBuf.flushed.back().find("test:4: click Canvas/Panel/Hidden"), std::string::npos);
}

TEST(ScriptTiming, UntilRunsExactlyTheFramesItTakesAndFindsInactiveObjects) {
  ScriptWorld s;
  std::string err;
  // A limit of 0 frames still tests the condition once, before any frame runs. Door exists
  // although it is switched off.
  ASSERT_EQ(s.Run("until Late/Door exists 0\n", nullptr, &err), 0) << err;
  EXPECT_EQ(s.frame(), 0u);
  ASSERT_EQ(s.Run("until Late/Door active 100\n", nullptr, &err), 0) << err;
  // Door is switched on in the fifth update, and until stops right there instead of using up its
  // 100 frames.
  EXPECT_EQ(s.frame(), 5u);
  ASSERT_EQ(s.Run("frames 010\nseconds 0.5\n", nullptr, &err), 0) << err;
  // 5 frames from before, 10 for "010" and 30 for half a second at 60 a second make 45.
  EXPECT_EQ(s.frame(), 45u) << "010 is ten frames";
}

TEST(ScriptTiming, SettingsBeforeTheRunDoNotStartTheGame) {
  ScriptWorld s;
  ScriptRunner runner(s.player, s.host, std::cout);
  // The value of store is the rest of the line: inner quotes and spaces of the JSON stay as
  // written, while a value quoted as a whole loses its quotes.
  for (const char* line : {"seed 3", "clock 2026-01-02 10:00:00", "advance 5", "ad watched",
                           R"(store A.txt {"coin":9, "t":"a b"})", R"(store "B key" "two words")"}) {
    ASSERT_TRUE(runner.RunLine(line)) << runner.error();
    EXPECT_EQ(s.host.starts, 0) << line;
  }
  EXPECT_EQ(s.world.store().GetString("A.txt"), R"({"coin":9, "t":"a b"})");
  EXPECT_EQ(s.world.store().GetString("B key"), "two words");
  ASSERT_TRUE(runner.RunLine("frames 1")) << runner.error();
  EXPECT_EQ(s.host.starts, 1);
  // Once started, the game owns its store.
  EXPECT_FALSE(runner.RunLine("store A.txt {}"));
  EXPECT_EQ(runner.error(), "store comes before the game starts");
  // The refused line must leave the stored text as it was.
  EXPECT_EQ(s.world.store().GetString("A.txt"), R"({"coin":9, "t":"a b"})");
  // Finish must not start a game that is already running a second time.
  ASSERT_TRUE(runner.Finish());
  EXPECT_EQ(s.host.starts, 1);
}

TEST(ScriptDevice, TheClockIsSetMovesWithTheFramesAndJumpsOnAdvance) {
  ScriptWorld s;
  std::string err;
  ASSERT_EQ(s.Run("frames 60\nclock 2026-01-02 10:00:00\n", nullptr, &err), 0) << err;
  // The time set is exact: the 60 frames run before the clock command add nothing to it.
  EXPECT_EQ(s.world.clock().LocalNow(), DateTime::FromCivil(2026, 1, 2, 10, 0, 0));
  ASSERT_EQ(s.Run("seconds 2\nadvance 3600\n", nullptr, &err), 0) << err;
  // Two seconds of frames and a jump of 3600 turn 10:00:00 into 11:00:02.
  EXPECT_EQ(s.world.clock().LocalNow(), DateTime::FromCivil(2026, 1, 2, 11, 0, 2));

  World w;
  // The last argument is the zone's offset in minutes ahead of UTC: 480 is eight hours, so 10:00
  // local is 02:00 UTC.
  ScriptClock eastern(w, DateTime::FromCivil(2026, 1, 2, 10, 0, 0), 480);
  EXPECT_EQ(eastern.UtcNow(), DateTime::FromCivil(2026, 1, 2, 2, 0, 0));
}

TEST(ScriptDevice, SeedReseedsTheWorldsRandomSourceAndAdOutcomeIsUsedUpByOneVideo) {
  ScriptWorld s;
  std::string err;
  ASSERT_EQ(s.Run("seed 7\nad closed\n", nullptr, &err), 0) << err;
  // Two sources with the same seed give the same numbers, so equal first draws prove the
  // reseeding, as long as nothing draws from the world's source in between.
  Random expected(7);
  EXPECT_EQ(s.world.random().NextU32(), expected.NextU32());
  NextAdOutcome& ad = NextAdOutcome::Of(s.world);
  EXPECT_EQ(ad.Take(), AdOutcome::Closed);
  // The outcome was used up by the first Take; with none set, the second gives nothing.
  EXPECT_EQ(ad.Take(), std::nullopt);
}

// A standing rule clicks its target once per opening of the watched object, whenever frames run.
TEST(ScriptRules, ARuleClicksOncePerOpeningAndStopsWhenTurnedOff) {
  ScriptWorld s;
  ScriptRunner runner(s.player, s.host, std::cout);
  GameObject& shut = *FindPath(s.world, "Canvas/Panel/Shut").object;
  int clicks = 0;
  // Inner's button counts its own clicks, apart from the clicks on Play.
  FindPath(s.world, "Canvas/Panel/Shut/Inner").object->GetComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  ASSERT_TRUE(runner.RunLine("on Canvas/Panel/Shut active click Canvas/Panel/Shut/Inner")) << runner.error();
  ASSERT_TRUE(runner.RunLine("frames 3"));
  // The rule is in place but Shut is still closed, so running frames alone clicks nothing.
  EXPECT_EQ(clicks, 0);
  shut.SetActive(true);
  ASSERT_TRUE(runner.RunLine("frames 5"));
  EXPECT_EQ(clicks, 1);  // still open: no second click
  shut.SetActive(false);
  // A frame runs while Shut is closed, so the rule can see the closing and take the next opening
  // as a new one.
  ASSERT_TRUE(runner.RunLine("frames 1"));
  shut.SetActive(true);
  // Hidden never comes on, so this fails after its 4 frames; what matters is that the rule acted
  // during them.
  EXPECT_FALSE(runner.RunLine("until Canvas/Panel/Hidden active 4"));
  EXPECT_EQ(clicks, 2);  // the frames of a failed until ran the rule too
  ASSERT_TRUE(runner.RunLine("off Canvas/Panel/Shut"));
  shut.SetActive(false);
  ASSERT_TRUE(runner.RunLine("frames 1"));
  shut.SetActive(true);
  ASSERT_TRUE(runner.RunLine("frames 3"));
  // The count stays at 2 although Shut was closed and opened again, because the rule was removed
  // first.
  EXPECT_EQ(clicks, 2);
  // The rule is already gone, and removing it again is an error rather than silently accepted.
  EXPECT_FALSE(runner.RunLine("off Canvas/Panel/Shut"));
  EXPECT_FALSE(runner.RunLine("on Canvas/Panel/Shut inactive click Canvas/Panel/Play"));
}

TEST(ScriptDevice, KeyPressesAndReleasesTheNamedKeyInOneFrame) {
  ScriptWorld s;
  std::string err;
  // Key names are found in lower case as well, here "escape" and below "q".
  ASSERT_EQ(s.Run("key escape\n", nullptr, &err), 0) << err;
  const Input& input = Input::Of(s.world);
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  // Down and up both fall in this frame, so the key no longer counts as held when the frame is
  // over.
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  EXPECT_EQ(KeyByName("Alpha7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyByName("q"), KeyCode::Q);
}

// ---------------- the executable ----------------

struct Outcome {
  // Stays -1 unless a run has given a real exit status.
  int status = -1;
  std::string out;
  std::string err;
};

// Binary mode keeps each byte as it was written. A file that cannot be opened gives an empty
// string and no error, so a caller that cares has to check that it exists.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs bunfort in a fresh data folder, in UTC so the clock's stamps do not depend on the zone.
// A non-empty `before` is a first run of the game on the same folder (its output is dropped),
// as a player who starts the game again finds what the last run left. `stdinFrom` is the shell
// redirection of standard input, run in that folder.
Outcome Bunfort(const std::string& args, const std::string& stdinText = "", const std::string& before = "",
                const std::string& stdinFrom = "<stdin.txt") {
  // The process id keeps test processes running side by side apart, and the counter does the same
  // for runs within one process.
  static int runs = 0;
  auto base = std::filesystem::temp_directory_path() /
              ("bunfort-script-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
  // Process ids come round again, so a folder left by an earlier process must go before this run,
  // which needs an empty one.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // shell opens the file.
  std::ofstream(base / "stdin.txt") << stdinText;
  // "data" is relative and lands in the run's own folder because the command first changes into
  // it.
  const std::string game = "TZ=UTC " + app_tests::BunfortBinary() + " --data-dir data ";
  std::string cmd = "cd " + base.string() + " && ";
  // The second run happens only if the first one succeeds; otherwise the status is that of the
  // first.
  if (!before.empty()) cmd += game + before + " </dev/null >before.txt 2>err.txt && ";
  // After a first run the error file is appended to, so a failure of either run can be read in
  // err. Without one it is started afresh.
  cmd += game + args + " " + stdinFrom + " >out.txt 2>" + (before.empty() ? "" : ">") + "err.txt";
  int st = std::system(cmd.c_str());
  Outcome r;
  // The status is only there to be read after a normal exit; otherwise -1 is reported, which
  // matches none of the statuses the tests expect.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = ReadFile(base / "out.txt");
  r.err = ReadFile(base / "err.txt");
  // Must stay after both reads, since it deletes the files they come from.
  std::filesystem::remove_all(base);
  return r;
}

// Set by the build: __FILE__ may be relative when a compiler cache rewrites paths.
std::filesystem::path ScriptDir() { return std::filesystem::path(BUNFORT_SCRIPT_DIR); }

// A newline at the end of the text adds no empty line, and a last line without one still counts.
// Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// "<any>" in an expected line stands for any text (a device id, a folder).
bool LineMatches(const std::string& expected, const std::string& actual) {
  // The text between wildcards is matched from left to right: the first piece must open the line,
  // each middle piece is taken at its earliest place after the one before, and the last must close
  // the line. For "id <any> end" and "id 42 end", "id " matches at 0 and moves at to 3, then "
  // end" is found at the end.
  const std::string wild = "<any>";
  size_t at = 0, from = 0;
  bool first = true;
  while (true) {
    size_t w = expected.find(wild, from);
    std::string piece = expected.substr(from, w == std::string::npos ? std::string::npos : w - from);
    if (w == std::string::npos) {
      // Without a wildcard the two lines have to be equal.
      if (first) return actual == piece;
      // The length test keeps the last piece from using characters already matched: "ab<any>b"
      // does not match "ab", since at is 2 and one more character is needed.
      return actual.size() >= at + piece.size() && actual.compare(actual.size() - piece.size(), piece.size(), piece) == 0;
    }
    size_t found = first ? (actual.compare(0, piece.size(), piece) == 0 ? 0 : std::string::npos) : actual.find(piece, at);
    if (found == std::string::npos) return false;
    // The next search starts behind this piece, so pieces keep their order and cannot overlap.
    at = found + piece.size();
    from = w + wild.size();
    first = false;
  }
}

// A new .script file in the folder becomes a test without any change here, but it needs an
// .expected file of the same name.
std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ScriptDir()))
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  // A folder is listed in no fixed order; sorting keeps the order of the tests the same on each
  // machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The parameter is a script's file name without its extension.
class ScriptFile : public testing::TestWithParam<std::string> {};

TEST_P(ScriptFile, PrintsItsExpectedOutputLineByLine) {
  std::filesystem::path script = ScriptDir() / (GetParam() + ".script");
  std::filesystem::path expectedFile = ScriptDir() / (GetParam() + ".expected");
  // Checked first, because ReadFile would turn a missing file into empty text and the failure
  // would look like wrong output.
  ASSERT_TRUE(std::filesystem::exists(expectedFile)) << expectedFile << " is missing";
  // Leading lines "# options: ..." give the command-line options the script runs with, and
  // "# after: NAME" a script that plays first on the same data folder.
  std::string options, before;
  {
    std::ifstream in(script);
    const std::string optionsMark = "# options:", afterMark = "# after: ";
    // Reading stops at the first line that does not begin with "# ", so a mark further down, after
    // a command or a blank line, has no effect.
    for (std::string line; std::getline(in, line) && line.rfind("# ", 0) == 0;) {
      // The space after this mark stays in the options, which does no harm on a command line. The
      // other mark includes its space, because what follows it becomes part of a file name.
      if (line.rfind(optionsMark, 0) == 0) options = line.substr(optionsMark.size()) + " ";
      if (line.rfind(afterMark, 0) == 0) before = "script " + (ScriptDir() / (line.substr(afterMark.size()) + ".script")).string();
    }
  }
  Outcome r = Bunfort(options + "script " + script.string(), "", before);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> expected = Lines(ReadFile(expectedFile)), actual = Lines(r.out);
  // Goes on to the longer of the two, so a missing or extra line is compared with "(end)" and
  // reported.
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    std::string e = i < expected.size() ? expected[i] : "(end)", a = i < actual.size() ? actual[i] : "(end)";
    // Stops at the first difference, as one extra line would make those after it differ too.
    ASSERT_TRUE(LineMatches(e, a)) << "line " << i + 1 << "\nexpected: " << e << "\nactual:   " << a;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptFile, testing::ValuesIn(ScriptNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // Test names may not hold characters such as "-" or ".", so "a-b"
                           // becomes "a_b". Two scripts that differ only in such characters would
                           // get the same name, which googletest refuses.
                           std::string n = info.param;
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(ScriptApp, StandardInputScriptsKeepStandardOutputForTheirOwnLines) {
  Outcome r = Bunfort("script -", "clock 2026-01-02 10:00:00\nrecords\n");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  // The clock command prints nothing, so the six lines are those of the records command, one for
  // each record.
  ASSERT_EQ(lines.size(), 6u) << r.out;
  const char* keys[] = {"PlayerData.txt ",  "BagData.txt ",          "EndLessDate.txt ",
                        "ContinueToChallengeDate.txt ", "BuryingPointDate.txt ", "OtherGameData.txt "};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(lines[i].rfind(keys[i], 0), 0u) << lines[i];
  // The clock line comes before the first command that starts the game, so the new save is stamped
  // with the script's time.
  EXPECT_NE(lines[0].find("\"AcitveTime\":\"2026/1/2 10:00:00\""), std::string::npos) << lines[0];
  EXPECT_NE(r.err.find("PlayerData.txt created"), std::string::npos) << "the trace goes to standard error";
}

TEST(ScriptApp, TheDeveloperSaveTestOpensOnItsKeyOnlyWithTheDeveloperSwitchAndReadsBackWhatItWrote) {
  const std::string script =
      "until Canvas/MainPlaneCopyWithQuillaroPlane(Clone) active\n"
      "key Alpha7\n"
      "until SaveTestCanvas/save exists 10\n"
      "frames 2\n"
      "click SaveTestCanvas/save\n"
      "click SaveTestCanvas/read\n"
      "expect SaveTestCanvas/text/Text text "
      "{\"testDic\":{\"哈哈哈哈\":\"oooo\",\"11111\":\"22222\",\"33333\":\"22222\"},"
      "\"testList\":[\"nidahidfhai\",\"999999\"]}\n";
  Outcome on = Bunfort("--developer script -", script);
  EXPECT_EQ(on.status, 0) << on.err;
  Outcome off = Bunfort("script -", script);
  EXPECT_EQ(off.status, 1);
  EXPECT_NE(off.err.find("<stdin>:3: until SaveTestCanvas/save exists"), std::string::npos) << off.err;
}

TEST(ScriptApp, AClickOnTheHiddenBattleScreenStopsWithStatusOneNamingTheLineAndRunsNothingAfter) {
  Outcome r = Bunfort("script -",
                      "until Canvas/MainPlaneCopyWithQuillaroPlane(Clone) active\n"
                      "click Canvas/DesertBattlePlane(Clone)\n"
                      "dump Canvas\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("<stdin>:2: click Canvas/DesertBattlePlane(Clone): cannot click "
                       "\"Canvas/DesertBattlePlane(Clone)\": it is inactive\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

// Each command the runner knows (a bare one is refused with its usage, never as unknown) opens an
// entry of the help's command list, which is written apart from the runner and can drift from it.
TEST(ScriptApp, TheHelpListsEveryScriptCommand) {
  const std::vector<std::string> help = Lines(Bunfort("--help").out);
  // A command counts as listed if it is a whole entry, opens one, or follows a "| " inside one, as
  // "b" does in "a X | b Y".
  auto listed = [&](const std::string& command) {
    return std::any_of(help.begin(), help.end(), [&](const std::string& l) {
      // A third space marks a line that continues an entry, and such a line must not count as one.
      // The length is tested before the third character is read.
      if (l.rfind("  ", 0) != 0 || l.size() < 3 || l[2] == ' ') return false;  // entries start at column 2
      const std::string entry = l.substr(2);
      return entry == command || entry.rfind(command + " ", 0) == 0 || entry.find("| " + command + " ") != std::string::npos;
    });
  };
  ScriptWorld s;
  ScriptRunner runner(s.player, s.host, std::cout);
  for (const char* command : {"seed", "clock", "advance", "store", "ad", "frames", "seconds", "until", "click", "press",
                              "release", "drag", "key", "background", "dump", "tree", "records", "expect", "on",
                              "off"}) {
    // Whether the line succeeds is of no interest: an error about its arguments still shows that
    // the name is known.
    runner.RunLine(std::string(command) + " 1 2 3 4 5");
    EXPECT_EQ(runner.error().find("unknown command"), std::string::npos) << command << ": " << runner.error();
    EXPECT_TRUE(listed(command)) << command << " is not in the help";
  }
}

TEST(ScriptApp, ScriptRefusesRunOptionsAndAnUnreadableFile) {
  struct Case {
    const char* args;
    int status;
    const char* message;
  };
  // Status 2 is for a wrong command line and 1 for a script that cannot be read. A folder and a
  // device are refused just like a file that is not there.
  for (const Case& c : {Case{"--frames 5 script -", 2, "do not go with script"},
                        Case{"script", 2, "FILE"},
                        Case{"script no-such-file.script", 1, "the script no-such-file.script is not a readable file"},
                        Case{"script /tmp", 1, "the script /tmp is not a readable file"},
                        Case{"script /dev/zero", 1, "the script /dev/zero is not a readable file"}}) {
    Outcome r = Bunfort(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }
  EXPECT_NE(Bunfort("--help").out.find("script FILE"), std::string::npos);
}

// Standard input a folder, or open for writing only: the first read fails, before the game starts.
TEST(ScriptApp, StandardInputThatCannotBeReadStopsWithStatusOneAndSaysWhy) {
  struct Case {
    std::string stdinFrom, reason;
  };
  // "<." gives the run's own folder as standard input, and "0>written.txt" opens it for writing
  // only, so both open without trouble and fail at the first read.
  for (const Case& c : {Case{"<.", "Is a directory"}, Case{"0>written.txt", "Bad file descriptor"}}) {
    Outcome r = Bunfort("script -", "", "", c.stdinFrom);
    EXPECT_EQ(r.status, 1) << c.stdinFrom << "\n" << r.err;
    EXPECT_NE(r.err.find("<stdin>:1: reading the script failed\nbunfort: cannot read standard input: " + c.reason + "\n"),
              std::string::npos)
        << c.stdinFrom << "\n" << r.err;
    // A started game names PlayerData.txt in its trace when it creates the record in a fresh
    // folder, so its absence shows that the game did not start.
    EXPECT_EQ(r.err.find("PlayerData.txt"), std::string::npos) << "the game started:\n" << r.err;
  }
}

TEST(ScriptApp, StandardInputThatNeverEndsALineStopsWithStatusOne) {
  // What a device such as /dev/zero gives: bytes and never a newline (here cut at 200 KB).
  Outcome r = Bunfort("script -", std::string(200 * 1024, '\0'));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("<stdin>:1: the line is longer than 65536 bytes"), std::string::npos) << r.err;
}

}  // namespace
