/*
 * Checks the JSON helpers on typed records, on free-form objects and on single values. They share
 * one rule: input that does not fit gives nothing, an empty object, zero or false instead of an
 * exception.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/SdkRecords.hpp"
#include "platform/XJson.hpp"

namespace {

TEST(XJson, RecordsGoToTextByFieldNameAndBack) {
  AreaData area;
  area.country = "海外";
  area.code = 200;
  const std::string text = XJson::ToJson(area);
  EXPECT_NE(text.find("\"country\":\"海外\""), std::string::npos);
  std::optional<AreaData> back = XJson::FromJson<AreaData>(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->country, "海外");
  EXPECT_EQ(back->code, 200);
}

TEST(XJson, UnreadableTextGivesNothingInsteadOfThrowing) {
  EXPECT_FALSE(XJson::FromJson<AreaData>("{\"code\":"));
  // Well-formed JSON is refused too when a value has the wrong type for its field.
  EXPECT_FALSE(XJson::FromJson<AreaData>("{\"code\":\"two hundred\"}"));
  EXPECT_FALSE(XJson::FromJson<AreaData>(""));
}

TEST(XJsonObject, KeepsAnyValueAndTurnsNonObjectsIntoAnEmptyOne) {
  XJsonObject o = XJsonObject::FromJson(R"({"a":1,"b":"x","c":[true]})");
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o["a"], 1);
  // A second pass through text must keep all three entries, whatever the type of their values.
  EXPECT_EQ(XJsonObject::FromJson(o.ToJson()).size(), 3u);
  EXPECT_TRUE(XJsonObject::FromJson("[1,2]").empty());
  EXPECT_TRUE(XJsonObject::FromJson("not json").empty());
}

TEST(Extension, NumbersComeFromTheValueOrFromItsText) {
  struct Case {
    const char* json;
    int64_t asLong;
    int asInt;
    float asFloat;
    double asDouble;
  };
  // Integers are not rounded or cut: 2.5 reads as 0, not 2. 5000000000 fits a 64-bit value but
  // exceeds an int's 2147483647, so ToXInt gives 0 instead of a wrapped number. Spaces around a
  // number in text are ignored.
  for (const Case& c : {Case{"7", 7, 7, 7.0f, 7.0}, Case{"\"42\"", 42, 42, 42.0f, 42.0},
                        Case{"2.5", 0, 0, 2.5f, 2.5}, Case{"\" -3 \"", -3, -3, -3.0f, -3.0},
                        Case{"\"abc\"", 0, 0, 0.0f, 0.0}, Case{"null", 0, 0, 0.0f, 0.0},
                        Case{"5000000000", 5000000000, 0, 5e9f, 5e9}}) {
    const XObject obj = XObject::parse(c.json);
    EXPECT_EQ(Extension::ToXLong(obj), c.asLong) << c.json;
    EXPECT_EQ(Extension::ToXInt(obj), c.asInt) << c.json;
    EXPECT_FLOAT_EQ(Extension::ToXFloat(obj), c.asFloat) << c.json;
    EXPECT_DOUBLE_EQ(Extension::ToXDouble(obj), c.asDouble) << c.json;
  }
}

TEST(Extension, BoolsOnlyFromBoolsAndJsonThroughXJson) {
  EXPECT_TRUE(Extension::ToXBool(XObject(true)));
  // Unlike the number conversions, this one does not read text.
  EXPECT_FALSE(Extension::ToXBool(XObject("true")));
  EXPECT_EQ(Extension::ToXJson(XObject::parse(R"({"k":[1,"二"]})")), R"({"k":[1,"二"]})");
}

}  // namespace
