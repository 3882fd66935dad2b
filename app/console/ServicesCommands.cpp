#include "ConsoleCommands.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "services/Analytics.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}

void NoArgs(Registry& r, const std::string& name, void (Analytics::*op)()) {
  r.Operation("Analytics." + name, [op](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    (gm.Analytics_.*op)();
    return None();
  });
}
}  // namespace

void RegisterServices(Registry& r) {
  r.Operation("Analytics.Initialize", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Analytics_.Initialize();
    return None();
  });
  r.Operation("Analytics.SetUserId", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Analytics_.SetUserId(ArgString(a, 0));
    return None();
  });
  r.Operation("Analytics.Exception", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Analytics_.Exception(std::runtime_error(ArgString(a, 0)));
    return None();
  });
  r.Operation("Analytics.isFirstDay", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    return Json(gm.Analytics_.isFirstDay());
  });
  r.Operation("Analytics.Level", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Analytics_.Level(ArgInt(a, 0));
    return None();
  });
  r.Operation("Analytics.LevelStart", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Analytics_.LevelStart(ArgString(a, 0));
    return None();
  });
  r.Operation("Analytics.LevelEnd", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.Analytics_.LevelEnd(ArgString(a, 0), ArgBool(a, 1));
    return None();
  });
  // With a building and a level, the event; without, the counter.
  r.Operation("Analytics.BuildingUpgraded", [](GameManager& gm, const Args& a) {
    if (a.empty()) {
      gm.Analytics_.BuildingUpgraded();
    } else {
      ExpectArgs(a, 2);
      gm.Analytics_.BuildingUpgraded(ArgEnum<Building>(a, 0, BuildingNames()), ArgInt(a, 1));
    }
    return None();
  });
  NoArgs(r, "LevelEndX2Clicked", &Analytics::LevelEndX2Clicked);
  NoArgs(r, "AlchemicBoostClicked", &Analytics::AlchemicBoostClicked);
  NoArgs(r, "SessionStart", &Analytics::SessionStart);
  NoArgs(r, "RunStart", &Analytics::RunStart);
  NoArgs(r, "ChestsGetted", &Analytics::ChestsGetted);
  NoArgs(r, "OpenChest", &Analytics::OpenChest);
  NoArgs(r, "OpenAllChests", &Analytics::OpenAllChests);
  NoArgs(r, "RaidSended", &Analytics::RaidSended);
  NoArgs(r, "WorkersFeeded", &Analytics::WorkersFeeded);
  NoArgs(r, "PotionUsed", &Analytics::PotionUsed);
  NoArgs(r, "Sessions_ThreeInFirstDay", &Analytics::Sessions_ThreeInFirstDay);
  NoArgs(r, "Runs_ThreeInFirstDay", &Analytics::Runs_ThreeInFirstDay);
  NoArgs(r, "ChestsGetted_ThreeInFirstDay", &Analytics::ChestsGetted_ThreeInFirstDay);
  NoArgs(r, "OpenChest_ThreeInFirstDay", &Analytics::OpenChest_ThreeInFirstDay);
  NoArgs(r, "OpenAllChests_ThreeInFirstDay", &Analytics::OpenAllChests_ThreeInFirstDay);
  NoArgs(r, "RaidSended_ThreeInFirstDay", &Analytics::RaidSended_ThreeInFirstDay);
  NoArgs(r, "WorkersFeeded_ThreeInFirstDay", &Analytics::WorkersFeeded_ThreeInFirstDay);
  NoArgs(r, "PotionUsed_ThreeInFirstDay", &Analytics::PotionUsed_ThreeInFirstDay);
  NoArgs(r, "Building_ThreeInFirstDay", &Analytics::Building_ThreeInFirstDay);
  r.Value("Analytics._status", [](GameManager& gm) {
    auto s = gm.Analytics_.Status();
    return s ? Json(DependencyStatusName(*s)) : Json();
  });
  r.Value("Analytics._initializeTask", [](GameManager& gm) {
    return Json(gm.Analytics_.InitializeFinished() ? "finished" : "pending");
  });
}

}  // namespace korvanne
