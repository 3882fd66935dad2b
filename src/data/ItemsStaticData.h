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
  float Wood = 0;
  float Stone = 0;  // declared before Food; vectors are still in kind order
  float Food = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
};

struct VillageResourcesStatic {
  int ID = 0;  // building * 100 + level
  std::string Name;
  float Wood = 0;
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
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
  float Wood = 0;
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
  float CraftTime = 0;
  float BoostTime = 0;
  float BonusMultiplier = 0;
  PotionBonus BonusType = PotionBonus::Speed;
};

struct VillageWorkersStatic {
  int ID = 0;
  float Wood = 0;  // production of one worker per second
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
  float WoodCost = 0;  // one hour of food for one worker
  float FoodCost = 0;
  float StoneCost = 0;
  float SteelCost = 0;
  float ValuesCost = 0;
  float TallowCost = 0;
};

struct RaidsInfoStatic {
  int ID = 0;  // rank
  float Wood = 0;
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
  float WoodMin = 0;
  float FoodMin = 0;
  float StoneMin = 0;
  float SteelMin = 0;
  float ValuesMin = 0;
  float TallowMin = 0;
  float WoodMax = 0;
  float FoodMax = 0;
  float StoneMax = 0;
  float SteelMax = 0;
  float ValuesMax = 0;
  float TallowMax = 0;
  float Length = 0;
};

struct ChestsInfoStatic {
  int ID = 0;  // lodge level for orders, chest quality for contents
  float Wood = 0;
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
  float WoodMin = 0;
  float FoodMin = 0;
  float StoneMin = 0;
  float SteelMin = 0;
  float ValuesMin = 0;
  float TallowMin = 0;
  float WoodMax = 0;
  float FoodMax = 0;
  float StoneMax = 0;
  float SteelMax = 0;
  float ValuesMax = 0;
  float TallowMax = 0;
  float Time = 0;
};

struct MarketPack {
  int ID = 0;
  PackType Type = PackType::Bank;
  std::string Name;
  int Text = 0;  // text id of the description
  float PriceMoney = 0;
  float PriceGold = 0;
  float Wood = 0;
  float Food = 0;
  float Stone = 0;
  float Steel = 0;
  float Values = 0;
  float Tallow = 0;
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
  std::vector<float> Cost;
};
struct HuntsmansOrder {
  float Time = 0;  // the Chests row at the level's position
  std::vector<float> Cost;
};
struct PotionRecipe {
  std::vector<float> Cost;
  float CraftTime = 0;
  float BoostTime = 0;
  float BonusMultiplier = 0;
  PotionBonus BonusType = PotionBonus::Speed;
};
struct PackInfo {
  PackType Type = PackType::Market;
  float PriceGold = 0;
  std::vector<float> Product;  // scaled by the player's level, gold unscaled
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
  std::vector<float> GetResources(int id) const;  // yields x prestige
  const VillageResourcesStatic* FindBuilding(int id) const;
  std::vector<float> GetBuildingResources(int id) const;
  std::vector<float> GetActualBuildingResources(Building building) const;
  std::string GetActualBuildingName(Building building) const;
  int GetBuildingWorkers(int id) const;
  const PotionsCraftStatic* FindPotion(int id) const;
  std::vector<float> GetPotionResources(int id) const;
  const RaidsInfoStatic* FindRaid(int id) const;
  std::vector<float> GetRaidCostResources(int id) const;
  std::vector<float> GetRaidIncomeResources(int id) const;  // random x prestige
  int GetRaidsCount() const;
  const ChestsInfoStatic* FindChest(int id) const;
  std::vector<float> GetHuntsmansCostResources(int id) const;
  std::vector<float> GetHuntsmansIncomeResources(int id) const;  // random x prestige
  std::vector<float> GetChestResources(int id) const;            // random, no prestige
  const MarketPack* GetPack(int id) const;
  int GetPacksCount(PackType type) const;
  float GetPackPrice(int id) const;
  std::vector<float> GetPackProduct(int id) const;  // x player level, Values unscaled
  std::vector<float> GetWorkersCost(int id) const;
  std::vector<float> GetWorkersResources(int id) const;
  const EnergyStatic* GetEnergyInfo() const;
  const EnergyStatic* FindEnergy(int id) const;

  // The instrument's speed and power at a level: the Instruments row at that position; a level
  // beyond the table reads its last row.
  InstrumentLevel GetInstrument(ExperienceKind instrument, int level) const;
  // Where level `row` of the kind begins (LVL row at that position); a row beyond the table
  // reads the last one.
  float GetLVLValue(int row, ExperienceKind kind) const;
  // The cost of upgrading the building from its current level; nullopt at the top level.
  std::optional<std::vector<float>> GetUpgradeCost(Building building) const;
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
  std::vector<float> Roll(const std::array<float, 6>& min, const std::array<float, 6>& max,
                          float factor) const;

  StaticDataContext* context_ = nullptr;
};

}  // namespace korvanne
