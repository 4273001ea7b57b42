/*
 * Checks calendar arithmetic, text forms and clocks built on DateTime, a count of milliseconds
 * from the start of year 1. Most tests run a table of inputs through a conversion and compare the
 * result with a date built by FromCivil, so the first test, which takes such dates apart again,
 * supports the later ones. Bad input does not throw: FromCivil and ParseExactOrMin fall back to
 * MinValue, and ParseGeneral returns an empty result. The clock tests then tie local time, UTC and
 * Unix time together.
 */
#include "engine/datetime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/log.hpp"

using engine::DateTime;

namespace {

constexpr int64_t kDayMs = 86'400'000;

// Plain numbers with no checks of their own, so the same type can hold the impossible dates as
// well.
struct Civil {
  int y, mo, d, h, mi, s, ms;
};

TEST(DateTime, CivilFieldsRoundTripAcrossLeapYearsAndTheRange) {
  // The dates sit on the edges: leap days, the end of February in 1900, which had none, the second
  // before 1970 and its start, and both ends of the range.
  const std::vector<Civil> cases = {
      {1, 1, 1, 0, 0, 0, 0},           {4, 2, 29, 12, 0, 0, 0},       {1600, 2, 29, 1, 2, 3, 4},
      {1900, 2, 28, 23, 59, 59, 999},  {1969, 12, 31, 23, 59, 59, 0}, {1970, 1, 1, 0, 0, 0, 0},
      {2000, 2, 29, 0, 0, 0, 1},       {2024, 2, 29, 9, 5, 3, 0},     {2026, 12, 7, 9, 5, 3, 250},
      {9999, 12, 31, 23, 59, 59, 999},
  };
  for (const Civil& c : cases) {
    const DateTime t = DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    const std::string at = std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d);
    EXPECT_EQ(t.Year(), c.y) << at;
    EXPECT_EQ(t.Month(), c.mo) << at;
    EXPECT_EQ(t.Day(), c.d) << at;
    EXPECT_EQ(t.Hour(), c.h) << at;
    EXPECT_EQ(t.Minute(), c.mi) << at;
    EXPECT_EQ(t.Second(), c.s) << at;
    EXPECT_EQ(t.Millisecond(), c.ms) << at;
  }
  EXPECT_EQ(DateTime::FromCivil(1, 1, 1).ticksMs, 0);
  EXPECT_EQ(DateTime::MinValue(), DateTime::FromCivil(1, 1, 1));
  // The largest value is the last millisecond of year 9999, not the start of its last day.
  EXPECT_EQ(DateTime::MaxValue(), DateTime::FromCivil(9999, 12, 31, 23, 59, 59, 999));
  // The day after the end of February: leap rules of 4, 100 and 400 years.
  EXPECT_EQ(DateTime::FromCivil(1900, 2, 28).AddDays(1), DateTime::FromCivil(1900, 3, 1));
  EXPECT_EQ(DateTime::FromCivil(2000, 2, 28).AddDays(1), DateTime::FromCivil(2000, 2, 29));
  EXPECT_EQ(DateTime::FromCivil(2023, 2, 28).AddDays(1), DateTime::FromCivil(2023, 3, 1));
  EXPECT_EQ(DateTime::FromCivil(2024, 12, 31).AddDays(1), DateTime::FromCivil(2025, 1, 1));
  // 400 Gregorian years are always 146097 days.
  EXPECT_EQ(DateTime::FromCivil(2001, 3, 1).ticksMs - DateTime::FromCivil(1601, 3, 1).ticksMs, 146097 * kDayMs);
}

TEST(DateTime, ImpossibleCivilDateLogsAndGivesMinValue) {
  // One field is out of range in each date. 1900 has no 29 February because it divides by 100 but
  // not by 400; hour 24, minute 60 and millisecond 1000 are one past the largest allowed.
  const std::vector<Civil> cases = {{1900, 2, 29, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
                                    {2024, 13, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},
                                    {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 0, 1000}};
  for (const Civil& c : cases) {
    // A new capture for each date keeps the error of one from satisfying the check of the next.
    engine::log::Capture cap;
    EXPECT_EQ(DateTime::FromCivil(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), DateTime::MinValue()) << c.y << "-" << c.mo;
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "invalid date"));
  }
}

