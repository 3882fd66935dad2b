/*
 * Converts a tick count to and from Unix seconds, civil fields and ISO text. Text passes through
 * the civil fields both ways, so ParseIso relies on FromCivil for range checks and ToIso on
 * ToCivil for the split. The calendar work is left to chrono, whose day numbers start in 1970 and
 * are shifted by kEpochDays.
 */
#include "platform/DateTime.h"

#include <chrono>
#include <cstdio>

namespace korvanne {

namespace {
using namespace std::chrono;
constexpr int64_t kTicksPerDay = 86400 * DateTime::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kEpochDays = DateTime::UnixEpochTicks / kTicksPerDay;
}  // namespace

DateTime DateTime::FromUnixSeconds(double seconds) {
  // The cast cuts towards zero, and a double near present-day times resolves only to a few ticks.
  return DateTime{UnixEpochTicks +
                  static_cast<int64_t>(seconds * static_cast<double>(TicksPerSecond))};
}

double DateTime::ToUnixSeconds() const {
  return static_cast<double>(Ticks - UnixEpochTicks) / static_cast<double>(TicksPerSecond);
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second) {
  // The time of day is checked by hand because ymd.ok() below judges only the date, refusing 30
  // February for example. A leap second, 60, is refused.
  if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
      second > 59)
    return std::nullopt;
  year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  // The epoch offset is 719162 days, so 1970-01-02 becomes day 719163.
  int64_t days = sys_days{ymd}.time_since_epoch().count() + kEpochDays;
  return DateTime{days * kTicksPerDay +
                  (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond};
}

DateTime::Civil DateTime::ToCivil() const {
  int64_t days = Ticks / kTicksPerDay;
  // Fractions of a second are dropped here. A rest of 86399 then splits into 23, 59 and 59.
  int64_t rest = (Ticks % kTicksPerDay) / TicksPerSecond;
  year_month_day ymd{sys_days{std::chrono::days{days - kEpochDays}}};
  return Civil{static_cast<int>(ymd.year()),
               static_cast<int>(static_cast<unsigned>(ymd.month())),
               static_cast<int>(static_cast<unsigned>(ymd.day())),
               static_cast<int>(rest / 3600),
               static_cast<int>(rest / 60 % 60),
               static_cast<int>(rest % 60)};
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
  // The length is tested first so that the fixed positions after it exist.
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  auto num = [&](size_t at, size_t len) -> int {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) {
      // Digits alone are accepted, so a sign or space inside a field yields -1, which no valid
      // field can produce.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
  if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
  return FromCivil(y, mo, d, h, mi, s);
}

std::string DateTime::ToIso() const {
  Civil c = ToCivil();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.Year, c.Month, c.Day, c.Hour,
                c.Minute, c.Second);
  return buf;
}

}  // namespace korvanne
