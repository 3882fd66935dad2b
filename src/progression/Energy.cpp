#include "progression/Energy.h"

#include <algorithm>

#include "core/GameManager.h"

namespace korvanne {

int Energy::EnergyCounter() const { return gm.Data._save.Energy; }

void Energy::SetEnergyCounter(int value) {
  gm.Data._save.Energy = std::max(0, value);
  EnergyContainerCount.Invoke();
}

}  // namespace korvanne