TEST(DateTime, ArithmeticRoundsToTheMillisecondAndStaysInRange) {
  const DateTime t = DateTime::FromCivil(2026, 12, 31, 23, 59, 59, 500);
  EXPECT_EQ(t.AddSeconds(0.5), DateTime::FromCivil(2027, 1, 1));
  // 0.0004 seconds is 0.4 milliseconds and rounds to nothing, while 0.6 rounds up and turns 500
  // into 501.
  EXPECT_EQ(t.AddSeconds(0.0004), t);
  EXPECT_EQ(t.AddSeconds(0.0006).Millisecond(), 501);
  // A day and a half is 36 hours, taking 23:59:59.5 on the 31st back to 11:59:59.5 on the 30th.
  EXPECT_EQ(t.AddDays(-1.5), DateTime::FromCivil(2026, 12, 30, 11, 59, 59, 500));
  EXPECT_EQ(t.Date(), DateTime::FromCivil(2026, 12, 31));
  EXPECT_DOUBLE_EQ(DateTime::FromCivil(2027, 1, 1).TotalSecondsSince(t), 0.5);
  EXPECT_DOUBLE_EQ(t.TotalSecondsSince(DateTime::FromCivil(2027, 1, 1)), -0.5);
  // Results past either end stop at that end instead of wrapping round, and a NaN gives MinValue.
  EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
  EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
  EXPECT_EQ(t.AddSeconds(std::nan("")), DateTime::MinValue());
}

TEST(DateTime, GeneralFormWritesNoPaddingButMinutesAndSecondsAndReadsBackToTheSecond) {
  struct Case {
    DateTime t;
    const char* text;
  };
  // The year is filled up to four digits, as in 0001, while month, day and hour stay as short as
  // they are.
  const std::vector<Case> cases = {
      {DateTime::FromCivil(2026, 12, 7, 9, 5, 3, 999), "2026/12/7 9:05:03"},
      {DateTime::FromCivil(2024, 2, 29, 23, 59, 59), "2024/2/29 23:59:59"},
      {DateTime::FromCivil(2026, 1, 1, 0, 0, 0), "2026/1/1 0:00:00"},
      {DateTime::MinValue(), "0001/1/1 0:00:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t.ToGeneralString(), c.text);
    auto back = DateTime::ParseGeneral(c.text);
    ASSERT_TRUE(back) << c.text;
    // Milliseconds are cut, not rounded: 9:05:03.999 is written as 9:05:03 and reads back 999
    // milliseconds earlier.
    EXPECT_EQ(back->ticksMs, c.t.ticksMs - c.t.Millisecond()) << c.text;
  }
}

TEST(DateTime, GeneralParseRefusesAnyOtherText) {
  // The parser accepts just what the writer produces, so a padded month, day or hour, unpadded
  // minutes, outer spaces and full-width digits are refused, as are dates that do not exist.
  const std::vector<std::string> bad = {
      "",                      "2026-12-07 09:05:03", "2026/12/07 9:05:03", "2026/12/7 09:05:03",
      "2026/12/7 9:5:03",      "2026/12/7 9:05:3",    "26/12/7 9:05:03",    "2026/12/7",
      "2026/2/30 1:00:00",     "2026/12/7 24:00:00",  "2026/13/1 0:00:00",  " 2026/12/7 9:05:03",
      "2026/12/7 9:05:03 ",    "2026/12/7 9:05:03.5", "２０２６/1/1 0:00:00", "0000/1/1 0:00:00",
  };
  // Failure is an empty result rather than MinValue, since "0001/1/1 0:00:00" is valid text for
  // that very value.
  for (const auto& text : bad) EXPECT_FALSE(DateTime::ParseGeneral(text)) << text;
}

TEST(DateTime, PatternFormatAndExactParse) {
  const DateTime t = DateTime::FromCivil(2026, 3, 7, 9, 5, 3, 42);
  EXPECT_EQ(t.Format("yyyy-MM-dd HH:mm:ss"), "2026-03-07 09:05:03");
  // A single letter writes no padding, a doubled one pads to two digits, and fff pads 42
  // milliseconds to 042.
  EXPECT_EQ(t.Format("yyyy/M/d H:mm:ss.fff"), "2026/3/7 9:05:03.042");
  EXPECT_EQ(t.Format("HH\\:mm\\:ss"), "09:05:03");
  // The backslash makes the next letter literal, so the second y is printed as it is.
  EXPECT_EQ(t.Format("yy \\y"), "26 y");

  const char* pattern = "yyyy-MM-dd HH:mm:ss";
  EXPECT_EQ(DateTime::ParseExactOrMin("2026-03-07 09:05:03", pattern), DateTime::FromCivil(2026, 3, 7, 9, 5, 3));
  // The pattern carries no milliseconds, so the 42 in t are lost on the way through text.
  EXPECT_EQ(DateTime::ParseExactOrMin(t.Format(pattern), pattern), t.AddSeconds(-0.042));
  EXPECT_EQ(DateTime::ParseExactOrMin("2024-02-29 23:59:59", pattern), DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
  // Parsing is as strict as the pattern: a one-digit month or hour, other separators, a missing
  // time or a trailing character all give MinValue.
  const std::vector<std::string> unreadable = {"",
                                               "garbage",
                                               "2026-3-07 09:05:03",
                                               "2026-03-07 9:05:03",
                                               "2026-02-30 00:00:00",
                                               "2026-03-07 09:05:03x",
                                               "2026-03-07",
                                               "2026/3/7 9:05:03"};
  for (const auto& text : unreadable) EXPECT_EQ(DateTime::ParseExactOrMin(text, pattern), DateTime::MinValue()) << text;
}

TEST(DateTime, SpanShowsHoursMinutesSecondsWithoutDays) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Whole days are dropped: 90061 seconds is a day plus 3661, shown as 01:01:01. Fractions are
  // cut, so 59.99 stays at 59, and the sign is not shown.
  const std::vector<Case> cases = {{0, "00:00:00"},      {59.99, "00:00:59"},   {3661, "01:01:01"},
                                   {86399, "23:59:59"},  {86400, "00:00:00"},   {90061, "01:01:01"},
                                   {-5.5, "00:00:05"},   {std::nan(""), "00:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(engine::FormatSpan(c.seconds), c.text) << c.seconds;
}

TEST(Clock, UnixMillisCountFromTheEpochInUtc) {
  // Eight hours ahead of UTC by default.
  engine::FakeClock clock(DateTime::FromCivil(2026, 12, 27, 10, 30, 15));
  EXPECT_EQ(clock.UtcNow(), DateTime::FromCivil(2026, 12, 27, 2, 30, 15));
  EXPECT_EQ(clock.UnixMillis(), 1798338615000LL);
  EXPECT_EQ(clock.UnixSeconds(), 1798338615LL);
  clock.Advance(1.25);
  EXPECT_EQ(clock.UnixMillis(), 1798338616250LL);
  EXPECT_EQ(clock.LocalNow(), DateTime::FromCivil(2026, 12, 27, 10, 30, 16, 250));

  // The second argument is the zone offset in minutes: 480 is 8 hours, which puts 08:00 local time
  // on the epoch.
  engine::FakeClock epoch(DateTime::FromCivil(1970, 1, 1, 8, 0, 0), 480);
  EXPECT_EQ(epoch.UnixMillis(), 0);
  engine::FakeClock utc(DateTime::FromCivil(2000, 1, 1), 0);
  EXPECT_EQ(utc.UnixMillis(), 946684800000LL);
  utc.Set(DateTime::FromCivil(1969, 12, 31, 23, 59, 59, 500));
  EXPECT_EQ(utc.UnixMillis(), -500);
  // Seconds round down rather than towards zero, so half a second before the epoch is -1, not 0.
  EXPECT_EQ(utc.UnixSeconds(), -1);
}

TEST(Clock, SystemClockLocalAndUtcAgreeWithinAZoneOffset) {
  engine::SystemClock clock;
  const DateTime utc = clock.UtcNow();
  const DateTime local = clock.LocalNow();
  EXPECT_GE(utc.Year(), 2024);
  // Zone offsets reach 14 hours; the extra minute allows for the time that passes between the two
  // readings.
  EXPECT_LE(std::fabs(local.TotalSecondsSince(utc)), 14 * 3600 + 60);
}

}  // namespace
