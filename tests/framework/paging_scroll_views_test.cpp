// The paging scroll views turn pages by swipes as the player makes them, play the paging sound
// after a turn, and stay put at their ends; the gradient and the scrolling texture widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/input.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "framework/GameManager.hpp"
#include "framework/SlideCanCoverScrollView.hpp"
#include "framework/SliderScrollView.hpp"
#include "framework/TextColor.hpp"
#include "framework/transformFace.hpp"
#include "support/services_fixture.hpp"
#include "support/ui_pointer.hpp"

using engine::Vec2;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

constexpr float kCell = 220, kSpacing = 20, kPadding = 100;
constexpr int kPages = 5;
// Both paddings, five cells and the spaces between them.
constexpr float kContentWidth = 2 * kPadding + kPages * kCell + (kPages - 1) * kSpacing;

// A 440-wide horizontal scroll view over a row of five 220-wide cells, with the root's audio so
// the paging sound is heard.
class PagingTest : public ServicesTest {
 protected:
  PagingTest() {
    world.resources().RegisterClip("AudioSource/Main/Paging");
    root = BuildServicesRoot(world);
    view = &UiBox(world, "Scroll View", canvas.transform(), {}, {440, 400});
    content = &UiBox(world, "Content", view->transform(), {}, {kContentWidth, 400});
    auto& grid = content->AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {kCell, 300};
    grid.spacing = {kSpacing, 0};
    grid.padding.left = grid.padding.right = int(kPadding);
    scroll = &view->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->vertical = false;
    // Left edges together: page 1 in view.
    scroll->SetHorizontalNormalizedPosition(0);
    page = &UiBox(world, "Page", canvas.transform(), {0, 600}, {200, 80}).AddComponent<engine::Text>();
  }

  // A swipe of `pixels` to the left (negative: to the right), counted from where the drag began.
  void Swipe(float pixels) {
    const Vec2 at = testing_support::ScreenCenterOf(*view);
    const float dir = pixels >= 0 ? 1.0f : -1.0f;
    engine::Input& input = engine::Input::Of(world);
    input.PointerDown(at);
    input.PointerMove(at - Vec2{dir * 10, 0});  // the drag begins here
    input.PointerMove(at - Vec2{dir * 10 + pixels, 0});
    input.PointerUp(at - Vec2{dir * 10 + pixels, 0});
    player.Frame();
  }
  void Settle() { player.Seconds(0.75); }
  // Paging sounds heard so far.
  int Pages() {
    int n = 0;
    for (engine::AudioSource* s : root.root->GetComponents<engine::AudioSource>())
      for (const engine::AudioEvent& e : s->events())
        if (e.kind == engine::AudioEvent::Kind::OneShot && e.asset == world.resources().LoadClip("AudioSource/Main/Paging"))
          ++n;
    return n;
  }

  ServicesRoot root;
  engine::GameObject& canvas = UiCanvas(world);
  engine::GameObject* view = nullptr;
  engine::GameObject* content = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::Text* page = nullptr;
};

TEST_F(PagingTest, CoverViewReadsItsGridAndStartsOnPageOne) {
  auto& v = view->AddComponent<SlideCanCoverScrollView>();
  v.totalItemNum = kPages;
  v.pageText = page;
  scroll->SetHorizontalNormalizedPosition(0.6f);
  player.Frame();
  EXPECT_FLOAT_EQ(v.firstItemLength, 210);
  EXPECT_FLOAT_EQ(v.oneItemLength, 240);
  EXPECT_FLOAT_EQ(v.contentLength, 960);
  EXPECT_FLOAT_EQ(v.oneItemProportion, 0.25f);
  EXPECT_FLOAT_EQ(v.upperLimit, 1 - 210.0f / 960);
  EXPECT_FLOAT_EQ(v.lowerLimit, 210.0f / 960);
  EXPECT_EQ(v.currentIndex, 1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4);
  EXPECT_EQ(page->text, "1/5");
}

