/*
 * Switches the game between village, farming run and map, setting Mode before the matching view is
 * opened.
 */
#include "core/GameControll.h"

#include "core/GameManager.h"

namespace korvanne {

void GameControll::ToVillage() {
  Mode = GameModes::Village;
  gm.Data.SaveData();
  gm.Navigation_.VillageView();
  gm.LocationControll_.VillageControll.UpdateClikers();
  gm.Analytics_.LevelEnd("Common", true);
}

void GameControll::PlayGame() {
  // A run costs one energy, so 1 is enough and leaves 0. Below that, only the notice appears and
  // Mode and the run's counters stay untouched.
  if (gm.Energy.EnergyCounter() < 1) {
    gm.UI_.VillageUI.NoEnergy();
    return;
  }
  gm.Energy.SetEnergyCounter(gm.Energy.EnergyCounter() - 1);
  gm.Energy.ResourcesCapacityCurrent = 0;
  gm.Energy.ChestCapacityCurrent = 0;
  Mode = GameModes::Farming;
  gm.ResourcesS.UpdateLastResources();
  gm.Navigation_.GameView();
  gm.Navigation_.StartMove();
  gm.Analytics_.LevelStart("Common");
  // Each new run allows one doubling again.
  gm.AdsManager.CanUseX2 = true;
  gm.Analytics_.RunStart();
}

void GameControll::ToMap(glm::vec3 offset) {
  Mode = GameModes::Map;
  gm.ResourcesS.UpdateLastResources();
  gm.Navigation_.MapView(offset);
}

}  // namespace korvanne
