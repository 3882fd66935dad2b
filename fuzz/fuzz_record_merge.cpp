// A cloud saved game is outside input: the checks of the cloud read path, then the record
// merge, on a fresh record each time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGame.h"
#include "kit/Save.h"
#include "online/Online.h"
#include "record/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static korvanne::fuzz::Game game;
  auto& gm = *game.gm;
  gm.Data.Initialize();
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!korvanne::GameServicesManager::CheckCloudRecord(text).empty()) return 0;
  gm.Data.LoadData(std::vector<uint8_t>(data, data + size));
  // The merge keeps the record's shape whatever came in.
  const auto& s = gm.Data.Record();
  if (s.Resources.size() != 6 || s.Huntsmans.size() != 50 || s.Potions.size() != 5 ||
      s.Enemies.size() != 9)
    __builtin_trap();
  gm.Data.SaveData();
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
