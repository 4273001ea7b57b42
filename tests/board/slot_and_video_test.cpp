// The temporary slot and the video offer, played through the real pointer routing: storing a
// piece shrinks it onto the slot by its shape and sends the piece stored before back to the tray,
// a press pops the stored piece to full size, a lift takes it out at full size at once; the offer
// shows the food or the cells it is opened for and answers its caller exactly once, whether the
// video is watched, closed, unavailable or paid with a coupon, or the offer is closed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowerPieceTemplates.hpp"
#include "board/TowersItem.hpp"
#include "board/VideoPanel.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::ClickPath;
using testing_support::ScreenCenterOf;

// The tray and the slot lie more than 500 apart, so a piece resting at one is clearly not at the
// other.
constexpr Vec3 kTrayAt{645, 300, 0};
constexpr Vec3 kSlotAt{1150, 450, 0};
// The offer's path in the scene once it is instantiated under the hub's canvas; the click helpers
// append the button names to it.
const std::string kOffer = "Canvas/VideoPanel(Clone)";


// Counts the play events recorded for one effect. An effect without a source counts as zero, so
// callers can take a count beforehand and compare the difference.
int Plays(const char* effect) {
  auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sounds.find(effect);
  return it == sounds.end() ? 0 : int(it->second->events().size());
}

// Reads x alone, which is enough as long as pieces are scaled evenly.
float ScaleOf(const TowersItem& p) { return p.transform().localScale().x; }

// A build phase on level 2: the board, the tray, the shown slot beside the board and the drag
// layer, with pieces made from the tray's piece template.
struct SlotWorld : testing_support::BuildPhaseWorld {
  // Names of the objects sent back to the tray, in the order of the signals. A piece returned
  // twice would appear twice.
  std::vector<std::string> returned;
  HandlerToken returnedToken;

  SlotWorld() : BuildPhaseWorld(kTrayAt, kSlotAt) {
    // The handler captures this, while the signal is static and outlives the world. The destructor
    // therefore has to remove it, or a later test's signal would call into a dead object.
    returnedToken = GameAction::ItemReturnToPool.Add(std::function<void(engine::Transform*)>(
        [this](engine::Transform* t) { returned.push_back(t->gameObject().name()); }));
  }
  ~SlotWorld() { GameAction::ItemReturnToPool.Remove(returnedToken); }

  TowersItem& TrayPiece(int rowId, const std::string& name, Vec3 at = kTrayAt) { return MakePiece(rowId, name, at); }

  // Dragged onto the slot and let go there; the slot's tweens have run out afterwards.
  void StoreByDrag(TowersItem& p) {
    // The order is that of a real drag: the lift makes the piece follow the pointer, the move
    // brings it over the slot, and the release there stores it. The 0.3 s wait then outlasts the
    // slot's 0.2 s tween, so scale and position can be compared with their end values.
    Lift(p);
    MoveTo(p, kSlotAt);
    Release();
    player.Seconds(0.3);
  }

  // A fresh offer as the pieces open it: from the UI factory under the hub's canvas.
  VideoPanel* OpenOffer() {
    // Without a hub the offer is created with no parent, and the result is null if the factory
    // gives no object, so callers assert on it before use.
    UIFacade* hub = testing_support::Hub();
    GameObject* go = GameManager::Instance->GetGameObjectResource(FactoryType::UIFactory, "VideoPanel",
                                                                  hub ? hub->canvasTransform.get() : nullptr);
    return go ? go->GetComponent<VideoPanel>() : nullptr;
  }
  GameObject* Offer() const { return world.Find(kOffer); }
};

// ---- the slot ----

