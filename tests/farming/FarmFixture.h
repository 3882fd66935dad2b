#pragma once
// A headless game on the farming fixture (tests/fixtures/farming: round-number static data and
// a small scene), with a random source whose next draws a test can dictate (random.ints,
// random.floats).
#include <string>

#include "farming/Farming.h"
#include "game/GameManager.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "support/TestGame.h"

namespace korvanne::test {

inline std::string FarmFixtureDir() {
  return std::string(KORVANNE_TEST_FIXTURES) + "/farming";
}

struct FarmGame : TestGame {
  explicit FarmGame(uint64_t seed = 7, std::string assets = FarmFixtureDir())
      : TestGame({.seed = seed, .assetsDir = std::move(assets)}) {}

  // Only what farming needs: a fresh record, the static and scene data, unlocks and energy.
  // Keeps unit tests independent of the rest of the start-up.
  GameManager& Ready() {
    game->NewRecord();
    game->LoadAssets();
    game->EvaluateProgress();
    return *game;
  }

  bool Logged(const std::string& text) const { return CountLogged(text) > 0; }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (const auto& l : capture.Lines())
      if (l.Text.find(text) != std::string::npos) ++n;
    return n;
  }
  GameManager& gm() { return *game; }
};

}  // namespace korvanne::test
