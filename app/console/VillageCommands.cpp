// Buildings, workers and huntsmans.
#include "Binder.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "record/Data.h"
#include "village/Village.h"

namespace korvanne {

namespace {
// A production building, 0 to 4.
struct Production {
  int id;
};
// A huntsman record of the save, by index.
struct HuntsmanRecord {
  int id;
};
}  // namespace

// Reading the argument through its own type puts the range check in one place: FeedCost and
// FeedWorkers take a Production and use its id without checking again.
template <>
struct bind::Arg<Production> {
  static Production Read(GameManager&, const Args& a, size_t i) {
    const int id = ArgInt(a, i);
    // BuildingsCount itself is already out of range. The message spells the range out in words, so
    // change it together with the constant.
    if (id < 0 || id >= IdleMiningStatic::BuildingsCount)
      throw CommandError("a production building is 0 to 4, got " + std::to_string(id));
    return {id};
  }
};
// Here the limit is the size of the current record's list, looked up at each read: with 3 records,
// 0 to 2 pass and 3 is refused, and with an empty list every index is. The cast keeps the
// comparison signed.
template <>
struct bind::Arg<HuntsmanRecord> {
  static HuntsmanRecord Read(GameManager& gm, const Args& a, size_t i) {
    const int id = ArgInt(a, i);
    if (id < 0 || id >= static_cast<int>(gm.Data.Record().Huntsmans.size()))
      throw CommandError("no huntsman record " + std::to_string(id));
    return {id};
  }
};

// Each binder gets a function that finds its object from the GameManager, so no reference to a
// game object is captured at registration. Methods are bound directly where their arguments need
// no extra check, and through a lambda where one must be checked, unwrapped or reshaped.
void RegisterVillage(Registry& r) {
  using VS = VillageStatic;
  Binder<VS> levels(r, "VillageStatic", [](GameManager& gm) -> VS& { return gm.VillageStatic; });
  levels.Op("GetLevel", &VS::GetLevel).Op("IncreaseLevel", &VS::IncreaseLevel);
  // Only negative levels are stopped here; no upper limit is applied before SetLevel.
  levels.Op("SetLevel", [](VS& v, Building b, int level) {
    if (level < 0) throw CommandError("a level is 0 or more");
    v.SetLevel(b, level);
  });
  Binder<VillageBuildings>(r, "VillageBuildings", [](GameManager& gm) -> VillageBuildings& {
    return gm.VillageBuildings;
  }).Op("UpgradeBuilding", &VillageBuildings::UpgradeBuilding);

  using I = IdleMiningStatic;
  Binder<I> idle(r, "IdleMiningStatic", [](GameManager& gm) -> I& { return gm.IdleMiningStatic; });
  idle.Op("Setup", &I::Setup).Op("Initialize", &I::Initialize).Op("Tick", &I::Tick);
  idle.Op("IdleTicks", &I::IdleTicks).Op("TickResources", &I::TickResources);
  // FeedCost answers through two output parameters, which are packed into one object for the
  // script.
  idle.Op("FeedCost", [](I& i, Production p) {
    Resources resources;
    float food = 0;
    i.FeedCost(p.id, resources, food);
    Json j;
    j["resources"] = FloatsValue(resources);
    j["food"] = FloatValue(food);
    return j;
  });
  idle.Op("FeedWorkers", [](I& i, Production p) { return i.FeedWorkers(p.id); });
  // Entries keep the order of Workers, so a script can match them by position.
  idle.Value("Workers", [](I& i) {
    Json j = Json::array();
    for (const auto& w : i.Workers)
      j.push_back(Json{{"ResourcesCost", FloatsValue(w.ResourcesCost)},
                       {"tickResources", FloatsValue(w.tickResources)},
                       {"isIdleMining", w.isIdleMining},
                       {"count", w.count}});
    return j;
  });
  // The second function is the setter. It replaces the whole vector and insists on 6 entries; with
  // 5 it throws before assigning, leaving the old amounts in place.
  idle.Value(
      "LastSessionResources", [](I& i) { return i.LastSessionResources; },
      [](I& i, const std::vector<float>& v) {
        if (v.size() != 6) throw CommandError("a resource vector has 6 entries");
        i.LastSessionResources = v;
      });
  // Hour12 and Hour belong to the class, so the instance passed in is ignored.
  idle.Value("Hour12", [](I&) { return I::Hour12; }).Value("Hour", [](I&) { return I::Hour; });

  using H = HuntsmansStatic;
  Binder<H> lodge(r, "HuntsmansStatic", [](GameManager& gm) -> H& { return gm.HuntsmansStatic; });
  lodge.Op("UpdateTick", &H::UpdateTick);
  // The wrapper type has already checked the index against the record, so only the plain id is
  // passed on.
  lodge.Op("CraftCheck", [](H& h, HuntsmanRecord id) { h.CraftCheck(id.id); });
  lodge.Op("StartCraft", [](H& h, HuntsmanRecord id) { h.StartCraft(id.id); });
  lodge.Op("UseKey", &H::UseKey).Op("GetSmallestChest", &H::GetSmallestChest);
  lodge.Op("OpenChest", &H::OpenChest).Op("OpenAllChests", &H::OpenAllChests);
  lodge.Op("GetherAllChestsResources", &H::GetherAllChestsResources);
  lodge.ReadOnly("LastOpened", &H::LastOpened);
  lodge.Value("MaxPickLocks", [](H&) { return H::MaxPickLocks; });
}

}  // namespace korvanne
