#pragma once
// The platform of a headless game in tests and benchmarks: a fake clock, preferences in memory (or
// handed over from an earlier game), a log with its lines captured, seeded random sources whose
// next draws a test may dictate, and no services (the game then uses its own stand-ins) until a
// test plugs its doubles in.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne {

// Seeded, but queued values come first: ints for Range(int, int), floats for Value().
class ScriptedRandom final : public IRandom {
 public:
  explicit ScriptedRandom(uint64_t seed) : base_(seed) {}
  std::deque<int> ints;
  std::deque<float> floats;
  float Value() override {
    if (floats.empty()) return base_.Value();
    float v = floats.front();
    floats.pop_front();
    return v;
  }
  int Range(int minInclusive, int maxExclusive) override {
    if (ints.empty()) return base_.Range(minInclusive, maxExclusive);
    int v = ints.front();
    ints.pop_front();
    return v;
  }
  using IRandom::Range;

 private:
  SeededRandom base_;
};

struct TestPlatformOptions {
  uint64_t seed = 1;  // the rules' source; looks use seed + 1
  DateTime utc = DateTime::FromUnixSeconds(1'767'254'400.0);  // 2026-01-01T08:00:00Z
  int localOffset = 0;              // seconds the local wall clock is ahead of UTC
  std::string systemLanguage = {};  // the system's locale a first start sees; empty: unknown
  std::string assetsDir = KORVANNE_SOURCE_ASSETS;
  std::unique_ptr<IPreferences> stored = nullptr;  // what an earlier game left; fresh when null
  IPreferences* shared = nullptr;  // used instead, not owned: one store for several games
  bool captureLog = true;          // benchmarks keep no lines
};

class TestPlatform {
 public:
  explicit TestPlatform(TestPlatformOptions options = {})
      : clock(options.utc, options.localOffset),
        prefs(options.stored ? std::move(options.stored) : std::make_unique<MemoryPreferences>()),
        random(options.seed),
        cosmetic(options.seed + 1),
        assetsDir(std::move(options.assetsDir)),
        systemLanguage(std::move(options.systemLanguage)),
        shared_(options.shared) {
    if (options.captureLog) capture.Attach(log);
  }
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  // What a game is built on: these parts and whatever services are plugged in.
  Platform Get() {
    Platform p;
    p.clock = &clock;
    p.prefs = shared_ ? shared_ : prefs.get();
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = assetsDir;
    p.settings = &settings;
    p.gameServices = plugged.gameServices;
    p.analytics = plugged.analytics;
    p.adverts = plugged.adverts;
    p.store = plugged.store;
    p.notifications = plugged.notifications;
    p.urlOpener = plugged.urlOpener;
    p.clipboard = plugged.clipboard;
    p.systemLanguage = systemLanguage;
    return p;
  }

  FakeClock clock;
  std::unique_ptr<IPreferences> prefs;
  Log log;
  LogCapture capture;
  ScriptedRandom random;
  SeededRandom cosmetic;
  BuildSettings settings;
  std::string assetsDir;
  std::string systemLanguage;
  // Doubles a test owns and plugs in; whoever owns them keeps them longer than the game.
  struct Plugged {
    IGameServices* gameServices = nullptr;
    IAnalyticsService* analytics = nullptr;
    IAdvertService* adverts = nullptr;
    IStoreService* store = nullptr;
    INotificationService* notifications = nullptr;
    IUrlOpener* urlOpener = nullptr;
    IClipboard* clipboard = nullptr;
  } plugged;

 private:
  IPreferences* shared_ = nullptr;
};

}  // namespace korvanne
