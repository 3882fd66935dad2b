#include "village/Village.h"

#include "core/GameManager.h"

namespace korvanne {

int VillageStatic::GetLevel(Village building) const {
  return gm.Data._save.BuildingLvls.at(static_cast<int>(building));
}

}  // namespace korvanne
