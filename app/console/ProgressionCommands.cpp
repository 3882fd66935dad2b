// Experience, levels, unlocks, energy and the run's capacities.
#include "Binder.h"
#include "ConsoleCommands.h"
#include "game/GameManager.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"

namespace korvanne {

// Binds the methods by pointer, and each binder looks its object up in the GameManager it is
// given, so a call acts on the state of that running game. Op returns the binder, which is what
// lets the calls be chained.
void RegisterProgression(Registry& r) {
  using X = ExpirienceController;
  Binder<X> exp(r, "ExpirienceController",
                [](GameManager& gm) -> X& { return gm.ExpirienceController; });
  exp.Op("SetExp", &X::SetExp).Op("GetExp", &X::GetExp).Op("UpdateLVL", &X::UpdateLVL);
  exp.Op("GetLVL", &X::GetLVL).Op("SetLVL", &X::SetLVL).Op("CheckMaxLVL", &X::CheckMaxLVL);
  exp.Op("GetLimitetExp", &X::GetLimitetExp);
  Binder<LevelLimits> caps(r, "LevelLimits",
                           [](GameManager& gm) -> LevelLimits& { return gm.LevelLimits; });
  caps.Op("GetMaxLVL", &LevelLimits::GetMaxLVL).Op("ClampLvl", &LevelLimits::ClampLvl);
  caps.Op("ClampExpirience", &LevelLimits::ClampExpirience);
  Binder<UnlockProgress> unlock(
      r, "UnlockProgress", [](GameManager& gm) -> UnlockProgress& { return gm.UnlockProgress; });
  unlock.Op("UpdateUnlock", &UnlockProgress::UpdateUnlock);
  unlock.Op("CheckUnlockBuilding", &UnlockProgress::CheckUnlockBuilding);

  Binder<Energy> energy(r, "Energy", [](GameManager& gm) -> Energy& { return gm.Energy; });
  // Both values are written through the class's own setters, so whatever those do also happens for
  // a value set from the console.
  energy.Value("EnergyCounter", &Energy::EnergyCounter, &Energy::SetEnergyCounter);
  energy.Value("RestoreTime", &Energy::RestoreTime, &Energy::SetRestoreTime);
  // Read as a plain int and written straight to the member. No limit is applied in this lambda, so
  // the caller must pick a number that fits ResourcesCapacityMax.
  energy.Value(
      "ResourcesCapacityCurrent", [](Energy& e) { return int(e.ResourcesCapacityCurrent); },
      [](Energy& e, int v) { e.ResourcesCapacityCurrent = v; });
  // The same direct access for chests, with ChestCapacityMax as the figure to compare with.
  energy.Value(
      "ChestCapacityCurrent", [](Energy& e) { return int(e.ChestCapacityCurrent); },
      [](Energy& e, int v) { e.ChestCapacityCurrent = v; });
  // The maxima are operations and have no setter, unlike the current capacities above.
  energy.Op("EnergyMax", &Energy::EnergyMax).Op("GetMaxEnergy", &Energy::GetMaxEnergy);
  energy.Op("GetDefaultRestoreTime", &Energy::GetDefaultRestoreTime);
  energy.Op("ResourcesCapacityMax", &Energy::ResourcesCapacityMax);
  energy.Op("ChestCapacityMax", &Energy::ChestCapacityMax)
      .Op("GetAllChests", &Energy::GetAllChests);
  energy.Op("Setup", &Energy::Setup).Op("Tick", &Energy::Tick);
  energy.Op("UpdateOfflineTick", &Energy::UpdateOfflineTick);
}

}  // namespace korvanne
