// The new-player guide: its step table, how a step is shown, the tall-screen correction of
// markers and holes, the finger routines and which touches the mask lets through.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_input.hpp"
#include "menus/MaskItem.hpp"
#include "menus/MaskShaderSet.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using engine::Vec2;
using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::RunToHub;
using testing_support::ScreenCenterOf;
using testing_support::UiBox;

namespace {

using Origin = std::array<float, 4>;

// A game booted to the main hub on a screen of the given size, the guide made at start-up.
struct GuideWorld {
  GameWorld g;
  NewPlayerGuideManger* guide = nullptr;

  // The screen size has to be set before Boot, since the guide works out its ratios and layout
  // shift from it at start-up. The instance is read last, when the guide exists.
  explicit GuideWorld(int width = 1290, int height = 2796) {
    engine::Screen::Of(g.world).SetSize(width, height);
    g.Boot();
    EXPECT_TRUE(RunToHub(g.player));
    guide = NewPlayerGuideManger::instance;
  }
  // The progress that gets saved. Its guiteIndex is a separate value from the guide's own
  // guiteIndex, which follows the step on show.
  PlayerData& player() { return DataManager::Instance()->playerData; }
  engine::Material& material() { return guide->maskShaderSet->material->material; }
  // What the four numbers mean depends on _MaskType. For type 1 they are the left, bottom, right
  // and top edges of a rectangle, for type 0 the first two are the centre of a circle. Both are
  // measured from the screen's centre.
  Origin origin() { return material().GetVector("_Origin"); }
  float maskType() { return material().GetFloat("_MaskType"); }
  bool shown() { return guide->guidePlane->activeSelf(); }
  // A button on the UI canvas above the hub, counting its clicks.
  engine::GameObject& Control(const char* name, Vec2 at, int& clicks) {
    engine::GameObject& box = UiBox(g.world, name, g.world.Find("Canvas")->transform(), at, {200, 200});
    // The counter is held by reference, so the caller's variable must live for as long as clicks
    // can arrive.
    box.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    return box;
  }
  // Presses at the control's centre on the screen and runs a frame to have it handled. Whatever
  // lies on top at that point receives the touch, so the overlay can take it instead of the
  // control.
  void Touch(const engine::GameObject& go) {
    engine::Input::Of(g.world).Click(ScreenCenterOf(go));
    g.player.Frame();
  }
};

void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Same tolerance as for points, with the component index in the message, since a wrong edge is
// hard to spot among four numbers.
void ExpectNear(const Origin& actual, const Origin& expected) {
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "component " << i;
}

// ---------------- the step table and showing a step ----------------

TEST(GuideSteps, TwentyOneStepsAreAddressedByPositionAndSevenOfThemCarryId5) {
  GuideWorld w;
  std::vector<int> ids;
  // Id 5 stands at position 4 and again at positions 15 to 20, so an id does not identify a step.
  // ShowGuideWithID therefore takes the position, and inserting a step in the table would move
  // each one after it.
  for (const GuiteItem& step : w.guide->guites) ids.push_back(step.id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 5, 5, 5, 5, 5, 5}));
}

// What one step must look like on the reference screen, where the layout shift is 0. Coordinates
// are anchored positions around the screen's centre.
struct ShownCase {
  int index;
  std::string text;
  Vec2 box;
  // An x of -1000 parks the finger out of sight: the screen is 1290 wide, so its left edge is at
  // -645.
  Vec2 finger;
  bool mask;
  bool hole;
  // Compared only when hole is true, as the marker's place is of no interest in a step without a
  // hole.
  Vec2 holeAt;
  // A step without a hole is expected to have 0, 0, 0, 20 here, so the rectangle or circle of the
  // step before must have been overwritten.
  Origin origin;
  float maskType;  // below 0 for a step without a hole, which leaves the type alone
  bool next;
  std::string label;
};

