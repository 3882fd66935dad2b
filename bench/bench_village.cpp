// The village economy under load: one tick and one twelve-hour offline step with every timed
// subsystem busy (potions crafting, raids away, every building fed, every lodge record crafting,
// energy restoring).
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/GameManager.h"
#include "game/TicksStatic.h"
#include "kit/Save.h"
#include "platform/TestPlatform.h"
#include "raids/RaidsStatic.h"
#include "record/Data.h"
#include "village/Village.h"

namespace korvanne {
namespace {

struct BusyVillage {
  // The game must be started and unpaused before the record is edited, and Setup runs on the
  // edited record before the snapshot is taken, so the snapshot also holds whatever Setup changes
  // in it.
  BusyVillage()
      : platform({.captureLog = false}), game(std::make_unique<GameManager>(platform.Get())) {
    game->Start();
    game->OnApplicationPause(false);
    Save& s = game->Data.EditRecord();
    for (auto& r : s.Resources) r = 1e6f;
    for (int b = 0; b < 5; ++b) s.BuildingLvls[b] = 3;
    s.BuildingLvls[12] = 2;
    for (int b = 0; b < 5; ++b) s.WorkersFood[b] = IdleMiningStatic::Hour12;
    for (auto& potion : s.Potions) potion = Potion{0, 30000, 1, Potion::PotionState::inProgress};
    s.Raids.clear();
    // The third argument spreads the raids evenly: 600, 20600, 40600, 60600 and 80600.
    for (int i = 0; i < 5; ++i)
      s.Raids.push_back(Raid{3, 600.0f + 20000.0f * i, i, {}, Raid::Status_::InExpedition});
    for (auto& h : s.Huntsmans) h = Huntsman{1, 1, 20000, Huntsman::Status_::InCrafting};
    s.Energy = 0;
    game->IdleMiningStatic.Setup();
    snapshot = s;
  }
  // Puts back the whole record so that each iteration starts from the same load. The raid tick
  // counter lives outside the record, so the snapshot does not cover it and it is set by hand.
  void Restore() {
    game->Data.EditRecord() = snapshot;
    game->RaidsStatic.raidsTicks = 250;
  }
  // Declared before the game, which is built from it, so it is constructed first and destroyed
  // last.
  TestPlatform platform;
  std::unique_ptr<GameManager> game;
  Save snapshot;
};

// Only the step runs between the two clock readings; the restore stays outside them. The time is
// handed over by hand, so a benchmark using this must be registered with UseManualTime.
template <typename F>
void Timed(benchmark::State& state, BusyVillage& v, F step) {
  for (auto _ : state) {
    v.Restore();
    auto start = std::chrono::steady_clock::now();
    step();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

void BM_VillageTick(benchmark::State& state) {
  BusyVillage v;
  Timed(state, v, [&] { v.game->TicksStatic.tick(1.0f); });
}
BENCHMARK(BM_VillageTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_VillageOfflineTwelveHours(benchmark::State& state) {
  BusyVillage v;
  Timed(state, v, [&] {
    // Backdated again on each iteration, within the measured time.
    v.game->Data.SetPauseTime(v.platform.clock.UtcNow().AddSeconds(-IdleMiningStatic::Hour12));
    v.game->TicksStatic.OfflineTicks();
  });
}
BENCHMARK(BM_VillageOfflineTwelveHours)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvanne
