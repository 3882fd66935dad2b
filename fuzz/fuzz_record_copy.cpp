// An imported copy of the record is outside input: the copy's reading, then the import, on a
// fresh record each time. What the preview shows is what the record becomes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzGame.h"
#include "kit/RecordCopy.h"
#include "kit/Save.h"
#include "record/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static korvanne::fuzz::Game game;
  auto& gm = *game.gm;
  gm.Data.Initialize();
  const auto result =
      korvanne::RecordCopy::Read(std::string(reinterpret_cast<const char*>(data), size));
  if (!result.preview) return 0;
  const korvanne::Save& copy = result.preview->record;
  std::string error;
  if (!gm.Data.ImportRecord(copy, error)) __builtin_trap();
  const auto& s = gm.Data.Record();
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
