/*
 * Measures a cost against the village's stock and shows what is lacking in a resource list,
 * reporting whether anything is.
 */
#include "ui/TemplateWindow.h"

#include <algorithm>

#include "game/GameManager.h"
#include "record/ResourcesS.h"
#include "ui/Counters.h"

namespace korvanne {

// A cost of 50 against a stock of 30 leaves 20; against 80 the difference is negative and becomes
// 0.
std::vector<float> Shortfall(GameManager& gm, const std::vector<float>& cost) {
  std::vector<float> missing(cost.size(), 0.0f);
  for (size_t k = 0; k < cost.size(); ++k)
    missing[k] = std::max(0.0f, cost[k] - gm.ResourcesS.GetResource(static_cast<int>(k)));
  return missing;
}

bool ShowShortfall(GameManager& gm, ResourcesShow& list, const std::vector<float>& cost) {
  const auto missing = Shortfall(gm, cost);
  list.ShowResourcesCompared(missing);
  bool any = false;
  for (size_t k = 0; k < missing.size() && k < list.Resources.size(); ++k) {
    list.Resources[k].Count.color = list.InActive;
    any = any || missing[k] > 0;
  }
  return any;
}

}  // namespace korvanne
