// Answers for the two services a player talks to: the advert being shown and the store's
// confirm dialog. The game hears the answer at the start of the next frame.
#include "Console.h"
#include "ConsoleCommands.h"
#include "alchemy/RewardedAds.h"
#include "core/Data.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "market/Market.h"
#include "platform/Adverts.h"
#include "platform/Store.h"
#include "village/Village.h"

namespace korvanne {

namespace {

void AdCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: ad reward|fail|status");
  auto& service = c.Game().RewardedAds.Service();
  auto* answer = dynamic_cast<IAdvertAnswer*>(&service);
  if (w[1] == "status") {
    Json j;
    j["loaded"] = service.IsLoaded();
    j["showing"] = answer ? Json(answer->Showing()) : Json(nullptr);
    c.Out() << j.dump() << "\n";
    return;
  }
  if (w[1] != "reward" && w[1] != "fail") throw CommandError("usage: ad reward|fail|status");
  if (!answer) throw CommandError("the advert service cannot be answered from the console");
  if (!answer->Answer(w[1] == "reward")) throw CommandError("no advert is showing");
}

void StoreCommand(Console& c, const std::vector<std::string>& w, const std::string&) {
  if (w.size() != 2) throw CommandError("usage: store complete|cancel|fail|status");
  auto* store = dynamic_cast<LocalStoreService*>(&c.Game().InAppManager_.Service());
  if (!store) throw CommandError("the store cannot be answered from the console");
  if (w[1] == "status") {
    Json j;
    j["initialized"] = c.Game().InAppManager_.IsInitialized();
    j["awaiting"] = store->Awaiting().empty() ? Json(nullptr) : Json(store->Awaiting());
    Json pending = Json::array();
    for (const auto& [tid, p] : store->PendingPurchases()) pending.push_back(p.definition.id);
    j["pending"] = pending;
    c.Out() << j.dump() << "\n";
    return;
  }
  bool answered = false;
  if (w[1] == "complete")
    answered = store->Confirm();
  else if (w[1] == "cancel")
    answered = store->Cancel();
  else if (w[1] == "fail")
    answered = store->Fail();
  else
    throw CommandError("usage: store complete|cancel|fail|status");
  if (!answered) throw CommandError("no purchase is waiting for an answer");
}

}  // namespace

void AddVillageCommands(Console& console) {
  console.AddCommand("ad", AdCommand,
                     "ad reward|fail|status: answer the advert being shown (heard next frame)");
  console.AddCommand(
      "store", StoreCommand,
      "store complete|cancel|fail|status: answer the purchase waiting in the store (heard next "
      "frame)");
}

}  // namespace korvanne

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}

int ArgProduction(const Args& a, size_t i) {
  int id = ArgInt(a, i);
  if (id < 0 || id >= IdleMiningStatic::BuildingsCount)
    throw CommandError("a production building is 0 to 4, got " + std::to_string(id));
  return id;
}

int ArgHuntsman(GameManager& gm, const Args& a, size_t i) {
  int id = ArgInt(a, i);
  if (id < 0 || id >= static_cast<int>(gm.Data._save.Huntsmans.size()))
    throw CommandError("no huntsman record " + std::to_string(id));
  return id;
}

Json WorkersJson(const BuildingWorkers& w) {
  Json j;
  j["ResourcesCost"] = FloatsValue(w.ResourcesCost);
  j["tickResources"] = FloatsValue(w.tickResources);
  j["isIdleMining"] = w.isIdleMining;
  j["count"] = w.count;
  return j;
}
}  // namespace

