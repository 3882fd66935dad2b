// The leaderboard file sits in a directory other games write too: whatever it holds, reading
// it gives a page or a refusal, never a crash, and a board read and written back reads again.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "platform/Clock.h"
#include "platform/GameServices.h"
#include "platform/Log.h"

namespace {
struct Cloud {
  std::string dir;
  korvanne::FakeClock clock{*korvanne::DateTime::ParseIso("2026-01-01T08:00:00Z")};
  korvanne::Log log;
  std::unique_ptr<korvanne::LocalGameServices> services;
  Cloud() {
    char name[] = "/dev/shm/korvanne-fuzz-XXXXXX";
    if (!::mkdtemp(name)) __builtin_trap();
    dir = name;
    services = std::make_unique<korvanne::LocalGameServices>(dir, "Fuzz", "fuzz", clock, log);
    bool ok = false;
    services->Authenticate([&](bool s) { ok = s; });
    services->Poll();
    if (!ok) __builtin_trap();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Cloud cloud;
  auto& s = *cloud.services;
  {
    std::ofstream f(s.BoardFilePath(), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  bool loaded = false;
  s.LoadScores({"board"}, [&](bool ok, std::vector<korvanne::ScoreEntry>) { loaded = ok; });
  s.Poll();
  auto day = s.DayEntries("board", "2026-01-01");
  if (loaded != day.has_value()) __builtin_trap();
  if (loaded) {
    // Written back with one more score, the board must read again with that score in it.
    bool reported = false;
    s.ReportScore(42, "board", "meta", [&](bool ok) { reported = ok; });
    s.Poll();
    if (!reported) __builtin_trap();
    auto again = s.DayEntries("board", "2026-01-01");
    if (!again) __builtin_trap();
    bool found = false;
    for (const auto& e : *again) found = found || (e.UserId == "fuzz" && e.Value >= 42);
    if (!found) __builtin_trap();
  }
  return 0;
}
