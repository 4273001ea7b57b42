// The support towers on a real board of the battle screen with the shipped rows: the steamed
// bun's aura and drag preview, the pepper's boosts, the boiled dumpling's coins, and none of
// them ever firing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/tower/PepperBaseBuff.hpp"
#include "battle/buffs/tower/SupportBaseBuffs.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/ShuiJiaoTowerProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"
#include "support/build_phase_fixture.hpp"

namespace {

using engine::Vec3;
using Pos = ZonePool::ItemPos;

// World positions handed to the fixture; every piece made by TrayPiece starts at the first one.
constexpr Vec3 kTrayAt{645, 300, 0};
constexpr Vec3 kSlotAt{1200, 400, 0};

// Rows: zongzi, steamed bun, corn, pepper, boiled dumpling, fish (level 1 pieces).
constexpr int kZongZi = 1011;
constexpr int kBun = 1021;
constexpr int kCorn = 1071;
constexpr int kPepper = 1121;
constexpr int kDumpling = 1991;
constexpr int kFish = 1081;

// The battle screen in its build phase with a line-up of shooting and support cards; pieces
// stand on the board as a restored run puts them, or are dragged there.
struct SupportBoard : testing_support::BuildPhaseWorld {
  // Gives each piece its own name, "0", "1" and so on, within one board.
  int made = 0;

  // Every cell is unlocked up front, so a test may anchor a piece at whichever position it likes.
  // The line-up has eight entries with zeros in the unused places, and some tests overwrite an
  // entry or the whole list before they put pieces down.
  SupportBoard() : BuildPhaseWorld(kTrayAt, kSlotAt) {
    DataManager::Instance()->bagData.BattleTowerItems_id = std::vector<int>{1011, 1021, 1071, 1081, 1121, 1140, 0, 0};
    for (auto& [pos, cell] : pool->GridPointToZoneItem) {
      cell->isUnLock = true;
      cell->SetToItemType();
    }
  }