TEST_F(PagingTest, CoverViewTurnsAsManyPagesAsASwipeCoversAndSnapsToThemWithTheSound) {
  auto& v = view->AddComponent<SlideCanCoverScrollView>();
  v.totalItemNum = kPages;
  v.pageText = page;
  player.Frame();
  struct Step {
    float swipe;
    int page;
    float position;
    int sounds;
  };
  // Left swipes: 110 px (d = 220) turns one page, 240 px (d = 480) two; the last turn reaches
  // the upper limit and snaps to the very end. A swipe forwards on the last page does nothing at
  // all; a short one snaps back in place; a long swipe back stops on page 1 at the start.
  const Step steps[] = {{110, 2, 0.25f, 1},  {240, 4, 0.75f, 2}, {110, 5, 1, 3},   {300, 5, 1, 3},
                        {-50, 5, 1, 4},      {-110, 4, 0.75f, 5}, {-600, 1, 0, 6}, {-300, 1, 0, 6},
                        {50, 1, 0, 7}};
  for (const Step& s : steps) {
    Swipe(s.swipe);
    Settle();
    EXPECT_EQ(v.currentIndex, s.page) << "swipe " << s.swipe;
    EXPECT_EQ(page->text, std::to_string(s.page) + "/5") << "swipe " << s.swipe;
    EXPECT_FLOAT_EQ(v.lastProportion, s.position) << "swipe " << s.swipe;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), s.position, 1e-3) << "swipe " << s.swipe;
    EXPECT_EQ(Pages(), s.sounds) << "swipe " << s.swipe;
  }
  v.Init();
  EXPECT_EQ(v.currentIndex, 1);
  EXPECT_EQ(v.lastProportion, 0);
}

class SliderTest : public PagingTest {
 protected:
  SliderTest() {
    // The content hangs from the view's left edge, so its lower-left offset is its local x.
    auto* viewRect = view->GetComponent<engine::RectTransform>();
    viewRect->SetPivot({0, 0.5f});
    auto* rect = content->GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0.5f}, {0, 0.5f});
    rect->SetPivot({0, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    slider = &view->AddComponent<SliderScrollView>();
    slider->totalItemNum = 3;
    slider->pageText = page;
    player.Frame();
  }
  float ContentX() const { return content->transform().localPosition().x; }
  SliderScrollView* slider = nullptr;
};

TEST_F(SliderTest, ButtonsMoveOneCellAPageAndStopAtBothEndsWithoutSound) {
  EXPECT_FLOAT_EQ(slider->moveOneItemLength, 240);
  EXPECT_EQ(page->text, "1/3");
  slider->ToLastPage();  // on page 1: nothing
  Settle();
  EXPECT_EQ(slider->currentIndex, 1);
  EXPECT_FLOAT_EQ(ContentX(), 0);
  for (int i = 0; i < 3; ++i) {
    slider->ToNextPage();  // the third is on the last page: nothing
    Settle();
  }
  EXPECT_EQ(slider->currentIndex, 3);
  EXPECT_EQ(page->text, "3/3");
  EXPECT_NEAR(ContentX(), -480, 1e-3);
  slider->ToLastPage();
  Settle();
  EXPECT_NEAR(ContentX(), -240, 1e-3);
  EXPECT_EQ(page->text, "2/3");
  EXPECT_EQ(Pages(), 0);
  slider->Init();
  EXPECT_EQ(slider->currentIndex, 1);
  EXPECT_FLOAT_EQ(ContentX(), 0);
}

TEST_F(SliderTest, ASwipeOfAnyLengthTurnsOnePageWithTheSoundExceptPastAnEnd) {
  struct Step {
    float swipe;
    int page;
    float x;  // the page's content position
    int sounds;
    bool pastEnd;
  };
  const Step steps[] = {{15, 2, -240, 1, false},   {900, 3, -480, 2, false}, {40, 3, -480, 2, true},
                        {-900, 2, -240, 3, false}, {-15, 1, 0, 4, false},    {-40, 1, 0, 4, true}};
  for (const Step& s : steps) {
    Swipe(s.swipe);
    Settle();
    EXPECT_EQ(slider->currentIndex, s.page) << "swipe " << s.swipe;
    EXPECT_NEAR(slider->currentContentLocalPos.x, s.x, 1e-3) << "swipe " << s.swipe;
    // Past an end nothing snaps: the content stays where the drag left it.
    if (!s.pastEnd) {
      EXPECT_NEAR(ContentX(), s.x, 1e-3) << "swipe " << s.swipe;
    }
    EXPECT_EQ(Pages(), s.sounds) << "swipe " << s.swipe;
  }
}

