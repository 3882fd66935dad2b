// One farming frame: the held pointer's ray cast, strike timers, cuts, rage, the camera flight
// and the spawning and damage-bar sequences, on the committed data.
#include <benchmark/benchmark.h>

#include <memory>

#include "farming/ElementsMapper.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/Input.h"
#include "platform/TestPlatform.h"
#include "progression/Energy.h"
#include "ui/Navigation.h"

namespace korvanne {
namespace {

struct BenchGame {
  TestPlatform platform{{.seed = 42, .captureLog = false}};
  std::unique_ptr<GameManager> gm = std::make_unique<GameManager>(platform.Get());

  BenchGame() {
    gm->NewRecord();
    gm->LoadAssets();
    // Everything open, so every spawner fills its points with every kind of element.
    auto& m = gm->ElementsMapper;
    m.PlayerInstrumentUnlock = 3;
    m.AxeMinedUnlocked = 8;
    m.ScytheMinedUnlocked = 105;
    m.PickaxeMinedUnlocked = 204;
    m.FishrodMinedUnlocked = 303;
    gm->GameControll.Mode = GameControll::GameModes::Farming;
    gm->Navigation_.SetCameraParameters(0);
  }
  void Frame() {
    platform.clock.Advance(1.0f / 60);
    gm->Update(1.0f / 60);
  }
  size_t Elements() const { return gm->LocationControll_.LiveElements().size(); }
};

// Every location template on the strip at once (far more than the two a run keeps), the camera
// holding still over them, the pointer held at the screen centre.
void BM_FarmingFrame_FullStrip(benchmark::State& state) {
  BenchGame g;
  auto& gm = *g.gm;
  const int n = static_cast<int>(gm.LocationHolder.Template.size());
  for (int pos = 1; pos <= n; ++pos) gm.LocationControll_.UpdateTemplate(pos);
  for (int i = 0; i < 60; ++i) g.Frame();  // spawning: one element per spawner per frame
  gm.Navigation_.ContinueMove();
  gm.GameTime.GameSpeed = 0;  // the flight sequence runs but stays over its template
  gm.Input.Hold({540, 960});
  for (auto _ : state) {
    gm.Energy.ResourcesCapacityCurrent = 0;  // an empty cart: strikes never stop
    g.Frame();
  }
  state.counters["elements"] = static_cast<double>(g.Elements());
}
BENCHMARK(BM_FarmingFrame_FullStrip);

// A run as played: the camera flies on, templates are built ahead and removed behind, the
// pointer stays held, rage fills and runs.
void BM_FarmingFrame_Flight(benchmark::State& state) {
  BenchGame g;
  auto& gm = *g.gm;
  gm.Navigation_.ContinueMove();
  for (int i = 0; i < 60; ++i) g.Frame();
  gm.Input.Hold({540, 1100});
  for (auto _ : state) {
    gm.Energy.ResourcesCapacityCurrent = 0;
    g.Frame();
  }
  state.counters["elements"] = static_cast<double>(g.Elements());
  state.counters["position"] = gm.Navigation_.position;
}
BENCHMARK(BM_FarmingFrame_Flight);

}  // namespace
}  // namespace korvanne
