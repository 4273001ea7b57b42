/*
 * Keeps a date as one count of milliseconds since 0001-01-01 and converts it to and from civil
 * fields, text and clock readings. On the way in, fields pass ValidCivil before TicksOf makes a
 * count of them; on the way out, CivilOf recovers the date and remainders give the time of day.
 * AddDays and AddSeconds work in double and end in Clamped, which holds them to years 1 to 9999.
 * The divisions and remainders rely on a count that is not negative.
 */
#include "engine/datetime.hpp"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log.hpp"

namespace engine {
namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
constexpr int64_t kMsPerDay = 24 * kMsPerHour;

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm, proleptic Gregorian).
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  // Integer division rounds towards zero, so negative years are shifted first: y = -1 gives era
  // -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // March is month 0; the fraction gives the days before a month, so April (1) gives 155 / 5 = 31.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int y, m, d;
};
constexpr Civil CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, doe 146096, the final
  // term makes this 145999 / 365 = 399; without it the year would come out as 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t kDayOfYearOne = DaysFromCivil(1, 1, 1);  // relative to 1970-01-01
constexpr int64_t kUnixEpochTicks = -kDayOfYearOne * kMsPerDay;
constexpr int64_t kMaxTicks = (DaysFromCivil(9999, 12, 31) - kDayOfYearOne + 1) * kMsPerDay - 1;

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// The month is tested before DaysInMonth runs, because that indexes its table with m - 1.
bool ValidCivil(int y, int mo, int d, int h, int mi, int s, int ms) {
  return y >= 1 && y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= DaysInMonth(y, mo) && h >= 0 && h < 24 &&
         mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

// Checks nothing itself, so callers run ValidCivil first.
int64_t TicksOf(int y, int mo, int d, int h, int mi, int s, int ms) {
  return (DaysFromCivil(y, mo, d) - kDayOfYearOne) * kMsPerDay + h * kMsPerHour + mi * kMsPerMinute +
         s * kMsPerSecond + ms;
}

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / kMsPerDay + kDayOfYearOne); }

DateTime Clamped(double ticks) {
  // NaN would pass through clamp unchanged, and casting it to an integer is undefined; infinities
  // end at the limits. kMaxTicks is below 2^53, so a double holds each tick exactly.
  if (std::isnan(ticks)) return DateTime::MinValue();
  ticks = std::clamp(ticks, 0.0, static_cast<double>(kMaxTicks));
  return DateTime{static_cast<int64_t>(ticks)};
}

// Widens but never cuts: 5 at width 2 gives "05", 2026 at width 2 stays "2026".
void Pad(std::string& out, int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

// Reads between min and max ASCII digits; false when fewer than min are there.
bool ReadDigits(std::string_view text, size_t& pos, int min, int max, int& value) {
  // Stopping at max lets fields without separators split: "yyyyMMdd" reads "20261207" as 2026, 12
  // and 7.
  int n = 0;
  value = 0;
  while (n < max && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++n;
  }
  return n >= min;
}

bool IsField(char c) { return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'f'; }

}  // namespace

DateTime DateTime::MinValue() { return DateTime{0}; }
DateTime DateTime::MaxValue() { return DateTime{kMaxTicks}; }

DateTime DateTime::FromCivil(int y, int mo, int d, int h, int mi, int s, int ms) {
  if (!ValidCivil(y, mo, d, h, mi, s, ms)) {
    log::Error("invalid date {}-{}-{} {}:{}:{}.{}", y, mo, d, h, mi, s, ms);
    return MinValue();
  }
  return DateTime{TicksOf(y, mo, d, h, mi, s, ms)};
}

int DateTime::Year() const { return CivilOf(ticksMs).y; }
int DateTime::Month() const { return CivilOf(ticksMs).m; }
int DateTime::Day() const { return CivilOf(ticksMs).d; }
int DateTime::Hour() const { return static_cast<int>(ticksMs % kMsPerDay / kMsPerHour); }
int DateTime::Minute() const { return static_cast<int>(ticksMs % kMsPerHour / kMsPerMinute); }
int DateTime::Second() const { return static_cast<int>(ticksMs % kMsPerMinute / kMsPerSecond); }
int DateTime::Millisecond() const { return static_cast<int>(ticksMs % kMsPerSecond); }
DateTime DateTime::Date() const { return DateTime{ticksMs - ticksMs % kMsPerDay}; }

DateTime DateTime::AddDays(double days) const {
  return Clamped(static_cast<double>(ticksMs) + std::round(days * static_cast<double>(kMsPerDay)));
}
DateTime DateTime::AddSeconds(double seconds) const {
  return Clamped(static_cast<double>(ticksMs) + std::round(seconds * static_cast<double>(kMsPerSecond)));
}
double DateTime::TotalSecondsSince(DateTime earlier) const {
  return static_cast<double>(ticksMs - earlier.ticksMs) / static_cast<double>(kMsPerSecond);
}

std::string DateTime::ToGeneralString() const {
  std::string out;
  Pad(out, Year(), 4);
  out += '/';
  Pad(out, Month(), 1);
  out += '/';
  Pad(out, Day(), 1);
  out += ' ';
  Pad(out, Hour(), 1);
  out += ':';
  Pad(out, Minute(), 2);
  out += ':';
  Pad(out, Second(), 2);
  return out;
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
  size_t pos = 0;
  int f[6];
  // seps[i - 1] stands before field i. The year takes exactly four digits, minutes and seconds
  // exactly two, as ToGeneralString pads them.
  const char seps[] = {'/', '/', ' ', ':', ':'};
  const int minW[] = {4, 1, 1, 1, 2, 2};
  const int maxW[] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) {
      if (pos >= text.size() || text[pos] != seps[i - 1]) return std::nullopt;
      ++pos;
    }
    const size_t start = pos;
    if (!ReadDigits(text, pos, minW[i], maxW[i], f[i])) return std::nullopt;
    // Month, day and hour are written without a leading zero; anything else is not ours.
    if (i >= 1 && i <= 3 && pos - start == 2 && text[start] == '0') return std::nullopt;
  }
  if (pos != text.size() || !ValidCivil(f[0], f[1], f[2], f[3], f[4], f[5], 0)) return std::nullopt;
  return DateTime{TicksOf(f[0], f[1], f[2], f[3], f[4], f[5], 0)};
}

