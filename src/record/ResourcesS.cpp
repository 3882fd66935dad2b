/*
 * Reads and changes the stock of resources held in the save record, and signals once after each
 * payment or gain. Payments work on a copy of the stock, so a cost that is not fully covered
 * changes nothing. The run's tally in LastResources is separate: adding to it or clearing it
 * leaves the stock alone.
 */
#include "record/ResourcesS.h"

#include <algorithm>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "game/Presentation.h"
#include "record/Data.h"

namespace korvanne {

float ResourcesS::GetResource(int kind) const {
  return gm.Data.Record().Resources.at(kind);
}

void ResourcesS::SetResource(int kind, float value) {
  // A kind outside the list throws. No signal is sent here, so callers can write several kinds and
  // signal once at the end.
  gm.Data.EditRecord().Resources.at(kind) = value;
}

void ResourcesS::AddResource(int kind, float value) {
  SetResource(kind, GetResource(kind) + value);
  ResourcesContainerCount.Invoke();
}

Resources ResourcesS::GetAllResources() const {
  return gm.Data.Record().Resources;
}

bool ResourcesS::EnoughResources(const Resources& cost) const {
  return GetAllResources().Covers(cost);
}

bool ResourcesS::SubtractResources(const Resources& cost) {
  Resources have = GetAllResources();
  if (!have.Covers(cost)) return false;
  have -= cost;
  for (size_t k = 0; k < Resources::Kinds; ++k) SetResource(static_cast<int>(k), have[k]);
  ResourcesContainerCount.Invoke();
  return true;
}

Resources ResourcesS::Addresources(const Resources& amounts, float multiply, bool show) {
  const Resources added = amounts * multiply;
  const Resources stock = GetAllResources() + added;
  for (size_t k = 0; k < Resources::Kinds; ++k) SetResource(static_cast<int>(k), stock[k]);
  if (show) gm.Presentation.AddResources(added);
  ResourcesContainerCount.Invoke();
  return added;
}

void ResourcesS::AddFarmResources(const Resources& amounts, float multiply) {
  LastResources += amounts * multiply;
}

void ResourcesS::UpdateLastResources() {
  LastResources = Resources();
}

float ResourcesS::GetBuildingResourcesPercent(Building building) const {
  const Resources have = GetAllResources();
  const Resources need = gm.ItemMapper.Data->GetActualBuildingResources(building);
  float covered = 0, total = 0;
  for (size_t kind = 0; kind < Resources::Kinds; ++kind) {
    // Each kind counts only up to its need, so a surplus of one cannot stand in for another. With
    // needs of 100 and 50 and a stock of 300 and 10, the result is (100 + 10) / 150, about 0.73.
    covered += std::min(std::max(have[kind], 0.0f), need[kind]);
    total += need[kind];
  }
  // Nothing to pay is fully covered.
  if (total <= 0) return 1.0f;
  return covered / total;
}

}  // namespace korvanne