  // The lookup uses at(), so a position outside the board throws instead of quietly adding an
  // empty cell.
  ZoneItem& Cell(Pos p) const { return *pool->GridPointToZoneItem.at(p); }
  TowersItem& TrayPiece(int rowId) { return MakePiece(rowId, std::to_string(made++), kTrayAt); }
  // Makes a tray piece, drops it on the anchor cell and runs 0.3 s before the tower is read from
  // it. T must be the property class that the row's tower really carries, since the result is used
  // as a T straight after the check.
  template <class T = TowerPersonalProperty>
  T& OnBoard(int rowId, Pos anchor) {
    TowersItem& piece = TrayPiece(rowId);
    piece.ToGreenZone(&Cell(anchor));
    player.Seconds(0.3);
    T* t = dynamic_cast<T*>(piece.tower->GetComponent<TowerPersonalProperty>());
    EXPECT_NE(t, nullptr) << rowId;
    return *t;
  }
  static Tower& TowerOf(TowerPersonalProperty& p) { return *p.GetComponent<Tower>(); }
};

// Shots reported to the damage meter, by tower type.
struct Meter {
  std::vector<int> types;
  HandlerToken token;
  // The handler captures this, so a Meter has to stay where it was built for as long as shots are
  // reported.
  Meter() {
    token = GameAction::TranslateHit.Add([this](int type, int64_t) { types.push_back(type); });
  }
  int Of(int type) const { return int(std::count(types.begin(), types.end(), type)); }
};

// The zongzi above and the corn to the left share an edge with the bun at (2,-3) and get the aura.
// The fish at (1,-2) touches it only at a corner and gets none. The pepper does share an edge, so
// its zero comes from being a support tower and not from its place.
TEST(SupportTowers, TheBunsAuraAddsItsSkillValueToTheShootingTowersNextToItForTheWave) {
  SupportBoard b;
  auto& bun = b.OnBoard<BaoZiTowerProperty>(kBun, {2, -3});
  TowerPersonalProperty& above = b.OnBoard(kZongZi, {2, -2});
  TowerPersonalProperty& left = b.OnBoard(kCorn, {1, -3});
  TowerPersonalProperty& diagonal = b.OnBoard(kFish, {1, -2});
  auto& pepper = b.OnBoard<PepperTowerProperty>(kPepper, {3, -3});
  ASSERT_FLOAT_EQ(bun.SkillValue, 15) << "card 1021's skill value";
  EXPECT_EQ(bun.towerBaseID, 1021);

  b.StartWave();
  EXPECT_FLOAT_EQ(above.baoZiAddAtk, 15);
  EXPECT_FLOAT_EQ(left.baoZiAddAtk, 15);
  EXPECT_FLOAT_EQ(diagonal.baoZiAddAtk, 0);
  EXPECT_FLOAT_EQ(pepper.baoZiAddAtk, 0) << "support towers get no aura";
  // Without critical hits the attack is a fixed number, so it can be compared with atkValue + 15
  // exactly.
  above.CriticalRate = 0;
  EXPECT_FLOAT_EQ(above.CalculateAttackValue(), above.atkValue + 15) << "every shot carries the bonus";

  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(above.baoZiAddAtk, 0);
  EXPECT_FLOAT_EQ(left.baoZiAddAtk, 0);
}

TEST(SupportTowers, APieceCoveringTwoOfTheBunsNeighbourCellsGetsItsBonusTwice) {
  SupportBoard b;
  (*DataManager::Instance()->bagData.BattleTowerItems_id)[6] = 1101;
  b.OnBoard<BaoZiTowerProperty>(kBun, {2, -3});
  // The crab's corner shape anchored at (3,-4) covers (3,-4), the bun's right (3,-3) and its
  // below (2,-4).
  TowerPersonalProperty& crab = b.OnBoard(1101, {3, -4});
  // Guards the setup: if one piece did not fill both cells, the doubled bonus below would prove
  // nothing.
  ASSERT_EQ(b.Cell({3, -3}).towersItem.get(), b.Cell({2, -4}).towersItem.get());
  b.StartWave();
  // The aura is added once per neighbour cell and not once per piece: 2 x 15 = 30. The release has
  // to take both shares back, or 15 would remain after the wave.
  EXPECT_FLOAT_EQ(crab.baoZiAddAtk, 30);
  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(crab.baoZiAddAtk, 0);
}

// The zongzi is the control: its shots show that the wave is running and that targets are in
// reach, so the silence of the three support towers means something.
TEST(SupportTowers, SupportTowersNeverFireWhileTheirNeighboursDo) {
  SupportBoard b;
  b.OnBoard<BaoZiTowerProperty>(kBun, {2, -3});
  b.OnBoard<PepperTowerProperty>(kPepper, {3, -3});
  b.OnBoard<ShuiJiaoTowerProperty>(kDumpling, {1, -3});
  TowerPersonalProperty& zongzi = b.OnBoard(kZongZi, {2, -2});
  zongzi.atkValue = zongzi.baseAtkValue = 0;  // the monsters stay
  b.PlaceMonsters({{1, 0.5f}, {2, 0.2f}, {3, 0.7f}});
  Meter meter;
  b.StartWave();
  GameController::Instance->SetIsPause(false);
  b.player.Seconds(6);
  EXPECT_GT(meter.Of(1), 3) << "the zongzi fires";
  for (int supportType : {2, 12, 104}) EXPECT_EQ(meter.Of(supportType), 0) << supportType;
  // The meter only knows shots that were reported, so the towers' own bullet reference is checked
  // as well. Empty cells are skipped; a piece covering several cells would merely be checked more
  // than once.
  for (const auto& [pos, cell] : b.pool->GridPointToZoneItem) {
    TowersItem* piece = cell->towersItem.get();
    TowerPersonalProperty* t = piece ? piece->tower->GetComponent<TowerPersonalProperty>() : nullptr;
    if (t && t->IsSupportTower()) {
      EXPECT_EQ(t->bullectGo.get(), nullptr) << t->gameObject().name();
    }
  }
}

TEST(SupportTowers, DraggingABunShowsMarkersOnItsFutureNeighboursOnlyAndDroppingClearsThem) {
  SupportBoard b;
  TowerPersonalProperty& zongzi = b.OnBoard(kZongZi, {2, -2});
  TowerPersonalProperty& corn = b.OnBoard(kCorn, {4, -4});
  TowerPersonalProperty& pepper = b.OnBoard(kPepper, {1, -3});
  TowersItem& bun = b.TrayPiece(kBun);
  // A tower carries its marker in upbuff, so a null reference there means that no marker is shown.
  auto marked = [&](TowerPersonalProperty& t) { return bool(SupportBoard::TowerOf(t).upbuff); };

  // The board reports the cell under the position the piece had before a move: each spot is
  // moved to twice.
  auto hover = [&](TowersItem& piece, Pos at) {
    b.MoveTo(piece, b.Cell(at).transform().position());
    b.MoveTo(piece, b.Cell(at).transform().position());
  };
  b.Lift(bun);
  hover(bun, {2, -3});
  EXPECT_TRUE(marked(zongzi)) << "above the hovered cell";
  EXPECT_FALSE(marked(corn)) << "far away";
  EXPECT_FALSE(marked(pepper)) << "support towers show no marker";

  // Over (4,-3) the corn at (4,-4) is directly below the bun, while the zongzi at (2,-2) is no
  // longer next to it. One move therefore has to clear one marker and set another.
  hover(bun, {4, -3});
  EXPECT_FALSE(marked(zongzi)) << "the old neighbour's marker goes";
  EXPECT_TRUE(marked(corn));

  // Going back shows that a cleared marker can return, and it leaves one in place for the drop to
  // clear.
  hover(bun, {2, -3});
  EXPECT_TRUE(marked(zongzi));
  b.Release();
  EXPECT_FALSE(marked(zongzi));
  EXPECT_FALSE(marked(corn));

  // Another piece dragged next to the zongzi shows nothing.
  TowersItem& fish = b.TrayPiece(kFish);
  // The cell (3,-2) is directly right of the zongzi, so a bun held there would be its neighbour.
  // The missing marker is thus due to the kind of piece dragged.
  b.Lift(fish);
  hover(fish, {3, -2});
  EXPECT_FALSE(marked(zongzi));
  b.Release();
}

// The pepper boosts one tower after another: a period of the pepper's cooldown apart, for 8.1 s.
struct PepperBoard : SupportBoard {
  PepperTowerProperty* pepper = nullptr;
  TowerPersonalProperty* zongzi = nullptr;

