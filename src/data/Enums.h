#pragma once

namespace korvanne {

constexpr int ResourcesTypesCount = 6;

enum class ResourceType : int { Wood = 0, Food = 1, Stone = 2, Steel = 3, Values = 4, Tallow = 5 };
enum class ExperienceKind : int { Player = 0, Axe = 1, Scythe = 2, Pickaxe = 3, Fishrod = 4 };
enum class PotionBonus : int { Speed = 0, Power = 1, Resources = 2 };
enum class PackType : int { Bank = 0, Market = 1 };
// How a chest's lock game ended, for the message the player gets.
enum class ChestEnding : int {
  Stored,      // three locks open: the chest waits in the lodge
  NoLockPick,  // an unlucky attempt with no lock pick left jammed it
  NoRoom,      // the run's chest store filled before its locks were open
  LeftBehind,  // the run ended with its locks still to pick
};
// Number times 100 plus level gives the VillageResources ID, so Alchemy at level 2 is row 1002.
// Numbers 0 to 4 also pair with ExperienceKind for level caps.
enum class Building : int {
  Houses = 0,
  Sawmill = 1,
  Herbalist = 2,
  Quarry = 3,
  Fishery = 4,
  Alchemy = 10,
  Market = 11,
  Raids = 12,
  Huntsmans = 13
};

// A kind's name as the static data's columns spell it ("Wood", "WoodMin", "WoodCost").
inline const char* ResourceName(ResourceType kind) {
  constexpr const char* names[ResourcesTypesCount] = {"Wood",  "Food",   "Stone",
                                                      "Steel", "Values", "Tallow"};
  const int k = static_cast<int>(kind);
  return k >= 0 && k < ResourcesTypesCount ? names[k] : "Unknown";
}

inline const char* ExperienceName(ExperienceKind kind) {
  switch (kind) {
    case ExperienceKind::Player:
      return "Player";
    case ExperienceKind::Axe:
      return "Axe";
    case ExperienceKind::Scythe:
      return "Scythe";
    case ExperienceKind::Pickaxe:
      return "Pickaxe";
    case ExperienceKind::Fishrod:
      return "Fishrod";
  }
  return "Unknown";
}

inline const char* BuildingName(Building building) {
  switch (building) {
    case Building::Houses:
      return "Houses";
    case Building::Sawmill:
      return "Sawmill";
    case Building::Herbalist:
      return "Herbalist";
    case Building::Quarry:
      return "Quarry";
    case Building::Fishery:
      return "Fishery";
    case Building::Alchemy:
      return "Alchemy";
    case Building::Market:
      return "Market";
    case Building::Raids:
      return "Raids";
    case Building::Huntsmans:
      return "Huntsmans";
  }
  return "?";
}

}  // namespace korvanne
