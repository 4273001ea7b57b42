/*
 * Checks the conversion of records to JSON text and back, and the insertion-ordered IntDict that
 * the records use. A record lists its members once in Visit, and ToJson and FromJson both go
 * through that list, so names and order come from one place. Most tests write a record, look for a
 * piece of the text and read it back for comparison. Reading has three outcomes: a record, an
 * empty result for blank or null text, and a JsonError that names the member at fault.
 */
#include "engine/json.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/int_dict.hpp"
#include "engine/log.hpp"

using engine::IntDict;
using engine::json::FromJson;
using engine::json::JsonError;
using engine::json::ToJson;

namespace {

struct Inner {
  int a = 0;
  std::optional<std::string> s;
  bool operator==(const Inner&) const = default;
  template <class V>
  void Visit(V& v) {
    v("a", a);
    v("s", s);
  }
};

// Has a member of each kind the tests convert. The defaults of i and floats are not zero or empty,
// so a member that kept its default can be told from one that was reset.
struct Sample {
  int i = 7;
  int64_t big = 0;
  float f = 0;
  bool b = false;
  std::optional<std::string> text;
  std::optional<std::vector<float>> floats = std::vector<float>{1.0f};
  std::optional<std::vector<bool>> flags;
  std::optional<IntDict<std::vector<int>>> dict;
  Inner inner;
  std::optional<std::vector<Inner>> inners;
  bool operator==(const Sample&) const = default;
  template <class V>
  void Visit(V& v) {
    // The order of these calls is the order of the members in the text, which the first test
    // compares in full.
    v("i", i);
    v("big", big);
    v("f", f);
    v("b", b);
    v("text", text);
    v("floats", floats);
    v("flags", flags);
    v("dict", dict);
    v("inner", inner);
    v("inners", inners);
  }
};

struct OneFloat {
  float f = 0;
  template <class V>
  void Visit(V& v) {
    v("f", f);
  }
};

TEST(Json, WritesEveryFieldInOrderCompactly) {
  Sample s;
  // Empty optionals are written as null rather than left out, and no spaces are added.
  EXPECT_EQ(ToJson(s),
            "{\"i\":7,\"big\":0,\"f\":0.0,\"b\":false,\"text\":null,\"floats\":[1.0],\"flags\":null,"
            "\"dict\":null,\"inner\":{\"a\":0,\"s\":null},\"inners\":null}");
  // The largest 64-bit value has more digits than a double can hold, so it survives only if it is
  // handled as an integer throughout.
  s.big = std::numeric_limits<int64_t>::max();
  s.flags = std::vector<bool>{true, false};
  s.inners = std::vector<Inner>{{1, "x"}, {2, std::nullopt}};
  const std::string text = ToJson(s);
  EXPECT_NE(text.find("\"big\":9223372036854775807,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"flags\":[true,false],"), std::string::npos) << text;
  EXPECT_NE(text.find("\"inners\":[{\"a\":1,\"s\":\"x\"},{\"a\":2,\"s\":null}]}"), std::string::npos) << text;
  EXPECT_EQ(FromJson<Sample>(text), s);
}

TEST(Json, FloatsPrintInTheirShortestFormAndWholeOnesWithAPoint) {
  struct Case {
    float f;
    const char* text;
  };
  // The text is the shortest that reads back as the same float: 0.1 needs one digit, while a third
  // needs eight.
  const std::vector<Case> cases = {{1.0f, "1.0"},       {0.1f, "0.1"},     {-2.5f, "-2.5"}, {0.0f, "0.0"},
                                   {0.3f, "0.3"},       {1.0f / 3, "0.33333334"}, {600.0f, "600.0"},
                                   {-0.05f, "-0.05"},   {123456.79f, "123456.79"}};
  for (const Case& c : cases) {
    OneFloat o{c.f};
    EXPECT_EQ(ToJson(o), std::string("{\"f\":") + c.text + "}") << c.text;
    EXPECT_EQ(FromJson<OneFloat>(ToJson(o))->f, c.f) << c.text;
  }
}

TEST(Json, NonFiniteFloatIsWrittenAsZeroSoTheRecordStaysReadable) {
  engine::log::Capture cap;
  OneFloat o{std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(ToJson(o), "{\"f\":0.0}");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "member \"f\""));
  // Infinity is treated like NaN, whatever its sign.
  o.f = -std::numeric_limits<float>::infinity();
  EXPECT_EQ(ToJson(o), "{\"f\":0.0}");
}

