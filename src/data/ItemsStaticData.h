#pragma once
// The balance tables and texts of assets/data/ItemsStaticData.xml. Rows are plain records with
// the document's field names in the document's order; lookups search the lists the way the rules
// describe them ("find" = first row in document order with that key). Every lookup the game makes
// on them lives here.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "data/StaticDataContext.h"
#include "kit/Resources.h"

namespace korvanne {

struct UnlockStatic {
  int ID = 0;  // the level at which the row applies
  int PlayerLVL = 0;
  int AxeLVL = 0;
  int ScytheLVL = 0;
  int PickaxeLVL = 0;
  int FishrodLVL = 0;
};

struct LVLStatic {
  int ID = 0;
  float Player = 0;
  float Axe = 0;
  float Scythe = 0;
  float Pickaxe = 0;
  float Fishrod = 0;

  // The threshold of this row for the kind, truncated toward zero. Any kind other than the four
  // instruments reads Player.
  int GetLVL(ExperienceKind kind) const;
  float Value(ExperienceKind kind) const;
};

struct InstrumentsStatic {
  int ID = 0;
  float AxeLVL = 0;
  float AxeSpeed = 0;
  float AxePower = 0;
  float ScytheSpeed = 0;
  float ScythePower = 0;
  float PickaxeSpeed = 0;
  float PickaxePower = 0;
  float FishrodSpeed = 0;
  float FishrodPower = 0;
};

struct ElementsStatic {
  int ID = 0;
  std::string Name;
  ExperienceKind MiningType = ExperienceKind::Player;
  float HP = 0;
  float Exp = 0;
  Resources Yield;  // columns Wood..Tallow (the document lists Stone before Food)
};

struct VillageResourcesStatic {
  int ID = 0;  // building * 100 + level
  std::string Name;
  Resources Cost;  // columns Wood..Tallow: the upgrade from this level
  float Workers = 0;
};

struct TextStatic {
  int ID = 0;
  std::string English;
  std::string Russian;
};

struct PotionsCraftStatic {
  int ID = 0;
  std::string Name;
  Resources Cost;  // columns Wood..Tallow
  float CraftTime = 0;
  float BoostTime = 0;
  float BonusMultiplier = 0;
  PotionBonus BonusType = PotionBonus::Speed;
};

struct VillageWorkersStatic {
  int ID = 0;
  Resources Production;  // columns Wood..Tallow: one worker per second
  Resources Cost;        // columns WoodCost..TallowCost: one hour of food for one worker
};

struct RaidsInfoStatic {
  int ID = 0;      // rank
  Resources Cost;  // columns Wood..Tallow
  Resources Min;   // columns WoodMin..TallowMin: the loot's range
  Resources Max;   // columns WoodMax..TallowMax
  float Length = 0;
};

struct ChestsInfoStatic {
  int ID = 0;      // lodge level for orders, chest quality for contents
  Resources Cost;  // columns Wood..Tallow
  Resources Min;   // columns WoodMin..TallowMin: the loot's range
  Resources Max;   // columns WoodMax..TallowMax
  float Time = 0;
};

struct MarketPack {
  int ID = 0;
  PackType Type = PackType::Bank;
  std::string Name;
  int Text = 0;  // text id of the description
  float PriceMoney = 0;
  float PriceGold = 0;
  Resources Product;  // columns Wood..Tallow
};

struct EnergyStatic {
  int ID = 0;  // Huntsmans level
  int Count = 0;
  int RestoreTime = 0;
  int Capacity = 0;
  int Chests = 0;
};

// Which lists the document had; a missing list element leaves its list absent.
struct StaticListsPresent {
  bool Unlock = false;
  bool LVL = false;
  bool Instruments = false;
  bool Elements = false;
  bool VillageResources = false;
  bool Text = false;
  bool PotionsCraft = false;
  bool Packs = false;
  bool Workers = false;
  bool Raids = false;
  bool Chests = false;
  bool Energy = false;
};

// What the rules read combined from several fields or lists.
struct InstrumentLevel {
  float Speed = 0;  // seconds between strikes
  float Power = 0;  // damage of one strike
};
struct RaidTerms {
  float Length = 0;  // the Raids row at the rank's position
  Resources Cost;
};
struct HuntsmansOrder {
  float Time = 0;  // the Chests row at the level's position
  Resources Cost;
};
struct PotionRecipe {
  Resources Cost;
  float CraftTime = 0;
  float BoostTime = 0;
  float BonusMultiplier = 0;
  PotionBonus BonusType = PotionBonus::Speed;
};
struct PackInfo {
  PackType Type = PackType::Market;
  float PriceGold = 0;
  Resources Product;  // scaled by the player's level, gold unscaled
};

class ItemsStaticData {
 public:
  std::vector<UnlockStatic> Unlock;
  std::vector<LVLStatic> LVL;
  std::vector<InstrumentsStatic> Instruments;
  std::vector<ElementsStatic> Elements;
  std::vector<VillageResourcesStatic> VillageResources;
  std::vector<TextStatic> Text;
  std::vector<PotionsCraftStatic> PotionsCraft;
  std::vector<MarketPack> Packs;
  std::vector<VillageWorkersStatic> Workers;
  std::vector<RaidsInfoStatic> Raids;
  std::vector<ChestsInfoStatic> Chests;
  std::vector<EnergyStatic> Energy;
  StaticListsPresent Present;

