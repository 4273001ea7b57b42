// Drag input of the build phase through the real pointer routing: one drag at a time, only while
// building, the grab offset, the mask that cancels a hanging drag, and the lightning between a
// lifted piece and the pieces it can merge with.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/DargMaskMono.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DragEvent.hpp"
#include "board/LightningLink.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_input.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using testing_support::ScreenCenterOf;
using testing_support::UiBox;

// A booted game in the main scene, building, with a seat board, a drag layer, draggable boxes
// and a hidden full-screen drag mask above them.
struct DragWorld {
  // Declared first because world and player below are references into it, and members are
  // initialised in declaration order.
  testing_support::GameWorld game;
  engine::World& world = game.world;
  engine::Player& player = game.player;
  engine::Input* input = nullptr;
  GameObject* canvas = nullptr;
  GameObject* dragLayer = nullptr;
  GameObject* mask = nullptr;
  ZonePool* pool = nullptr;
  // Callbacks append entries of the form name:what, for example Piece:begin, so one vector shows
  // both which object reacted and in what order.
  std::vector<std::string> log;

  // Boots the game and waits up to 600 frames for the battle plane to register before the board,
  // drag layer and mask are built. The checks here are EXPECT because a constructor cannot use the
  // ASSERT macros.
  DragWorld() {
    RegisterSeatBoardTemplates(world.resources());
    game.Boot();
    EXPECT_TRUE(player.RunUntil([] { return DesertBattlePlane::Registered() != nullptr; }, 600));
    // Set by hand because draggable objects ignore the pointer outside the build phase.
    GameController::Instance->isBuilding = true;
    input = &engine::Input::Of(world);
    canvas = &testing_support::UiCanvas(world, "DragCanvas", 5);
    pool = &BuildSeatBoard(world.CreateObject("ScrollView", &canvas->transform()));
    pool->Init();
    dragLayer = &world.CreateObject("DragParent", &canvas->transform());
    engine::RectOf(*dragLayer);
    // Order 6 against the 5 of the drag canvas puts the mask in front, so while it is active it
    // takes presses meant for the pieces. That is why it starts hidden.
    GameObject& maskCanvas = testing_support::UiCanvas(world, "MaskCanvas", 6);
    mask = &UiBox(world, "DargMask", maskCanvas.transform(), {}, {1290, 2796});
    mask->AddComponent<DargMaskMono>();
    mask->SetActive(false);
  }

  // A draggable box at the offset from the screen centre, writing its callbacks to the log.
  DragEvent& Draggable(const std::string& name, Vec2 offset, bool isStayGap = false) {
    GameObject& go = UiBox(world, name, canvas->transform(), offset, {200, 200});
    go.AddComponent<engine::CanvasGroup>();
    auto& drag = go.AddComponent<DragEvent>();
    drag.DragParent = &dragLayer->transform();
    drag.isStayGap = isStayGap;
    // The name is copied into each callback, since the callbacks outlive this call. They also hold
    // this world's address, so the world must stay where it was built.
    auto note = [this, name](const char* what) { return [this, name, what] { log.push_back(name + ":" + what); }; };
    drag.DragBeginCallback = note("begin");
    drag.DragCallback = note("drag");
    drag.DragEndCallback = note("end");
    drag.PointClick = note("click");
    drag.PointDownClick = note("down");
    drag.PointUpClick = note("up");
    player.Frame();  // started: canvas group taken, mask event subscribed
    return drag;
  }

  // Presses on the object, drags it to the point and, when asked, lets go there; one frame.
  void Drag(const GameObject& go, Vec2 to, bool release = true) {
    Vec2 from = ScreenCenterOf(go);
    input->PointerDown(from);
    // A short move of 20 pixels starts the drag before the pointer jumps to the target, so the
    // start position and the target stay distinct.
    input->PointerMove(from + Vec2{20, 0});
    input->PointerMove(to);
    if (release) input->PointerUp(to);
    player.Frame();
  }

