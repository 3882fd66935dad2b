#pragma once
// A headless game on the farming fixture (tests/fixtures/farming: round-number static data and
// a small scene), with a random source whose next draws a test can dictate.
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Save.h"
#include "data/ItemMapper.h"
#include "farming/Farming.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"

namespace korvanne::test {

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

inline std::string FarmFixtureDir() {
  return std::string(KORVANNE_TEST_FIXTURES) + "/farming";
}

struct FarmGame {
  explicit FarmGame(uint64_t seed = 7, std::string assets = FarmFixtureDir())
      : clock(*DateTime::ParseIso("2026-01-01T08:00:00Z")), random(seed), cosmetic(seed + 1) {
    capture.Attach(log);
    Platform p;
    p.clock = &clock;
    p.prefs = &prefs;
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = std::move(assets);
    game = std::make_unique<GameManager>(p);
  }

  // The whole start-up and the resume after it.
  GameManager& Boot() {
    game->Start();
    game->OnApplicationPause(false);
    return *game;
  }

  // Only what farming needs: static data, scene data, a fresh record, unlocks and energy. Keeps
  // unit tests independent of the rest of the start-up.
  GameManager& Ready() {
    std::string error;
    if (!game->ItemMapper.load(error)) throw std::runtime_error(error);
    auto scene = LoadSceneData(game->AssetsDir() + "/scene", error);
    if (!scene) throw std::runtime_error(error);
    ApplySceneData(*game, *scene);
    game->Constants.Setup();
    game->Data.Initialize();
    game->UnlockProgress.UpdateUnlock();
    game->Energy.Setup();
    return *game;
  }

  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(dt);
      game->Update(dt);
    }
  }
  bool Logged(const std::string& text) const {
    for (const auto& l : capture.Lines())
      if (l.Text.find(text) != std::string::npos) return true;
    return false;
  }
  int CountLogged(const std::string& text) const {
    int n = 0;
    for (const auto& l : capture.Lines())
      if (l.Text.find(text) != std::string::npos) ++n;
    return n;
  }
  Save& save() { return game->Data._save; }
  GameManager& gm() { return *game; }

  FakeClock clock;
  MemoryPreferences prefs;
  Log log;
  LogCapture capture;
  ScriptedRandom random;
  SeededRandom cosmetic;
  std::unique_ptr<GameManager> game;
};

}  // namespace korvanne::test
