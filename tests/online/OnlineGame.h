#pragma once
// A headless game whose game services and analytics the test chooses: a fake, the local
// directory platform, or none (the game's own stand-ins).
#include <filesystem>
#include <memory>
#include <random>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Save.h"
#include "platform/AnalyticsService.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/GameServices.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne::test {

struct OnlineGame {
  explicit OnlineGame(DateTime utc = *DateTime::ParseIso("2026-01-01T08:00:00Z"),
                      std::unique_ptr<IPreferences> stored = nullptr)
      : clock(utc), random(7), cosmetic(8) {
    if (stored) prefs = std::move(stored);
    capture.Attach(log);
  }

  template <typename T, typename... A>
  T& Use(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    services = std::move(s);
    return ref;
  }
  LocalGameServices& UseLocal(const std::string& dir, const std::string& name,
                              const std::string& id) {
    return Use<LocalGameServices>(dir, name, id, clock, log);
  }

  GameManager& Make() {
    Platform p;
    p.clock = &clock;
    p.prefs = prefs.get();
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = std::string(KORVANNE_SOURCE_DIR) + "/assets";
    p.settings = &settings;
    p.gameServices = services.get();
    p.analytics = analytics.get();
    game = std::make_unique<GameManager>(p);
    return *game;
  }
  GameManager& Boot() {
    if (!game) Make();
    game->Start();
    game->OnApplicationPause(false);
    return *game;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(dt);
      game->Update(dt);
    }
  }
  Save& save() { return game->Data._save; }
  std::unique_ptr<IPreferences> Quit() {
    game.reset();
    return std::move(prefs);
  }

  FakeClock clock;
  std::unique_ptr<IPreferences> prefs = std::make_unique<MemoryPreferences>();
  Log log;
  LogCapture capture;
  SeededRandom random;
  SeededRandom cosmetic;
  BuildSettings settings;
  std::unique_ptr<IGameServices> services;
  std::unique_ptr<IAnalyticsService> analytics;
  std::unique_ptr<GameManager> game;
};

// A fresh directory under the system's temporary one, removed at the end.
struct TempDir {
  TempDir() {
    std::random_device rd;
    path = (std::filesystem::temp_directory_path() /
            ("korvanne-online-" + std::to_string(rd()) + std::to_string(rd())))
               .string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

inline size_t ErrorLines(const LogCapture& c, std::string_view prefix = "") {
  size_t n = 0;
  for (const auto& l : c.Lines())
    if (l.Level == LogLevel::Error && l.Text.rfind(prefix, 0) == 0) ++n;
  return n;
}

}  // namespace korvanne::test