  // The zongzi stands two columns and two rows from the pepper, so the boost cannot depend on
  // being neighbours. As the only shooting tower it is the one candidate for every pick, which
  // makes the pick predictable. Its zero attack keeps the single monster alive as a target.
  PepperBoard() {
    pepper = &OnBoard<PepperTowerProperty>(kPepper, {2, -3});
    zongzi = &OnBoard(kZongZi, {0, -1});
    zongzi->atkValue = zongzi->baseAtkValue = 0;
    PlaceMonsters({{1, 0.5f}});
  }
  // Finds the pepper's boost buff by type among its tower buffs; the result is null when there is
  // none, and callers use it without a check.
  PepperBaseBuff* Boosts() const {
    for (auto& b : pepper->towersBuffs)
      if (auto* p = dynamic_cast<PepperBaseBuff*>(b.get())) return p;
    return nullptr;
  }
  // Markers of the pepper in the effect pool.
  int Markers() const {
    int n = 0;
    for (engine::Transform* t : GameController::Instance->EffectPool->children())
      if (t->gameObject().name().find("人参增益") != std::string::npos) ++n;
    return n;
  }
  void Go() {
    StartWave();
    GameController::Instance->SetIsPause(false);
  }
};

TEST(SupportTowers, APepperBoostsATowerAtItsFirstTickAndTheBoostEndsAfterEightPointOneSeconds) {
  PepperBoard b;
  ASSERT_FLOAT_EQ(b.pepper->addSpeedValue, 0.4f) << "card 1121's skill value";
  b.pepper->attackCD = 20;  // no second pick while the first boost runs
  b.Go();
  b.player.Frame();
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0.4f);
  EXPECT_EQ(b.Markers(), 1);
  // The steps lie on both sides of the end: the first frame plus 7.9 s is still short of 8.1 s,
  // and the next 0.3 s goes past it.
  b.player.Seconds(7.9);
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0.4f) << "still boosted at 8.0 s";
  b.player.Seconds(0.3);
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0) << "ended at 8.1 s";
  // The marker is counted a frame after the boost has ended, which gives its removal time to take
  // effect.
  b.player.Frame();
  EXPECT_EQ(b.Markers(), 0);
}

