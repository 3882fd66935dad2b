/*
 * Reads static-data rows for the village, raids, alchemy and market, and checks that a row exists
 * before asking the data for amounts computed from it. A missing row comes back as nullopt, 0 or a
 * list of zeros. Some tables are addressed by position and bounds-checked through AtPosition,
 * others are searched by id, and several functions need both to succeed.
 */
#include "village/EconomyData.h"

#include "core/GameManager.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Limits.h"
#include "village/Village.h"

namespace korvanne::economy {

namespace {
const ItemsStaticData& D(GameManager& gm) {
  return *gm.ItemMapper.Data;
}

// The result points into the table itself, so it holds only while the table is not resized.
template <typename Row>
const Row* AtPosition(const std::vector<Row>& rows, int position) {
  if (position < 0 || position >= static_cast<int>(rows.size())) return nullptr;
  return &rows[position];
}

std::vector<float> Zeros() {
  return std::vector<float>(ResourcesTypesCount, 0.0f);
}
}  // namespace

std::optional<std::vector<float>> UpgradeCost(GameManager& gm, Building building) {
  const int level = gm.VillageStatic.GetLevel(building);
  // The top level's row describes the building there; it prices no further upgrade.
  if (limits::IsTopLevel(building, level) || level < 0) return std::nullopt;
  // Row ids are building * 100 + level: building 3 at level 7 needs row 307.
  if (!D(gm).FindBuilding(static_cast<int>(building) * 100 + level)) return std::nullopt;
  return D(gm).GetActualBuildingResources(building);
}

int BuildingWorkers(GameManager& gm, int id) {
  if (!D(gm).FindBuilding(id)) return 0;
  return D(gm).GetBuildingWorkers(id);
}

std::vector<float> WorkersResources(GameManager& gm, int id) {
  // The zeros have one entry per resource type, so a caller can index them like a real row.
  if (!AtPosition(D(gm).Workers, id)) return Zeros();
  return D(gm).GetWorkersResources(id);
}

std::vector<float> WorkersCost(GameManager& gm, int id) {
  if (!AtPosition(D(gm).Workers, id)) return Zeros();
  return D(gm).GetWorkersCost(id);
}

std::optional<RaidRank> Raid(GameManager& gm, int rank) {
  const auto* timed = AtPosition(D(gm).Raids, rank);
  // The length comes from the row at this position and the cost from the raid found by rank, so a
  // raid needs both.
  if (!timed || !D(gm).FindRaid(rank)) return std::nullopt;
  return RaidRank{timed->Length, D(gm).GetRaidCostResources(rank)};
}

std::vector<float> RaidIncome(GameManager& gm, int rank) {
  if (!D(gm).FindRaid(rank)) return Zeros();
  return D(gm).GetRaidIncomeResources(rank);
}

std::optional<HuntsmansLevel> Huntsmans(GameManager& gm, int level) {
  const auto* timed = AtPosition(D(gm).Chests, level);
  if (!timed || !D(gm).FindChest(level)) return std::nullopt;
  return HuntsmansLevel{timed->Time, D(gm).GetHuntsmansCostResources(level)};
}

std::vector<float> HuntsmansIncome(GameManager& gm, int quality) {
  if (!D(gm).FindChest(quality)) return Zeros();
  return D(gm).GetHuntsmansIncomeResources(quality);
}

std::optional<PotionRecipe> Potion(GameManager& gm, int id) {
  // Times and bonus are read by position, while the cost needs the potion to be found by id.
  const auto* row = AtPosition(D(gm).PotionsCraft, id);
  if (!row || !D(gm).FindPotion(id)) return std::nullopt;
  PotionRecipe r;
  r.Cost = D(gm).GetPotionResources(id);
  r.CraftTime = row->CraftTime;
  r.BoostTime = row->BoostTime;
  r.BonusMultiplier = row->BonusMultiplier;
  r.BonusType = static_cast<PotionBonus>(row->BonusType);
  return r;
}

std::optional<PackInfo> Pack(GameManager& gm, int id) {
  const auto* row = D(gm).GetPack(id);
  if (!row) return std::nullopt;
  PackInfo p;
  p.Type = static_cast<PackType>(row->Type);
  p.PriceGold = D(gm).GetPackPrice(id);
  p.Product = D(gm).GetPackProduct(id);
  return p;
}

int PacksCount(GameManager& gm, PackType type) {
  return D(gm).GetPacksCount(type);
}

}  // namespace korvanne::economy