  // The running game's prestige, levels, language and random source. Without one, lookups read
  // prestige 1, level 0, English and the lower end of every range.
  void SetContext(StaticDataContext* context) { context_ = context; }
  StaticDataContext* Context() const { return context_; }

  // One policy for a row the document lacks: the lookup tells the game (StaticDataContext::
  // MissingRow, logged once per game) and reads as a neutral value: empty text, a null row, a
  // zero vector or count, nullopt. The validator guarantees the rows at start-up; a bad row must
  // not take the game down. The Find* queries only ask whether a row exists and tell nothing.
  std::string GetText(int id) const;
  const TextStatic* FindText(int id) const;
  const ElementsStatic* GetElement(int id) const;
  Resources GetResources(int id) const;  // yields x prestige
  const VillageResourcesStatic* FindBuilding(int id) const;
  Resources GetBuildingResources(int id) const;
  Resources GetActualBuildingResources(Building building) const;
  std::string GetActualBuildingName(Building building) const;
  int GetBuildingWorkers(int id) const;
  const PotionsCraftStatic* FindPotion(int id) const;
  Resources GetPotionResources(int id) const;
  const RaidsInfoStatic* FindRaid(int id) const;
  Resources GetRaidCostResources(int id) const;
  Resources GetRaidIncomeResources(int id) const;  // random x prestige
  int GetRaidsCount() const;
  const ChestsInfoStatic* FindChest(int id) const;
  Resources GetHuntsmansCostResources(int id) const;
  Resources GetHuntsmansIncomeResources(int id) const;  // random x prestige
  Resources GetChestResources(int id) const;            // random, no prestige
  const MarketPack* GetPack(int id) const;
  int GetPacksCount(PackType type) const;
  float GetPackPrice(int id) const;
  Resources GetPackProduct(int id) const;  // x player level, Values unscaled
  Resources GetWorkersCost(int id) const;
  Resources GetWorkersResources(int id) const;
  const EnergyStatic* GetEnergyInfo() const;
  const EnergyStatic* FindEnergy(int id) const;

  // The instrument's speed and power at a level: the Instruments row at that position; a level
  // beyond the table reads its last row.
  InstrumentLevel GetInstrument(ExperienceKind instrument, int level) const;
  // Where level `row` of the kind begins (LVL row at that position); a row beyond the table
  // reads the last one.
  float GetLVLValue(int row, ExperienceKind kind) const;
  // The cost of upgrading the building from its current level; nullopt at the top level.
  std::optional<Resources> GetUpgradeCost(Building building) const;
  std::optional<RaidTerms> GetRaidTerms(int rank) const;
  std::optional<HuntsmansOrder> GetHuntsmansOrder(int level) const;
  std::optional<PotionRecipe> GetPotionRecipe(int id) const;
  std::optional<PackInfo> GetPackInfo(int id) const;

 private:
  // Tells the game about a missing row: "Packs row 7", "LVL rows".
  void Missing(const std::string& what) const;
  void Missing(const char* list, int id) const;
  // The row a value lookup found, telling the game when there is none.
  template <typename Row>
  const Row* Told(const Row* row, const char* list, int id) const {
    if (!row) Missing(list, id);
    return row;
  }
  int Prestige() const;
  Resources Roll(const Resources& min, const Resources& max, float factor) const;

  StaticDataContext* context_ = nullptr;
};

}  // namespace korvanne