void RegisterVillage(Registry& r) {
  // Buildings.
  r.Operation("VillageStatic.GetLevel", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.VillageStatic.GetLevel(ArgEnum<Building>(a, 0, BuildingNames())));
  });
  r.Operation("VillageStatic.SetLevel", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    int lvl = ArgInt(a, 1);
    if (lvl < 0) throw CommandError("a level is 0 or more");
    gm.VillageStatic.SetLevel(ArgEnum<Building>(a, 0, BuildingNames()), lvl);
    return None();
  });
  r.Operation("VillageStatic.IncreaseLevel", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.VillageStatic.IncreaseLevel(ArgEnum<Building>(a, 0, BuildingNames()));
    return None();
  });
  r.Operation("VillageBuildings.UpgradeBuilding", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.VillageBuildings.UpgradeBuilding(ArgEnum<Building>(a, 0, BuildingNames())));
  });

  // Workers.
  r.Operation("IdleMiningStatic.Setup", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.IdleMiningStatic.Setup();
    return None();
  });
  r.Operation("IdleMiningStatic.Initialize", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.IdleMiningStatic.Initialize();
    return None();
  });
  r.Operation("IdleMiningStatic.Tick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.IdleMiningStatic.Tick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("IdleMiningStatic.IdleTicks", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.IdleMiningStatic.IdleTicks(ArgFloat(a, 0));
    return None();
  });
  r.Operation("IdleMiningStatic.TickResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return FloatsValue(gm.IdleMiningStatic.TickResources(ArgFloat(a, 0)));
  });
  r.Operation("IdleMiningStatic.FeedCost", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    std::vector<float> resources;
    float food = 0;
    gm.IdleMiningStatic.FeedCost(ArgProduction(a, 0), resources, food);
    Json j;
    j["resources"] = FloatsValue(resources);
    j["food"] = FloatValue(food);
    return j;
  });
  r.Operation("IdleMiningStatic.FeedWorkers", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.IdleMiningStatic.FeedWorkers(ArgProduction(a, 0)));
  });
  r.Value("IdleMiningStatic.Workers", [](GameManager& gm) {
    Json j = Json::array();
    for (const auto& w : gm.IdleMiningStatic.Workers) j.push_back(WorkersJson(w));
    return j;
  });
  r.Value(
      "IdleMiningStatic.LastSessionResources",
      [](GameManager& gm) { return FloatsValue(gm.IdleMiningStatic.LastSessionResources); },
      [](GameManager& gm, const Json& v) {
        auto f = ArgFloats({v}, 0);
        if (f.size() != 6) throw CommandError("a resource vector has 6 entries");
        gm.IdleMiningStatic.LastSessionResources = f;
      });
  r.Value("IdleMiningStatic.Hour12",
          [](GameManager&) { return FloatValue(IdleMiningStatic::Hour12); });
  r.Value("IdleMiningStatic.Hour", [](GameManager&) { return FloatValue(IdleMiningStatic::Hour); });

  // Huntsmans.
  r.Operation("HuntsmansStatic.UpdateTick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.HuntsmansStatic.UpdateTick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("HuntsmansStatic.CraftCheck", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.HuntsmansStatic.CraftCheck(ArgHuntsman(gm, a, 0));
    return None();
  });
  r.Operation("HuntsmansStatic.StartCraft", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.HuntsmansStatic.StartCraft(ArgHuntsman(gm, a, 0));
    return None();
  });
  r.Operation("HuntsmansStatic.UseKey", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.HuntsmansStatic.UseKey(ArgInt(a, 0)));
  });
  r.Operation("HuntsmansStatic.GetSmallestChest", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.HuntsmansStatic.GetSmallestChest());
  });
  r.Operation("HuntsmansStatic.OpenChest", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.HuntsmansStatic.OpenChest());
  });
  r.Operation("HuntsmansStatic.OpenAllChests", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.HuntsmansStatic.OpenAllChests());
  });
  r.Operation("HuntsmansStatic.GetherAllChestsResources", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return FloatsValue(gm.HuntsmansStatic.GetherAllChestsResources());
  });
  r.Value("HuntsmansStatic.LastOpened",
          [](GameManager& gm) { return FloatsValue(gm.HuntsmansStatic.LastOpened); });
  r.Value("HuntsmansStatic.MaxPickLocks",
          [](GameManager&) { return Json(HuntsmansStatic::MaxPickLocks); });
}

}  // namespace korvanne
