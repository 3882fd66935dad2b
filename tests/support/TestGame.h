#pragma once
// A headless game on test doubles: fake clock, in-memory preferences, captured log, seeded
// random sources, the committed assets.
#include <memory>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Save.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne::test {

struct TestGame {
  explicit TestGame(uint64_t seed = 1, DateTime utc = *DateTime::ParseIso("2026-01-01T08:00:00Z"),
                    std::string assets = std::string(KORVANNE_SOURCE_DIR) + "/assets",
                    std::unique_ptr<IPreferences> stored = nullptr)
      : clock(utc), random(seed), cosmetic(seed + 1) {
    if (stored) prefs = std::move(stored);
    capture.Attach(log);
    Platform p;
    p.clock = &clock;
    p.prefs = prefs.get();
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = std::move(assets);
    game = std::make_unique<GameManager>(p);
  }

  // Start-up and the resume the engine reports right after it.
  GameManager& Boot() {
    game->Start();
    game->OnApplicationPause(false);
    return *game;
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(dt);
      game->Update(dt);
    }
  }
  Save& save() { return game->Data._save; }
  // Ends this game and hands over its preferences, as a restart finds them.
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
  std::unique_ptr<GameManager> game;
};

}  // namespace korvanne::test