TEST(ZanCunSlot, AStoredPieceShrinksByItsShapeOntoTheSlotAndLeavesTheTray) {
  struct Case {
    const char* name;
    int row;
    float scale;
  };
  // The row chooses the piece's shape, and the shape chooses the scale: a single cell and both
  // two-cell pieces shrink to 0.8, the three-cell L to 0.5.
  for (const Case& c : {Case{"one cell", 1011, 0.8f}, Case{"Vertical", 1031, 0.8f}, Case{"Horizontal", 1041, 0.8f},
                        Case{"ThreeSeatL", 1091, 0.5f}}) {
    SlotWorld w;
    TowersItem& piece = w.TrayPiece(c.row, "piece");
    w.StoreByDrag(piece);
    EXPECT_EQ(w.slot->CunFangTower, &piece) << c.name;
    EXPECT_NEAR(ScaleOf(piece), c.scale, 1e-4) << c.name;
    EXPECT_NEAR(engine::Distance(piece.transform().position(), kSlotAt), 0, 1e-3) << c.name;
    // Storing takes the piece out of the tray without raising the return signal, which is kept for
    // pieces that go back.
    EXPECT_FALSE(w.tray->Holds(&piece.transform())) << c.name;
    EXPECT_TRUE(w.returned.empty()) << c.name;
  }
}

TEST(ZanCunSlot, ASecondPieceOnTheOccupiedSlotSendsTheFirstBackAtFullSize) {
  SlotWorld w;
  // The two pieces start at x 245 and 945, far enough apart that each lift grabs the intended one.
  TowersItem& first = w.TrayPiece(1091, "first", kTrayAt + Vec3{-400, 0, 0});
  TowersItem& second = w.TrayPiece(1031, "second", kTrayAt + Vec3{300, 0, 0});
  w.StoreByDrag(first);
  ASSERT_EQ(w.slot->CunFangTower, &first);

  w.StoreByDrag(second);
  EXPECT_EQ(w.slot->CunFangTower, &second);
  // Exactly one return, for the piece that was pushed out. It also has to be back at full size,
  // because the tray shows pieces unscaled.
  EXPECT_EQ(w.returned, std::vector<std::string>{"first"});
  EXPECT_NEAR(ScaleOf(first), 1, 1e-4);
  EXPECT_NEAR(ScaleOf(second), 0.8f, 1e-4);

  // The slot's own restore stores the same way: the stored piece goes back.
  TowersItem& restored = w.TrayPiece(1011, "restored");
  // This path uses no pointer: the piece puts itself into the slot, which is still occupied by the
  // second one.
  restored.ToZanCun();
  w.player.Seconds(0.3);
  EXPECT_EQ(w.slot->CunFangTower, &restored);
  // The list is cumulative, so the first piece must not have been returned again.
  EXPECT_EQ(w.returned, (std::vector<std::string>{"first", "second"}));
  EXPECT_NEAR(ScaleOf(second), 1, 1e-4);
}

TEST(ZanCunSlot, PressingTheStoredPiecePopsItToFullSizeAndReleasingShrinksItBack) {
  struct Case {
    const char* name;
    int row;
    float stored;
  };
  for (const Case& c : {Case{"Vertical", 1031, 0.8f}, Case{"ThreeSeatL", 1091, 0.5f}}) {
    SlotWorld w;
    TowersItem& piece = w.TrayPiece(c.row, "piece");
    w.StoreByDrag(piece);
    // Measured after the piece has shrunk, so that the press lands on it where it is now drawn.
    const Vec2 at = ScreenCenterOf(piece.towersResParent->gameObject());
    w.input->PointerDown(at);
    w.player.Frame();
    // The press is held without moving, long enough for the pop to full size to finish.
    w.player.Seconds(0.15);
    EXPECT_NEAR(ScaleOf(piece), 1, 1e-4) << c.name << ": pressed";
    // Releasing at the point of the press makes this a click and not a drag, so the piece stays
    // stored and returns to the scale of its shape.
    w.input->PointerUp(at);
    w.player.Frame();
    w.player.Seconds(0.25);
    EXPECT_NEAR(ScaleOf(piece), c.stored, 1e-4) << c.name << ": released without a drag";
    EXPECT_EQ(w.slot->CunFangTower, &piece) << c.name;
  }
}

