#pragma once
#include "core/Signal.h"

namespace korvanne {

class GameManager;

// Energy for runs and the per-run cart and chest capacities.
class Energy {
 public:
  using EnergyContainer = Signal<>;
  explicit Energy(GameManager& gm) : gm(gm) {}

  int ResourcesCapacityCurrent = 0;
  int ChestCapacityCurrent = 0;
  EnergyContainer EnergyContainerCount;

  int EnergyCounter() const;
  void SetEnergyCounter(int value);
  void Setup() {}
  void Tick(float) {}
  void UpdateOfflineTick(float) {}

 private:
  GameManager& gm;
};

}  // namespace korvanne
