// The battle tower detail pop-up: the stats a piece's card and level row show, the highlighted
// texts and the hybrid name picture, opening on a tap and closing, and the guided first battle's
// two pieces whose close moves the guide on.
#include <gtest/gtest.h>

#include <string>

#include "board/BattleTowerDetailPlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/TowersItem.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/input.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_rect.hpp"
#include "framework/UISpineMono.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/ui_pointer.hpp"

using testing_support::BuildPanelWorld;
using testing_support::ClickPath;
using testing_support::ScreenCenterOf;

namespace {

// Builds table rows in memory and feeds them to the registered pop-up, then compares its text
// fields, sprites and playing animation with literal strings. Card and Row supply the two rows a
// piece needs, and DetailWorld.Show passes them on and runs the frames the opening takes, so a
// test can read a settled pop-up. The stats, text, picture and refill tests call Show directly.
// The others tap a piece or use the guide's entry points, and close through a real click on the
// button.
towersExcelItem Card(int attack, float attackSpeed, float skill, int type = 1, int quality = 2) {
  towersExcelItem c;
  c.id = 1;
  c.Type = type;
  c.Attack = attack;
  c.AttackSpeed = attackSpeed;
  c.SkillValue = skill;
  c.Quality = quality;
  c.DesAttackType = "攻击最前";
  c.skillJieShao = "技能";
  c.DesBuff = "卡牌描述";
  return c;
}

// The default text has no digits, so it brings no highlight markup into tests about other things.
// Composition starts as Normal because Hybrid changes the background; a test that wants it sets it
// afterwards.
battleTowersExcelItem Row(int level, int attack, float num, std::string des = "等级描述") {
  battleTowersExcelItem r;
  r.id = 1;
  r.Name = "粽子将军";
  r.Level = level;
  r.Attack = attack;
  r.Num = num;
  r.Des = std::move(des);
  r.composition = Composition::Normal;
  return r;
}

// Climbs from the object to its root, putting each name in front: "B", then "A/B", then
// "Root/A/B". ClickPath takes such a path from the root.
std::string PathOf(const engine::GameObject& go) {
  std::string path;
  for (const engine::Transform* at = &go.transform(); at; at = at->parent())
    path = at->gameObject().name() + (path.empty() ? "" : "/" + path);
  return path;
}

// A missing graphic or an empty track 0 gives "", so the comparison fails with a readable value
// instead of a null access.
std::string PlayingBackground(const BattleTowerDetailPlane& p) {
  auto* graphic = p.TowerBg->GetComponent<engine::SkeletonGraphic>();
  engine::TrackEntry* track = graphic ? graphic->GetCurrent(0) : nullptr;
  return track ? track->animation().name : "";
}

struct DetailWorld : BuildPanelWorld {
  BattleTowerDetailPlane* detail = nullptr;
  DetailWorld() {
    detail = BattleTowerDetailPlane::Registered();
    EXPECT_NE(detail, nullptr);
  }
  // The pop-up receives addresses, not copies. Temporaries written in the call live until Show
  // returns, which covers the 12 frames of the opening animation.
  void Show(const towersExcelItem& card, const battleTowersExcelItem& row) {
    detail->ShowBattleTowerDetailPlane(&card, &row);
    player.Frames(12);
  }
  // Being active is not enough: the scale must have reached exactly 1, so a pop-up still growing
  // or shrinking does not count as open.
  bool Open() const { return detail->gameObject().activeSelf() && detail->transform().localScale().x == 1; }
};

TEST(BattleTowerDetail, TheStatsFollowTheCardAndTheLevelRowsRaise) {
  struct Case {
    const char* name;
    towersExcelItem card;
    battleTowersExcelItem row;
    const char* attack;
    const char* interval;
    const char* skill;
  };
  // The row's Attack picks the stat raised: 1 and 4 the attack, 2 the interval, 3 the skill; 7
  // touches none. Num 99 is a marker, not an amount: attack becomes 40 x 3 = 120 and skill 20 x 3
  // = 60 at level 3, while the interval goes from 1.5 to 2.25. Otherwise Num counts: 40 + 40 x 0.5
  // = 60, or 1.5 + 0.25 = 1.75. A stat of zero shows "-".
  const Case cases[] = {
      {"level 1: the card's own", Card(40, 1.5f, 0), Row(1, 1, 5), "40", "1.5", "-"},
      {"level 3, attack derived", Card(40, 1.5f, 0), Row(3, 1, 99), "120", "1.5", "-"},
      {"level 2, attack by a factor", Card(40, 1.5f, 0), Row(2, 4, 0.5f), "60", "1.5", "-"},
      {"level 2, factor 99 adds nothing", Card(40, 1.5f, 0), Row(2, 4, 99), "40", "1.5", "-"},
      {"interval raised", Card(40, 1.5f, 0), Row(2, 2, 0.25f), "40", "1.75", "-"},
      {"interval derived", Card(40, 1.5f, 0), Row(3, 2, 99), "40", "2.25", "-"},
      {"a share shows per cent, no raise", Card(40, 1, 0.15f), Row(3, 3, 5), "40", "1", "15%"},
      {"the dumpling adds its raise", Card(0, 0, 20, 104), Row(3, 3, 5), "-", "-", "25"},
      {"a skill derived", Card(40, 1, 20), Row(3, 3, 99), "40", "1", "60"},
      {"another stat raises nothing", Card(40, 1, 20), Row(3, 7, 5), "40", "1", "20"},
  };
  DetailWorld w;
  for (const Case& c : cases) {
    w.Show(c.card, c.row);
    EXPECT_EQ(w.detail->AttackValue->text, c.attack) << c.name;
    EXPECT_EQ(w.detail->CDValue->text, c.interval) << c.name;
    EXPECT_EQ(w.detail->SkillValue->text, c.skill) << c.name;
  }
}

TEST(BattleTowerDetail, TextsTitleAndBackgroundOfAPiece) {
  DetailWorld w;
  towersExcelItem card = Card(40, 1, 0.2f, 1, 2);
  // An empty attack type must show as "-", like a zero stat.
  card.DesAttackType = "";
  // The per cent sign belongs inside the highlight, while the unit after the 3 stays outside it.
  card.DesBuff = "伤害提高20%，持续3秒";
  w.Show(card, Row(2, 1, 5, "2阶：攻击力为基础的2倍"));
  EXPECT_TRUE(w.Open());
  EXPECT_EQ(w.detail->Title->text, "粽子将军");
  EXPECT_EQ(w.detail->AimValue->text, "-");
  EXPECT_EQ(w.detail->SkillTitle->text, "技能");
  EXPECT_EQ(w.detail->DesTextOne->text,
            "伤害提高<color=#028a00><size=65>20%</size></color>，持续<color=#028a00><size=65>3</size></color>秒");
  EXPECT_EQ(w.detail->DesTextTwo->text,
            "<color=#028a00><size=65>2</size></color>阶：攻击力为基础的<color=#028a00><size=65>2</size></color>倍");
  EXPECT_FALSE(w.detail->fiveImage->gameObject().activeSelf());
  EXPECT_EQ(PlayingBackground(*w.detail), "blue") << "quality 2 plays animation 1";
  for (const engine::Ref<engine::Image>& bg : w.detail->ContenBg) {
    ASSERT_NE(bg->sprite, nullptr);
    EXPECT_EQ(bg->sprite->name, "2");
  }

  // Level 5: the level's text moves up, with the name picture of the hybrid it leads to.
  battleTowersExcelItem five = Row(5, 1, 99, "5阶：可与玉米合成装备烤界双骄");
  // The text is cut before "装备": the part in front goes to the first field, replacing the card's
  // description, and the name behind it selects the picture file.
  w.Show(card, five);
  EXPECT_EQ(w.detail->Title->text, "粽子将军5阶");
  EXPECT_EQ(w.detail->DesTextOne->text, "<color=#028a00><size=65>5</size></color>阶：可与玉米合成");
  EXPECT_EQ(w.detail->DesTextTwo->text, "");
  engine::Image& name = *w.detail->fiveImage;
  EXPECT_TRUE(name.gameObject().activeSelf());
  ASSERT_NE(name.sprite, nullptr);
  EXPECT_EQ(name.sprite->path, "Pictures/NewPlanePicture/FiveSprite/Font/烤界双骄");
  EXPECT_EQ(engine::RectOf(name.gameObject()).anchoredPosition(), (engine::Vec2{0, -803}));

  // Still level 5, so only the composition can account for the new background. It must follow the
  // previous Show, which left the picture visible; otherwise the hidden check would prove nothing.
  battleTowersExcelItem hybrid = Row(5, 1, 0, "杂交");
  hybrid.composition = Composition::Hybrid;
  w.Show(card, hybrid);
  EXPECT_EQ(PlayingBackground(*w.detail), "hybrid");
  EXPECT_FALSE(name.gameObject().activeSelf()) << "a text without a hybrid name hides the picture";
}

TEST(BattleTowerDetail, EveryShippedCardShowsItsSkillPicture) {
  DetailWorld w;
  for (const towersExcelItem& card : DataManager::Instance()->towersData.items) {
    w.Show(card, Row(1, 1, 0));
    engine::Image& icon = *w.detail->SkillIcon;
    EXPECT_TRUE(icon.gameObject().activeSelf()) << card.Name << " " << card.SkillIconPath;
    EXPECT_EQ(icon.sprite ? icon.sprite->name : "<none>", card.SkillIconPath) << card.Name;
  }
}

TEST(BattleTowerDetail, ATappedPieceOpensItAndTheCloseButtonShrinksItAway) {
  DetailWorld w;
  EXPECT_FALSE(w.detail->gameObject().activeSelf()) << "hidden from its creation";
  TowersItem* piece = w.TrayPiece(0);
  ASSERT_NE(piece, nullptr);
  w.input->Click(ScreenCenterOf(piece->towersResParent->gameObject()));
  w.player.Frames(12);
  ASSERT_TRUE(w.Open());
  // rfind from position 0 tests for a prefix, because the title may carry a level suffix such as
  // "5阶" after the name.
  EXPECT_EQ(w.detail->Title->text.rfind(piece->m_battleTowersExcelItem->Name, 0), 0u) << w.detail->Title->text;
  EXPECT_TRUE(ClickPath(w.player, PathOf(w.detail->BackBtn->gameObject())));
  EXPECT_TRUE(w.detail->gameObject().activeSelf()) << "it shrinks first";
  w.player.Frames(12);
  EXPECT_FALSE(w.detail->gameObject().activeSelf());
}

TEST(BattleTowerDetail, ARefillWhileClosingKeepsItOpen) {
  DetailWorld w;
  w.Show(Card(40, 1, 0), Row(1, 1, 0));
  w.detail->BackBtnClick();
  // One frame puts the close under way. The 12 frames in the next Show are enough for a close to
  // finish, so a leftover one would have hidden the pop-up by the time Open is read.
  w.player.Frame();
  w.Show(Card(50, 1, 0), Row(1, 1, 0));
  EXPECT_TRUE(w.Open()) << "the close under way does not hide the new piece";
  EXPECT_EQ(w.detail->AttackValue->text, "50");
}

TEST(BattleTowerDetail, TheGuidedPiecesOpenWithTheirRowsAndTheirCloseShowsTheNextStepOnce) {
  struct Case {
    const char* name;
    // A member pointer lets one loop body drive both guided entry points.
    void (BattleTowerDetailPlane::*open)(DargModelPanel*);
    const char* shown;
    const char* title;
    int nextStep;
  };
  for (const Case& c : {Case{"steamed bun", &BattleTowerDetailPlane::ShowBaoZi, "Bottom", "包租婆", 5},
                        Case{"dumpling", &BattleTowerDetailPlane::ShowJiaoZi, "Bottom/BattleBtn", "元宝水饺", 8}}) {
    DetailWorld w;
    NewPlayerGuideManger& guide = *NewPlayerGuideManger::instance;
    int continued = 0;
    guide.SetButtonAction([&] { ++continued; });
    // Hidden beforehand, so finding it active later proves that the guided opening showed it.
    w.panel->transform().Find(c.shown)->gameObject().SetActive(false);
    (w.detail->*c.open)(w.panel);
    w.player.Frames(12);
    EXPECT_TRUE(w.Open()) << c.name;
    EXPECT_EQ(w.detail->Title->text, c.title) << c.name;
    EXPECT_TRUE(w.panel->transform().Find(c.shown)->gameObject().activeSelf()) << c.name;
    // Fires the guide's button directly; the counter set above would rise if its action were still
    // attached.
    guide.anyNext->onClick.Invoke();
    EXPECT_EQ(continued, 0) << c.name << ": the guide's continue actions are removed";

    // Zeroed so that the 5 or 8 read after the click can only come from the close.
    guide.guiteIndex = 0;
    EXPECT_TRUE(ClickPath(w.player, PathOf(w.detail->BackBtn->gameObject()))) << c.name;
    EXPECT_EQ(guide.guiteIndex, c.nextStep) << c.name;
    w.player.Frames(12);
    EXPECT_FALSE(w.detail->gameObject().activeSelf()) << c.name;

    // A second, ordinary piece is closed in the same world. The index staying 0 shows that the
    // guided close left no listener on the button.
    guide.guiteIndex = 0;
    w.Show(Card(1, 1, 0), Row(1, 1, 0));
    EXPECT_TRUE(ClickPath(w.player, PathOf(w.detail->BackBtn->gameObject()))) << c.name;
    EXPECT_EQ(guide.guiteIndex, 0) << c.name << ": the guide listener ran once";
  }
}

}  // namespace
