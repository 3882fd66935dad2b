#include "record/ResourcesS.h"

#include <algorithm>

#include "data/ItemMapper.h"
#include "game/GameManager.h"
#include "record/Data.h"

namespace korvanne {

float ResourcesS::GetResource(int kind) const {
  return gm.Data.Record().Resources.at(kind);
}

void ResourcesS::SetResource(int kind, float value, ResourceSource source) {
  float& amount = gm.Data.EditRecord().Resources.at(kind);
  const float before = amount;
  amount = value;
  Resources change;
  if (kind >= 0 && static_cast<size_t>(kind) < Resources::Kinds)
    change[static_cast<size_t>(kind)] = value - before;
  Announce(source, change);
}

void ResourcesS::AddResource(int kind, float value, ResourceSource source) {
  SetResource(kind, GetResource(kind) + value, source);
  ResourcesContainerCount.Invoke();
}

void ResourcesS::Announce(ResourceSource source, const Resources& change, bool shown) {
  event::ResourcesChanged e;
  e.source = source;
  e.shown = shown;
  for (size_t k = 0; k < Resources::Kinds; ++k) {
    if (change[k] > 0) e.gained[k] = change[k];
    if (change[k] < 0) e.spent[k] = -change[k];
  }
  if (e.gained.IsZero() && e.spent.IsZero()) return;
  gm.Events().ResourcesChanged.Invoke(e);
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

bool ResourcesS::SubtractResources(const std::vector<float>& cost, ResourceSource source) {
  auto& have = gm.Data.EditRecord().Resources;
  for (size_t i = 0; i < cost.size(); ++i)
    if (have.at(i) < cost[i]) return false;
  Resources change;
  for (size_t i = 0; i < cost.size(); ++i) {
    const float before = have[i];
    have[i] = before - cost[i];
    if (i < Resources::Kinds) change[i] = have[i] - before;
  }
  Announce(source, change);
  ResourcesContainerCount.Invoke();
  return true;
}

void ResourcesS::Addresources(std::vector<float>& vector, float multiply, bool show,
                              ResourceSource source) {
  auto& have = gm.Data.EditRecord().Resources;
  Resources change;
  for (size_t i = 0; i < vector.size(); ++i) {
    vector[i] = vector[i] * multiply;
    const float before = have.at(i);
    have[i] = before + vector[i];
    if (i < Resources::Kinds) change[i] = have[i] - before;
  }
  Announce(source, change, show);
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
