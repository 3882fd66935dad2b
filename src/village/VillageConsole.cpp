/*
 * Exposes the village's stored building levels to the command registry, looked up by building
 * name.
 */
#include "core/GameManager.h"
#include "core/Registry.h"

namespace korvanne {
void RegisterVillage(Registry& r) {
  r.Operation("VillageStatic.GetLevel", [](GameManager& gm, const Args& a) {
    ExpectArgs(a, 1);
    return Json(gm.VillageStatic.GetLevel(ArgEnum<Building>(a, 0, BuildingNames())));
  });
}
}  // namespace korvanne
