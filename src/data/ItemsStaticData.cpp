/*
 * Answers questions about the balance tables held in memory. A lookup finds its row by ID or by
 * position, reports an absent one through the context, and turns the row into a value the rules
 * can use. The context also supplies the prestige, levels, language and random draws that shape
 * the result, so the same row can read differently as the game goes on. Lookups returning an
 * optional test for their rows first and then build on the simpler ones, so a missing row can't
 * pass for a price of zero. Nothing here changes the lists.
 */
#include "data/ItemsStaticData.h"

#include <cmath>
#include <limits>

#include "data/Limits.h"

namespace korvanne {

namespace {

// Truncation toward zero that stays defined for values outside the int range.
int Truncate(float value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // As a float this literal rounds up to 2147483648, the first value an int can't hold. The next
  // float below it is 2147483520, which casts normally.
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A linear scan, so rows may come in any order and IDs may have gaps. The pointer refers into the
// vector and goes stale once that list is resized or replaced.
template <typename Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
  for (const Row& row : rows)
    if (row.ID == id) return &row;
  return nullptr;
}

// Ignores the row's own ID. The negative test must come before the conversion to size_t, which
// would turn -1 into a huge index.
template <typename Row>
const Row* AtPosition(const std::vector<Row>& rows, int position) {
  if (position < 0 || static_cast<size_t>(position) >= rows.size()) return nullptr;
  return &rows[static_cast<size_t>(position)];
}

// A missing row reads as nothing to pay and nothing gained.
template <typename Row, typename Member>
Resources Amounts(const Row* row, Member member) {
  // The member pointer picks the column group, so one helper serves Cost, Yield and Production
  // alike.
  return row ? row->*member : Resources();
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

// A threshold of 149.9 reads as 149; one too large for int reads as the largest int.
int LVLStatic::GetLVL(ExperienceKind kind) const {
  return Truncate(Value(kind));
}

// With no context the report is dropped, and the caller still returns its neutral value.
void ItemsStaticData::Missing(const std::string& what) const {
  if (context_) context_->MissingRow(what);
}

void ItemsStaticData::Missing(const char* list, int id) const {
  Missing(std::string(list) + " row " + std::to_string(id));
}

int ItemsStaticData::Prestige() const {
  return context_ ? context_->Prestige() : 1;
}

Resources ItemsStaticData::Roll(const Resources& min, const Resources& max, float factor) const {
  // One draw per kind, in kind order, so a seeded game replays the same loot.
  Resources out;
  for (size_t k = 0; k < Resources::Kinds; ++k) {
    // The range is drawn first and scaled afterwards: a draw of 3 from 2 to 4 with factor 2 gives
    // 6. Skipping kinds whose ends are equal would alter the sequence of calls to the random
    // source.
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
  if (!row) {
    Missing("Text", id);
    return {};
  }
  // Read at every lookup, so a language change shows on the next one.
  int language = context_ ? context_->LanguageSetting() : 0;
  // Any setting other than 0 reads the Russian column.
  return language == 0 ? row->English : row->Russian;
}

const ElementsStatic* ItemsStaticData::GetElement(int id) const {
  return Told(FindById(Elements, id), "Elements", id);
}

Resources ItemsStaticData::GetResources(int id) const {
  return Amounts(GetElement(id), &ElementsStatic::Yield) * static_cast<float>(Prestige());
}

const VillageResourcesStatic* ItemsStaticData::FindBuilding(int id) const {
  return FindById(VillageResources, id);
}

Resources ItemsStaticData::GetBuildingResources(int id) const {
  return Amounts(Told(FindBuilding(id), "VillageResources", id), &VillageResourcesStatic::Cost);
}

static int BuildingRowId(const StaticDataContext* context, Building building) {
  int b = static_cast<int>(building);
  int level = context ? context->BuildingLevel(b) : 0;
  // Fishery (4) at level 3 gives 403, and Raids (12) at level 10 gives 1210. Levels must stay
  // below 100, or the ID would run into the next building's rows.
  return b * 100 + level;
}

Resources ItemsStaticData::GetActualBuildingResources(Building building) const {
  return GetBuildingResources(BuildingRowId(context_, building));
}

std::string ItemsStaticData::GetActualBuildingName(Building building) const {
  const int id = BuildingRowId(context_, building);
  const VillageResourcesStatic* row = Told(FindBuilding(id), "VillageResources", id);
  return row ? row->Name : std::string();
}

int ItemsStaticData::GetBuildingWorkers(int id) const {
  const VillageResourcesStatic* row = Told(FindBuilding(id), "VillageResources", id);
  return row ? Truncate(row->Workers) : 0;
}

const PotionsCraftStatic* ItemsStaticData::FindPotion(int id) const {
  return FindById(PotionsCraft, id);
}

Resources ItemsStaticData::GetPotionResources(int id) const {
  return Amounts(Told(FindPotion(id), "PotionsCraft", id), &PotionsCraftStatic::Cost);
}

const RaidsInfoStatic* ItemsStaticData::FindRaid(int id) const {
  return FindById(Raids, id);
}

Resources ItemsStaticData::GetRaidCostResources(int id) const {
  return Amounts(Told(FindRaid(id), "Raids", id), &RaidsInfoStatic::Cost);
}

// Rolls anew on each call, so a caller that shows the loot and then grants it must keep the first
// result.
Resources ItemsStaticData::GetRaidIncomeResources(int id) const {
  const RaidsInfoStatic* row = Told(FindRaid(id), "Raids", id);
  if (!row) return {};
  return Roll(row->Min, row->Max, static_cast<float>(Prestige()));
}

int ItemsStaticData::GetRaidsCount() const {
  return static_cast<int>(Raids.size());
}

const ChestsInfoStatic* ItemsStaticData::FindChest(int id) const {
  return FindById(Chests, id);
}

Resources ItemsStaticData::GetHuntsmansCostResources(int id) const {
  return Amounts(Told(FindChest(id), "Chests", id), &ChestsInfoStatic::Cost);
}

Resources ItemsStaticData::GetHuntsmansIncomeResources(int id) const {
  const ChestsInfoStatic* row = Told(FindChest(id), "Chests", id);
  if (!row) return {};
  return Roll(row->Min, row->Max, static_cast<float>(Prestige()));
}

Resources ItemsStaticData::GetChestResources(int id) const {
  const ChestsInfoStatic* row = Told(FindChest(id), "Chests", id);
  if (!row) return {};
  return Roll(row->Min, row->Max, 1.0f);
}

const MarketPack* ItemsStaticData::GetPack(int id) const {
  return Told(FindById(Packs, id), "Packs", id);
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

Resources ItemsStaticData::GetPackProduct(int id) const {
  const MarketPack* pack = GetPack(id);
  if (!pack) return {};
  // Packs grow with the player; gold stays as priced.
  float level = static_cast<float>(context_ ? context_->PlayerLevel() : 0);
  Resources product = pack->Product * level;
  // The multiplication above scaled gold too, so it is put back from the row. At level 3 a pack of
  // 10 Wood and 5 Values gives 30 Wood and 5 Values; at level 0 only the Values remain.
  product.Values() = pack->Product.Values();
  return product;
}

// Here the id is a position in the list, not the row's ID field.
Resources ItemsStaticData::GetWorkersCost(int id) const {
  return Amounts(Told(AtPosition(Workers, id), "Workers", id), &VillageWorkersStatic::Cost);
}

Resources ItemsStaticData::GetWorkersResources(int id) const {
  return Amounts(Told(AtPosition(Workers, id), "Workers", id), &VillageWorkersStatic::Production);
}

const EnergyStatic* ItemsStaticData::GetEnergyInfo() const {
  int level = context_ ? context_->BuildingLevel(static_cast<int>(Building::Huntsmans)) : 0;
  const EnergyStatic* row = FindEnergy(level);
  if (!row) Missing("Energy", level);
  return row;
}

const EnergyStatic* ItemsStaticData::FindEnergy(int id) const {
  return FindById(Energy, id);
}

InstrumentLevel ItemsStaticData::GetInstrument(ExperienceKind instrument, int level) const {
  if (Instruments.empty()) {
    Missing("Instruments rows");
    return {};
  }
  int at = level;
  if (at < 0 || at >= static_cast<int>(Instruments.size())) {
    // A level beyond the table strikes with the strongest row instead of reading past it.
    Missing("Instruments", level);
    // With 56 rows, level 60 reads row 55, and a negative level reads row 0. Both are still
    // reported.
    at = at < 0 ? 0 : static_cast<int>(Instruments.size()) - 1;
  }
  const InstrumentsStatic& r = Instruments[static_cast<size_t>(at)];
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
      // Player is no instrument and gets zero speed and power.
      return {};
  }
}

float ItemsStaticData::GetLVLValue(int row, ExperienceKind kind) const {
  if (LVL.empty()) {
    Missing("LVL rows");
    return 0.0f;
  }
  // A negative row is raised to the first one silently, unlike a row past the end, which is
  // reported.
  if (row < 0) row = 0;
  if (row >= static_cast<int>(LVL.size())) {
    // A cap beyond the table: the last row is the ceiling.
    Missing("LVL", row);
    row = static_cast<int>(LVL.size()) - 1;
  }
  return LVL[static_cast<size_t>(row)].Value(kind);
}

std::optional<Resources> ItemsStaticData::GetUpgradeCost(Building building) const {
  const int level = context_ ? context_->BuildingLevel(static_cast<int>(building)) : 0;
  // The top level's row describes the building there; it prices no further upgrade.
  if (limits::IsTopLevel(building, level) || level < 0) return std::nullopt;
  const int id = static_cast<int>(building) * 100 + level;
  // Without this check a missing row would come back as a zero cost, making the upgrade free.
  if (!Told(FindBuilding(id), "VillageResources", id)) return std::nullopt;
  return GetActualBuildingResources(building);
}

std::optional<RaidTerms> ItemsStaticData::GetRaidTerms(int rank) const {
  // The length is read by position, the cost by id.
  const RaidsInfoStatic* timed = AtPosition(Raids, rank);
  // Both reads must succeed. FindRaid stays silent, so a missing rank is reported once, and the
  // cost lookup below is then sure to find its row.
  if (!timed || !FindRaid(rank)) {
    Missing("Raids", rank);
    return std::nullopt;
  }
  return RaidTerms{timed->Length, GetRaidCostResources(rank)};
}

std::optional<HuntsmansOrder> ItemsStaticData::GetHuntsmansOrder(int level) const {
  const ChestsInfoStatic* timed = AtPosition(Chests, level);
  if (!timed || !FindChest(level)) {
    Missing("Chests", level);
    return std::nullopt;
  }
  // Time and cost come from the same row only while each Chests ID equals its position.
  return HuntsmansOrder{timed->Time, GetHuntsmansCostResources(level)};
}

std::optional<PotionRecipe> ItemsStaticData::GetPotionRecipe(int id) const {
  // The times and the boost are read by position, the cost by id.
  const PotionsCraftStatic* row = AtPosition(PotionsCraft, id);
  if (!row || !FindPotion(id)) {
    Missing("PotionsCraft", id);
    return std::nullopt;
  }
  PotionRecipe r;
  r.Cost = GetPotionResources(id);
  r.CraftTime = row->CraftTime;
  r.BoostTime = row->BoostTime;
  r.BonusMultiplier = row->BonusMultiplier;
  r.BonusType = row->BonusType;
  return r;
}

std::optional<PackInfo> ItemsStaticData::GetPackInfo(int id) const {
  const MarketPack* row = GetPack(id);
  // GetPack has already reported the missing row. Past this point the price and product lookups
  // find the same row again by its ID.
  if (!row) return std::nullopt;
  PackInfo p;
  p.Type = row->Type;
  p.PriceGold = GetPackPrice(id);
  p.Product = GetPackProduct(id);
  return p;
}

}  // namespace korvanne