TEST(SupportTowers, APeppersBoostIsItsCardsSkillValueWhateverThePiecesLevel) {
  struct Case {
    // The card is what the line-up holds and the row is the piece on the board; the two differ in
    // the second case. There the expected boost is the card's 0.54, where the piece's own value
    // would give 0.84.
    int card;
    int row;
    float boost;  // the card's skill value; the level-4 piece's own is 0.3 more
  };
  for (const Case& c : {Case{1121, 1121, 0.4f}, Case{1128, 1124, 0.54f}}) {
    SupportBoard b;
    DataManager::Instance()->bagData.BattleTowerItems_id = std::vector<int>{1011, c.card, 1140, 0, 0, 0, 0, 0};
    auto& pepper = b.OnBoard<PepperTowerProperty>(c.row, {2, -3});
    TowerPersonalProperty& zongzi = b.OnBoard(kZongZi, {0, -1});
    pepper.attackCD = 20;  // one pick only
    b.PlaceMonsters({{1, 0.5f}});
    b.StartWave();
    GameController::Instance->SetIsPause(false);
    b.player.Frame();
    EXPECT_FLOAT_EQ(pepper.addSpeedValue, c.boost) << c.row;
    EXPECT_FLOAT_EQ(zongzi.renShenAddSpeed, c.boost) << c.row;
  }
}

TEST(SupportTowers, APickedAgainTowerOnlyRestartsItsBoostAndABoostedTowerFiresFaster) {
  PepperBoard b;
  // The 3 s between picks is shorter than the 8.1 s of a boost, so each new pick finds the last
  // boost still running.
  ASSERT_FLOAT_EQ(b.pepper->attackCD, 3.0f);
  const float cd = b.zongzi->attackCD;
  b.Go();
  std::vector<double> shots;
  engine::GameObject* last = nullptr;
  for (int f = 0; f < 12 * 60; ++f) {
    b.player.Frame();
    // A shot is noticed when the tower's bullet reference changes to another object, and its game
    // time is noted.
    if (b.zongzi->bullectGo.get() && b.zongzi->bullectGo.get() != last) {
      last = b.zongzi->bullectGo.get();
      shots.push_back(b.world.time().time);
    }
  }
  // The only shooting tower is picked every 3 s: its boost never runs out, with one marker.
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0.4f);
  // Picks about every 3 s over 12 s leave one entry, so a repeated pick does not add a second
  // boost. The speed would otherwise rise to 0.8 and beyond.
  EXPECT_EQ(b.Boosts()->hitItems.size(), 1u);
  EXPECT_EQ(b.Markers(), 1);
  ASSERT_GE(shots.size(), 4u);
  // The boost is taken off the cooldown in seconds: a cooldown of 1.5 s would give gaps of 1.1 s.
  // The loop leaves out the first gap, and the four shots demanded above ensure that at least two
  // gaps are compared.
  for (size_t i = 2; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], cd - 0.4f, 0.05) << i;
  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0);
}

TEST(SupportTowers, ThePeppersPickedBuffsGiveCritExtraHitsAndWaveLongBoosts) {
  PepperBoard b;
  b.pepper->attackCD = 20;
  b.pepper->chanceBuffIDs = {9111, 9112, 9114};
  b.zongzi->renshenIsAddCritical = 0.3f;  // another bonus, lost when the boost ends
  b.Go();
  b.player.Frame();
  // The pepper sets this value and does not add to it: 0.3 becomes 0.1, not 0.4.
  EXPECT_FLOAT_EQ(b.zongzi->renshenIsAddCritical, 0.1f);
  EXPECT_EQ(std::count(b.zongzi->chanceBuffIDs.begin(), b.zongzi->chanceBuffIDs.end(), 9112), 1);
  // Twelve seconds is past the normal 8.1 s but short of the 20 s cooldown, so a boost still
  // present cannot come from a second pick.
  b.player.Seconds(12);
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0.4f) << "9114: the boost lasts the wave";
  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0);
  EXPECT_FLOAT_EQ(b.zongzi->renshenIsAddCritical, 0);
  EXPECT_EQ(std::count(b.zongzi->chanceBuffIDs.begin(), b.zongzi->chanceBuffIDs.end(), 9112), 0);
}

