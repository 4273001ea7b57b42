// The hybrid recipes: enabling from the owned cards, the partner of an ingredient in either
// order and only for the level-4 ingredients, the lookups of the book, the recipe button's
// highlight, the partner markers and the badge, and a hybrid made on the build panel by a drag.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "board/SynthesisTips.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowersItem.hpp"
#include "data/DataManager.hpp"
#include "engine/input.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/ui_pointer.hpp"

using testing_support::BattleRow;
using testing_support::BattleWorld;
using testing_support::BuildPanelWorld;
using testing_support::ScreenCenterOf;

namespace {

// Dereferences the singleton without a check, so a battle world must exist before the first call;
// each test here builds one first.
SynthesisStrategyManger& Recipes() { return *SynthesisStrategyManger::instance; }

// The bag the player owns: the line-up and the cards off it; the recipes follow as the bag tab
// makes them follow.
void Own(BattleWorld& b, const std::vector<int>& lineUp, const std::vector<int>& bench = {}) {
  // The order matters: opening the battle sets the line-up, the bench is written next, and the
  // buff call comes last because it derives the enabled recipes from both. A bench set after that
  // call would not count.
  b.OpenBattle(2, lineUp);
  DataManager::Instance()->bagData.UnBattleTowers = bench;
  b.plane->buffManager->GetBuffInTheLevel();
}

// Components already flagged as destroyed are skipped, so the size of the result is the number of
// live markers even while a removal is still being carried out.
std::vector<engine::GameObject*> Markers(engine::World& w) {
  std::vector<engine::GameObject*> out;
  for (SynthesisTip* t : w.FindObjectsOfType<SynthesisTip>())
    if (!t->destroyed()) out.push_back(&t->gameObject());
  return out;
}

// Adds 0 for a destroyed badge and 1 for a live one, under the same rule as the markers.
int Badges(engine::World& w) {
  int n = 0;
  for (SynthesisHeTip* t : w.FindObjectsOfType<SynthesisHeTip>()) n += t->destroyed() ? 0 : 1;
  return n;
}

// The markers under the tower's picture.
int MarkersOn(TowerPersonalProperty* tower) {
  // Looks only at the direct children of the child named "tower". A null tower, or one without
  // that child, gives 0.
  int n = 0;
  engine::Transform* picture = tower ? tower->transform().Find("tower") : nullptr;
  if (picture)
    for (engine::Transform* child : picture->children())
      if (auto* tip = child->gameObject().GetComponent<SynthesisTip>(); tip && !tip->destroyed()) ++n;
  return n;
}

TEST(HybridRecipes, TheOwnedCardsEnableTheirRecipesWhetherDeployedOrNot) {
  struct Case {
    const char* name;
    std::vector<int> lineUp, bench;
    std::vector<int> enabled;
  };
  // One entry is expected per owned card that carries a recipe, in card order and without removing
  // duplicates: 1071 and 1051 both carry 9031, so it is listed twice. The last case mixes levels,
  // 1044 giving 9062 and 1093 giving 9072, so the card's level does not decide whether its recipe
  // is enabled.
  const Case cases[] = {
      {"no card carries a recipe", {1011, 1031}, {}, {}},
      {"corn and candied haws both carry the cannon", {1071, 1051}, {}, {9031, 9031}},
      {"a card off the line-up counts", {1011}, {1044}, {9062}},
      {"a level-4 crayfish and a level-3 hamburger", {1044, 1093}, {}, {9062, 9072}},
  };
  // Each case gets a fresh world, so recipes enabled by one case cannot leak into the next.
  for (const Case& c : cases) {
    BattleWorld b;
    Own(b, c.lineUp, c.bench);
    SynthesisStrategyManger& r = Recipes();
    EXPECT_EQ(r.lockScucess, c.enabled) << c.name;
    std::vector<int> off;
    // Walks the book in its own order and keeps what the case does not enable. The comparison
    // below is therefore sensitive to order, and 9031, though enabled twice, is simply absent from
    // the list.
    for (const auto& [id, item] : r.ityems)
      if (std::find(c.enabled.begin(), c.enabled.end(), id) == c.enabled.end()) off.push_back(id);
    EXPECT_EQ(r.unLockScucess, off) << c.name << ": the others, once each, in book order";
    // This map goes from a hybrid's row id to its recipe id. A hybrid may be made exactly when its
    // recipe is among the enabled ones, which is checked here in both directions.
    for (const auto& [hybrid, recipe] : r.hyBird)
      EXPECT_EQ(r.CanSysId(hybrid), std::find(c.enabled.begin(), c.enabled.end(), recipe) != c.enabled.end())
          << c.name << " " << hybrid;
  }
}

TEST(HybridRecipes, AnIngredientsPartnerInEitherOrderOnlyForLevelFourAndAnEnabledRecipe) {
  BattleWorld b;
  // The owned cards are 1071 and 1051, yet the partners are found on rows 1074 and 1054: owning
  // the card enables the recipe, while the merge itself needs level 4.
  Own(b, {1071, 1051});
  SynthesisStrategyManger& r = Recipes();
  struct Case {
    int id, partner;
  };
  // The zeros cover different reasons: 1073 and 1053 are a level too low, 1075 is not the
  // ingredient's level-4 row, 1044 belongs to a recipe these cards do not enable, 2001 is the
  // hybrid itself, and 0 is no row.
  for (const Case& c : {Case{1074, 1054}, Case{1054, 1074}, Case{1073, 0}, Case{1053, 0}, Case{1075, 0}, Case{1044, 0},
                        Case{2001, 0}, Case{0, 0}})
    EXPECT_EQ(r.GetId(c.id), c.partner) << c.id;

  struct Merge {
    const char* name;
    int one, two, result;
  };
  // The judge is static and takes two table rows, so its answer rests on the recipes enabled
  // above. It gives the hybrid's row id, or 0 when the two do not merge; one level-3 piece is
  // enough to refuse.
  for (const Merge& m : {Merge{"corn onto candied haws", 1054, 1074, 2001}, Merge{"candied haws onto corn", 1074, 1054, 2001},
                         Merge{"level 3 ingredients", 1053, 1073, 0}, Merge{"a level 3 with a level 4", 1073, 1054, 0},
                         Merge{"recipe off", 1044, 1104, 0}})
    EXPECT_EQ(TowersItem::JudgeHeCheng(BattleRow(m.one), BattleRow(m.two)), m.result) << m.name;
}

TEST(HybridRecipes, TheBooksLookupsAnswerZeroForWhatIsNoRecipe) {
  BattleWorld b;
  // No cards are set up here, because these lookups read the book itself and not the enabled list.
  SynthesisStrategyManger& r = Recipes();
  // Two lookups lead from a recipe id to its hybrid's row: 9103 to 2002 and 9124 to 2006. The name
  // lookup further down goes the other way, from the hybrid's name to the recipe id.
  EXPECT_EQ(r.GetBId(9103), 2002);
  EXPECT_EQ(r.GetBattleTowerId(9124), 2006);
  EXPECT_EQ(r.GetBId(9032), 0) << "a buff that is no recipe";
  EXPECT_EQ(r.GetBuffId("虾兵蟹将"), 9062);
  EXPECT_EQ(r.GetBuffId("玉米投手"), 0) << "an ingredient's name is no hybrid";
  // The question is asked about hybrids, so an ingredient's row id gets false.
  EXPECT_FALSE(r.CanSysId(1074));
  // Emptying the lists first makes the checks below depend on the two calls that follow and not on
  // what opening the world left there.
  r.Clear();
  r.lockSynthesis(9032);
  r.lockSynthesis(4242);
  EXPECT_TRUE(r.lockScucess.empty()) << "ids that are no recipes are ignored";
  EXPECT_TRUE(r.lockBattleId.empty());
  // Enabling one recipe lists both of its level-4 ingredients, here 1124 before 1024; the
  // comparison fixes that order too.
  r.lockSynthesis(9113);
  EXPECT_EQ(r.lockBattleId, (std::vector<int>{1124, 1024}));
}

TEST(HybridRecipes, TheRecipeButtonLightsOnceForEachEnabledIngredientsFirstTower) {
  BattleWorld b;
  Own(b, {1071, 1051});
  engine::GameObject& glow = b.plane->TujianEffect->gameObject();
  EXPECT_FALSE(glow.activeSelf());
  b.BuildTower(1044, {0, 0});
  EXPECT_FALSE(glow.activeSelf()) << "not an enabled ingredient";
  b.BuildTower(1074, {0, 0});
  EXPECT_TRUE(glow.activeSelf());
  // The glow is switched off by hand so that a new lighting would show. Without this the second
  // 1074 tower could not be told from the first, since the glow would still be on.
  glow.SetActive(false);
  b.BuildTower(1074, {0, 0});
  EXPECT_FALSE(glow.activeSelf()) << "a second tower of the same ingredient";
  b.BuildTower(1054, {0, 0});
  EXPECT_TRUE(glow.activeSelf()) << "the other ingredient's first tower";
}

TEST(HybridRecipes, APartnerBuiltGetsAMarkerOnEachTowerAndOneBadgeOnlyWithItsRecipe) {
  // The second pass builds the same two level-4 towers without owning their cards, which shows
  // that the level alone brings no hints.
  for (bool enabled : {true, false}) {
    BattleWorld b;
    Own(b, enabled ? std::vector<int>{1071, 1051} : std::vector<int>{1011});
    GameController::Instance->isBuilding = true;
    TowerPersonalProperty* corn = b.BuildTower(1074, {-200, 0});
    EXPECT_TRUE(Markers(b.world).empty()) << "alone it has no partner";
    TowerPersonalProperty* haws = b.BuildTower(1054, {200, 0});
    // The hints are counted after a frame has run, not straight after the second tower is built.
    b.player.Frame();
    EXPECT_EQ(MarkersOn(corn), enabled ? 1 : 0) << enabled;
    EXPECT_EQ(MarkersOn(haws), enabled ? 1 : 0) << enabled;
    EXPECT_EQ(Badges(b.world), enabled ? 1 : 0) << enabled;
    if (!enabled) continue;
    SynthesisHeTip* badge = b.world.FindObjectsOfType<SynthesisHeTip>().front();
    EXPECT_EQ(badge->trans1.get(), &haws->gameObject()) << "the tower built last";
    EXPECT_EQ(badge->trans2.get(), &corn->gameObject());
    // The towers stand at x -200 and x 200 on the same height, so the midpoint is the origin.
    EXPECT_EQ(badge->transform().position(), (engine::Vec3{0, 0, 0})) << "between the two";
  }
}

TEST(HybridRecipes, AThirdPieceOfThePartnerRowHintsOnlyTheFirstMatchingTower) {
  BattleWorld b;
  Own(b, {1071, 1051});
  TowerPersonalProperty* first = b.BuildTower(1074, {-200, 0});
  // A second tower of the same row, built before the partner, competes for the hint. The one built
  // first must win, so three towers end up with two markers and one badge.
  TowerPersonalProperty* second = b.BuildTower(1074, {-200, 300});
  TowerPersonalProperty* haws = b.BuildTower(1054, {200, 0});
  b.player.Frame();
  EXPECT_EQ(MarkersOn(first), 1);
  EXPECT_EQ(MarkersOn(second), 0);
  EXPECT_EQ(MarkersOn(haws), 1);
  EXPECT_EQ(Badges(b.world), 1);
  EXPECT_EQ(b.world.FindObjectsOfType<SynthesisHeTip>().front()->trans2.get(), &first->gameObject());
}

TEST(HybridRecipes, TheHintsGoWhenTheWaveStartsAndTheBadgeWhenATowerGoes) {
  {
    BattleWorld b;
    Own(b, {1071, 1051});
    b.BuildTower(1074, {-200, 0});
    b.BuildTower(1054, {200, 0});
    // Thirty frames, and not one, show that the hints do not run out by themselves.
    b.player.Frames(30);
    EXPECT_EQ(Markers(b.world).size(), 2u) << "they stay while the battle is held";
    GameAction::BeginToBattle.Raise();
    b.player.Frame();
    EXPECT_TRUE(Markers(b.world).empty());
    EXPECT_EQ(Badges(b.world), 0);
  }
  {
    // A new world is needed, since the wave has already started in the one above.
    BattleWorld b;
    Own(b, {1071, 1051});
    TowerPersonalProperty* corn = b.BuildTower(1074, {-200, 0});
    TowerPersonalProperty* haws = b.BuildTower(1054, {200, 0});
    b.player.Frame();
    // Only one of the pair is removed. The other tower still stands, so its marker has to go
    // because its counterpart went, not because its own tower did.
    corn->tower->DestoryTower();
    b.player.Frames(2);
    EXPECT_EQ(Badges(b.world), 0) << "the badge goes with one of its towers";
    EXPECT_EQ(MarkersOn(haws), 0) << "the partner's marker goes with the other marker";
  }
}

// ---- on the build panel, as the player plays it ----

struct RecipePanel : BuildPanelWorld {
  // The line-up holds both 1071 and 1051, so the buff call in the body, made once the base has
  // opened the battle, enables hybrid 2001.
  RecipePanel() : BuildPanelWorld(2, {1011, 1031, 1041, 1051, 1071, 1091, 1111, 1140}) {
    plane->buffManager->GetBuffInTheLevel();
    // Two level-4 ingredients and a plain piece in the tray, as a restored run offers them.
    panel->itemPool->RefreshItemPoolWithDataId({1074, 1054, 1011});
    // The scenarios look for markers and badge straight after construction, so the frame that lets
    // them appear is run here.
    player.Frame();
  }
  // Finds a piece by its row id, in the tray first and then anywhere in the world, which covers
  // pieces on the board. Pieces without a row are passed over, as are destroyed ones in the second
  // search, so a null result after a merge means the ingredient is gone from both places.
  TowersItem* Piece(int row) const {
    for (size_t i = 0; i < TrayCount(); ++i)
      if (TowersItem* p = TrayPiece(i); p && p->m_battleTowersExcelItem && p->m_battleTowersExcelItem->id == row) return p;
    for (TowersItem* p : world.FindObjectsOfType<TowersItem>())
      if (p->m_battleTowersExcelItem && p->m_battleTowersExcelItem->id == row && !p->destroyed()) return p;
    return nullptr;
  }
  // Drags the piece so that its drop point lies on the other piece's, then releases.
  void DragOnto(TowersItem& piece, TowersItem& target) {
    engine::Vec2 from = ScreenCenterOf(piece.towersResParent->gameObject());
    input->PointerDown(from);
    // A short move and a frame start the drag before anything is measured, so the offset below is
    // taken from the piece as it is held.
    engine::Vec2 pointer = from + engine::Vec2{20, 0};
    input->PointerMove(pointer);
    player.Frame();
    // How far the picture lies from the piece's own origin; the drop is aimed by the picture.
    const engine::Vec3 offset = piece.towersResParent->position() - piece.transform().position();
    // Solves pointer + gap + offset = target for the pointer. With a target at (500, 300), an
    // offset of (10, 0) and a gap of (0, 100), the pointer goes to (490, 200).
    pointer = engine::Vec2(target.towersResParent->position()) - engine::Vec2(offset) -
              engine::Vec2(piece.dragEvent->GapPos);
    input->PointerMove(pointer);
    player.Frame();
    input->PointerUp(pointer);
    // The merge is given twenty frames to finish, so callers can look for the result at once.
    player.Frames(20);
  }
};

TEST(HybridRecipeScenario, TheTwoLevelFourIngredientsShowTheirHintsAndADragMergesThemIntoTheHybrid) {
  RecipePanel w;
  ASSERT_TRUE(Recipes().CanSysId(2001)) << "the corn and candied-haws cards are owned";
  TowersItem* corn = w.Piece(1074);
  TowersItem* haws = w.Piece(1054);
  ASSERT_TRUE(corn && haws);
  // Both pieces are still in the tray here, so the hints do not wait for a piece to be placed.
  EXPECT_EQ(Markers(w.world).size(), 2u);
  EXPECT_EQ(Badges(w.world), 1);

  w.DragToCell(*corn, 17);
  w.player.Frames(20);
  ASSERT_TRUE(corn->OnBoard());
  EXPECT_EQ(Badges(w.world), 1) << "the badge follows its towers onto the board";

  // Here the piece from the tray lands on the one on the board, so the merge crosses the two
  // places.
  w.DragOnto(*haws, *corn);
  TowersItem* hybrid = w.Piece(2001);
  ASSERT_NE(hybrid, nullptr) << "the cannon was made";
  EXPECT_EQ(w.Piece(1074), nullptr);
  EXPECT_EQ(w.Piece(1054), nullptr);
  EXPECT_EQ(hybrid->m_battleTowersExcelItem->seatType, SeatType::OneSeat);
  EXPECT_EQ(Badges(w.world), 0) << "its towers are gone";
  EXPECT_TRUE(Markers(w.world).empty());
}

TEST(HybridRecipeScenario, TappingTheBadgeMergesATrayPieceWithABoardPiece) {
  RecipePanel w;
  TowersItem* corn = w.Piece(1074);
  ASSERT_NE(corn, nullptr);
  // Only the corn is moved, which leaves its partner in the tray; the badge now links a board
  // piece with a tray piece.
  w.DragToCell(*corn, 17);
  w.player.Frames(20);
  ASSERT_EQ(Badges(w.world), 1);
  SynthesisHeTip* badge = w.world.FindObjectsOfType<SynthesisHeTip>().front();
  // The tap replaces the drag entirely: neither ingredient is touched between here and the check
  // for the hybrid.
  w.input->Click(ScreenCenterOf(badge->gameObject()));
  w.player.Frames(5);
  TowersItem* hybrid = w.Piece(2001);
  ASSERT_NE(hybrid, nullptr);
  EXPECT_EQ(w.Piece(1074), nullptr);
  EXPECT_EQ(w.Piece(1054), nullptr);
  EXPECT_EQ(Badges(w.world), 0);
}

}  // namespace
