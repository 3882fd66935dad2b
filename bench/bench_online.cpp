// Metadata encode (one per score report) and decode (one per loaded entry), and a page load
// from the local directory platform with many players on the day's board.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "online/Leaderboard.h"
#include "platform/Clock.h"
#include "platform/GameServices.h"
#include "platform/Log.h"

namespace {

using korvanne::Leaderboards::Leaderboard;
using korvanne::Leaderboards::Param0;

void BM_MetadataToString(benchmark::State& state) {
  korvanne::Log log;
  Param0 param;
  Leaderboard::Metadata m("Ольга the Lumberjack", "", 123456);
  for (auto _ : state) benchmark::DoNotOptimize(Leaderboard::ToString(m, param, log));
}
BENCHMARK(BM_MetadataToString);

void BM_MetadataFromString(benchmark::State& state) {
  korvanne::Log log;
  Param0 param;
  std::string s = Leaderboard::ToString({"Ольга the Lumberjack", "", 123456}, param, log);
  for (auto _ : state) benchmark::DoNotOptimize(Leaderboard::FromString(s, param, log));
}
BENCHMARK(BM_MetadataFromString);

void BM_MetadataFromStringBad(benchmark::State& state) {
  korvanne::Log log;
  Param0 param;
  std::string s = Leaderboard::ToString({"x", "", 1}, param, log);
  s[60] = s[60] == 'A' ? 'B' : 'A';  // a damaged ciphertext: bad padding or not JSON
  for (auto _ : state) benchmark::DoNotOptimize(Leaderboard::FromString(s, param, log));
}
BENCHMARK(BM_MetadataFromStringBad);

// A page of 10 centred on the player from a board of N players.
void BM_LocalBoardPage(benchmark::State& state) {
  namespace fs = std::filesystem;
  fs::path dir =
      fs::temp_directory_path() / ("korvanne-bench-" + std::to_string(std::random_device{}()));
  korvanne::FakeClock clock;
  korvanne::Log log;
  Param0 param;
  const int players = static_cast<int>(state.range(0));
  std::string meta = Leaderboard::ToString({"Some Player", "", 1000}, param, log);
  {
    // Written directly: a report per player would spend the set-up on fsync.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < players; ++i)
      rows.push_back({{"player", "player-" + std::to_string(i)},
                      {"day", clock.UtcNow().ToIso().substr(0, 10)},
                      {"score", 1000 + i},
                      {"metadata", meta}});
    fs::create_directories(dir);
    std::ofstream((dir / "leaderboards.json").string())
        << nlohmann::json{{"boards", {{"board", rows}}}}.dump();
  }
  korvanne::LocalGameServices me(dir.string(), "P", "player-" + std::to_string(players / 2), clock,
                                 log);
  me.Authenticate(nullptr);
  me.Poll();
  for (auto _ : state) {
    size_t n = 0;
    me.LoadScores({"board"}, [&](bool, std::vector<korvanne::ScoreEntry> e) { n = e.size(); });
    me.Poll();
    benchmark::DoNotOptimize(n);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_LocalBoardPage)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
