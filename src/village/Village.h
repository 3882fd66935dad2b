#pragma once
// The village: building levels and upgrades, workers and their idle production, and the
// huntsmans' lodge with its lock picks and stored chests.
#include <vector>

#include "data/Enums.h"
#include "kit/Resources.h"
#include "kit/Save.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// Building levels; they live in Save.BuildingLvls, indexed by the building's value.
class VillageStatic {
 public:
  using Village = Building;
  explicit VillageStatic(GameManager& gm) : gm(gm) {}

  int GetLevel(Village building) const;
  // Stores the level and reports the upgrade; nothing else.
  // Cheats and tests set levels for nothing; an upgrade passes what it cost.
  void SetLevel(Village building, int lvl, const Resources& cost = {});
  // One level up with what it brings (experience, the lodge's lock picks), then saves.
  void IncreaseLevel(Village building, const Resources& cost = {});

 private:
  GameManager& gm;
};

class VillageBuildings {
 public:
  explicit VillageBuildings(GameManager& gm) : gm(gm) {}
  // The player's upgrade: pays the current level's cost and raises the level. False when it
  // was refused (not enough resources, or no further level in the data).
  bool UpgradeBuilding(Building building);
  // No further level: the data has no cost row for this one, or (the lodge) no huntsman record
  // for the level after it.
  bool AtTopLevel(Building building) const;

 private:
  GameManager& gm;
};

struct BuildingWorkers {
  Resources ResourcesCost;    // one hour of food for all workers
  Resources tickResources;    // production of all workers per fed second
  bool isIdleMining = false;  // had food at the start of the last production tick
  int count = 0;
};

// Workers of the five production buildings: fed with resources, they produce while food lasts.
class IdleMiningStatic {
 public:
  static constexpr float Hour12 = 43200.0f;
  static constexpr float Hour = 3600.0f;
  static constexpr int BuildingsCount = 5;
  using TicksContainer = Signal<>;

  explicit IdleMiningStatic(GameManager& gm) : gm(gm) {}

  std::vector<BuildingWorkers> Workers;
  // What the workers produced during the last offline step (the summary shown on return).
  Resources LastSessionResources;
  TicksContainer TicksContainerCount;

  void Setup();
  void Initialize() { Setup(); }
  void Tick(float seconds);
  // The offline step: Tick, remembering what it produced.
  void OfflineTick(float seconds);
  // OfflineTick, and the summary when the workers made something worth showing.
  void IdleTicks(float seconds);
  Resources TickResources(float seconds);
  // What topping the building's food up by `food` seconds (at most an hour) costs.
  void FeedCost(int id, Resources& resources, float& food);
  bool FeedWorkers(int id);

 private:
  Resources Produce(float seconds);
  GameManager& gm;
};

class HuntsmansStatic {
 public:
  using HuntsmanStatus = Huntsman::Status_;
  using HuntsmansContainer = Signal<>;
  static constexpr int MaxPickLocks = 5;

  explicit HuntsmansStatic(GameManager& gm) : gm(gm) {}

  HuntsmansContainer HuntsmansContainerCount;

  void UpdateTick(float tick);
  void CraftCheck(int id);
  void StartCraft(int id);
  // A lock-pick order StartCraft would place now: the lodge idle, an order priced for its
  // level, its cost in store.
  bool CanOrder(int id) const;
  bool UseKey(int id);

  // The chest buttons of the lodge window.
  // Index of the lowest quality that holds a chest; -1 when there is none.
  int GetSmallestChest() const;
  // Opens one chest of the lowest quality; false when there is none.
  bool OpenChest();
  // Opens every chest, each rolled separately; false when there is none.
  bool OpenAllChests();
  // Rolls every stored chest and sums the incomes (the chests are not taken here).
  Resources GetherAllChestsResources();
  // The income of the last opening, as the chest-opened form shows it.
  Resources LastOpened;
  // The player's lock picks: those of the active record.
  int ActiveLockPicks() const;

 private:
  Huntsman* Active();
  GameManager& gm;
};

}  // namespace korvanne
