/*
 * Turns rows of the loaded static data into small value structs for progression and farming. Each
 * reader fetches the data pointer, finds its row by ID or by position, and copies the fields out,
 * so callers hold no pointers into the tables. The single-row readers, apart from the name lookup,
 * report a gap through Missing and then return zeros or the nearest row. The readers that list or
 * count whole tables return an empty result without logging.
 */
#include "progression/Tables.h"

#include <cmath>
#include <set>
#include <string>

#include "core/Data.h"
#include "core/GameManager.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "platform/Log.h"
#include "village/Village.h"

namespace korvanne::tables {

namespace {

// One error line per missing row, not one per frame.
void Missing(GameManager& gm, const std::string& what) {
  // The key holds the game as well as the text, so several games in one process each report their
  // own gaps.
  static thread_local std::set<std::pair<const GameManager*, std::string>> told;
  if (told.insert({&gm, what}).second) gm.Log().Error("Static data has no " + what);
}

// Linear search in which the first row with the ID wins. The pointer leads into the list itself,
// so use it before the table changes.
template <typename List>
auto FindId(const List& list, int id) -> decltype(&list.front()) {
  for (const auto& row : list)
    if (row.ID == id) return &row;
  return nullptr;
}

// Can be null, so every caller tests the pointer before reading a table.
const ItemsStaticData* Data(GameManager& gm) {
  return gm.ItemMapper.Data.get();
}

}  // namespace

EnergyLimits EnergyRow(GameManager& gm) {
  const int level = gm.VillageStatic.GetLevel(Building::Huntsmans);
  const auto* d = Data(gm);
  const auto* row = d ? FindId(d->Energy, level) : nullptr;
  if (!row) {
    Missing(gm, "Energy row " + std::to_string(level));
    return {};
  }
  return {row->Count, row->RestoreTime, row->Capacity, row->Chests};
}

ElementInfo Element(GameManager& gm, int id) {
  const auto* d = Data(gm);
  const auto* row = d ? FindId(d->Elements, id) : nullptr;
  // The default result has found set to false, which tells a missing row apart from a real one
  // whose HP is 0.
  if (!row) {
    Missing(gm, "Elements row " + std::to_string(id));
    return {};
  }
  return {true, row->HP, row->Exp, row->MiningType};
}

std::vector<float> ElementResources(GameManager& gm, int id) {
  const auto* d = Data(gm);
  const auto* row = d ? FindId(d->Elements, id) : nullptr;
  if (!row) {
    Missing(gm, "Elements row " + std::to_string(id));
    // Keeps the full length even without a row, so callers can index by resource kind.
    return std::vector<float>(ResourcesTypesCount, 0.0f);
  }
  // Yields scale linearly: 1.5 wood at prestige 2 gives 3, and prestige 0 gives nothing at all.
  const float p = static_cast<float>(gm.Data._save.Prestige);
  return {row->Wood * p,  row->Food * p,   row->Stone * p,
          row->Steel * p, row->Values * p, row->Tallow * p};
}

InstrumentInfo Instrument(GameManager& gm, ExperienceKind instrument, int level) {
  const auto* d = Data(gm);
  if (!d || d->Instruments.empty()) {
    Missing(gm, "Instruments rows");
    return {};
  }
  // The level is a position in the table, not an ID. With 10 rows, level 12 reads row 9 and level
  // -1 reads row 0, and both are logged.
  int at = level;
  if (at < 0 || at >= static_cast<int>(d->Instruments.size())) {
    // A level beyond the table strikes with the strongest row instead of reading past it.
    Missing(gm, "Instruments row " + std::to_string(level));
    at = at < 0 ? 0 : static_cast<int>(d->Instruments.size()) - 1;
  }
  const auto& r = d->Instruments[static_cast<size_t>(at)];
  switch (instrument) {
    case ExperienceKind::Axe:
      return {r.AxeSpeed, r.AxePower};
    case ExperienceKind::Scythe:
      return {r.ScytheSpeed, r.ScythePower};
    case ExperienceKind::Pickaxe:
      return {r.PickaxeSpeed, r.PickaxePower};
    case ExperienceKind::Fishrod:
      return {r.FishrodSpeed, r.FishrodPower};
    default:
      return {};
  }
}

int LvlRowCount(GameManager& gm) {
  const auto* d = Data(gm);
  return d ? static_cast<int>(d->LVL.size()) : 0;
}

namespace {
float Column(const LVLStatic& r, ExperienceKind kind) {
  switch (kind) {
    case ExperienceKind::Axe:
      return r.Axe;
    case ExperienceKind::Scythe:
      return r.Scythe;
    case ExperienceKind::Pickaxe:
      return r.Pickaxe;
    case ExperienceKind::Fishrod:
      return r.Fishrod;
    // Player shares this branch with every kind that has no column of its own.
    default:
      return r.Player;
  }
}
}  // namespace

float LvlValue(GameManager& gm, int row, ExperienceKind kind) {
  const auto* d = Data(gm);
  if (!d || d->LVL.empty()) {
    Missing(gm, "LVL rows");
    return 0.0f;
  }
  // A negative row silently becomes the first one, while a row past the end is logged.
  if (row < 0) row = 0;
  if (row >= static_cast<int>(d->LVL.size())) {
    // A cap beyond the table: the last row is the ceiling.
    Missing(gm, "LVL row " + std::to_string(row));
    row = static_cast<int>(d->LVL.size()) - 1;
  }
  return Column(d->LVL[static_cast<size_t>(row)], kind);
}

// Truncation drops the fraction toward zero, so a stored 149.9 becomes a threshold of 149.
int LvlThreshold(GameManager& gm, int row, ExperienceKind kind) {
  return static_cast<int>(std::trunc(LvlValue(gm, row, kind)));
}

std::vector<UnlockRow> UnlockRows(GameManager& gm) {
  std::vector<UnlockRow> out;
  if (const auto* d = Data(gm))
    for (const auto& r : d->Unlock)
      out.push_back({r.ID, r.PlayerLVL, r.AxeLVL, r.ScytheLVL, r.PickaxeLVL, r.FishrodLVL});
  return out;
}

std::vector<int> ElementIds(GameManager& gm) {
  std::vector<int> out;
  if (const auto* d = Data(gm))
    for (const auto& r : d->Elements) out.push_back(r.ID);
  return out;
}

std::string ElementName(GameManager& gm, int id) {
  const auto* d = Data(gm);
  const auto* row = d ? FindId(d->Elements, id) : nullptr;
  return row ? row->Name : std::string();
}

}  // namespace korvanne::tables
