#include "game/GameControll.h"

#include "alchemy/RewardedAds.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Analytics.h"

namespace korvanne {

void GameControll::ToVillage() {
  Mode = GameModes::Village;
  gm.Data.SaveData();
  gm.Presentation.VillageView();
  gm.Presentation.UpdateClikers();
  gm.Analytics_.LevelEnd("Common", true);
}

void GameControll::PlayGame() {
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
}

void GameControll::ToMap(glm::vec3 offset) {
  Mode = GameModes::Map;
  gm.ResourcesS.UpdateLastResources();
  gm.Presentation.MapView(offset);
}

}  // namespace korvanne
