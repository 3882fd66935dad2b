// The village's history: what writing and reading it costs with every ring full, as each save
// and each start pays, and what one amount costs as the events arrive.
#include <benchmark/benchmark.h>

#include <string>

#include "progression/History.h"

namespace korvanne {
namespace {

constexpr int64_t kStart = 1'767'225'600;

// A week and three months of play, three sources moving in every hour, and the last runs.
History Full() {
  History h;
  for (int64_t hour = 0; hour < 120 * 24; ++hour) {
    const int64_t at = kStart + hour * History::HourSeconds;
    h.Add(at, ResourceSource::Workers, Resources(36.5f, 12, 4, 0, 0, 0), {});
    h.Add(at, ResourceSource::Farming, Resources(120, 30, 18, 2, 0, 1), {});
    h.Add(at, ResourceSource::Upgrades, {}, Resources(80, 0, 25, 0, 3, 0));
    h.AddRun({at, 95, Resources(120, 30, 18, 2, 0, 1), 2, 1, {12, 9, 6, 4, 2}});
  }
  return h;
}

void BM_HistoryToTextFull(benchmark::State& state) {
  const History h = Full();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = h.ToText();
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HistoryToTextFull)->Unit(benchmark::kMicrosecond);

void BM_HistoryFromTextFull(benchmark::State& state) {
  const std::string text = Full().ToText();
  for (auto _ : state) {
    History h;
    std::string why;
    benchmark::DoNotOptimize(h.FromText(text, why));
  }
}
BENCHMARK(BM_HistoryFromTextFull)->Unit(benchmark::kMicrosecond);

void BM_HistoryAddToFullRings(benchmark::State& state) {
  History h = Full();
  int64_t at = kStart + 120 * 24 * History::HourSeconds;
  for (auto _ : state) {
    h.Add(at, ResourceSource::Farming, Resources(1, 0, 0, 0, 0, 0), {});
    at += 7;  // a cut every few seconds, rolling into new hours as play goes on
  }
}
BENCHMARK(BM_HistoryAddToFullRings);

}  // namespace
}  // namespace korvanne