TEST(GuideSteps, EachShownStepPlacesItsTextFingerMaskHoleAndContinueButton) {
  GuideWorld w;
  // One after the other in one run, as the game shows them: nothing of a step may stay behind
  // for the next (step 0's continue label above all).
  const ShownCase cases[] = {
      {0, "怪物大军即将到来，赶紧布置食物勇士，准备迎战吧！", {0, 339}, {-1000, 100}, true, false, {},
       {0, 0, 0, 20}, -1, true, "点击任意位置进入下一步"},
      {4, "包租婆可以提升周围美食属性，尽量挨着摆放,点击可以查看详细信息", {0, 599}, {236, -602}, true, true,
       {236, -602}, {236, -602, 200, 20}, 0, true, ""},
      {5, "刷新可获得更多美食", {0, -689}, {-1000, -602}, true, true, {0, 0}, {-190, -1172, 193.3f, -999}, 1,
       false, ""},
      {10, "升级后可以获得属性提升，选择这个增加中毒时间特性吧", {0, 1050}, {0, 540}, true, true, {0, 540},
       {-555.13f, 397.9f, 550.8f, 663.1f}, 1, false, ""},
      {13, "", {0, -4440}, {-414, 729}, true, true, {0, 0}, {-570.4f, 589.6f, -296.8f, 961.3f}, 1, false, ""},
      {17, "点击任意地方关闭", {0, 599}, {236, -602}, true, true, {0, 0}, {-645, -1398, 645, 1398}, 1, true, ""},
      {11, "出现拓展格子，赶紧将其拖放至相邻的空地处获得更大的空间吧！", {0, 1027}, {-318, -948}, false, false, {},
       {0, 0, 0, 20}, -1, false, ""},
  };
  NewPlayerGuideManger& guide = *w.guide;
  // The order matters. Step 11 comes right after 17, which has the mask, the hole and the continue
  // button on, so it passes only if showing a step also turns these off.
  for (const ShownCase& c : cases) {
    SCOPED_TRACE(c.index);
    guide.ShowGuideWithID(c.index);
    // A sliding finger has taken its first small step from position 1 already.
    const float slack = c.index == 11 ? 20.0f : 1e-3f;
    EXPECT_NEAR(guide.finger->anchoredPosition().x, c.finger.x, slack);
    EXPECT_NEAR(guide.finger->anchoredPosition().y, c.finger.y, slack);
    EXPECT_TRUE(w.shown());
    engine::Transform* canvas = guide.guidePlane->transform().parent();
    // Later children of a canvas are drawn over earlier ones, so the overlay must be the last
    // child to cover the hub's controls.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &guide.guidePlane->transform()) << "not drawn on top";
    EXPECT_EQ(guide.desText->text, c.text);
    ExpectNear(guide.desTransform->anchoredPosition(), c.box);
    EXPECT_EQ(guide.mask->activeSelf(), c.mask);
    EXPECT_EQ(guide.circle->gameObject().activeSelf(), c.hole);
    // For most rectangular holes here the marker stays at 0, 0 and the material alone tells where
    // the opening is; step 10 has its marker at 0, 540 as well.
    if (c.hole) ExpectNear(guide.circle->anchoredPosition(), c.holeAt);
    ExpectNear(w.origin(), c.origin);
    if (c.maskType >= 0) {
      EXPECT_EQ(w.maskType(), c.maskType);
    }
    EXPECT_EQ(guide.anyNext->gameObject().activeSelf(), c.next);
    if (c.next) {
      EXPECT_EQ(guide.maskText->text, c.label);
    }
  }
}

TEST(GuideSteps, ShowingAStepSetsTheIndexAndReportsItWithoutSaving) {
  GuideWorld w;
  w.guide->ShowGuideWithID(13);
  EXPECT_EQ(w.guide->guiteIndex, 13);
  const AnalyticsEvent& last = TDAnalyticsManager::instance().sent.back();
  EXPECT_EQ(last.name, "Guide_Step");
  // The reported number counts from 1: index 13 is sent as 14.
  EXPECT_EQ(std::get<int>(last.properties.at("steps")), 14);
  EXPECT_EQ(w.player().guiteIndex, 0);
  EXPECT_FALSE(w.player().isSaveIndex);
}

TEST(GuideSteps, AnIndexOutsideTheTableIsLoggedAndShowsAndReportsNothing) {
  GuideWorld w;
  // A value that neither bad index could leave behind, so an unwanted write to guiteIndex would
  // show.
  w.guide->guiteIndex = 3;
  // The nearest indexes on either side of the valid range 0 to 20.
  for (int id : {-1, 21}) {
    SCOPED_TRACE(id);
    engine::log::Capture cap;
    size_t sent = TDAnalyticsManager::instance().sent.size();
    w.guide->ShowGuideWithID(id);
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "does not exist"));
    EXPECT_EQ(w.guide->guiteIndex, 3);
    EXPECT_EQ(TDAnalyticsManager::instance().sent.size(), sent);
    EXPECT_FALSE(w.shown());
  }
}

