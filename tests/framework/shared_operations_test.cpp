// The small shared operations of the global game state: the centre of a group of nodes, the
// width of a text in an element's font, and the seconds component of a time span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameStatic.hpp"
#include "support/services_fixture.hpp"

namespace {

using SharedOperations = ServicesTest;

TEST_F(SharedOperations, TheCentreTakesTheMeanWorldXAndZAndTheFirstNodesY) {
  engine::GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({100, 1000, 0});
  engine::GameObject& a = world.CreateObject("A", &parent.transform());
  engine::GameObject& b = world.CreateObject("B", &parent.transform());
  engine::GameObject& c = world.CreateObject("C");
  a.transform().SetLocalPosition({0, 10, 3});  // world (100, 1010, 3)
  b.transform().SetLocalPosition({60, -5, 6});  // world (160, 995, 6)
  c.transform().SetPosition({-10, 99, -3});
  const engine::Vec3 centre = GameStatic::Calculate_CenterPoint({&a.transform(), nullptr, &b.transform(), &c.transform()});
  EXPECT_FLOAT_EQ(centre.x, 250.0f / 3);
  EXPECT_FLOAT_EQ(centre.y, 1010);
  EXPECT_FLOAT_EQ(centre.z, 2);

  engine::log::Capture cap;
  const engine::Vec3 none = GameStatic::Calculate_CenterPoint({nullptr});
  EXPECT_FLOAT_EQ(none.x, 0);
  EXPECT_FLOAT_EQ(none.y, 0);
  EXPECT_FLOAT_EQ(none.z, 0);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "no node"));
}

TEST_F(SharedOperations, TheLengthOfATextIsItsCharactersAdvancesAtTheElementsFontSize) {
  engine::Text& element = world.CreateObject("Text").AddComponent<engine::Text>();
  element.text = "the element's own text plays no part";
  struct Case {
    const char* message;
    int fontSize;
    int length;
  };
  for (const Case& c : {Case{"", 20, 0}, Case{"ab", 20, 20}, Case{"粽子", 20, 40}, Case{"a粽", 20, 30},
                        // Half units add up before the one rounding: 22.5 gives 23, not 3 x 8.
                        Case{"aaa", 15, 23},
                        // Tags are characters like any other here.
                        Case{"<b>a</b>", 10, 40}}) {
    element.fontSize = c.fontSize;
    EXPECT_EQ(GameStatic::CalculateLengthOfText(c.message, element), c.length) << c.message << " " << c.fontSize;
  }
}

TEST(SharedOperationsTime, MathWithTimeGivesTheSecondsComponentOfTheSpanNotItsTotal) {
  const engine::DateTime t0 = engine::DateTime::FromCivil(2026, 12, 27, 10, 0, 0);
  struct Case {
    double spanSeconds;  // now - dateTime
    double seconds;
  };
  for (const Case& c : {Case{0, 0}, Case{5.7, 5}, Case{59.9, 59}, Case{65.7, 5}, Case{2 * 3600 + 30, 30},
                        Case{86400 + 61, 1}, Case{-65.7, -5}, Case{-0.5, 0}})
    EXPECT_DOUBLE_EQ(GameStatic::MathWithTime(t0.AddSeconds(c.spanSeconds), t0), c.seconds) << c.spanSeconds;
}

}  // namespace
