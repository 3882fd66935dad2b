// The record and the frame loop: what every save and every frame costs.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/GameManager.h"
#include "kit/Save.h"
#include "platform/Preferences.h"
#include "platform/TestPlatform.h"
#include "record/Data.h"

namespace korvanne {
namespace {

struct BenchGame {
  explicit BenchGame(std::unique_ptr<IPreferences> stored = nullptr)
      : platform({.stored = std::move(stored), .captureLog = false}),
        game(std::make_unique<GameManager>(platform.Get())) {
    game->Start();
    game->OnApplicationPause(false);
    Fill(game->Data.EditRecord());
  }
  // A record as a long-played game has it.
  static void Fill(Save& s) {
    for (size_t i = 0; i < s.Resources.size(); ++i) s.Resources[i] = 12345.678f * (i + 1);
    for (int i = 0; i < 20; ++i) s.Notifications.push_back("hint_" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
      s.Raids.push_back(Raid{i, 0.5f * i, i, std::vector<float>(6, 33.3f), Raid::Status_::Ready});
    for (auto& h : s.Huntsmans) h = Huntsman{3, 7, 12.5f, Huntsman::Status_::InCrafting};
    for (auto& p : s.Potions) p = Potion{30.5f, 2.25f, 4, Potion::PotionState::inProgress};
  }
  TestPlatform platform;
  std::unique_ptr<GameManager> game;
};

void BM_SaveSerialise(benchmark::State& state) {
  BenchGame g;
  for (auto _ : state) benchmark::DoNotOptimize(g.game->Data.ToText());
}
BENCHMARK(BM_SaveSerialise);

void BM_SaveDataInMemory(benchmark::State& state) {
  BenchGame g;
  for (auto _ : state) g.game->Data.SaveData();
}
BENCHMARK(BM_SaveDataInMemory);

// Serialise and commit to SQLite with a durable sync: what a player waits for at every save.
void BM_SaveDataSqlite(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "korvanne-bench-prefs";
  std::filesystem::remove_all(dir);
  Log log;
  BenchGame g(std::make_unique<SqlitePreferences>((dir / "preferences.db").string(), log));
  for (auto _ : state) g.game->Data.SaveData();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveDataSqlite)->Unit(benchmark::kMicrosecond);

void BM_LoadFullRecord(benchmark::State& state) {
  BenchGame g;
  std::string text = g.game->Data.ToText();
  for (auto _ : state) {
    g.game->Data.EditRecord().revision = 0;
    g.game->Data.Load(text);
  }
}
BENCHMARK(BM_LoadFullRecord);

// Only the strict reading, without the merge and the backup of the record that loses it.
void BM_ParseFullRecord(benchmark::State& state) {
  BenchGame g;
  std::string text = g.game->Data.ToText();
  for (auto _ : state) benchmark::DoNotOptimize(SaveFromText(text));
}
BENCHMARK(BM_ParseFullRecord);

void BM_Frame(benchmark::State& state) {
  BenchGame g;
  for (auto _ : state) {
    g.platform.clock.Advance(1.0f / 60.0f);
    g.game->Update(1.0f / 60.0f);
  }
}
BENCHMARK(BM_Frame);

}  // namespace
}  // namespace korvanne
