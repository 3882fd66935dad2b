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
  gm.Data.EditRecord().Resources.at(kind) = value;
}

void ResourcesS::AddResource(int kind, float value) {
  SetResource(kind, GetResource(kind) + value);
  ResourcesContainerCount.Invoke();
}

std::vector<float> ResourcesS::GetAllResources() const {
  const auto& r = gm.Data.Record().Resources;
  return std::vector<float>(r.begin(), r.begin() + gm.Constants.ResourcesTypesCount);
}

bool ResourcesS::EnoughResources(const std::vector<float>& cost) const {
  auto have = GetAllResources();
  for (int kind = 0; kind < gm.Constants.ResourcesTypesCount; ++kind)
    if (have[kind] < cost.at(kind)) return false;
  return true;
}

bool ResourcesS::SubtractResources(const std::vector<float>& cost) {
  for (size_t i = 0; i < cost.size(); ++i)
    if (GetResource(static_cast<int>(i)) < cost[i]) return false;
  for (size_t i = 0; i < cost.size(); ++i)
    SetResource(static_cast<int>(i), GetResource(static_cast<int>(i)) - cost[i]);
  ResourcesContainerCount.Invoke();
  return true;
}

void ResourcesS::Addresources(std::vector<float>& vector, float multiply, bool show) {
  for (size_t i = 0; i < vector.size(); ++i) {
    vector[i] = vector[i] * multiply;
    SetResource(static_cast<int>(i), GetResource(static_cast<int>(i)) + vector[i]);
  }
  if (show) gm.Presentation.AddResources(vector);
  ResourcesContainerCount.Invoke();
}

void ResourcesS::AddFarmResources(const std::vector<float>& vector, float multiply) {
  for (size_t i = 0; i < LastResources.size(); ++i) LastResources[i] += vector.at(i) * multiply;
}

void ResourcesS::UpdateLastResources() {
  LastResources.assign(gm.Constants.ResourcesTypesCount, 0.0f);
}

float ResourcesS::GetBuildingResourcesPercent(Building building) const {
  auto have = GetAllResources();
  auto need = gm.ItemMapper.Data->GetActualBuildingResources(building);
  float covered = 0, total = 0;
  for (int kind = 0; kind < gm.Constants.ResourcesTypesCount; ++kind) {
    covered += std::min(std::max(have[kind], 0.0f), need[kind]);
    total += need[kind];
  }
  // Nothing to pay is fully covered.
  if (total <= 0) return 1.0f;
  return covered / total;
}

}  // namespace korvanne
