#pragma once
// The static-data rows the village, raids, alchemy and market rules read. A row the document
// lacks reads as "none" here, so a short table refuses an action instead of crashing a tick.
#include <optional>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

class GameManager;

namespace economy {

// The cost of upgrading from the building's current level; nullopt when the document has no
// row for that level (the building is at its top level).
std::optional<std::vector<float>> UpgradeCost(GameManager& gm, Building building);
// Workers of a VillageResources row, truncated; 0 when the row is missing.
int BuildingWorkers(GameManager& gm, int id);
// Per worker: production per second and one hour of food, of production building `id` (0-4).
std::vector<float> WorkersResources(GameManager& gm, int id);
std::vector<float> WorkersCost(GameManager& gm, int id);

struct RaidRank {
  float Length = 0;
  std::vector<float> Cost;
};
// nullopt when the table cannot price or time a raid of this rank.
std::optional<RaidRank> Raid(GameManager& gm, int rank);
std::vector<float> RaidIncome(GameManager& gm, int rank);

struct HuntsmansLevel {
  float Time = 0;
  std::vector<float> Cost;
};
std::optional<HuntsmansLevel> Huntsmans(GameManager& gm, int level);
// The contents of one chest of this quality; zeros when the table has no such row.
std::vector<float> HuntsmansIncome(GameManager& gm, int quality);

struct PotionRecipe {
  std::vector<float> Cost;
  float CraftTime = 0;
  float BoostTime = 0;
  float BonusMultiplier = 0;
  PotionBonus BonusType = PotionBonus::Speed;
};
std::optional<PotionRecipe> Potion(GameManager& gm, int id);

struct PackInfo {
  PackType Type = PackType::Market;
  float PriceGold = 0;
  std::vector<float> Product;  // scaled by the player's level, gold unscaled
};
std::optional<PackInfo> Pack(GameManager& gm, int id);
int PacksCount(GameManager& gm, PackType type);

}  // namespace economy
}  // namespace korvanne