TEST(Json, TextKeepsChineseUnescapedAndEscapesOnlyWhatJsonNeeds) {
  Sample s;
  s.text = "扫荡 \"第10波\"\n\\";
  const std::string text = ToJson(s);
  EXPECT_NE(text.find("\"text\":\"扫荡 \\\"第10波\\\"\\n\\\\\""), std::string::npos) << text;
  EXPECT_EQ(FromJson<Sample>(text)->text, s.text);
  // Bytes that are not UTF-8 do not fail the save.
  s.text = std::string("ok\xff");
  // The stray byte is replaced by U+FFFD, whose UTF-8 form is EF BF BD, so the text read back
  // differs from the text saved.
  EXPECT_EQ(FromJson<Sample>(ToJson(s))->text, "ok\xEF\xBF\xBD");
}

TEST(Json, IntKeyedDictionaryUsesDecimalNamesAndKeepsItsOrder) {
  Sample s;
  // The keys are neither in rising nor in falling order, so sorting them anywhere on the way would
  // show.
  s.dict = IntDict<std::vector<int>>{{12, {1201, 1202}}, {-3, {}}, {5, {7}}};
  const std::string text = ToJson(s);
  EXPECT_NE(text.find("\"dict\":{\"12\":[1201,1202],\"-3\":[],\"5\":[7]}"), std::string::npos) << text;
  auto back = FromJson<Sample>(text);
  ASSERT_TRUE(back && back->dict);
  std::vector<int> keys;
  for (const auto& [k, v] : *back->dict) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<int>{12, -3, 5}));
  EXPECT_EQ(back->dict->at(12), (std::vector<int>{1201, 1202}));
  EXPECT_EQ(*back->dict, *s.dict);
}

TEST(Json, ParsedDocumentsMatchTheLibraryParserIncludingRepeatedNames) {
  using engine::json::Json;
  // The last text is the largest unsigned 64-bit number, which does not fit a signed one.
  const std::vector<const char*> texts = {
      "{\"a\":1,\"b\":[true,null,{\"c\":\"x\",\"d\":[]}],\"e\":{}}",
      "{\"k\":1,\"j\":2,\"k\":{\"n\":[3]}}",  // a repeated name keeps its first place, last value
      "[1,-2,3.5,\"s\",[[]],{\"z\":{\"z\":{}}}]",
      "\"just a string\"",
      "18446744073709551615",
  };
  for (const char* text : texts) {
    bool empty = false;
    EXPECT_EQ(engine::json::detail::ParseText(text, empty), Json::parse(text)) << text;
    // Comparing the dumped text as well checks the order of members and the form of numbers.
    EXPECT_EQ(engine::json::detail::ParseText(text, empty).dump(), Json::parse(text).dump()) << text;
  }
}

TEST(Json, LargeIntKeyedDictionaryReadsBackWholeAndInOrder) {
  Sample s;
  s.dict.emplace();
  // 100003 is prime, so multiplying by 7 and taking the remainder gives 100000 different keys in
  // scattered order. The first one inserted, for k = 100000, is 99982.
  for (int k = 100000; k > 0; --k) (*s.dict)[k * 7 % 100003] = {k};
  auto back = FromJson<Sample>(ToJson(s));
  ASSERT_TRUE(back && back->dict);
  EXPECT_EQ(*back->dict, *s.dict);
  EXPECT_EQ(back->dict->begin()->first, 700000 % 100003);
}

TEST(IntDict, ErasedKeyThatComesBackGoesToTheEndAndLookupsFollowTheShift) {
  IntDict<int> d{{5, 50}, {1, 10}, {9, 90}, {3, 30}};
  // The return value is the number of entries removed, so erasing the same key again gives 0.
  EXPECT_EQ(d.erase(1), 1u);
  EXPECT_EQ(d.erase(1), 0u);
  EXPECT_EQ(d.at(9), 90);  // moved down a place by the erase
  EXPECT_EQ(d.at(3), 30);
  // Key 1 stood second before it was erased; adding it again appends it with its new value.
  d[1] = 11;
  std::vector<std::pair<int, int>> order(d.begin(), d.end());
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{5, 50}, {9, 90}, {3, 30}, {1, 11}}));
  EXPECT_FALSE(d.contains(2));
  // Unlike the square brackets, at() does not add a missing key but throws.
  EXPECT_THROW(d.at(2), std::out_of_range);
}

