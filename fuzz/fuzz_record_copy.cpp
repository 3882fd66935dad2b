// An imported copy of the record is outside input: the copy's reading, then the import, on a
// fresh record each time. What the preview shows is what the record becomes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/RecordCopy.h"
#include "core/Save.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace {
struct Game {
  korvanne::FakeClock clock;
  korvanne::MemoryPreferences prefs;
  korvanne::Log log;
  korvanne::SeededRandom random{1}, cosmetic{2};
  std::unique_ptr<korvanne::GameManager> gm;
  Game() {
    korvanne::Platform p;
    p.clock = &clock;
    p.prefs = &prefs;
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = KORVANNE_SOURCE_ASSETS;
    gm = std::make_unique<korvanne::GameManager>(p);
    gm->Constants.Setup();
  }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  auto& gm = *game.gm;
  gm.Data.Initialize();
  const auto result =
      korvanne::RecordCopy::Read(std::string(reinterpret_cast<const char*>(data), size));
  if (!result.preview) return 0;
  const korvanne::Save& copy = result.preview->record;
  std::string error;
  if (!gm.Data.ImportRecord(copy, error)) __builtin_trap();
  const auto& s = gm.Data._save;
  if (s.Resources != copy.Resources || s.Expiriences != copy.Expiriences ||
      s.Levels != copy.Levels || s.BuildingLvls != copy.BuildingLvls || s.Potions != copy.Potions ||
      s.Huntsmans != copy.Huntsmans || s.WorkersFood != copy.WorkersFood ||
      s.Notifications != copy.Notifications || s.Raids != copy.Raids || s.Score != copy.Score ||
      s.Energy != copy.Energy)
    __builtin_trap();
  // What the game stores it must read back, and write again to the same text.
  const std::string stored = game.prefs.GetString("Save");
  korvanne::Save back;
  try {
    back = korvanne::SaveFromText(stored);
  } catch (const korvanne::SaveFormatError&) {
    __builtin_trap();
  }
  if (korvanne::SaveToText(back) != stored) __builtin_trap();
  return 0;
}