  // A drag whose end never comes: the dispatcher is switched off under the held pointer.
  void Hang(const GameObject& go) {
    // The piece is lifted and carried 300 pixels without a release. Turning the dispatcher off for
    // one frame makes it lose the held pointer, so no end callback arrives and the dragging flag
    // stays set. It is turned on again so that later presses are routed.
    Drag(go, ScreenCenterOf(go) + Vec2{0, 300}, false);
    GameObject& dispatcher = engine::EventSystem::Current(world)->gameObject();
    dispatcher.SetActive(false);
    player.Frame();
    dispatcher.SetActive(true);
  }

  // Shows the mask itself, since a hidden mask receives no pointer input, then taps its centre.
  void PressMask() {
    mask->SetActive(true);
    input->Click(ScreenCenterOf(*mask));
    player.Frame();
  }

  static bool Draging() { return GameController::Instance->isDraging; }
};

// Counts raises of the mask and drop events and keeps the returned objects.
struct DropEvents {
  std::vector<bool> dargMask;
  int endingDarg = 0;
  std::vector<engine::Transform*> returned;
  // Tokens of the three subscriptions, kept so that the destructor can remove exactly these
  // handlers.
  HandlerToken a, b, c;
  DropEvents() {
    a = GameAction::DargMask.Add(std::function<void(bool)>([this](bool v) { dargMask.push_back(v); }));
    b = GameAction::EndingDarg.Add(std::function<void()>([this] { ++endingDarg; }));
    c = GameAction::ItemReturnToPool.Add(
        std::function<void(engine::Transform*)>([this](engine::Transform* t) { returned.push_back(t); }));
  }
  // The handlers capture this recorder and the events are static, so they must be removed before
  // the recorder dies. Otherwise a later raise would write into a dead object.
  ~DropEvents() {
    GameAction::DargMask.Remove(a);
    GameAction::EndingDarg.Remove(b);
    GameAction::ItemReturnToPool.Remove(c);
  }
};

TEST(DragInput, ADraggedObjectFollowsThePointerOrKeepsItsGrabOffset) {
  for (bool isStayGap : {false, true}) {
    DragWorld d;
    DragEvent& piece = d.Draggable("Piece", {0, -600}, isStayGap);
    GameObject& go = piece.gameObject();
    // Grabbing off centre makes the two modes give different results. The point still lies inside
    // the 200 by 200 box.
    Vec2 grab = ScreenCenterOf(go) + Vec2{30, -40};
    Vec3 start = go.transform().position();
    Vec2 to = grab + Vec2{-250, 500};

    d.input->PointerDown(grab);
    d.input->PointerMove(grab + Vec2{20, 0});  // the drag begins here
    d.input->PointerMove(to);
    d.player.Frame();
    EXPECT_EQ(DragEvent::selectTrans.get(), &piece);
    EXPECT_TRUE(DragWorld::Draging());
    EXPECT_EQ(go.transform().parent(), &d.dragLayer->transform());
    // While carried, the piece lets raycasts through, so it does not hide what lies under the
    // pointer.
    EXPECT_FALSE(piece.canvasGroup->blocksRaycasts);
    // Read while the pointer is still held, before the release below can move the piece or give it
    // another parent.
    Vec3 at = go.transform().position();
    if (isStayGap) {
      // Worked from a piece centred on its position C: the grab is at C + (30, -40) and the drag
      // begins at C + (50, -40), so the gap is (-50, 40). The target is C + (-220, 460), so the
      // piece ends at C + (-270, 500). The gap is measured where the drag begins, not where the
      // press landed.
      Vec2 gap{start.x - (grab.x + 20), start.y - grab.y};
      EXPECT_EQ(Vec2(at), to + gap) << "the offset at the start of the drag is kept";
    } else {
      EXPECT_EQ(Vec2(at), to) << "the object jumps to the pointer";
    }
    EXPECT_EQ(at.z, 0);

    d.input->PointerUp(to);
    d.player.Frame();
    EXPECT_EQ(DragEvent::selectTrans, nullptr);
    EXPECT_FALSE(DragWorld::Draging());
    EXPECT_TRUE(piece.canvasGroup->blocksRaycasts);
    // The release comes before the drag's end, so it falls inside the drag and is ignored.
    EXPECT_EQ(d.log, (std::vector<std::string>{"Piece:down", "Piece:begin", "Piece:drag", "Piece:drag", "Piece:end"}));
  }
}

