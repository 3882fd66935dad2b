#pragma once
// Energy for runs, its restore, and the per-run cart and chest capacities.
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// A run counter whose writes notify the energy views; reads and writes like an int.
class RunCounter {
 public:
  explicit RunCounter(Signal<>& changed) : changed_(changed) {}
  RunCounter(const RunCounter&) = delete;
  RunCounter& operator=(int value) {
    value_ = value;
    changed_.Invoke();
    return *this;
  }
  RunCounter& operator+=(int d) { return *this = value_ + d; }
  operator int() const { return value_; }

 private:
  Signal<>& changed_;
  int value_ = 0;
};

class Energy {
 public:
  using EnergyContainer = Signal<>;
  explicit Energy(GameManager& gm) : gm(gm) {}

  EnergyContainer EnergyContainerCount;
  RunCounter ResourcesCapacityCurrent{EnergyContainerCount};  // elements cut in this run
  RunCounter ChestCapacityCurrent{EnergyContainerCount};      // chests stored in this run

  int EnergyCounter() const;
  void SetEnergyCounter(int value);
  float RestoreTime() const { return restoreTime_; }
  void SetRestoreTime(float value) { restoreTime_ = value; }

  int EnergyMax() const;
  int GetMaxEnergy() const { return EnergyMax(); }
  float GetDefaultRestoreTime() const;
  int ResourcesCapacityMax() const;
  int ChestCapacityMax() const;
  int GetAllChests() const;

  void Setup();
  void Tick(float value);
  void UpdateOfflineTick(float value);

 private:
  GameManager& gm;
  float restoreTime_ = 0;
};

}  // namespace korvanne
