// Health bars over the monsters and the flying damage numbers of the battle screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/effects/HitHpBarFly.hpp"
#include "battle/effects/HpBar.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/TextColor.hpp"
#include "framework/GameController.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Fixture with one monster standing at (100, 200) and a scatter-free flight, so the expected
// positions of bars and numbers can be worked out by hand from that point.
class Numbers : public ::testing::Test {
 protected:
  Numbers() {
    b.OpenBattle(1, {1011});
    // No sideways scatter, one unit of height per unit of rise.
    NewPlayerGuideManger::instance->widthRation = 0;
    NewPlayerGuideManger::instance->lengthRatio = 1;
    m = b.PlaceMonsters({{0, 0.0f}})[0];
    m->transform().SetPosition({100, 200});
  }

  // Only the active numbers, meaning those already released to fly. Made() also counts the hidden
  // ones, so the difference between the two is what still waits.
  std::vector<HitHpBarFly*> Shown() const {
    std::vector<HitHpBarFly*> out;
    for (engine::Transform* t : b.plane->hitHpBarPar->children())
      if (auto* f = t->gameObject().GetComponent<HitHpBarFly>(); f && t->gameObject().activeSelf()) out.push_back(f);
    return out;
  }
  int Made() const {
    int n = 0;
    for (engine::Transform* t : b.plane->hitHpBarPar->children()) n += t->gameObject().GetComponent<HitHpBarFly>() != nullptr;
    return n;
  }

  BattleWorld b;
  MonsterPic* m = nullptr;
};

TEST_F(Numbers, EveryMonsterHasABarOverItFilledFromTheWavesHealth) {
  // A second queue built by hand with a health factor of 1.1, so that a bar filled from the plain
  // item health would be told apart from one filled from the wave's health.
  auto second = std::make_shared<MonsterQueue>("101", b.plane->monsterPath, b.plane->monsterPar.get(), b.plane, "1",
                                               1.1f, 1.0f);
  second->StarCreatMonster();
  MonsterPic* next = second->perMonster.front().get();
  ASSERT_NE(next, nullptr);
  HpBar* bar = next->hpBar.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->transform().parent(), &next->transform());
  // The scaled health is cut to a whole number: an item health of 55 would give 60.5 and a full
  // bar of 60.
  EXPECT_EQ(bar->maxHp, int(1.1f * float(next->item.HP)));
  EXPECT_FLOAT_EQ(bar->hpbar->fillAmount(), 1);

  HpBar* mine = m->hpBar.get();
  ASSERT_NE(mine, nullptr);
  mine->UpdateMove();
  // The bar sits 50 units above its monster, at 200 + 50.
  EXPECT_EQ(mine->transform().position(), (engine::Vec3{100, 250, 0}));
  // Without defence the whole 30 comes off, and a fill of 0.7 then means 30 lost out of a full
  // 100.
  m->defense = 0;
  m->Hit(30);
  EXPECT_FLOAT_EQ(mine->hpbar->fillAmount(), 0.7f);
}

TEST_F(Numbers, TheFillIsTheHealthOverTheBarsFullAndStaysWithinEmptyAndFull) {
  HpBar* bar = m->hpBar.get();
  bar->Show(100);
  struct Case {
    int hp;
    float fill;
  };
  // With a full bar of 100, 50 gives 0.5, while -5 and 150 would give -0.05 and 1.5 and are held
  // at 0 and 1.
  for (const Case& c : {Case{50, 0.5f}, Case{-5, 0}, Case{150, 1}, Case{0, 0}}) {
    bar->UpdateUI(c.hp);
    EXPECT_FLOAT_EQ(bar->hpbar->fillAmount(), c.fill) << c.hp;
  }
  // A full value of zero cannot be divided by, so this case has a fixed result of its own.
  bar->Show(0);
  bar->UpdateUI(10);
  EXPECT_FLOAT_EQ(bar->hpbar->fillAmount(), 1) << "a bar shown with no health stays whole while health is left";
}

TEST_F(Numbers, TheBarGoesWithItsMonstersRemoval) {
  // Taken before the removal, because the monster's own pointers should not be relied on
  // afterwards.
  engine::Ref<engine::GameObject> bar = &m->hpBar->gameObject();
  m->Des();
  b.player.Frame();
  EXPECT_FALSE(bar.get());
}

