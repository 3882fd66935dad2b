#pragma once
// A headless game on the test platform (platform/TestPlatform.h: fake clock, in-memory
// preferences, captured log, seeded random sources, the committed assets), and what every test
// fixture does with it: boot, run frames, quit and hand the preferences to the next game.
#include <memory>
#include <utility>

#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/TestPlatform.h"
#include "record/Data.h"

namespace korvanne::test {

struct TestGame : TestPlatform {
  explicit TestGame(TestPlatformOptions options = {}) : TestPlatform(std::move(options)) { Make(); }

  // Builds the game anew on the platform as it stands, with the doubles plugged in so far.
  GameManager& Make() {
    game.reset();
    game = std::make_unique<GameManager>(Get());
    return *game;
  }
  // Start-up and the resume the engine reports right after it.
  GameManager& Boot() {
    if (!game) Make();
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
  Save& save() { return game->Data.EditRecord(); }
  // Ends this game and hands over its preferences, as a restart finds them.
  std::unique_ptr<IPreferences> Quit() {
    game.reset();
    return std::move(prefs);
  }

  std::unique_ptr<GameManager> game;

 protected:
  // For fixtures that plug doubles in first; they call Make (or Boot) themselves.
  struct Later {};
  TestGame(Later, TestPlatformOptions options) : TestPlatform(std::move(options)) {}
};

}  // namespace korvanne::test