std::string DateTime::Format(std::string_view pattern) const {
  const Civil c = CivilOf(ticksMs);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    if (ch == '\\' && i + 1 < pattern.size()) {
      out += pattern[i + 1];
      i += 2;
      continue;
    }
    if (!IsField(ch)) {
      out += ch;
      ++i;
      continue;
    }
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == ch) ++n;
    i += n;
    const int w = static_cast<int>(n);
    switch (ch) {
      // For 2026, y and yy give 26, longer runs the whole year.
      case 'y': Pad(out, w <= 2 ? c.y % 100 : c.y, w); break;
      case 'M': Pad(out, c.m, std::min(w, 2)); break;
      case 'd': Pad(out, c.d, std::min(w, 2)); break;
      case 'H': Pad(out, Hour(), std::min(w, 2)); break;
      case 'm': Pad(out, Minute(), std::min(w, 2)); break;
      case 's': Pad(out, Second(), std::min(w, 2)); break;
      case 'f': {
        std::string ms;
        Pad(ms, Millisecond(), 3);
        // Cuts rather than rounds: 45 ms is "045", so ff gives "04".
        out += ms.substr(0, std::min<size_t>(n, 3));
        break;
      }
    }
  }
  return out;
}

DateTime DateTime::ParseExactOrMin(std::string_view text, std::string_view pattern) {
  // Fields the pattern leaves out keep these values, so a pattern with only a time gives that time
  // on 0001-01-01.
  int y = 1, mo = 1, d = 1, h = 0, mi = 0, s = 0, ms = 0;
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    char ch = pattern[i];
    if (ch == '\\' && i + 1 < pattern.size()) {
      ch = pattern[i + 1];
      i += 2;
      if (pos >= text.size() || text[pos] != ch) return MinValue();
      ++pos;
      continue;
    }
    if (!IsField(ch)) {
      if (pos >= text.size() || text[pos] != ch) return MinValue();
      ++pos;
      ++i;
      continue;
    }
    int n = 1;
    while (i + n < pattern.size() && pattern[i + n] == ch) ++n;
    i += n;
    int value = 0;
    // A run of letters needs exactly n digits; a single letter takes from one digit up to its own
    // limit, so d reads both "7" and "17".
    const int maxW = n > 1 ? n : (ch == 'y' ? 4 : ch == 'f' ? 1 : 2);
    if (!ReadDigits(text, pos, n, maxW, value)) return MinValue();
    switch (ch) {
      case 'y': y = n == 2 ? 2000 + value : value; break;  // two-digit years are this century
      case 'M': mo = value; break;
      case 'd': d = value; break;
      case 'H': h = value; break;
      case 'm': mi = value; break;
      case 's': s = value; break;
      // Read as a fraction of a second: "5" under f is 500 ms, "45" under ff is 450.
      case 'f': ms = n >= 3 ? value : n == 2 ? value * 10 : value * 100; break;
    }
  }
  // Failure is MinValue, so a text that really holds that moment looks the same to the caller.
  if (pos != text.size() || !ValidCivil(y, mo, d, h, mi, s, ms)) return MinValue();
  return DateTime{TicksOf(y, mo, d, h, mi, s, ms)};
}

std::string FormatSpan(double totalSeconds) {
  if (std::isnan(totalSeconds)) return "00:00:00";
  // Capped so a huge span cannot overflow; its days are dropped anyway.
  const double a = std::min(std::fabs(totalSeconds), 1e15);
  const int64_t whole = static_cast<int64_t>(a);
  std::string out;
  // For 90061.7 seconds whole is 90061: 25 hours % 24 = 1, 1501 minutes % 60 = 1, and 1 second, so
  // "01:01:01".
  Pad(out, whole / 3600 % 24, 2);
  out += ':';
  Pad(out, whole / 60 % 60, 2);
  out += ':';
  Pad(out, whole % 60, 2);
  return out;
}

int64_t Clock::UnixMillis() { return UtcNow().ticksMs - kUnixEpochTicks; }
int64_t Clock::UnixSeconds() {
  const int64_t ms = UnixMillis();
  // Rounds down before 1970 too: -1 ms gives second -1, where plain division would give 0.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

DateTime SystemClock::UtcNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return DateTime{std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + kUnixEpochTicks};
}

// The fields come from localtime_r, so the zone's rules apply and a reading can go back when
// daylight saving ends. It works in whole seconds; the milliseconds are added from ms.
DateTime SystemClock::LocalNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
  const time_t secs = static_cast<time_t>(ms / 1000);
  tm lt{};
  if (!localtime_r(&secs, &lt)) return DateTime{ms + kUnixEpochTicks};
  // A leap second reads as the second before it.
  return DateTime::FromCivil(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, std::min(lt.tm_sec, 59),
                   static_cast<int>(ms % 1000));
}

FakeClock::FakeClock(DateTime localNow, int utcOffsetMinutes) : local_(localNow), offsetMinutes_(utcOffsetMinutes) {}
// Derived from the local time: 480 minutes takes off 28800 s, so 08:00 local is 00:00 UTC.
DateTime FakeClock::UtcNow() { return local_.AddSeconds(-60.0 * offsetMinutes_); }

}  // namespace engine
