#include "ConsoleCommands.h"
#include "core/GameManager.h"
#include "core/Registry.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"

namespace korvanne {

namespace {
std::optional<Json> None() {
  return std::nullopt;
}
ExperienceKind Kind(const Args& a, size_t i) {
  return ArgEnum<ExperienceKind>(a, i, ExperienceNames());
}
}  // namespace

void RegisterProgression(Registry& r) {
  // Experience and levels.
  r.Operation("ExpirienceController.SetExp", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 3);
    gm.ExpirienceController.SetExp(Kind(a, 0), ArgFloat(a, 1), ArgBool(a, 2));
    return None();
  });
  r.Operation("ExpirienceController.GetExp", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(FloatValue(gm.ExpirienceController.GetExp(Kind(a, 0))));
  });
  r.Operation("ExpirienceController.UpdateLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.ExpirienceController.UpdateLVL(Kind(a, 0));
    return None();
  });
  r.Operation("ExpirienceController.GetLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.ExpirienceController.GetLVL(Kind(a, 0))));
  });
  r.Operation("ExpirienceController.SetLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    gm.ExpirienceController.SetLVL(Kind(a, 0), ArgInt(a, 1));
    return None();
  });
  r.Operation("ExpirienceController.CheckMaxLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.ExpirienceController.CheckMaxLVL(Kind(a, 0))));
  });
  r.Operation("ExpirienceController.GetLimitetExp", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.ExpirienceController.GetLimitetExp(Kind(a, 0))));
  });
  r.Operation("LevelLimits.GetMaxLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(Json(gm.LevelLimits.GetMaxLVL(Kind(a, 0))));
  });
  r.Operation("LevelLimits.ClampLvl", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    return std::optional<Json>(Json(gm.LevelLimits.ClampLvl(ArgInt(a, 0), Kind(a, 1))));
  });
  r.Operation("LevelLimits.ClampExpirience", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 2);
    return std::optional<Json>(
        FloatValue(gm.LevelLimits.ClampExpirience(ArgFloat(a, 0), Kind(a, 1))));
  });
  r.Operation("UnlockProgress.UpdateUnlock", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UnlockProgress.UpdateUnlock();
    return None();
  });
  r.Operation("UnlockProgress.CheckUnlockBuilding", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return std::optional<Json>(
        Json(gm.UnlockProgress.CheckUnlockBuilding(ArgEnum<Building>(a, 0, BuildingNames()))));
  });

  // Energy and the run's capacities.
  r.Value(
      "Energy.EnergyCounter", [](GameManager& gm) { return Json(gm.Energy.EnergyCounter()); },
      [](GameManager& gm, const Json& v) { gm.Energy.SetEnergyCounter(ArgInt({v}, 0)); });
  r.Value(
      "Energy.ResourcesCapacityCurrent",
      [](GameManager& gm) { return Json(static_cast<int>(gm.Energy.ResourcesCapacityCurrent)); },
      [](GameManager& gm, const Json& v) { gm.Energy.ResourcesCapacityCurrent = ArgInt({v}, 0); });
  r.Value(
      "Energy.ChestCapacityCurrent",
      [](GameManager& gm) { return Json(static_cast<int>(gm.Energy.ChestCapacityCurrent)); },
      [](GameManager& gm, const Json& v) { gm.Energy.ChestCapacityCurrent = ArgInt({v}, 0); });
  r.Value(
      "Energy.RestoreTime", [](GameManager& gm) { return FloatValue(gm.Energy.RestoreTime()); },
      [](GameManager& gm, const Json& v) { gm.Energy.SetRestoreTime(ArgFloat({v}, 0)); });
  auto query = [&r](const std::string& name, auto fn) {
    r.Operation(name, [fn](GameManager& gm, const Args& a) {
      ExpectArgs(a, 0);
      return std::optional<Json>(fn(gm));
    });
  };
  query("Energy.EnergyMax", [](GameManager& gm) { return Json(gm.Energy.EnergyMax()); });
  query("Energy.GetMaxEnergy", [](GameManager& gm) { return Json(gm.Energy.GetMaxEnergy()); });
  query("Energy.GetDefaultRestoreTime",
        [](GameManager& gm) { return FloatValue(gm.Energy.GetDefaultRestoreTime()); });
  query("Energy.ResourcesCapacityMax",
        [](GameManager& gm) { return Json(gm.Energy.ResourcesCapacityMax()); });
  query("Energy.ChestCapacityMax",
        [](GameManager& gm) { return Json(gm.Energy.ChestCapacityMax()); });
  query("Energy.GetAllChests", [](GameManager& gm) { return Json(gm.Energy.GetAllChests()); });
  r.Operation("Energy.Setup", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.Energy.Setup();
    return None();
  });
  r.Operation("Energy.Tick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Energy.Tick(ArgFloat(a, 0));
    return None();
  });
  r.Operation("Energy.UpdateOfflineTick", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    gm.Energy.UpdateOfflineTick(ArgFloat(a, 0));
    return None();
  });
}

}  // namespace korvanne
