#include "ui/Statistics.h"

#include <algorithm>

#include "core/Data.h"
#include "core/GameManager.h"
#include "core/ResourcesS.h"
#include "core/Save.h"
#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Limits.h"
#include "progression/ExpirienceController.h"
#include "ui/UI.h"
#include "village/Village.h"

namespace korvanne {

namespace {

// Seconds until `cost` is in the stock at `perSecond`; 0 when it is already, -1 never.
float TimeToPay(GameManager& gm, const std::vector<float>& cost,
                const std::vector<float>& perSecond) {
  float wait = 0;
  for (size_t k = 0; k < cost.size(); ++k) {
    const float lack = cost[k] - gm.ResourcesS.GetResource(static_cast<int>(k));
    if (lack <= 0) continue;
    const float rate = k < perSecond.size() ? perSecond[k] : 0.0f;
    if (rate <= 0) return -1;
    wait = std::max(wait, lack / rate);
  }
  return wait;
}

}  // namespace

VillageStatistics GatherStatistics(GameManager& gm) {
  const Save& r = gm.Data._save;
  VillageStatistics s;
  s.counters = {{"Sessions", r.Sessions},
                {"Runs", r.Runs},
                {"ChestsGetted", r.ChestsGetted},
                {"OpenChest", r.OpenChest},
                {"OpenAllChests", r.OpenAllChests},
                {"RaidSended", r.RaidSended},
                {"WorkersFeeded", r.WorkersFeeded},
                {"PotionUsed", r.PotionUsed},
                {"BuildingUpgraded", r.BuildingUpgraded}};
  for (ExperienceKind k : limits::kAllExperience)
    s.levels.push_back(gm.ExpirienceController.GetLVL(k));
  s.score = r.Score;
  const std::vector<float> perSecond = gm.UI_.VillageUI.Nudge.Income();
  for (float v : perSecond) s.incomePerHour.push_back(v * IdleMiningStatic::Hour);

  const auto& workers = gm.IdleMiningStatic.Workers;
  for (Building b : limits::kAllBuildings) {
    BuildingStatistics bs;
    bs.building = b;
    bs.level = gm.VillageStatic.GetLevel(b);
    bs.available = gm.UnlockProgress.CheckUnlockBuilding(b);
    bs.top = limits::IsTopLevel(b, bs.level);
    const int id = static_cast<int>(b);
    if (id < IdleMiningStatic::BuildingsCount && static_cast<size_t>(id) < workers.size()) {
      for (float v : workers[id].tickResources) bs.perHour.push_back(v * IdleMiningStatic::Hour);
      bs.fed = static_cast<size_t>(id) < r.WorkersFood.size() && r.WorkersFood[id] > 0;
    }
    if (bs.available && !bs.top)
      if (auto cost = gm.ItemMapper.Data->GetUpgradeCost(b))
        bs.upgradeIn = TimeToPay(gm, *cost, perSecond);
    s.buildings.push_back(std::move(bs));
  }
  return s;
}

}  // namespace korvanne