// ---------------- progress ----------------

TEST(GuideProgress, StartUpTakesTheSavedStepAndKeepsTheOverlayHidden) {
  // GuideWorld would boot in its constructor, which is too late here: the save has to be in the
  // store before Boot reads it.
  GameWorld g;
  PlayerData saved;
  saved.Version = "0.1";
  saved.guiteIndex = 12;
  saved.isSaveIndex = true;
  g.store().SetString("PlayerData.txt", engine::json::ToJson(saved));
  g.Boot();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->guiteIndex, 12);
  ASSERT_TRUE(guide->guidePlane);
  EXPECT_FALSE(guide->guidePlane->activeSelf());
}

TEST(GuideProgress, SavingTheProgressStoresItButLeavesTheStepInMemory) {
  GuideWorld w;
  // Two different numbers, 12 in memory and 11 saved, so a call that wrote to both places would be
  // caught.
  w.guide->guiteIndex = 12;
  w.guide->SavePlayerGuiteIndex(11);
  EXPECT_EQ(w.guide->guiteIndex, 12);
  EXPECT_EQ(w.player().guiteIndex, 11);
  EXPECT_TRUE(w.player().isSaveIndex);
  // Parsed back from the store, because the in-memory player data would look the same even if
  // nothing had been written.
  auto stored = engine::json::FromJson<PlayerData>(w.g.store().GetString("PlayerData.txt"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->guiteIndex, 11);
  EXPECT_TRUE(stored->isSaveIndex);
}

// ---------------- screens taller than the reference ----------------

struct ScreenCase {
  const char* name;
  int width, height;
  // The layout shift in reference pixels. The taller case has 2896 - 2796 = 100 pixels more, and
  // half of them, 50, goes to each side of the centre. Screens that are relatively wider than the
  // reference get 0.
  float ratio;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GuideScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(GuideScreen, OnlyAScreenNarrowerThanTheReferenceShiftsTheLayout) {
  const ScreenCase& c = GetParam();
  GuideWorld w(c.width, c.height);
  EXPECT_FLOAT_EQ(w.guide->maskShaderSet->ratio, c.ratio);
  // The two ratios are plain quotients against 1290 and 2796 and apply in all cases, also where
  // the layout shift is 0: a height of 2000 gives about 0.715.
  EXPECT_FLOAT_EQ(w.guide->widthRation, float(c.width) / 1290);
  EXPECT_FLOAT_EQ(w.guide->lengthRatio, float(c.height) / 2796);
}

// The last argument makes the case name part of the test name, so names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, GuideScreen,
                         testing::Values(ScreenCase{"Reference", 1290, 2796, 0}, ScreenCase{"JustWider", 1292, 2796, 0},
                                         ScreenCase{"Shorter", 1290, 2000, 0}, ScreenCase{"Taller", 1290, 2896, 50}),
                         [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(GuideTallScreen, MarkersArePushedAwayFromTheCentreExceptOnTheBattleScreenSteps) {
  GuideWorld w(1290, 2896);
  struct Case {
    int index;
    float y, expected;
  };
  // With a shift of 50, -500 goes down to -550 and 300 goes up to 350. A y of exactly 0 counts as
  // the upper half and becomes 50. Steps 9 and 10 keep the y they are given, while 12 is shifted
  // like the ordinary ones.
  const Case cases[] = {{0, -500, -550}, {0, 300, 350}, {0, 0, 50}, {12, -500, -550}, {9, -500, -500}, {10, 300, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << ", y " << c.y);
    // Set directly without showing the step, since SetCirPosWioutMask looks at this index to
    // decide whether to shift.
    w.guide->guiteIndex = c.index;
    w.guide->SetCirPosWioutMask(40, c.y);
    ExpectNear(w.guide->circle->anchoredPosition(), {40, c.expected});
    ExpectNear(w.guide->finger->anchoredPosition(), {40, c.expected});
  }
}

TEST(GuideTallScreen, RectangularHolesAreShiftedLikeMarkersButCircularOnesAreNot) {
  GuideWorld w(1290, 2896);
  struct Case {
    int index;
    Origin origin;
  };
  // Each horizontal edge moves away from the centre by its own sign. Both edges of step 5 are
  // below it, so -1172 and -999 become -1222 and -1049. Step 17 spans the centre and grows at both
  // ends, from 1398 to 1448. Steps 9 and 10 are left alone, and so is step 4, whose hole is a
  // circle.
  const Case cases[] = {
      {5, {-190, -1222, 193.3f, -1049}},        {17, {-645, -1448, 645, 1448}}, {9, {-262.2f, 936, 16.5f, 1059.6f}},
      {10, {-555.13f, 397.9f, 550.8f, 663.1f}}, {4, {236, -602, 200, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    w.guide->ShowGuideWithID(c.index);
    ExpectNear(w.origin(), c.origin);
  }
}

// ---------------- the finger ----------------

TEST(GuideFinger, AMoveStepSlidesTheFingerInA1_25SecondLoopUntilAnIdleStep) {
  GuideWorld w;
  w.guide->ShowGuideWithID(1);
  const Vec2 from{-386, -1042}, to{89, -70};
  float last = -1, furthest = 0;
  int wrappedAt = -1;
  for (int frame = 1; frame <= 100; ++frame) {
    w.g.player.Frame();
    const Vec2 p = w.guide->finger->anchoredPosition();
    // How far along the slide the finger is, taken from x alone. The check on y then proves that
    // it stays on the straight line: at 0.5, x is -148.5 and y must be -556.
    const float t = (p.x - from.x) / (to.x - from.x);
    ASSERT_NEAR(p.y, from.y + (to.y - from.y) * t, 0.05f) << "off the slide at frame " << frame;
    // Progress grows until the loop restarts, so the first drop marks the frame where it wrapped.
    if (wrappedAt < 0 && t < last) wrappedAt = frame;
    furthest = std::max(furthest, t);
    last = t;
  }
  // A frame need not land exactly on the end of the slide before the wrap, so coming close to 1 is
  // enough.
  EXPECT_GT(furthest, 0.97f);
  // A loop of 1.25 seconds is 75 frames at 60 frames a second.
  EXPECT_NEAR(wrappedAt, 75, 2);

  w.guide->ShowGuideWithID(5);
  // Had the slide of step 1 not been stopped, these frames would have carried the finger away from
  // its resting place.
  w.g.player.Frames(30);
  ExpectNear(w.guide->finger->anchoredPosition(), {-1000, -602});
}

TEST(GuideFinger, AFingerSentToATargetGoesToItScaledToTheRealScreen) {
  GuideWorld w(1290, 2896);
  w.guide->ShowGuideWithID(1);
  const engine::Vec3 from{200, 400, 0};
  w.guide->FigMove(from, {1000, 2000});
  w.g.player.Frames(40);
  const engine::Vec3 p = w.guide->finger->transform().position();
  // The fraction is taken from x, which needs no scaling because the screen has the reference
  // width. After 40 frames it must be somewhere in the middle of the way, and the height is then
  // checked against the same fraction.
  const float s = (p.x - from.x) / (1000 - from.x);
  EXPECT_GT(s, 0.3f);
  EXPECT_LT(s, 0.8f);
  // The target's height grows with the screen: 2000 reference pixels are 2071.5 here.
  EXPECT_NEAR(p.y, from.y + s * (2000.0f * 2896 / 2796 - from.y), 0.5f);
  EXPECT_EQ(p.z, 0);
}

TEST(GuideFinger, PlacingTheHoleAtAWorldPointOpensASmallCircleThere) {
  GuideWorld w;
  w.guide->ShowGuideWithID(4);
  // World points start at the screen's corner and the hole is measured from its centre, 645, 1398.
  // The same point is therefore 100, -200 in the material.
  const engine::Vec3 at{645 + 100, 1398 - 200, 0};
  w.guide->SetCirPos(at);
  ExpectNear(Vec2(w.guide->circle->transform().position()), Vec2(at));
  ExpectNear(Vec2(w.guide->finger->transform().position()), Vec2(at));
  ExpectNear(w.origin(), {100, -200, 100, 20});
  EXPECT_EQ(w.maskType(), 0);
}

// ---------------- touches ----------------

TEST(GuideMask, TheMaskCatchesTouchesOutsideTheHoleAndPassesTheOneUnderIt) {
  GuideWorld w;
  int under = 0, other = 0;
  w.Control("GuideUnder", {0, -500}, under);
  engine::GameObject& elsewhere = w.Control("GuideOther", {300, 800}, other);
  w.guide->ShowGuideWithID(5);
  // Step 5 has its own opening lower down. Moving the marker to 0, -500 puts it over GuideUnder,
  // and with no shift on this screen the y stays as given.
  w.guide->SetCirPosWioutMask(0, -500);

  EXPECT_TRUE(ClickPath(w.g.player, "Canvas/GuideUnder"));
  EXPECT_EQ(under, 1);
  EXPECT_FALSE(w.guide->maskItem->isray);

  // Touch is used instead of ClickPath because this control is expected not to get the press.
  w.Touch(elsewhere);
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(w.guide->maskItem->isray);
  engine::GameObject* top = engine::RaycastTop(w.g.world, ScreenCenterOf(elsewhere));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top, w.guide->mask.get());
}

TEST(GuideMask, WithTheOverlayHiddenOrItsMaskOffEveryControlTakesItsClick) {
  GuideWorld w;
  int under = 0, other = 0;
  w.Control("GuideUnder", {0, -500}, under);
  w.Control("GuideOther", {300, 800}, other);
  struct Phase {
    const char* name;
    int step;  // none when below 0
    bool hideAfter;
  };
  // The first phase must run before any step is shown, or it would not test the state left by
  // start-up. The others cover a step without a mask and a masked step that is hidden again.
  const Phase phases[] = {{"hidden since start-up", -1, false},
                          {"a step with the mask off", 1, false},
                          {"a masked step hidden again", 5, true}};
  for (const Phase& phase : phases) {
    SCOPED_TRACE(phase.name);
    if (phase.step >= 0) w.guide->ShowGuideWithID(phase.step);
    if (phase.hideAfter) w.guide->HidePlayerGuite();
    EXPECT_TRUE(ClickPath(w.g.player, "Canvas/GuideUnder"));
    EXPECT_TRUE(ClickPath(w.g.player, "Canvas/GuideOther"));
  }
  // One click for each of the three phases.
  EXPECT_EQ(under, 3);
  EXPECT_EQ(other, 3);
}

TEST(GuideMask, TheContinueButtonTakesATouchAnywhereAndHidesTheOverlayUntilAStepHooksIt) {
  GuideWorld w;
  int other = 0, hooked = 0;
  engine::GameObject& elsewhere = w.Control("GuideOther", {300, 800}, other);

  w.guide->ShowGuideWithID(0);
  w.Touch(elsewhere);
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(other, 0);

  // The touch before has hidden the overlay, so the step has to be shown again before it can be
  // hooked.
  w.guide->ShowGuideWithID(0);
  w.guide->SetButtonAction([&hooked] { ++hooked; });
  w.Touch(elsewhere);
  EXPECT_EQ(hooked, 1);
  // A hooked action takes the place of the default one, so the overlay stays until the action
  // itself hides it.
  EXPECT_TRUE(w.shown());

  // Clearing removes the hook without bringing the default hiding back. The button still swallows
  // the touch, which is why the control below counts nothing and the overlay stays.
  w.guide->ClearButtonAction();
  w.Touch(elsewhere);
  EXPECT_EQ(hooked, 1);
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(other, 0);
}

TEST(GuideOverlay, PuttingItBackIntoShapeHappensOnlyAtSavedStep15) {
  GuideWorld w;
  NewPlayerGuideManger& guide = *w.guide;
  guide.ShowGuideWithID(15);
  engine::Transform& elsewhere = w.g.world.Find("Canvas")->transform();
  // Finger and circle are moved out of the overlay, and the mask and text are switched off, so
  // each part that HideOtherAction puts back starts out wrong.
  guide.finger->transform().SetParent(&elsewhere);
  guide.circle->transform().SetParent(&elsewhere);
  guide.mask->SetActive(false);
  guide.desTransform->gameObject().SetActive(false);

  // The saved progress decides here, not the step on show, which is 15 throughout. At 14 the call
  // must leave everything as it is.
  w.player().guiteIndex = 14;
  guide.HideOtherAction();
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(guide.finger->transform().parent(), &elsewhere);

  w.player().guiteIndex = 15;
  guide.HideOtherAction();
  EXPECT_FALSE(w.shown());
  EXPECT_EQ(guide.finger->transform().parent(), &guide.guidePlane->transform());
  EXPECT_EQ(guide.circle->transform().parent(), &guide.guidePlane->transform());
  EXPECT_TRUE(guide.mask->activeSelf());
  EXPECT_TRUE(guide.anyNext->gameObject().activeSelf());
  EXPECT_TRUE(guide.desTransform->gameObject().activeSelf());
}

}  // namespace
