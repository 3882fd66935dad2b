// The headless player: what one simulated day costs, and whether a month of play keeps its
// memory (the log kept as the console keeps it, every summary, sound and panel included).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "game/GameControll.h"
#include "game/GameManager.h"
#include "platform/TestPlatform.h"
#include "record/Data.h"
#include "sim/Autoplay.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

constexpr double kDay = 24 * 3600.0;

struct PlayedGame {
  PlayedGame() : platform({.seed = 42, .utc = *DateTime::ParseIso("2026-01-01T08:00:00Z")}) {
    game = std::make_unique<GameManager>(platform.Get());
    game->Start();
    game->OnApplicationPause(false);
    game->GameControll.ToVillage();
    player = std::make_unique<sim::Player>(*game, platform.clock, *sim::FindStrategy("balanced"));
  }
  TestPlatform platform;  // the log kept, as the console keeps it
  std::unique_ptr<GameManager> game;
  std::unique_ptr<sim::Player> player;
};

// Resident memory of this process, in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void BM_Autoplay_FirstDay(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_unique<PlayedGame>();
    state.ResumeTiming();
    g->player->Play(kDay);
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Autoplay_FirstDay)->Unit(benchmark::kMillisecond);

// Thirty days in one game: the resident memory after day 2 and after day 30.
void BM_Autoplay_MonthMemory(benchmark::State& state) {
  for (auto _ : state) {
    PlayedGame g;
    g.player->Play(2 * kDay);
    const double day2 = ResidentMb();
    g.player->Play(28 * kDay);
    const double day30 = ResidentMb();
    state.counters["rss_day2_MB"] = day2;
    state.counters["rss_day30_MB"] = day30;
    state.counters["growth_MB"] = day30 - day2;
    state.counters["log_lines"] = static_cast<double>(g.platform.capture.Lines().size());
  }
}
BENCHMARK(BM_Autoplay_MonthMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Sixty days in one game: what a simulated day costs at the start and at the end (a pile of
// windows or a growing record would show here), the resident memory and the record's size.
void BM_Autoplay_SixtyDays(benchmark::State& state) {
  for (auto _ : state) {
    PlayedGame g;
    auto day = [&] {
      const auto start = std::chrono::steady_clock::now();
      g.player->Play(kDay);
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const double first = day();
    for (int d = 2; d < 60; ++d) day();
    const double last = day();
    state.counters["day1_s"] = first;
    state.counters["day60_s"] = last;
    state.counters["rss_day60_MB"] = ResidentMb();
    state.counters["record_bytes"] = static_cast<double>(g.game->Data.ToText().size());
    state.counters["open_windows"] = static_cast<double>(g.game->UI_.AllWindows().size());
  }
}
BENCHMARK(BM_Autoplay_SixtyDays)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace korvanne