TEST(DragInput, ANormalDragEndHidesTheMaskAndLeavesTheCancelNothingToDo) {
  DragWorld d;
  DragEvent& drag = d.Draggable("Piece", {0, -600});
  drag.gameObject().AddComponent<TowersItem>();
  // Created after the world, so it is destroyed first and unsubscribes while the world still
  // exists.
  DropEvents events;
  // The piece's own drop rules end the drop: far from any cell, it is sent back once.
  d.Drag(drag.gameObject(), {645, 2600});
  EXPECT_EQ(events.returned, std::vector<engine::Transform*>{&drag.transform()});
  // The drop may raise this event itself, so the count is noted here and later compared, instead
  // of expecting a fixed number.
  const int endingsOfTheDrag = events.endingDarg;
  // Extra frames give a late cancel the chance to show up as another raise or a second return.
  d.player.Frames(2);
  EXPECT_EQ(events.dargMask, (std::vector<bool>{true, false})) << "shown when lifted, hidden at the end";
  EXPECT_EQ(events.endingDarg, endingsOfTheDrag) << "the cancel found no drag";
  EXPECT_EQ(events.returned.size(), 1u);
}

TEST(DragInput, APressOnTheMaskCancelsAHangingDragAndSendsTheDraggedThingBack) {
  // Tower and cell pieces are returned through the pool event, while an edit block glides back and
  // must not raise it.
  enum class Kind { TowerPiece, CellPiece, EditBlock };
  for (Kind kind : {Kind::TowerPiece, Kind::CellPiece, Kind::EditBlock}) {
    DragWorld d;
    DragEvent& drag = d.Draggable("Piece", {0, -600});
    GameObject& go = drag.gameObject();
    MoveUnlockItem* block = nullptr;
    if (kind == Kind::TowerPiece) go.AddComponent<TowersItem>();
    if (kind == Kind::CellPiece) go.AddComponent<UnlockItem>();
    if (kind == Kind::EditBlock) block = &go.AddComponent<MoveUnlockItem>();
    d.Hang(go);
    ASSERT_TRUE(DragWorld::Draging());
    ZoneItem* cell = d.pool->GetZoneItem(12);
    // The sprite is remembered before the highlight is raised, so the later comparison proves that
    // the cancel restored it.
    const engine::Sprite* normal = cell->bg->sprite;
    GameAction::ShowGreenItem.Raise({cell});
    // Subscribed after the hang, so raises from lifting the piece are not counted and the single
    // ending must come from the mask press.
    DropEvents events;

    d.PressMask();

    EXPECT_FALSE(DragWorld::Draging());
    EXPECT_EQ(DragEvent::selectTrans, nullptr);
    EXPECT_TRUE(drag.canvasGroup->blocksRaycasts);
    EXPECT_EQ(events.endingDarg, 1);
    EXPECT_EQ(cell->bg->sprite, normal) << "the highlight is cleared";
    if (kind == Kind::EditBlock) {
      EXPECT_TRUE(block->Gliding()) << "it glides back to where its drag began";
      EXPECT_TRUE(events.returned.empty());
    } else {
      EXPECT_EQ(events.returned, std::vector<engine::Transform*>{&go.transform()}) << "back to the tray, forced";
    }
    d.player.Frames(2);
    EXPECT_EQ(events.endingDarg, 1) << "cancelled once";
  }
}

TEST(DragInput, TheDeveloperKeyCancelsAHangingDragOnlyWithDeveloperKeysOn) {
  for (bool developer : {false, true}) {
    DragWorld d;
    // A static switch that outlives each world, so both passes set it explicitly.
    DeveloperSwitch::on = developer;
    DragEvent& drag = d.Draggable("Piece", {0, -600});
    d.Hang(drag.gameObject());
    d.mask->SetActive(true);  // the build panel shows it while a piece is lifted
    d.input->PressKey(engine::KeyCode::L);
    d.player.Frame();
    // With the switch off the drag must still be hanging; with it on, the same key press must have
    // ended it.
    EXPECT_EQ(DragWorld::Draging(), !developer) << (developer ? "on" : "off");
  }
}

TEST(DragInput, DraggingOnTheMaskIsLoggedAsAnError) {
  DragWorld d;
  d.mask->SetActive(true);
  // Capturing starts just before the drag, so messages from booting cannot satisfy the check.
  engine::log::Capture cap;
  d.Drag(*d.mask, ScreenCenterOf(*d.mask) + Vec2{0, 200});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "OnBeginDrag"));
}

TEST(DragInput, WhileOneDragRunsNoOtherObjectCanBeDraggedTappedPressedOrReleased) {
  DragWorld d;
  DragEvent& first = d.Draggable("First", {-300, -600});
  DragEvent& second = d.Draggable("Second", {300, -600});
  d.Hang(first.gameObject());
  // Lifting the first piece has already logged entries. Clearing them makes an empty log mean that
  // neither object reacted to what follows.
  d.log.clear();
  Vec3 secondAt = second.transform().position();

  d.input->Click(ScreenCenterOf(second.gameObject()));
  d.player.Frame();
  d.Drag(second.gameObject(), ScreenCenterOf(second.gameObject()) + Vec2{0, 400});

  // The streamed message is evaluated only when the check fails, so front is not called on an
  // empty log.
  EXPECT_TRUE(d.log.empty()) << d.log.front();
  EXPECT_EQ(second.transform().position(), secondAt);
  EXPECT_EQ(second.transform().parent(), &d.canvas->transform());
  EXPECT_EQ(DragEvent::selectTrans.get(), &first);
  EXPECT_TRUE(DragWorld::Draging());
}

TEST(DragInput, OutsideTheBuildPhaseNothingReactsToTapsOrDrags) {
  DragWorld d;
  DragEvent& drag = d.Draggable("Piece", {0, -600});
  // Switched off after the piece is set up, because the world's constructor turns building on.
  GameController::Instance->isBuilding = false;
  Vec3 at = drag.transform().position();
  d.input->Click(ScreenCenterOf(drag.gameObject()));
  d.player.Frame();
  d.Drag(drag.gameObject(), {645, 1800});
  EXPECT_TRUE(d.log.empty()) << d.log.front();
  EXPECT_EQ(drag.transform().position(), at);
  EXPECT_EQ(DragEvent::selectTrans, nullptr);
  EXPECT_FALSE(DragWorld::Draging());
}

// Fills just the two fields these tests set: the row's id and the id it merges into. A nextID of 0
// marks the top level, with nothing further to merge into.
battleTowersExcelItem Row(int id, int nextID) {
  battleTowersExcelItem row;
  row.id = id;
  row.nextID = nextID;
  return row;
}

// Pieces for the lightning: each with a tower object whose child "tower" is its picture.
struct LightningWorld : DragWorld {
  // Kept as members because a piece stores the address of its row, which a temporary would leave
  // dangling.
  const battleTowersExcelItem rowA = Row(1011, 1012), rowB = Row(1021, 1022), top = Row(1014, 0);

  TowersItem& Piece(const battleTowersExcelItem& row, GameObject& parent, Vec3 at) {
    GameObject& go = world.CreateObject("piece", &parent.transform());
    go.transform().SetPosition(at);
    auto& piece = go.AddComponent<TowersItem>();
    piece.m_battleTowersExcelItem = &row;
    GameObject& towerObject = world.CreateObject("1(Clone)", &go.transform());
    // The picture sits 40 local units above the tower object, so a bolt ending at the piece's own
    // position instead of its picture would fail the position checks.
    world.CreateObject("tower", &towerObject.transform()).transform().SetLocalPosition({0, 40, 0});
    piece.tower = &towerObject;
    return piece;
  }
  static Vec3 PictureOf(const TowersItem& p) { return p.tower->transform().Find("tower")->position(); }
};