TEST_F(Numbers, NumbersWaitHiddenAndAreReleasedOneAFrame) {
  GameController::Instance->SetIsPause(true);  // they fly while the battle is paused too
  for (int v : {10, 20, 30}) b.plane->EnqueueHpTextCommend(v, m);
  // The number objects are created at once when queued, but stay inactive until their turn.
  EXPECT_EQ(Made(), 3);
  EXPECT_TRUE(Shown().empty());
  b.player.Frame();
  ASSERT_EQ(Shown().size(), 1u);
  // Released in the order they were queued: 10 comes first although 30 was the last one in.
  EXPECT_FLOAT_EQ(Shown()[0]->value, 10);
  EXPECT_EQ(Shown()[0]->gameObject().GetComponent<engine::Text>()->text, "-10");
  b.player.Frame();
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(Numbers, ANumberRisesSwellsAndShrinksAndIsGoneOneSecondOfGameTimeAfterItsFlight) {
  // The flight is timed in game time, so the waits are divided by the speed: the first check comes
  // after 0.48 s at speed 1 and after 0.24 s at speed 2. Each pass ends with its number gone,
  // which is why the next one can expect exactly one shown.
  for (float speed : {1.0f, 2.0f}) {
    GameController::Instance->gameSpeed = speed;
    b.plane->EnqueueHpTextCommend(25, m);
    b.player.Frame();
    ASSERT_EQ(Shown().size(), 1u);
    HitHpBarFly* n = Shown()[0];
    engine::Ref<engine::GameObject> alive = &n->gameObject();
    b.player.Seconds(0.48 / speed);
    // The end of the first rise: 2 x 50 over the monster, at 2 / 1.6 of its size.
    EXPECT_NEAR(n->transform().position().y, 300, 1) << speed;
    EXPECT_NEAR(n->transform().localScale().x, 1.25f, 0.01f) << speed;
    // Then a second rise, to 2 x 40 + 100 over it, while it shrinks.
    b.player.Seconds(0.38 / speed);
    EXPECT_GT(n->transform().position().y, 350) << speed;
    // The ceiling is 200 + 80 + 100 = 380; the extra 0.01 allows for float rounding.
    EXPECT_LE(n->transform().position().y, 200 + 2 * 40 + 100 + 0.01f) << speed;
    EXPECT_LT(n->transform().localScale().x, 1.0f) << speed;
    EXPECT_TRUE(alive.get()) << speed;
    // The waits add up to 0.86 s of game time before this step and 1.06 s after it, on either side
    // of the one second a number lives.
    b.player.Seconds(0.2 / speed);
    EXPECT_FALSE(alive.get()) << speed;
  }
}

TEST_F(Numbers, ANumberFollowsItsMonsterAndFliesOnFromWhereItLastWasWhenTheMonsterIsGone) {
  b.plane->EnqueueHpTextCommend(25, m);
  b.player.Frame();
  HitHpBarFly* n = Shown()[0];
  b.player.Seconds(0.2);
  // Moved in mid-flight. With no sideways scatter the number's x must equal the monster's new x on
  // the next frame.
  m->transform().SetPosition({400, 200});
  b.player.Frame();
  EXPECT_FLOAT_EQ(n->transform().position().x, 400);
  m->Des();  // handed back: it stands at the factory's origin until it is gone
  b.player.Frame();
  // The number keeps the last position it saw, 400, instead of jumping to where the removed
  // monster now stands.
  EXPECT_FLOAT_EQ(n->transform().position().x, 400);
  b.player.Seconds(0.3);
  EXPECT_FLOAT_EQ(n->transform().position().x, 400);
  EXPECT_GT(n->transform().position().y, 300);
}

TEST_F(Numbers, ABacklogOfMoreThanFortyIsDroppedWithItsObjects) {
  for (int i = 0; i < 42; ++i) b.plane->EnqueueHpTextCommend(i, m);
  // Called directly instead of through a frame: with 42 waiting, one call takes the first number
  // and empties the rest of the queue.
  b.plane->CreatHitText();
  EXPECT_TRUE(b.plane->hitText.empty());
  b.player.Frame();
  EXPECT_EQ(Made(), 1) << "only the number taken flies; the dropped ones are not left hidden";
  EXPECT_EQ(Shown().size(), 1u);
}

TEST_F(Numbers, TypedNumbersTakeTheirLookAndOnlyTheOtherKindsTheGradient) {
  struct Case {
    int type;
    engine::Color color;
    int fontSize;
    bool gradient;
  };
  // Types 1 to 3 have a flat look, while 4 and 0 get size 40, white text and the gradient, so 0
  // stands here for a type without a look of its own.
  const Case cases[] = {{3, {1, 0, 0, 1}, 40, false},
                        {2, engine::Color::white(), 30, false},
                        {1, {0.3764706f, 1, 0.33333334f, 1}, 30, false},
                        {4, engine::Color::white(), 40, true},
                        {0, engine::Color::white(), 40, true}};
  for (const Case& c : cases) {
    b.plane->EnqueueHpTextCommend(7, m, c.type);
    // The newest entry is read straight from the queue, since the number is still hidden and not
    // yet flying.
    engine::GameObject& number = b.plane->hitText.back().fly->gameObject();
    engine::Text* text = number.GetComponent<engine::Text>();
    EXPECT_EQ(text->text, "-7") << c.type;
    EXPECT_EQ(text->color, c.color) << c.type;
    EXPECT_EQ(text->fontSize, c.fontSize) << c.type;
    TextColor* gradient = number.GetComponent<TextColor>();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->enabled(), c.gradient) << c.type;
    // The drawn glyphs once shown: flat in the text's colour, or running from the bottom colour up.
    number.SetActive(true);
    std::vector<engine::UIVertex> mesh = text->GetMesh();
    ASSERT_FALSE(mesh.empty());
    // The comparison must be true exactly when a gradient is expected, so a flat number drawn in
    // the gradient's bottom colour fails as well.
    EXPECT_EQ(mesh.front().color == gradient->bottomColor, c.gradient) << c.type;
  }
  // An untyped number keeps the plain look.
  b.plane->EnqueueHpTextCommend(7, m);
  EXPECT_FALSE(b.plane->hitText.back().fly->gameObject().GetComponent<TextColor>()->enabled());
}

}  // namespace
