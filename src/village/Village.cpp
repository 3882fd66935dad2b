/*
 * Runs the village's economy on the player's saved record: building levels, worker food, lock
 * picks and chests are read and changed there, with prices and yields looked up through
 * ItemMapper. Upgrades, feeding and lock-pick orders first ask ResourcesS for the price and change
 * the record only when that succeeds. The Workers table is derived data, rebuilt by Setup from the
 * current levels after each level change and production step. Time enters through Tick,
 * OfflineTick or IdleTicks, which all end in Produce, and through UpdateTick for lock-pick orders.
 */
#include "village/Village.h"

#include <algorithm>
#include <string>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Log.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"

namespace korvanne {

namespace {
// These values also serve as worker ids and, in IncreaseLevel, as ExperienceKind, so renumbering
// Building affects all three uses.
bool IsProduction(Building b) {
  return static_cast<int>(b) >= 0 && static_cast<int>(b) <= 4;
}
}  // namespace

// ---- Buildings ----

int VillageStatic::GetLevel(Village building) const {
  return gm.Data.Record().BuildingLvls.at(static_cast<int>(building));
}

void VillageStatic::SetLevel(Village building, int lvl, const Resources& cost) {
  // The level is written first because Setup reads it back; listeners of BuildingUpgraded then
  // find both the level and the worker table up to date.
  gm.Data.EditRecord().BuildingLvls.at(static_cast<int>(building)) = lvl;
  // The new level's workers eat from now on: feeding before the next tick pays for them.
  gm.IdleMiningStatic.Setup();
  gm.Events().BuildingUpgraded.Invoke(event::BuildingUpgraded{building, lvl, cost});
}

void VillageStatic::IncreaseLevel(Village building, const Resources& cost) {
  const int L = GetLevel(building);
  SetLevel(building, L + 1, cost);
  if (IsProduction(building)) {
    // The cap has just risen; one point lets experience held at the old cap move on.
    gm.ExpirienceController.SetExp(static_cast<ExperienceKind>(building), 1, true);
  } else if (building == Building::Huntsmans) {
    // The lock-pick stock follows the player to the new active record.
    auto& h = gm.Data.EditRecord().Huntsmans;
    // Records are indexed by level: going from 2 to 3 copies the picks of h[2] into h[3], the
    // record Active() returns from now on.
    if (L >= 0 && L + 1 < static_cast<int>(h.size()))
      h[L + 1].LockPicks = h[L].LockPicks;
    else
      gm.Log().Warning("Huntsmans level " + std::to_string(L + 1) +
                       " has no huntsman record; lock picks not carried over");
  }
  // Saving comes last so the new level, the experience point and the carried lock picks are stored
  // together.
  gm.Data.SaveData();
}

bool VillageBuildings::AtTopLevel(Building building) const {
  // With 10 huntsman records, level 7 gives 9 >= 10 and may still rise, while level 8 gives 10 >=
  // 10 and is the top, which keeps index 9 free for the chests.
  if (!gm.ItemMapper.Data->GetUpgradeCost(building)) return true;
  // The lodge's chest record (level + 1) must exist at the new level too.
  return building == Building::Huntsmans && gm.VillageStatic.GetLevel(building) + 2 >=
                                                static_cast<int>(gm.Data.Record().Huntsmans.size());
}

bool VillageBuildings::UpgradeBuilding(Building building) {
  auto cost = gm.ItemMapper.Data->GetUpgradeCost(building);
  if (!cost || AtTopLevel(building)) {
    gm.Log().Info("Building max level.");
    return false;
  }
  // Payment is the last check: a refusal leaves the level untouched, and nothing after it can turn
  // the upgrade down.
  if (!gm.ResourcesS.SubtractResources(*cost, ResourceSource::Upgrades)) return false;
  gm.VillageStatic.IncreaseLevel(building, *cost);
  gm.Presentation.SetupVillageButtons();
  gm.Presentation.RefreshInstrumentButtons();
  gm.Presentation.UpdateClikers();
  return true;
}

// ---- Workers ----

void IdleMiningStatic::Setup() {
  std::vector<BuildingWorkers> table(BuildingsCount);
  for (int id = 0; id < BuildingsCount; ++id) {
    auto& w = table[id];
    // Worker rows are keyed by building and level together: building 3 at level 7 reads row 307.
    w.count = gm.ItemMapper.Data->GetBuildingWorkers(
        id * 100 + gm.VillageStatic.GetLevel(static_cast<Building>(id)));
    // Kept across rebuilds: it tells whether the last production tick found food.
    if (id < static_cast<int>(Workers.size())) w.isIdleMining = Workers[id].isIdleMining;
    w.ResourcesCost = gm.ItemMapper.Data->GetWorkersCost(id) * static_cast<float>(w.count);
    w.tickResources = gm.ItemMapper.Data->GetWorkersResources(id) * static_cast<float>(w.count);
  }
  Workers = std::move(table);
}

Resources IdleMiningStatic::TickResources(float seconds) {
  if (Workers.size() < BuildingsCount) Setup();
  Resources result;
  auto& food = gm.Data.EditRecord().WorkersFood;
  for (int i = 0; i < BuildingsCount && i < static_cast<int>(food.size()); ++i) {
    auto& w = Workers[i];
    w.isIdleMining = food[i] > 0;
    if (!w.isIdleMining) continue;
    // Food is counted in seconds, so a 10-second tick with 4 left produces for 4 and empties the
    // stock. isIdleMining stays true until the next tick finds 0.
    const float used = std::min(seconds, food[i]);
    food[i] -= used;
    result += used * w.tickResources;
  }
  return result;
}

Resources IdleMiningStatic::Produce(float seconds) {
  const Resources produced = TickResources(seconds);
  // The stock is credited and the table rebuilt before the signal, so listeners redraw from
  // finished state.
  gm.ResourcesS.Addresources(produced, 1.0f, false, ResourceSource::Workers);
  Setup();
  TicksContainerCount.Invoke();
  return produced;
}

void IdleMiningStatic::Tick(float seconds) {
  Produce(seconds);
}

void IdleMiningStatic::OfflineTick(float seconds) {
  LastSessionResources = Produce(seconds);
}

void IdleMiningStatic::IdleTicks(float seconds) {
  OfflineTick(seconds);
  // One resource kind must reach a whole unit; many fractions below 1 do not add up to a summary.
  // Exactly 300 seconds away is still too short.
  const bool worthShowing = std::any_of(LastSessionResources.begin(), LastSessionResources.end(),
                                        [](float v) { return v >= 1.0f; });
  if (seconds > 300.0f && worthShowing) gm.Presentation.IdleMiningForm();
}

void IdleMiningStatic::FeedCost(int id, Resources& resources, float& food) {
  resources = Resources();
  food = 0;
  const auto& stock = gm.Data.Record().WorkersFood;
  if (id < 0 || id >= BuildingsCount || id >= static_cast<int>(stock.size())) return;
  if (Workers.size() < BuildingsCount) Setup();
  // Tops up by at most an hour and never past twelve: a stock of 41400 leaves room for 1800
  // seconds at half the hourly price, and a full one gets 0.
  food = std::clamp(Hour12 - stock[id], 0.0f, Hour);
  // In double, so a full hour costs exactly the hour's price and a stock that shows the price as
  // covered can always pay it.
  for (size_t k = 0; k < Resources::Kinds; ++k)
    resources[k] =
        static_cast<float>(static_cast<double>(Workers[id].ResourcesCost[k]) * food / Hour);
}

bool IdleMiningStatic::FeedWorkers(int id) {
  if (id < 0 || id >= BuildingsCount) {
    gm.Log().Error("FeedWorkers: " + std::to_string(id) + " is not a production building");
    return false;
  }
  Resources resources;
  float food = 0;
  // Price and seconds come from one reading of the stock, so the food added below is exactly what
  // was paid for.
  FeedCost(id, resources, food);
  if (!gm.ResourcesS.SubtractResources(resources, ResourceSource::Workers)) return false;
  gm.Data.EditRecord().WorkersFood.at(id) += food;
  gm.Events().WorkersFed.Invoke(
      event::WorkersFed{static_cast<Building>(id), Workers[id].count, resources});
  return true;
}

// ---- Huntsmans ----

Huntsman* HuntsmansStatic::Active() {
  auto& h = gm.Data.EditRecord().Huntsmans;
  const int level = gm.VillageStatic.GetLevel(Building::Huntsmans);
  // Callers must test for null, which means the lodge's level has no record. The pointer aims into
  // the saved vector, so don't hold it across a change of that vector's size.
  if (level < 0 || level >= static_cast<int>(h.size())) return nullptr;
  return &h[level];
}

int HuntsmansStatic::ActiveLockPicks() const {
  const auto& h = gm.Data.Record().Huntsmans;
  const int level = gm.VillageStatic.GetLevel(Building::Huntsmans);
  return level >= 0 && level < static_cast<int>(h.size()) ? h[static_cast<size_t>(level)].LockPicks
                                                          : 0;
}

void HuntsmansStatic::UpdateTick(float tick) {
  auto& h = gm.Data.EditRecord().Huntsmans;
  for (size_t i = 0; i < h.size(); ++i) {
    if (h[i].Status != HuntsmanStatus::InCrafting) continue;
    // An order yields one pick however long the tick: 30 seconds left and a tick of 100 leave -70,
    // and CraftCheck ends the InCrafting status, so the surplus starts nothing.
    h[i].CraftTime -= tick;
    CraftCheck(static_cast<int>(i));
  }
}

void HuntsmansStatic::CraftCheck(int id) {
  auto& h = gm.Data.EditRecord().Huntsmans;
  if (id < 0 || id >= static_cast<int>(h.size())) return;
  auto& r = h[id];
  // Only a running order completes: the time of a finished one stays at or below zero.
  if (r.Status != HuntsmanStatus::InCrafting || r.CraftTime > 0) return;
  r.LockPicks += 1;
  // The fifth pick sets Full, which blocks StartCraft until UseKey brings the count below the
  // limit.
  r.Status = r.LockPicks < MaxPickLocks ? HuntsmanStatus::Idle : HuntsmanStatus::Full;
  HuntsmansContainerCount.Invoke();
}

void HuntsmansStatic::StartCraft(int id) {
  auto& h = gm.Data.EditRecord().Huntsmans;
  if (id < 0 || id >= static_cast<int>(h.size())) {
    gm.Log().Error("StartCraft: no huntsman record " + std::to_string(id));
  } else if (h[id].Status == HuntsmanStatus::Idle) {
    auto level = gm.ItemMapper.Data->GetHuntsmansOrder(id);
    if (!level)
      gm.Log().Error("StartCraft: no lock-pick order at huntsmans level " + std::to_string(id));
    else if (gm.ResourcesS.SubtractResources(level->Cost, ResourceSource::Chests)) {
      h[id].CraftTime = level->Time;
      h[id].Status = HuntsmanStatus::InCrafting;
    }
  }
  // Fires on refused and unaffordable orders too, so a listener must read the record instead of
  // assuming that crafting began.
  HuntsmansContainerCount.Invoke();
}

// Repeats StartCraft's conditions without paying or logging; a change to one must be made in the
// other, or the answer stops matching what an order does.
bool HuntsmansStatic::CanOrder(int id) const {
  const auto& h = gm.Data.Record().Huntsmans;
  if (id < 0 || id >= static_cast<int>(h.size()) || h[id].Status != HuntsmanStatus::Idle)
    return false;
  auto level = gm.ItemMapper.Data->GetHuntsmansOrder(id);
  return level && gm.ResourcesS.EnoughResources(level->Cost);
}

bool HuntsmansStatic::UseKey(int /*id*/) {
  Huntsman* r = Active();
  if (!r || r->LockPicks <= 0) return false;
  r->LockPicks -= 1;
  // Only Full returns to Idle here; a running order keeps InCrafting, since resetting it would
  // stop its countdown.
  if (r->Status == HuntsmanStatus::Full && r->LockPicks < MaxPickLocks)
    r->Status = HuntsmanStatus::Idle;
  return true;
}

int HuntsmansStatic::GetSmallestChest() const {
  const auto& h = gm.Data.Record().Huntsmans;
  // The index is the quality, so the first record with a chest is the lowest.
  for (size_t i = 0; i < h.size(); ++i)
    if (h[i].Chests > 0) return static_cast<int>(i);
  return -1;
}

Resources HuntsmansStatic::GetherAllChestsResources() {
  Resources sum;
  const auto& h = gm.Data.Record().Huntsmans;
  // Lowest quality first, one roll per chest.
  for (size_t q = 0; q < h.size(); ++q) {
    for (int c = 0; c < h[q].Chests; ++c) {
      sum += gm.ItemMapper.Data->GetHuntsmansIncomeResources(static_cast<int>(q));
    }
  }
  return sum;
}

bool HuntsmansStatic::OpenChest() {
  const int q = GetSmallestChest();
  if (q < 0) return false;
  gm.Data.EditRecord().Huntsmans[q].Chests -= 1;
  auto income = gm.ItemMapper.Data->GetHuntsmansIncomeResources(q);
  LastOpened = income;
  gm.ResourcesS.Addresources(income, 1.0f, false, ResourceSource::Chests);
  gm.Events().ChestsOpened.Invoke(event::ChestsOpened{1, LastOpened, false});
  return true;
}

bool HuntsmansStatic::OpenAllChests() {
  if (GetSmallestChest() < 0) return false;
  const int chests = gm.Energy.GetAllChests();
  // Rolled once, before the loop clears the counts it depends on. The stock, LastOpened and the
  // event share this sum, as a second call would roll again.
  auto sum = GetherAllChestsResources();
  for (auto& r : gm.Data.EditRecord().Huntsmans) r.Chests = 0;
  LastOpened = sum;
  gm.ResourcesS.Addresources(sum, 1.0f, false, ResourceSource::Chests);
  gm.Events().ChestsOpened.Invoke(event::ChestsOpened{chests, LastOpened, true});
  return true;
}

}  // namespace korvanne