TEST(DragInput, ALiftedPieceIsLinkedOnlyToTheOtherActivePiecesOfItsRowThatCanMerge) {
  LightningWorld l;
  // Its parent is the drag layer, whose parent is the canvas, so the canvas is the grandparent
  // where the links are expected.
  TowersItem& lifted = l.Piece(l.rowA, *l.dragLayer, {300, 300});
  TowersItem& onBoard = l.Piece(l.rowA, *l.canvas, {500, 900});
  TowersItem& inTray = l.Piece(l.rowA, *l.canvas, {800, 400});
  // This piece shares the row but is inactive, and the next is active but of another row. Neither
  // may be linked, so of the four other pieces two remain.
  l.Piece(l.rowA, *l.canvas, {100, 100}).gameObject().SetActive(false);
  l.Piece(l.rowB, *l.canvas, {900, 900});

  lifted.CreateLightning();

  // Must stop the test on failure, because the loop indexes both entries.
  ASSERT_EQ(GameStatic::lightningLink.size(), 2u);
  // Listed in creation order, which is also the order the links are expected in.
  std::vector<TowersItem*> partners = {&onBoard, &inTray};
  for (size_t i = 0; i < 2; ++i) {
    GameObject& link = *GameStatic::lightningLink[i];
    EXPECT_EQ(link.transform().parent(), &l.canvas->transform()) << "under the lifted piece's grandparent";
    LightningLink& bolt = *link.GetComponent<LightningLink>();
    EXPECT_EQ(bolt.controlOne->position(), LightningWorld::PictureOf(lifted));
    EXPECT_EQ(bolt.controlTwo->position(), LightningWorld::PictureOf(*partners[i]));
    engine::TrackEntry* playing = bolt.skeletonGraphic->GetCurrent(0);
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->animation().name, "animation");
    EXPECT_TRUE(playing->loop());
    EXPECT_EQ(link.GetComponent<engine::CanvasGroup>()->alpha, 0) << "not before its ends are placed";
  }
  // The ends follow the pictures; the bolt shows from the next frame.
  lifted.transform().SetPosition({350, 320});
  l.player.Frame();
  LightningLink& first = *GameStatic::lightningLink[0]->GetComponent<LightningLink>();
  EXPECT_EQ(first.controlOne->position(), LightningWorld::PictureOf(lifted));
  EXPECT_EQ(GameStatic::lightningLink[0]->GetComponent<engine::CanvasGroup>()->alpha, 1);

  // Copied before the shared list is emptied, so the link objects can still be checked. After one
  // more frame each reference must compare equal to null, which shows that the objects were
  // destroyed and not merely dropped from the list.
  std::vector<engine::Ref<GameObject>> links = GameStatic::lightningLink;
  TowersItem::DestroyLightning();
  EXPECT_TRUE(GameStatic::lightningLink.empty());
  l.player.Frame();
  for (const engine::Ref<GameObject>& link : links) EXPECT_EQ(link, nullptr);
}

TEST(DragInput, NoLightningForATopLevelPieceOrWhenThePlayerSwitchedLightsOff) {
  struct Case {
    const char* name;
    bool topLevel;
    bool lightsOff;
  };
  // Each case changes one condition: the first has a row without a next level and lights on, the
  // second a mergeable row with lights off.
  for (const Case& c : {Case{"top level", true, false}, Case{"lights off", false, true}}) {
    LightningWorld l;
    DataManager::Instance()->playerData.isCloseTowerLight = c.lightsOff;
    const battleTowersExcelItem& row = c.topLevel ? l.top : l.rowA;
    TowersItem& lifted = l.Piece(row, *l.dragLayer, {300, 300});
    // A second active piece of the same row is present, so the missing lightning cannot be
    // explained by the lack of a partner.
    l.Piece(row, *l.canvas, {500, 900});
    lifted.CreateLightning();
    EXPECT_TRUE(GameStatic::lightningLink.empty()) << c.name;
    // Searching the world as well catches a link that was created but never put in the list.
    EXPECT_EQ(l.world.Find("闪电链接(Clone)"), nullptr) << c.name;
  }
}

}  // namespace
