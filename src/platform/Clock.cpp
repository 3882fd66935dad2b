/*
 * Reads dates from the system clock and elapsed time from the steady clock, so a change of the
 * system time moves UtcNow and LocalNow but not RealtimeSinceStartup.
 */
#include "platform/Clock.h"

#include <chrono>
#include <ctime>

namespace korvanne {

namespace {
double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double UnixNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

SystemClock::SystemClock() : start_(MonotonicSeconds()) {}

DateTime SystemClock::UtcNow() {
  return DateTime::FromUnixSeconds(UnixNow());
}

DateTime SystemClock::LocalNow() {
  double now = UnixNow();
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The offset is added to the instant itself: 12:00 UTC at +3600 reads as 13:00.
  return DateTime::FromUnixSeconds(now + static_cast<double>(local.tm_gmtoff));
}

double SystemClock::RealtimeSinceStartup() {
  return MonotonicSeconds() - start_;
}

}  // namespace korvanne
