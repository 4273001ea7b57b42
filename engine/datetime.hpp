#pragma once
// Civil dates and times without a zone, and the injectable device clock.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A civil date and time of day to the millisecond, proleptic Gregorian, years 1 to 9999.
struct DateTime {
  int64_t ticksMs = 0;  // milliseconds since 0001-01-01 00:00:00

  static DateTime MinValue();
  static DateTime MaxValue();
  // Out-of-range fields (month 13, 30 February, hour 24...) log an error and give MinValue.
  static DateTime FromCivil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0);
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  DateTime Date() const;  // midnight of the same day
  // Rounded to the millisecond and held within MinValue..MaxValue.
  DateTime AddDays(double days) const;
  DateTime AddSeconds(double seconds) const;
  double TotalSecondsSince(DateTime earlier) const;
  auto operator<=>(const DateTime&) const = default;

  // The one text form of every stored date: "yyyy/M/d H:mm:ss", e.g. "2026/12/7 9:05:03".
  // Milliseconds are not written.
  std::string ToGeneralString() const;
  // Accepts exactly what ToGeneralString writes; nullopt for anything else.
  static std::optional<DateTime> ParseGeneral(std::string_view text);

  // Custom patterns: yyyy yy MM M dd d HH H mm m ss s fff (f to fff); a backslash takes the
  // next character literally; every other character stands for itself.
  std::string Format(std::string_view pattern) const;
  // The whole text must match the pattern (numbers of the widths it gives); otherwise MinValue.
  static DateTime ParseExactOrMin(std::string_view text, std::string_view pattern);
};

// A span as "hh:mm:ss": whole days are dropped (hours 00 to 23), fractions of a second cut
// off, and a negative span shows its size; not-a-number gives "00:00:00".
std::string FormatSpan(double totalSeconds);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime LocalNow() = 0;
  virtual DateTime UtcNow() = 0;
  int64_t UnixMillis();  // ms from 1970-01-01 00:00 UTC to UtcNow()
  int64_t UnixSeconds();
};

// The only place that reads the real clock.
class SystemClock : public Clock {
 public:
  DateTime LocalNow() override;
  DateTime UtcNow() override;
};

class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime localNow, int utcOffsetMinutes = 480);
  DateTime LocalNow() override { return local_; }
  DateTime UtcNow() override;
  void Set(DateTime local) { local_ = local; }
  void Advance(double seconds) { local_ = local_.AddSeconds(seconds); }

 private:
  DateTime local_;
  int offsetMinutes_;
};

}  // namespace engine
