// The static data: loading the shipped document once at start-up, and the lookups that windows
// and ticks make.
#include <benchmark/benchmark.h>

#include <string>

#include "data/StaticDataLoader.h"

namespace korvanne {
namespace {

const std::string kDocument = std::string(KORVANNE_SOURCE_ASSETS) + "/data/ItemsStaticData.xml";

class BenchContext : public StaticDataContext {
 public:
  int Prestige() const override { return 1; }
  int PlayerLevel() const override { return 12; }
  int BuildingLevel(int building) const override { return building == 13 ? 4 : 6; }
  int LanguageSetting() const override { return 1; }
  float RandomRange(float min, float max) override { return 0.5f * (min + max); }
  void MissingRow(const std::string&) override {}
};

// Parse, build the tables and check them: what start-up pays.
void BM_LoadDocument(benchmark::State& state) {
  for (auto _ : state) {
    LoadResult r = LoadItemsStaticData(kDocument);
    if (!r.data) {
      state.SkipWithError(r.error.c_str());
      break;
    }
    benchmark::DoNotOptimize(Validate(*r.data));
  }
}
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);

class LoadedData {
 public:
  LoadedData() {
    LoadResult r = LoadItemsStaticData(kDocument);
    data = std::move(r.data);
    if (data) data->SetContext(&context);
  }
  BenchContext context;
  std::unique_ptr<ItemsStaticData> data;
};

// A building name near the end of the text list: the longest linear search a window makes.
void BM_GetText(benchmark::State& state) {
  LoadedData l;
  if (!l.data) return state.SkipWithError("document did not load");
  int id = 20013;
  for (auto _ : state) benchmark::DoNotOptimize(l.data->GetText(id));
}
BENCHMARK(BM_GetText);

// The upgrade cost every building panel and marker redraws on each resource change.
void BM_GetActualBuildingResources(benchmark::State& state) {
  LoadedData l;
  if (!l.data) return state.SkipWithError("document did not load");
  for (auto _ : state)
    benchmark::DoNotOptimize(l.data->GetActualBuildingResources(Building::Huntsmans));
}
BENCHMARK(BM_GetActualBuildingResources);

}  // namespace
}  // namespace korvanne
