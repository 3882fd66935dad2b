/*
 * Makes a level lookup, the unlock update and the energy counter reachable by name through the
 * registry.
 */
#include "core/GameManager.h"
#include "core/Registry.h"

namespace korvanne {

void RegisterProgression(Registry& r) {
  r.Operation("ExpirienceController.GetLVL", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.ExpirienceController.GetLVL(
        ArgEnum<ExpirienceController::Experience>(a, 0, ExperienceNames())));
  });
  // The empty optional tells the registry that this operation has no result to return.
  r.Operation("UnlockProgress.UpdateUnlock", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 0);
    gm.UnlockProgress.UpdateUnlock();
    return std::optional<Json>{};
  });
  // The setter wraps its single value in a list so that ArgInt can read it as argument 0.
  r.Value(
      "Energy.EnergyCounter", [](GameManager& gm) { return Json(gm.Energy.EnergyCounter()); },
      [](GameManager& gm, const Json& v) { gm.Energy.SetEnergyCounter(ArgInt({v}, 0)); });
}

}  // namespace korvanne