TEST(ZanCunSlot, APressOnAPieceNotInTheSlotChangesNothing) {
  SlotWorld w;
  TowersItem& stored = w.TrayPiece(1091, "stored");
  w.StoreByDrag(stored);
  TowersItem& other = w.TrayPiece(1031, "other");
  const float before = ScaleOf(other);
  // The slot is asked directly first: false means that the pressed piece is not the one it holds.
  // The pointer press below then takes the same question through the real routing.
  EXPECT_FALSE(w.slot->ClickDownCunFang(&other));
  const Vec2 at = ScreenCenterOf(other.towersResParent->gameObject());
  w.input->PointerDown(at);
  w.player.Frame();
  w.player.Seconds(0.15);
  EXPECT_FLOAT_EQ(ScaleOf(other), before);
  EXPECT_NEAR(ScaleOf(stored), 0.5f, 1e-4) << "the stored piece is not the one pressed";
  w.input->PointerUp(at);
  w.player.Frame();
}

TEST(ZanCunSlot, APieceLiftedWhileItIsStillShrinkingOntoTheSlotIsFullSizeAndFollowsTheFinger) {
  SlotWorld w;
  TowersItem& piece = w.TrayPiece(1091, "piece");
  w.Lift(piece);
  w.MoveTo(piece, kSlotAt);
  // No waiting here, unlike StoreByDrag: the slot already owns the piece, but its shrinking and
  // moving tweens are still running.
  w.Release();
  ASSERT_EQ(w.slot->CunFangTower, &piece);
  // Lifted again before the slot's 0.2 s are over and carried away from the slot.
  w.Lift(piece);
  // The lift empties the slot at once, and it must also stop both tweens; otherwise they would go
  // on pulling at the piece during the new drag.
  EXPECT_EQ(w.slot->CunFangTower, nullptr);
  EXPECT_FLOAT_EQ(ScaleOf(piece), 1) << "full size at once";
  // This is (650, 750), about 583 from the slot, so the distance check of 300 below leaves ample
  // room.
  const Vec3 away = kSlotAt + Vec3{-500, 300, 0};
  w.MoveTo(piece, away);
  // Longer than the 0.2 s the old tweens had, so one left running would have shown its effect by
  // now.
  w.player.Seconds(0.3);
  EXPECT_FLOAT_EQ(ScaleOf(piece), 1) << "no shrinking tween left running";
  EXPECT_GT(engine::Distance(piece.transform().position(), kSlotAt), 300) << "not pulled back onto the slot";
  w.input->PointerUp(w.pointer);
  w.player.Frame();
}

// ---- the video offer ----

TEST(VideoOffer, TheFoodVariantShowsThePictureAndItsTextsAboveEverythingUnderTheCanvas) {
  struct Case {
    const char* name;
    Vec2 nativeSize;
    float scale;
  };
  // A picture one cell high keeps its size, while one of 440 is scaled by 0.7 to 308.
  for (const Case& c : {Case{"one cell high", {220, 220}, 1}, Case{"two cells high", {220, 440}, 0.7f}}) {
    SlotWorld w;
    w.world.resources().RegisterSprite("Pictures/Tower/ZongZi/3");
    const engine::Sprite* food = w.world.resources().LoadSprite("Pictures/Tower/ZongZi/3");
    VideoPanel* offer = w.OpenOffer();
    ASSERT_NE(offer, nullptr) << c.name;
    offer->InitPanel(food, c.nativeSize, [](bool) {});
    w.player.Frame();
    // The offer is given no level, just the picture, so the 3 in both texts has to come from the
    // last part of the sprite's path.
    EXPECT_EQ(offer->Title->text, "视频获得3级美食") << c.name;
    EXPECT_EQ(offer->Des->text, "是否观看视频，获取3级美食") << c.name;
    EXPECT_EQ(offer->ShowImage->sprite, food) << c.name;
    EXPECT_TRUE(offer->ShowImage->gameObject().activeInHierarchy()) << c.name;
    // The rectangle keeps the native size; fitting is left to the scale alone, so the picture is
    // not distorted.
    EXPECT_EQ(offer->ShowImage->rectTransform()->sizeDelta(), c.nativeSize) << c.name;
    EXPECT_FLOAT_EQ(offer->ShowImage->transform().localScale().x, c.scale) << c.name;
    engine::Transform* canvas = offer->transform().parent();
    // The last child is drawn above its siblings and gets touches first.
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), &offer->transform()) << c.name;
    // The blocker takes every touch outside the box: nothing of the build phase below reacts.
    GameObject* top = engine::RaycastTop(w.world, {40, 40});
    EXPECT_TRUE(top && top->transform().IsChildOf(offer->transform())) << c.name;
  }
}

