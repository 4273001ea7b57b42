// The damage meter: totals per tower type from the reported hits, critical hits by magnitude,
// the number's short form, the rows re-sorted at most once a second with their bars and frames,
// the statistics window, and a second battle that never reaches the first one's meter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/TranslateManger.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "engine/log.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"

using testing_support::BattleWorld;

namespace {

struct MeterWorld : BattleWorld {
  // The tests report hits by hand through the event, so the battle is opened but, in most of them,
  // no tower is built.
  MeterWorld() { OpenBattle(2, {1011, 1021, 1031, 1041, 1051}); }
  // Goes through the same event the meter listens to, so the handler is tested along with the
  // sums. A negative value stands for a critical hit.
  void Hit(int type, int64_t value) { GameAction::TranslateHit.Raise(type, value); }
  // The rows as the window lists them: tower type and the number shown.
  std::vector<std::pair<int, std::string>> Shown() const {
    std::vector<std::pair<int, std::string>> out;
    // The children's order is the order on screen, so reading the rows this way is what lets the
    // tests see a re-sort.
    for (engine::Transform* child : plane->translateDataPar->children()) {
      auto* row = child->gameObject().GetComponent<TranslateItem>();
      // A child without a TranslateItem is no row, and a destroyed one may still hang under the
      // parent.
      if (!row || row->destroyed()) continue;
      int type = 0;
      // The type is found backwards, by looking for the row in the meter's dictionary. A row that
      // is missing there is listed with type 0, which makes the comparison in the test fail
      // visibly.
      for (const auto& [t, ref] : plane->translateItemDic)
        if (ref.get() == row) type = t;
      out.emplace_back(type, row->text->text);
    }
    return out;
  }
  // at() throws for a type that has not been hit, where operator[] would add an empty entry to the
  // meter's own dictionary.
  TranslateItem& Row(int type) const { return *plane->translateItemDic.at(type); }
};

TEST(DamageMeter, TheNumberShowsTheTotalOrItsTenThousandsWithOneDecimal) {
  struct Case {
    int64_t value;
    const char* shown;
  };
  // 10000 is the first value in the short form. 12345 is 1.2345 ten-thousands and shows 1.2W;
  // 123456 shows 12.3W.
  for (const Case& c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "1.0W"}, Case{12345, "1.2W"}, Case{123456, "12.3W"}})
    EXPECT_EQ(TranslateItem::ValueText(c.value), c.shown) << c.value;
}

TEST(DamageMeter, TotalsPerTowerAreSummedByMagnitudeAndSortedOnceASecondLargestFirst) {
  MeterWorld w;
  w.Hit(1, 100);
  // The magnitude is added, so the total is 100 + 300 = 400; adding the signed value would give
  // -200.
  w.Hit(1, -300);  // a critical hit
  EXPECT_EQ(w.Shown(), (std::vector<std::pair<int, std::string>>{{1, "400"}}));
  w.Hit(2, 900);
  // Half the waiting second passes, so the hit on type 3 below arrives while a re-sort is already
  // pending.
  w.player.Seconds(0.5);
  w.Hit(3, 9999);
  EXPECT_EQ(w.Shown(), (std::vector<std::pair<int, std::string>>{{1, "400"}, {2, "900"}, {3, "9999"}}))
      << "new types join at the end and numbers change at once";
  // Brings the time since the first hit to 1.1 seconds. The second counts from that hit and is not
  // started over by later ones.
  w.player.Seconds(0.6);
  EXPECT_EQ(w.Shown(), (std::vector<std::pair<int, std::string>>{{3, "9999"}, {2, "900"}, {1, "400"}}))
      << "the re-sort a second after the first hit";
  // The flag is down again after the re-sort, so the next hit can begin a new wait.
  EXPECT_FALSE(w.plane->isRefing);

  w.Hit(1, 20000);
  w.player.Seconds(0.5);
  EXPECT_EQ(w.Shown().front().first, 3) << "the order waits for the next re-sort";
  w.player.Seconds(0.6);
  EXPECT_EQ(w.Shown().front(), (std::pair<int, std::string>{1, "2.0W"}));
  // The exact total is kept beside the rounded text: 400 + 20000 shows as 2.0W but is stored as
  // 20400.
  EXPECT_EQ(w.plane->translateManger->dic.at(1).hitValue, 20400);
}

TEST(DamageMeter, BarsAreProportionalToTheLeaderWithPicturesByPlaceAndFramesByQuality) {
  MeterWorld w;
  const int64_t totals[] = {1000, 800, 600, 400, 200};
  // 105 is the hybrid tower; the others are ordinary types.
  const int types[] = {1, 2, 3, 4, 105};
  // Reported smallest first, so the rows arrive in the reverse of the wanted order and the places
  // below can only come from the re-sort.
  for (int i = 4; i >= 0; --i) w.Hit(types[i], totals[i]);
  w.player.Seconds(1.1);
  ASSERT_EQ(w.Shown().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    TranslateItem& row = w.Row(types[i]);
    EXPECT_EQ(row.transform().GetSiblingIndex(), i);
    // The leader's total is the full width: 800 against 1000 gives a scale of 0.8, and the leader
    // itself 1.
    EXPECT_FLOAT_EQ(row.image->transform().localScale().x, float(totals[i]) / 1000) << i;
    // Places 0 and 1 share the first picture, 2 and 3 the second, and place 4 has the third.
    const int picture = i < 2 ? 0 : i < 4 ? 1 : 2;
    EXPECT_EQ(row.image->sprite, w.plane->barSprites[size_t(picture)]) << i;
  }
  // The frame of the card's quality; a hybrid, which has no card, shows quality 4 and its piece's icon.
  engine::Image* hybridFrame = w.Row(105).transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  engine::Image* hybridIcon = w.Row(105).transform().GetChild(1)->gameObject().GetComponent<engine::Image>();
  // Qualities count from 1 and the sprite list from 0, so quality 4 is entry 3.
  EXPECT_EQ(hybridFrame->sprite, w.plane->sprites[3]);
  ASSERT_NE(hybridIcon->sprite, nullptr);
  EXPECT_EQ(hybridIcon->sprite->name, "ym5_360");
  engine::Image* cardFrame = w.Row(1).transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  // The expected frame is taken from the quality the meter itself looked up, so the test holds
  // whatever quality the card of type 1 has.
  EXPECT_EQ(cardFrame->sprite, w.plane->sprites[size_t(w.plane->translateManger->towerQuality.at(1) - 1)]);
}

