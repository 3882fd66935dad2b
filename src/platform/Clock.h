#pragma once
#include "platform/DateTime.h"

namespace korvanne {

// Wall clock. The game reads UTC for every rule; local time only for display-facing choices.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual DateTime UtcNow() = 0;
  virtual DateTime LocalNow() = 0;
  // Seconds since the program started, never going back.
  virtual double RealtimeSinceStartup() = 0;
};

class SystemClock final : public IClock {
 public:
  SystemClock();
  DateTime UtcNow() override;
  DateTime LocalNow() override;
  double RealtimeSinceStartup() override;

 private:
  double start_;
};

// Moves only when told to: tests, the console and simulations.
class FakeClock final : public IClock {
 public:
  explicit FakeClock(DateTime utc = DateTime::FromUnixSeconds(1'767'225'600.0),  // 2026-01-01
                     int localOffsetSeconds = 0)
      : utc_(utc), offset_(localOffsetSeconds) {}
  DateTime UtcNow() override { return utc_; }
  DateTime LocalNow() override { return utc_.AddSeconds(offset_); }
  double RealtimeSinceStartup() override { return realtime_; }
  void Set(DateTime utc) { utc_ = utc; }
  void Advance(double seconds) {
    utc_ = utc_.AddSeconds(seconds);
    realtime_ += seconds;
  }

 private:
  DateTime utc_;
  int offset_;
  double realtime_ = 0;
};

}  // namespace korvanne
