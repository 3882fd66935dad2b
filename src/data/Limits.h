#pragma once
// How far every track can go. The static data document must carry rows up to these limits and
// the content generator (tools/gen_static_data.py) writes exactly that far; the validator checks
// the document against them at start-up. Change a limit here and in the generator together.
#include "data/Enums.h"

namespace korvanne::limits {

// Top level of each building (levels start at 0). The VillageResources row of the top level
// exists (worker count, name) but its cost is not an upgrade: upgrading stops here.
constexpr int MaxBuildingLevel(Building building) {
  switch (building) {
    case Building::Houses:
    case Building::Sawmill:
    case Building::Herbalist:
    case Building::Quarry:
    case Building::Fishery:
      return 10;
    case Building::Alchemy:
    case Building::Market:
      return 5;
    case Building::Raids:
    case Building::Huntsmans:
      return 10;
  }
  return 0;
}

constexpr bool IsTopLevel(Building building, int level) {
  return level >= MaxBuildingLevel(building);
}

constexpr Building kAllBuildings[] = {Building::Houses, Building::Sawmill, Building::Herbalist,
                                      Building::Quarry, Building::Fishery, Building::Alchemy,
                                      Building::Market, Building::Raids,   Building::Huntsmans};

constexpr ExperienceKind kAllExperience[] = {ExperienceKind::Player, ExperienceKind::Axe,
                                             ExperienceKind::Scythe, ExperienceKind::Pickaxe,
                                             ExperienceKind::Fishrod};

// The building whose level caps an experience kind (same number).
constexpr Building CapBuilding(ExperienceKind kind) {
  return static_cast<Building>(kind);
}

// The level cap at a building level: five levels per building level, five to begin with.
constexpr int LevelCap(int buildingLevel) {
  return 5 * buildingLevel + 5;
}

constexpr int MaxExperienceLevel(ExperienceKind kind) {
  return LevelCap(MaxBuildingLevel(CapBuilding(kind)));
}

constexpr int MaxOf(int a, int b) {
  return a > b ? a : b;
}

// Highest level any instrument can reach: the Instruments table needs rows 0..this.
constexpr int MaxInstrumentLevel = MaxOf(
    MaxOf(MaxExperienceLevel(ExperienceKind::Axe), MaxExperienceLevel(ExperienceKind::Scythe)),
    MaxOf(MaxExperienceLevel(ExperienceKind::Pickaxe),
          MaxExperienceLevel(ExperienceKind::Fishrod)));

// The experience cap reads the LVL row one above the top level, so rows 0..this must exist.
constexpr int MaxLvlRow = MaxOf(MaxInstrumentLevel, MaxExperienceLevel(ExperienceKind::Player)) + 1;

// Raids get rank = Raids level + 1; rows 0..MaxRaidRank, ID = position.
constexpr int MaxRaidRank = MaxBuildingLevel(Building::Raids) + 1;

// Chests found on a location go one tier above the Huntsmans level; lock-pick orders read the
// row of the current level. Rows 0..MaxChestTier, ID = position.
constexpr int MaxChestTier = MaxBuildingLevel(Building::Huntsmans) + 1;

// The record keeps 50 huntsman records; the tier above the top level must still be one of them.
constexpr int HuntsmanRecords = 50;
static_assert(MaxChestTier < HuntsmanRecords, "chest tiers must stay inside the huntsman records");

constexpr int ProductionBuildings = 5;  // Houses..Fishery, also the Workers rows 0..4
constexpr int PotionCount = 5;          // PotionsCraft rows 0..4, ID = position
constexpr int BankPackCount = 3;        // store products "0", "1", "2"
constexpr int MarketPackFirstId = 100;  // the i-th Market pack has ID 100 + i

// First element id of each instrument; an id belongs to the range that starts at or below it.
constexpr int FirstElementId(ExperienceKind instrument) {
  switch (instrument) {
    case ExperienceKind::Axe:
      return 0;
    case ExperienceKind::Scythe:
      return 100;
    case ExperienceKind::Pickaxe:
      return 200;
    case ExperienceKind::Fishrod:
      return 300;
    default:
      return -1;
  }
}

}  // namespace korvanne::limits
