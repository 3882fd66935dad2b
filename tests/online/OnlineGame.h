#pragma once
// A headless game whose game services and analytics the test chooses: a fake, the local
// directory platform, or none (the game's own stand-ins).
#include <filesystem>
#include <memory>
#include <random>

#include "platform/AnalyticsService.h"
#include "platform/GameServices.h"
#include "support/TestGame.h"

namespace korvanne::test {

// A base of its own, so the services are built before the game and outlive it.
struct OnlineServices {
  std::unique_ptr<IGameServices> services;
  std::unique_ptr<IAnalyticsService> analytics;
};

struct OnlineGame : OnlineServices, TestGame {
  explicit OnlineGame(DateTime utc = *DateTime::ParseIso("2026-01-01T08:00:00Z"),
                      std::unique_ptr<IPreferences> stored = nullptr)
      : TestGame(Later{}, {.seed = 7, .utc = utc, .stored = std::move(stored)}) {}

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

  // The game on the services chosen so far.
  GameManager& Make() {
    plugged.gameServices = services.get();
    plugged.analytics = analytics.get();
    return TestGame::Make();
  }
  GameManager& Boot() {
    if (!game) Make();
    return TestGame::Boot();
  }
  void Frames(int n, float dt = 0.02f) { TestGame::Frames(n, dt); }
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