TEST(VideoOffer, TheCellsVariantShowsAHalfSizeCopyThatTakesNoTouchAndGoesWithTheAnswer) {
  SlotWorld w;
  // A piece with a child cell, so that the copy can be checked for its children and not just for
  // its root.
  GameObject& piece = testing_support::UiBox(w.world, "UnlockItem", w.tray->transform(), {}, {440, 220});
  testing_support::UiBox(w.world, "Cell", piece.transform(), {-110, 0}, {220, 220});
  VideoPanel* offer = w.OpenOffer();
  ASSERT_NE(offer, nullptr);
  std::vector<bool> answers;
  offer->InitPanel(&piece, [&](bool watched) { answers.push_back(watched); });
  w.player.Frame();

  EXPECT_EQ(offer->Title->text, "视频解锁格子");
  EXPECT_EQ(offer->Des->text, "是否观看视频，获取格子");
  EXPECT_FALSE(offer->ShowImage->gameObject().activeSelf());
  GameObject* copy = offer->showGameObj.get();
  ASSERT_NE(copy, nullptr);
  // The copy takes the place of the hidden picture: same parent, same local position, and half
  // scale, so the 440 wide piece appears 220 wide.
  EXPECT_EQ(copy->transform().parent(), offer->ShowImage->transform().parent());
  EXPECT_EQ(copy->transform().localPosition(), offer->ShowImage->transform().localPosition());
  EXPECT_FLOAT_EQ(copy->transform().localScale().x, 0.5f);
  EXPECT_NE(copy->transform().Find("Cell"), nullptr) << "the children are copied too";
  EXPECT_EQ(piece.transform().parent(), &w.tray->transform()) << "the piece itself stays in the tray";
  // Aimed at the middle of the copy, where it would be hit first if its graphics still accepted
  // touches.
  GameObject* top = engine::RaycastTop(w.world, ScreenCenterOf(*copy));
  EXPECT_FALSE(top && top->transform().IsChildOf(copy->transform())) << "the copy takes no touch";

  // A Ref reads as null once its object is destroyed, while the raw pointer would dangle after the
  // click.
  engine::Ref<GameObject> copyRef(copy);
  ASSERT_TRUE(ClickPath(w.player, kOffer + "/Bg/GetBtn"));
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(copyRef, nullptr);
  // The answer removes the copy alone; the original is still there for the caller to use.
  EXPECT_NE(w.world.Find("UnlockItem"), nullptr);
}

TEST(VideoOffer, EachAnswerReachesTheCallerOnceAndThePopUpGoes) {
  struct Case {
    const char* name;
    const char* button;
    std::optional<AdOutcome> outcome;
    int coupons;
    bool watched;
    const char* sound;
  };
  // Two rows rule out a wrong source for the answer. The coupon row has no video available, so its
  // true can come just from the coupon. The close row has both a coupon and a watched video ready,
  // and still has to answer false.
  for (const Case& c : {Case{"watched", "GetBtn", AdOutcome::Watched, 0, true, "1按钮点击"},
                        Case{"closed early", "GetBtn", AdOutcome::Closed, 0, false, "1按钮点击"},
                        Case{"no video", "GetBtn", AdOutcome::Unavailable, 0, false, "1按钮点击"},
                        Case{"a coupon pays at once", "GetBtn", AdOutcome::Unavailable, 1, true, "1按钮点击"},
                        Case{"closed", "CloseBtn", AdOutcome::Watched, 1, false, "2所有返回或关闭按钮"}}) {
    SlotWorld w;
    PlayerData& player = DataManager::Instance()->playerData;
    player.freeAdCouponsCount = c.coupons;
    if (c.outcome) NextAdOutcome::Of(w.world).Set(*c.outcome);
    VideoPanel* offer = w.OpenOffer();
    ASSERT_NE(offer, nullptr) << c.name;
    // The cast chooses the picture overload, as a bare nullptr would fit the GameObject one too. A
    // null picture is accepted here.
    offer->InitPanel(static_cast<const engine::Sprite*>(nullptr), [](bool) {});
    std::vector<bool> answers;
    // Replaces the callback given to InitPanel, so the answers are counted through the public
    // field.
    offer->Callback = [&](bool watched) { answers.push_back(watched); };
    // Taken before the click, because the source may already hold earlier plays of the same sound.
    const int sounds = Plays(c.sound);
    w.player.Frame();

    ASSERT_TRUE(ClickPath(w.player, kOffer + "/Bg/" + c.button)) << c.name;
    EXPECT_EQ(answers, std::vector<bool>{c.watched}) << c.name;
    EXPECT_EQ(Plays(c.sound), sounds + 1) << c.name;
    // One coupon becomes zero on the watch button; on the close button it stays at one.
    EXPECT_EQ(player.freeAdCouponsCount, c.button == std::string("GetBtn") && c.coupons ? 0 : c.coupons)
        << c.name << ": a coupon is spent only on the watch button";
    // The answer arrives during the click, but the pop-up is removed at the end of the frame, so
    // it is looked for after one more.
    w.player.Frame();
    EXPECT_EQ(w.world.FindObjectsOfType<VideoPanel>(true).size(), 0u) << c.name;
  }
}