TEST(DamageMeter, AHitOfATypeNeitherTableListsIsLoggedAndShowsNoRow) {
  MeterWorld w;
  engine::log::Capture cap;
  w.Hit(4242, 50);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "4242"));
  EXPECT_TRUE(w.Shown().empty());
}

TEST(DamageMeter, TheStatisticsButtonTogglesTheWindowAndItsCloseButtonClosesIt) {
  MeterWorld w;
  engine::GameObject& window = *w.plane->tranlateGame;
  // The button's first child is shown while the window is closed and hidden while it is open, so
  // each step checks both together.
  engine::GameObject& mark = w.plane->translateBut->transform().GetChild(0)->gameObject();
  EXPECT_FALSE(window.activeSelf());
  w.plane->translateBut->onClick.Invoke();
  EXPECT_TRUE(window.activeSelf());
  EXPECT_FALSE(mark.activeSelf());
  w.plane->translateBut->onClick.Invoke();
  EXPECT_FALSE(window.activeSelf());
  EXPECT_TRUE(mark.activeSelf());
  w.plane->translateBut->onClick.Invoke();
  // The window was just reopened, so closing it by its own button must lead to the same state as
  // the toggle.
  w.plane->closeTransPlane->onClick.Invoke();
  EXPECT_FALSE(window.activeSelf());
  EXPECT_TRUE(mark.activeSelf());
  std::vector<std::string> stats;
  // Other events may have been sent while the battle opened; comparing from position 0 keeps the
  // names that begin with this prefix.
  for (const std::string& e : testing_support::SentEventNames())
    if (e.rfind("UI_Statistics", 0) == 0) stats.push_back(e);
  // Four clicks, four events: both ways of closing send the same name.
  EXPECT_EQ(stats, (std::vector<std::string>{"UI_Statistics_Open", "UI_Statistics_Close", "UI_Statistics_Open",
                                             "UI_Statistics_Close"}));
}

TEST(DamageMeter, ANewRunEmptiesTheMeter) {
  MeterWorld w;
  w.Hit(1, 500);
  w.player.Seconds(1.1);
  // Opens a run again in the same world after a row and a total exist, so there is something to
  // empty.
  w.OpenBattle(2, {1011});
  w.player.Frame();
  EXPECT_TRUE(w.Shown().empty());
  EXPECT_TRUE(w.plane->translateManger->dic.empty());
  // A total carried over from the earlier run would show 507 here.
  w.Hit(1, 7);
  EXPECT_EQ(w.Shown(), (std::vector<std::pair<int, std::string>>{{1, "7"}}));
}

// The first battle's meter is gone with its screen; the second battle's hits reach only the
// second meter, and the event keeps no handler of the first.
TEST(DamageMeter, ASecondBattleInTheSameRunNeverCallsTheFirstOnesMeter) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  DesertBattlePlane* first = b.plane;
  // Taken while the first meter is listening. The same number in the second battle means one
  // handler left and one came.
  const size_t listeners = GameAction::TranslateHit.size();
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 700});
  ASSERT_NE(tower, nullptr);
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // The first meter must really have received a hit, or its later silence would prove nothing.
  ASSERT_TRUE(b.player.RunUntil([&] { return first->translateManger->dic.contains(1); }, 900)) << "the tower hits";
  b.plane->ExitBattle();
  // Leaving takes some frames. The wait ends when a plane other than the first is registered; the
  // first is merely compared by address from here on.
  ASSERT_TRUE(b.player.RunUntil(
      [&] {
        DesertBattlePlane* p = DesertBattlePlane::Registered();
        return p && p != first;
      },
      600));
  b.player.Seconds(2.5);
  b.board = nullptr;  // it went with the first scene
  b.OpenBattle(1, {1011});
  ASSERT_NE(b.plane, first);
  // A handler left behind by the first meter would make this one larger than before.
  EXPECT_EQ(GameAction::TranslateHit.size(), listeners) << "the first meter's handler went with it";
  GameController::Instance->SetGameover(false);
  GameController::Instance->isBuilding = true;
  b.BuildTower(1011, {0, 700});
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  ASSERT_TRUE(b.player.RunUntil([&] { return b.plane->translateManger->dic.contains(1); }, 900));
  // One tower type has hit, so one row is expected even after many hits.
  EXPECT_EQ(b.plane->translateItems.size(), 1u);
}

}  // namespace
