/*
 * Moves the game between village, run and map by setting Mode, resetting the run's counters and
 * telling the views. A run costs one energy, and leaving it for the village or map announces its
 * totals.
 */
#include "game/GameControll.h"

#include "alchemy/RewardedAds.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "platform/Clock.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Analytics.h"

namespace korvanne {

void GameControll::EndRun() {
  // Callers must run this before they change Mode, or the test fails and no end is announced.
  if (Mode != GameModes::Farming) return;
  event::RunEnded e;
  e.tally = gm.ResourcesS.LastResources;
  e.carts = gm.Energy.ResourcesCapacityCurrent;
  e.chests = gm.Energy.ChestCapacityCurrent;
  e.seconds = gm.Clock().RealtimeSinceStartup() - runStartedAt_;
  gm.Events().RunEnded.Invoke(e);
}

void GameControll::ToVillage() {
  EndRun();
  Mode = GameModes::Village;
  gm.Data.SaveData();
  gm.Presentation.VillageView();
  gm.Presentation.UpdateClikers();
  gm.Analytics_.LevelEnd("Common", true);
}

void GameControll::PlayGame() {
  // With energy 1 the run starts and leaves 0; below 1 Mode stays as it was.
  if (gm.Energy.EnergyCounter() < 1) {
    gm.Presentation.NoEnergy();
    return;
  }
  gm.Energy.SetEnergyCounter(gm.Energy.EnergyCounter() - 1);
  gm.Energy.ResourcesCapacityCurrent = 0;
  gm.Energy.ChestCapacityCurrent = 0;
  Mode = GameModes::Farming;
  gm.ResourcesS.UpdateLastResources();
  gm.Presentation.GameView();
  gm.Presentation.StartMove();
  gm.Analytics_.LevelStart("Common");
  gm.AdsManager.CanUseX2 = true;
  gm.Analytics_.RunStart();
  runStartedAt_ = gm.Clock().RealtimeSinceStartup();
  gm.Events().RunStarted.Invoke(event::RunStarted{gm.Data.Record().Runs});
}

void GameControll::ToMap(glm::vec3 offset) {
  EndRun();
  Mode = GameModes::Map;
  // Comes after EndRun, which has by then copied LastResources into the event's tally.
  gm.ResourcesS.UpdateLastResources();
  gm.Presentation.MapView(offset);
}

}  // namespace korvanne