TEST(Json, MembersMatchExactlyElseIgnoringCaseAndUnknownOnesAreSkipped) {
  struct Case {
    const char* text;
    int i;
    std::optional<std::string> str;
  };
  // Neither "TEXT" nor "Text" is the exact name, and the one that comes first is taken.
  const std::vector<Case> cases = {
      {"{\"I\":5}", 5, std::nullopt},
      {"{\"TEXT\":\"x\",\"Text\":\"y\"}", 7, "x"},
      {"{\"I\":1,\"i\":2}", 2, std::nullopt},  // the exact name wins wherever it stands
      {"{\"unknown\":{\"deep\":[1,2]},\"i\":3,\"ı\":9}", 3, std::nullopt},
  };
  for (const Case& c : cases) {
    auto s = FromJson<Sample>(c.text);
    ASSERT_TRUE(s) << c.text;
    EXPECT_EQ(s->i, c.i) << c.text;
    EXPECT_EQ(s->text, c.str) << c.text;
  }
}

TEST(Json, AbsentMembersKeepTheConstructorValueAndNullEmptiesOptionals) {
  auto s = FromJson<Sample>("{\"b\":true}");
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->b);
  EXPECT_EQ(s->i, 7);
  // The member is absent, so the list from the constructor stays; an explicit null, as in the next
  // text, empties it.
  EXPECT_EQ(s->floats, std::vector<float>{1.0f});
  EXPECT_FALSE(s->dict);

  s = FromJson<Sample>("{\"floats\":null,\"text\":null,\"inner\":{\"s\":\"z\"},\"f\":3}");
  ASSERT_TRUE(s);
  EXPECT_FALSE(s->floats);
  // The nested record follows the same rule: a is absent and stays 0.
  EXPECT_EQ(s->inner, (Inner{0, "z"}));
  EXPECT_EQ(s->f, 3.0f);  // an integer serves for a float
}

TEST(Json, EmptyBlankOrNullTextGivesNoRecord) {
  // These give an empty result and no exception, so a caller can tell that nothing was stored from
  // damaged text.
  for (const char* text : {"", "  \n", "null"}) EXPECT_FALSE(FromJson<Sample>(text)) << '"' << text << '"';
}

TEST(Json, InvalidTextOrWrongTypeThrowsNamingTheMember) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Plain members refuse null, while optional ones take it. 4294967296 is 2 to the 32nd, too large
  // for an int, and the value for big is one above the 64-bit maximum. Paths join nested names and
  // dictionary keys with a dot and give list places in brackets, so dict.4[1] is the second number
  // under key 4.
  const std::vector<Case> cases = {
      {"{\"i\":7", "invalid JSON"},
      {"not json", "invalid JSON"},
      {"[1,2]", "expected an object"},
      {"{\"i\":\"7\"}", "member \"i\": expected an integer"},
      {"{\"i\":1.5}", "member \"i\": expected an integer"},
      {"{\"i\":null}", "member \"i\""},
      {"{\"i\":4294967296}", "member \"i\": 4294967296 is out of range"},
      {"{\"big\":9223372036854775808}", "member \"big\""},
      {"{\"f\":\"x\"}", "member \"f\": expected a number"},
      {"{\"f\":null}", "member \"f\""},
      {"{\"b\":1}", "member \"b\": expected true or false"},
      {"{\"text\":5}", "member \"text\": expected a string"},
      {"{\"floats\":{}}", "member \"floats\": expected an array"},
      {"{\"dict\":[]}", "member \"dict\": expected an object"},
      {"{\"dict\":{\"x\":[1]}}", "member \"dict.x\": the key is not"},
      {"{\"dict\":{\"99999999999\":[1]}}", "member \"dict.99999999999\""},
      {"{\"dict\":{\"4\":[1,\"2\"]}}", "member \"dict.4[1]\""},
      {"{\"inner\":{\"a\":true}}", "member \"inner.a\""},
      {"{\"inners\":[{\"a\":1},{\"a\":[]}]}", "member \"inners[1].a\""},
  };
  for (const Case& c : cases) {
    try {
      FromJson<Sample>(c.text);
      // Reached when FromJson returns without throwing, which would otherwise pass unnoticed.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

}  // namespace