TEST(VideoOffer, ASecondPressAfterTheWatchButtonNeitherAsksAgainNorAnswersAgain) {
  struct Case {
    const char* name;
    bool thenClose;
  };
  for (const Case& c : {Case{"watch twice", false}, Case{"watch, then close", true}}) {
    SlotWorld w;
    PlayerData& player = DataManager::Instance()->playerData;
    // Two coupons, so that a second request could be paid for and would show up as a count of
    // zero.
    player.freeAdCouponsCount = 2;
    VideoPanel* offer = w.OpenOffer();
    ASSERT_NE(offer, nullptr) << c.name;
    std::vector<bool> answers;
    offer->InitPanel(static_cast<const engine::Sprite*>(nullptr), [&](bool watched) { answers.push_back(watched); });
    w.player.Frame();
    // Both presses land before the pop-up is gone at the end of the frame.
    offer->GetBtn->onClick.Invoke();
    (c.thenClose ? offer->CloseBtn : offer->GetBtn)->onClick.Invoke();
    // The first press answers true and closes the matter, so a close press after it must not add a
    // false.
    EXPECT_EQ(answers, std::vector<bool>{true}) << c.name;
    EXPECT_EQ(player.freeAdCouponsCount, 1) << c.name << ": one coupon for one offer";
    w.player.Frame();
    EXPECT_EQ(w.world.FindObjectsOfType<VideoPanel>(true).size(), 0u) << c.name;
  }
}

TEST(VideoOffer, ALockedPieceDroppedOnTheSlotWaitsForTheOfferAndIsStoredOnceWatched) {
  struct Case {
    const char* name;
    AdOutcome outcome;
    bool stored;
  };
  for (const Case& c : {Case{"watched", AdOutcome::Watched, true}, Case{"no video", AdOutcome::Unavailable, false}}) {
    SlotWorld w;
    TowersItem& piece = w.TrayPiece(1013, "locked");
    piece.SetAdLock();
    // Set before the drop, so the outcome is ready when the watch button asks for the video.
    NextAdOutcome::Of(w.world).Set(c.outcome);
    w.Lift(piece);
    w.MoveTo(piece, kSlotAt);
    w.Release();
    // The release opens the offer instead of storing, and the slot has to stay empty while it is
    // open.
    EXPECT_EQ(w.slot->CunFangTower, nullptr) << c.name << ": nothing is stored before the answer";
    ASSERT_TRUE(ClickPath(w.player, kOffer + "/Bg/GetBtn")) << c.name;
    // The answer decides all three results together: watched stores and unlocks the piece without
    // a return, while no video leaves it locked and sends it back to the tray once.
    EXPECT_EQ(w.slot->CunFangTower == &piece, c.stored) << c.name;
    EXPECT_EQ(piece.isLock, !c.stored) << c.name;
    EXPECT_EQ(w.returned, c.stored ? std::vector<std::string>{} : std::vector<std::string>{"locked"}) << c.name;
  }
}

}  // namespace