TEST(SupportTowers, APepperWithNoShootingTowerRunsItsTimerAndBoostsNothing) {
  SupportBoard b;
  auto& pepper = b.OnBoard<PepperTowerProperty>(kPepper, {2, -3});
  auto& bun = b.OnBoard<BaoZiTowerProperty>(kBun, {2, -2});
  b.StartWave();
  GameController::Instance->SetIsPause(false);
  // Seven seconds covers more than two of the pepper's 3 s periods, so picking from no candidates
  // happens repeatedly and must leave the bun alone.
  b.player.Seconds(7);
  EXPECT_FLOAT_EQ(bun.renShenAddSpeed, 0);
  auto* boosts = dynamic_cast<PepperBaseBuff*>(pepper.towersBuffs.front().get());
  ASSERT_NE(boosts, nullptr);
  EXPECT_TRUE(boosts->hitItems.empty());
}

TEST(SupportTowers, APepperTakenOffMidWaveEndsItsBoosts) {
  PepperBoard b;
  b.Go();
  b.player.Frame();
  ASSERT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0.4f);
  b.world.Destroy(&b.pepper->gameObject());
  // The destroyed tower needs a frame before its boost is released, and the marker is checked one
  // frame later still.
  b.player.Frame();
  EXPECT_FLOAT_EQ(b.zongzi->renShenAddSpeed, 0);
  b.player.Frame();
  EXPECT_EQ(b.Markers(), 0);
}

TEST(SupportTowers, TheDumplingPaysItsSkillValueInCoinsAtEachWavesEnd) {
  SupportBoard b;
  auto& first = b.OnBoard<ShuiJiaoTowerProperty>(kDumpling, {2, -3});
  auto& second = b.OnBoard<ShuiJiaoTowerProperty>(1992, {3, -3});
  EXPECT_FLOAT_EQ(first.SkillValue, 5);
  EXPECT_FLOAT_EQ(second.SkillValue, 10) << "a level-2 piece doubles it";
  const int before = b.plane->coinNum;
  b.StartWave();
  EXPECT_EQ(b.plane->coinNum, before) << "nothing at the start";
  // The payout comes with the return to building: 5 + 10 = 15. The second wave brings the total to
  // 30, which shows that it is paid per wave and not just once.
  b.ReturnToBuilding();
  EXPECT_EQ(b.plane->coinNum, before + 15);
  b.StartWave();
  b.ReturnToBuilding();
  EXPECT_EQ(b.plane->coinNum, before + 30);
}

TEST(SupportTowers, ADumplingCoinValueIsTruncated) {
  SupportBoard b;
  auto& dumpling = b.OnBoard<ShuiJiaoTowerProperty>(kDumpling, {2, -3});
  b.StartWave();
  // The value is changed after the wave has started, so the payout must read it at the wave's end.
  // 30.9 pays 30, where rounding would pay 31.
  dumpling.SkillValue = 30.9f;
  const int before = b.plane->coinNum;
  b.ReturnToBuilding();
  EXPECT_EQ(b.plane->coinNum, before + 30);
}

TEST(SupportTowers, TheQilinBuffCarriesTwoThousandSixOnlyDuringBattle) {
  SupportBoard b;
  TowerPersonalProperty& t = b.OnBoard(kZongZi, {2, -3});
  t.chanceBuffIDs = {2006, 1004};
  std::unique_ptr<ITowersBuffBase> q = GameStatic::GetBuffClass(9051);
  ASSERT_NE(q, nullptr);
  // The buff is applied and released by hand, without a wave. Applying it appends a second 2006 to
  // the tower's list.
  q->BuffToTowers(&t, 0);
  EXPECT_EQ(t.chanceBuffIDs, (std::vector<int>{2006, 1004, 2006}));
  q->ReleaseBuff();
  // Release removes a single 2006, the first one found. The appended one stays at the end, so the
  // count is right again although the order has changed.
  EXPECT_EQ(t.chanceBuffIDs, (std::vector<int>{1004, 2006}));
}

}  // namespace
