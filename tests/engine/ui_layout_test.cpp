/*
 * Checks the numbers that the rectangle, camera and layout group code produces against values
 * worked out by hand. The rectangle and group tests build a small object tree under a canvas and
 * set its fields. Rectangle and camera results are read straight after a change, while the group
 * tests run a player frame first, because the groups place their children during a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/player.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_layout.hpp"
#include "support/ui_pointer.hpp"

using namespace engine;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

// Members are initialised in declaration order, so the world exists before the player and the
// canvas that need it.
struct UiScene {
  World world;
  Player player{world};
  GameObject& canvas = UiCanvas(world);
};

float LocalX(GameObject& go) { return go.transform().localPosition().x; }

// At 1000 by 2000 the panel's upper right corner lies (500, 1000) from its centre. The child's
// anchors and pivot are both upper right, so (-10, -20) puts that corner at (490, 980), and its
// 100 by 50 size puts the lower left at (390, 930).
TEST(UiRect, AnchoredPositionCountsFromTheAnchorsAndSurvivesAParentResize) {
  UiScene s;
  GameObject& panel = UiBox(s.world, "Panel", s.canvas.transform(), {}, {1000, 2000});
  GameObject& corner = UiBox(s.world, "TopRight", panel.transform(), {}, {100, 50});
  RectTransform& r = *corner.GetComponent<RectTransform>();
  r.SetAnchors({1, 1}, {1, 1});
  r.SetPivot({1, 1});
  r.SetAnchoredPosition({-10, -20});
  auto corners = r.GetWorldCorners();
  Vec3 panelCenter = panel.transform().position();
  EXPECT_EQ(corners[2], panelCenter + Vec3(500 - 10, 1000 - 20, 0));  // upper right
  EXPECT_EQ(corners[0], panelCenter + Vec3(500 - 110, 1000 - 70, 0));  // lower left

  // The anchor moves to (300, 400) from the centre while the stored offset stays, which gives
  // (290, 380). The old panelCenter still serves because resizing leaves the centre in place.
  panel.GetComponent<RectTransform>()->SetSizeDelta({600, 800});
  EXPECT_EQ(r.anchoredPosition(), Vec2(-10, -20));
  EXPECT_EQ(r.GetWorldCorners()[2], panelCenter + Vec3(300 - 10, 400 - 20, 0));

  // Stretched anchors follow the parent's size.
  GameObject& fill = UiBox(s.world, "Fill", panel.transform());
  fill.GetComponent<RectTransform>()->Stretch();
  EXPECT_EQ(fill.GetComponent<RectTransform>()->rect().size(), Vec2(600, 800));
}

TEST(UiRect, RootCanvasesCoverTheScreenSoPointerPositionsAreWorldPositions) {
  UiScene s;
  Screen& screen = Screen::Of(s.world);
  auto corners = s.canvas.GetComponent<RectTransform>()->GetWorldCorners();
  EXPECT_EQ(corners[0], Vec3(0, 0, 0));
  EXPECT_EQ(corners[2], Vec3(float(screen.width()), float(screen.height()), 0));
  GameObject& box = UiBox(s.world, "Box", s.canvas.transform(), {100, 0});
  // No frame runs after this, so the canvas and its child must show the new size as soon as they
  // are queried. The new centre is (540, 960), and the box's offset of 100 makes its x 640.
  screen.SetSize(1080, 1920);
  EXPECT_EQ(s.canvas.GetComponent<RectTransform>()->GetWorldCorners()[2], Vec3(1080, 1920, 0));
  EXPECT_EQ(box.transform().position(), Vec3(640, 960, 0));
}

TEST(UiCamera, ConvertsScreenAndWorldPointsBothWays) {
  World world;
  GameObject& go = world.CreateObject("Main Camera");
  go.SetTag("MainCamera");
  Camera& cam = go.AddComponent<Camera>();
  Screen& screen = Screen::Of(world);
  // Pixels as world units: half the screen height, centred on the screen.
  cam.orthographicSize = float(screen.height()) / 2;
  go.transform().SetPosition({screen.center().x, screen.center().y, -10});
  EXPECT_EQ(Camera::main(world), &cam);
  // The z of 10 is the distance in front of the camera, which stands at -10, so the points land on
  // z 0.
  EXPECT_EQ(cam.ScreenToWorldPoint({645, 1398, 10}), Vec3(645, 1398, 0));
  EXPECT_EQ(cam.ScreenToWorldPoint({0, 0, 10}), Vec3(0, 0, 0));

  cam.orthographicSize = 5;
  go.transform().SetPosition({1, 2, -10});
  Vec3 w = cam.ScreenToWorldPoint({float(screen.width()), float(screen.height()), 10});
  EXPECT_NEAR(w.y, 2 + 5, 1e-4);
  EXPECT_NEAR(w.x, 1 + 5 * cam.aspect(), 1e-4);
  Vec3 back = cam.WorldToScreenPoint(w);
  // The tolerance is wider than in world units because one unit now spans a tenth of the screen
  // height in pixels, which magnifies rounding errors.
  EXPECT_NEAR(back.x, float(screen.width()), 1e-2);
  EXPECT_NEAR(back.y, float(screen.height()), 1e-2);
  go.SetTag("Untagged");
  EXPECT_EQ(Camera::main(world), nullptr);
}

// A tray 1000 wide with three 200-wide pieces.
struct TrayScene : UiScene {
  // The UiScene base is built first, so world and canvas are ready for these initialisers.
  GameObject& tray = UiBox(world, "Content", canvas.transform(), {}, {1000, 200});
  HorizontalLayoutGroup& layout = tray.AddComponent<HorizontalLayoutGroup>();
  std::vector<GameObject*> pieces;
  TrayScene() {
    layout.spacing = -20;
    layout.padding.left = 10;
    for (int i = 0; i < 3; ++i) pieces.push_back(&UiBox(world, "piece", tray.transform(), {}, {200, 200}));
  }
};

TEST(UiLayout, AHorizontalGroupPlacesActiveChildrenInSiblingOrderByTheEndOfTheFrame) {
  TrayScene s;
  s.player.Frame();
  // Centres: left edge -500 + padding 10, then 200 - 20 apart.
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[0]), -390);
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[1]), -210);
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[2]), -30);

  // A hidden child takes no slot, so the other two fill the first two places in their new sibling
  // order.
  s.pieces[0]->SetActive(false);
  s.pieces[2]->transform().SetAsFirstSibling();
  s.player.Frame();
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[2]), -390);
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[1]), -210);
}

TEST(UiLayout, AChildMovedByHandStaysUntilTheGroupHasCauseToLayOutAgain) {
  TrayScene s;
  s.player.Frame();
  s.pieces[1]->transform().SetLocalPosition({400, 300, 0});
  s.player.Frame();
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[1]), 400);

  // Switched off, it moves nothing; switched on again, it lays out in that frame.
  s.layout.SetEnabled(false);
  UiBox(s.world, "placeholder", s.tray.transform(), {}, {200, 200});
  s.player.Frame();
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[1]), 400);
  // Enabling lays out all four children again: the piece moved by hand returns to -210, and the
  // placeholder added meanwhile gets the fourth place at -30 + 180.
  s.layout.SetEnabled(true);
  s.player.Frame();
  EXPECT_FLOAT_EQ(LocalX(*s.pieces[1]), -210);
  EXPECT_FLOAT_EQ(s.tray.transform().GetChild(3)->localPosition().x, 150);
}

TEST(UiLayout, AGridPlacesCellsInRowsOfItsColumnCount) {
  UiScene s;
  GameObject& zone = UiBox(s.world, "ZoneContent", s.canvas.transform(), {}, {1100, 1540});
  GridLayoutGroup& grid = zone.AddComponent<GridLayoutGroup>();
  grid.cellSize = {200, 200};
  grid.spacing = {20, 20};
  grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = 5;
  std::vector<GameObject*> cells;
  for (int i = 0; i < 35; ++i) cells.push_back(&UiBox(s.world, "ZoneItem", zone.transform(), {}, {50, 50}));
  s.player.Frame();
  // A 220 pitch from the upper-left cell; every cell takes the cell size.
  Vec3 first = cells[0]->transform().position();
  // These indexes try a step right, the end of a row, the start of the next and the last cell.
  // Cell 34 is column 4, row 6, so 880 right and 1320 down.
  for (int k : {1, 4, 5, 34}) {
    Vec3 p = cells[size_t(k)]->transform().position();
    EXPECT_FLOAT_EQ(p.x - first.x, float(k % 5) * 220) << k;
    EXPECT_FLOAT_EQ(first.y - p.y, float(k / 5) * 220) << k;
  }
  EXPECT_EQ(cells[7]->GetComponent<RectTransform>()->rect().size(), Vec2(200, 200));

  // Switched off, hiding a cell moves none of the others.
  grid.SetEnabled(false);
  cells[0]->SetActive(false);
  s.player.Frame();
  EXPECT_EQ(cells[1]->transform().position().x - first.x, 220);
}

TEST(UiLayout, AFitterSizesItsRectangleToItsGroupsChildren) {
  UiScene s;
  GameObject& row = UiBox(s.world, "Image", s.canvas.transform(), {}, {10, 10});
  auto& grid = row.AddComponent<GridLayoutGroup>();
  grid.cellSize = {100, 120};
  grid.spacing = {10, 0};
  grid.padding.left = 56;
  grid.constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid.constraintCount = 1;
  auto& fitter = row.AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) UiBox(s.world, "Item", row.transform());
  s.player.Frame();
  EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->rect().width, 56 + 3 * 100 + 2 * 10);
  // Only horizontalFit is set, so the height stays 10 although the cells are 120 high, while the
  // width grows to 376.
  EXPECT_FLOAT_EQ(row.GetComponent<RectTransform>()->rect().height, 10);
}

}  // namespace
