#include "data/ItemsStaticData.h"

#include <cmath>
#include <limits>

namespace korvanne {

namespace {

// Truncation toward zero that stays defined for values outside the int range.
int Truncate(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

template <typename Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
  for (const Row& row : rows)
    if (row.ID == id) return &row;
  return nullptr;
}

template <typename Row>
const Row* AtPosition(const std::vector<Row>& rows, int position) {
  if (position < 0 || static_cast<size_t>(position) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(position)];
}

std::vector<float> Zeros() {
  return std::vector<float>(ResourcesTypesCount, 0.0f);
}

template <typename Row>
std::vector<float> Amounts(const Row* row) {
  if (!row) return Zeros();
  return {row->Wood, row->Food, row->Stone, row->Steel, row->Values, row->Tallow};
}

template <typename Row>
std::array<float, 6> Mins(const Row& r) {
  return {r.WoodMin, r.FoodMin, r.StoneMin, r.SteelMin, r.ValuesMin, r.TallowMin};
}

template <typename Row>
std::array<float, 6> Maxs(const Row& r) {
  return {r.WoodMax, r.FoodMax, r.StoneMax, r.SteelMax, r.ValuesMax, r.TallowMax};
}

}  // namespace

float LVLStatic::Value(ExperienceKind kind) const {
  switch (kind) {
    case ExperienceKind::Axe:
      return Axe;
    case ExperienceKind::Scythe:
      return Scythe;
    case ExperienceKind::Pickaxe:
      return Pickaxe;
    case ExperienceKind::Fishrod:
      return Fishrod;
    default:
      return Player;
  }
}

int LVLStatic::GetLVL(ExperienceKind kind) const {
  return Truncate(Value(kind));
}

int ItemsStaticData::Prestige() const {
  return context_ ? context_->Prestige() : 1;
}

std::vector<float> ItemsStaticData::Roll(const std::array<float, 6>& min,
                                         const std::array<float, 6>& max, float factor) const {
  // One draw per kind, in kind order, so a seeded game replays the same loot.
  std::vector<float> out(ResourcesTypesCount, 0.0f);
  for (size_t k = 0; k < out.size(); ++k) {
    float v = context_ ? context_->RandomRange(min[k], max[k]) : min[k];
    out[k] = v * factor;
  }
  return out;
}

const TextStatic* ItemsStaticData::FindText(int id) const {
  return FindById(Text, id);
}

std::string ItemsStaticData::GetText(int id) const {
  const TextStatic* row = FindText(id);
  if (!row) return {};
  // Read at every lookup, so a language change shows on the next one.
  int language = context_ ? context_->LanguageSetting() : 0;
  return language == 0 ? row->English : row->Russian;
}

const ElementsStatic* ItemsStaticData::GetElement(int id) const {
  return FindById(Elements, id);
}

std::vector<float> ItemsStaticData::GetResources(int id) const {
  std::vector<float> out = Amounts(GetElement(id));
  float prestige = static_cast<float>(Prestige());
  for (float& v : out) v *= prestige;
  return out;
}

const VillageResourcesStatic* ItemsStaticData::FindBuilding(int id) const {
  return FindById(VillageResources, id);
}

std::vector<float> ItemsStaticData::GetBuildingResources(int id) const {
  return Amounts(FindBuilding(id));
}

static int BuildingRowId(const StaticDataContext* context, Building building) {
  int b = static_cast<int>(building);
  int level = context ? context->BuildingLevel(b) : 0;
  return b * 100 + level;
}

std::vector<float> ItemsStaticData::GetActualBuildingResources(Building building) const {
  return GetBuildingResources(BuildingRowId(context_, building));
}

std::string ItemsStaticData::GetActualBuildingName(Building building) const {
  const VillageResourcesStatic* row = FindBuilding(BuildingRowId(context_, building));
  return row ? row->Name : std::string();
}

int ItemsStaticData::GetBuildingWorkers(int id) const {
  const VillageResourcesStatic* row = FindBuilding(id);
  return row ? Truncate(row->Workers) : 0;
}

const PotionsCraftStatic* ItemsStaticData::FindPotion(int id) const {
  return FindById(PotionsCraft, id);
}

std::vector<float> ItemsStaticData::GetPotionResources(int id) const {
  return Amounts(FindPotion(id));
}

const RaidsInfoStatic* ItemsStaticData::FindRaid(int id) const {
  return FindById(Raids, id);
}

std::vector<float> ItemsStaticData::GetRaidCostResources(int id) const {
  return Amounts(FindRaid(id));
}

std::vector<float> ItemsStaticData::GetRaidIncomeResources(int id) const {
  const RaidsInfoStatic* row = FindRaid(id);
  if (!row) return Zeros();
  return Roll(Mins(*row), Maxs(*row), static_cast<float>(Prestige()));
}

int ItemsStaticData::GetRaidsCount() const {
  return static_cast<int>(Raids.size());
}

const ChestsInfoStatic* ItemsStaticData::FindChest(int id) const {
  return FindById(Chests, id);
}

std::vector<float> ItemsStaticData::GetHuntsmansCostResources(int id) const {
  return Amounts(FindChest(id));
}

std::vector<float> ItemsStaticData::GetHuntsmansIncomeResources(int id) const {
  const ChestsInfoStatic* row = FindChest(id);
  if (!row) return Zeros();
  return Roll(Mins(*row), Maxs(*row), static_cast<float>(Prestige()));
}

std::vector<float> ItemsStaticData::GetChestResources(int id) const {
  const ChestsInfoStatic* row = FindChest(id);
  if (!row) return Zeros();
  return Roll(Mins(*row), Maxs(*row), 1.0f);
}

const MarketPack* ItemsStaticData::GetPack(int id) const {
  return FindById(Packs, id);
}

int ItemsStaticData::GetPacksCount(PackType type) const {
  int n = 0;
  for (const MarketPack& pack : Packs)
    if (pack.Type == type) ++n;
  return n;
}

float ItemsStaticData::GetPackPrice(int id) const {
  const MarketPack* pack = GetPack(id);
  return pack ? pack->PriceGold : 0.0f;
}

std::vector<float> ItemsStaticData::GetPackProduct(int id) const {
  const MarketPack* pack = GetPack(id);
  if (!pack) return Zeros();
  // Packs grow with the player; gold stays as priced.
  float level = static_cast<float>(context_ ? context_->PlayerLevel() : 0);
  return {pack->Wood * level,  pack->Food * level, pack->Stone * level,
          pack->Steel * level, pack->Values,       pack->Tallow * level};
}

std::vector<float> ItemsStaticData::GetWorkersCost(int id) const {
  const VillageWorkersStatic* row = AtPosition(Workers, id);
  if (!row) return Zeros();
  return {row->WoodCost,  row->FoodCost,   row->StoneCost,
          row->SteelCost, row->ValuesCost, row->TallowCost};
}

std::vector<float> ItemsStaticData::GetWorkersResources(int id) const {
  return Amounts(AtPosition(Workers, id));
}

const EnergyStatic* ItemsStaticData::GetEnergyInfo() const {
  int level = context_ ? context_->BuildingLevel(static_cast<int>(Building::Huntsmans)) : 0;
  return FindEnergy(level);
}

const EnergyStatic* ItemsStaticData::FindEnergy(int id) const {
  return FindById(Energy, id);
}

}  // namespace korvanne
