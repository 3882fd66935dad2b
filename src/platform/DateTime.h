#pragma once
// Wall-clock times as 100-nanosecond ticks since 0001-01-01T00:00:00 (the form the record stores).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvanne {

struct DateTime {
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31T23:59:59.9999999

  int64_t Ticks = 0;

  static DateTime FromUnixSeconds(double seconds);
  double ToUnixSeconds() const;
  // Whole-second civil fields; Ticks must be a valid date.
  static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute,
                                           int second);
  struct Civil {
    int Year, Month, Day, Hour, Minute, Second;
  };
  Civil ToCivil() const;
  // "YYYY-MM-DDTHH:MM:SSZ"; nullopt when the text is not exactly that form or not a real date.
  static std::optional<DateTime> ParseIso(std::string_view text);
  std::string ToIso() const;
  double SecondsSince(DateTime earlier) const {
    return static_cast<double>(Ticks - earlier.Ticks) / static_cast<double>(TicksPerSecond);
  }
  DateTime AddSeconds(double s) const {
    return DateTime{Ticks + static_cast<int64_t>(s * static_cast<double>(TicksPerSecond))};
  }
  friend bool operator==(DateTime a, DateTime b) { return a.Ticks == b.Ticks; }
  friend auto operator<=>(DateTime a, DateTime b) { return a.Ticks <=> b.Ticks; }
};

}  // namespace korvanne