class PageMessages : public engine::Component, public IPageMessageReceiver {
 public:
  std::vector<std::string> got;
  void ReceiveMessage(std::string_view m) override { got.emplace_back(m); }
};

TEST_F(SliderTest, PageMessagesGoUpTheTreeOnlyWhenAskedFor) {
  auto& above = canvas.AddComponent<PageMessages>();
  slider->ToNextPage();
  EXPECT_TRUE(above.got.empty());
  slider->needSendMessage = true;
  slider->ToNextPage();
  slider->ToLastPage();
  EXPECT_EQ(above.got, (std::vector<std::string>{"ToNextLevel", "ToLastLevel"}));
}

TEST_F(SliderTest, ContentLengthGrowsByAPagePerItemAndGoesBackToItsStartSize) {
  auto* rect = content->GetComponent<engine::RectTransform>();
  slider->SetContentLength(1);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, kContentWidth);
  EXPECT_EQ(slider->totalItemNum, 1);
  slider->SetContentLength(4);
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, kContentWidth + 3 * 240);
  EXPECT_EQ(slider->totalItemNum, 4);
  slider->InitScrollLength();
  EXPECT_FLOAT_EQ(rect->sizeDelta().x, kContentWidth);
}

TEST(TextColorGradient, BlendsFromBottomToTopByHeightAndTruncates) {
  engine::World world;
  engine::GameObject& go = world.CreateObject("Text");
  engine::RectOf(go).SetSizeDelta({100, 40});
  go.AddComponent<engine::Text>();
  auto& gradient = go.AddComponent<TextColor>();
  gradient.topColor = {255, 100, 0, 255};
  gradient.bottomColor = {0, 0, 200, 0};
  // Glyphs from y -10 to 30; a vertex at 10 lies halfway.
  std::vector<engine::UIVertex> mesh = {{{0, -10, 0}, {}}, {{0, 10, 0}, {}}, {{0, 30, 0}, {}}};
  gradient.ModifyMesh(mesh);
  EXPECT_EQ(mesh[0].color, (engine::Color32{0, 0, 200, 0}));
  EXPECT_EQ(mesh[1].color, (engine::Color32{127, 50, 100, 127}));
  EXPECT_EQ(mesh[2].color, (engine::Color32{255, 100, 0, 255}));
  // All at one height: the top colour.
  std::vector<engine::UIVertex> flat = {{{0, 5, 0}, {}}, {{4, 5, 0}, {}}};
  gradient.ModifyMesh(flat);
  EXPECT_EQ(flat[1].color, gradient.topColor);
  // Switched off, the mesh keeps its colours.
  gradient.SetEnabled(false);
  std::vector<engine::UIVertex> kept = {{{0, 0, 0}, {1, 2, 3, 4}}, {{0, 9, 0}, {1, 2, 3, 4}}};
  gradient.ModifyMesh(kept);
  EXPECT_EQ(kept[0].color, (engine::Color32{1, 2, 3, 4}));
}

TEST(ScrollingTexture, NegativeSpeedsWrapAtMinusOneAndPositiveOnesRunOn) {
  engine::World world;
  engine::Player player{world, 0.25f};
  engine::GameObject& go = world.CreateObject("Face");
  auto& image = go.AddComponent<engine::RawImage>();
  image.uvRect = {0, 0, 2, 3};
  auto& face = go.AddComponent<transformFace>();
  face.ValueX = -1;
  face.ValueY = 0.5f;
  player.Frames(4);  // x reaches -1
  EXPECT_NEAR(image.uvRect.x, -1, 1e-5);
  EXPECT_NEAR(image.uvRect.y, 0.5f, 1e-5);
  player.Frame();  // back to the origin, then one step on
  EXPECT_NEAR(image.uvRect.x, -0.25f, 1e-5);
  EXPECT_NEAR(image.uvRect.y, 0.125f, 1e-5);
  EXPECT_EQ(image.uvRect.width, 2);
  EXPECT_EQ(image.uvRect.height, 3);
  face.ValueX = 1;
  player.Frames(40);
  EXPECT_NEAR(image.uvRect.x, 9.75f, 1e-4);
}

}  // namespace
