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

Resources ResourcesS::GetAllResources() const {
  return gm.Data.Record().Resources;
}

bool ResourcesS::EnoughResources(const Resources& cost) const {
  return GetAllResources().Covers(cost);
}

bool ResourcesS::SubtractResources(const Resources& cost, ResourceSource source) {
  auto& have = gm.Data.EditRecord().Resources;
  if (!Resources(have).Covers(cost)) return false;
  Resources change;
  for (size_t k = 0; k < Resources::Kinds && k < have.size(); ++k) {
    const float before = have[k];
    have[k] = before - cost[k];
    change[k] = have[k] - before;
  }
  Announce(source, change);
  ResourcesContainerCount.Invoke();
  return true;
}

Resources ResourcesS::Addresources(const Resources& amounts, float multiply, bool show,
                                   ResourceSource source) {
  const Resources added = amounts * multiply;
  auto& have = gm.Data.EditRecord().Resources;
  Resources change;
  for (size_t k = 0; k < Resources::Kinds && k < have.size(); ++k) {
    const float before = have[k];
    have[k] = before + added[k];
    change[k] = have[k] - before;
  }
  Announce(source, change, show);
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
    covered += std::min(std::max(have[kind], 0.0f), need[kind]);
    total += need[kind];
  }
  // Nothing to pay is fully covered.
  if (total <= 0) return 1.0f;
  return covered / total;
}

}  // namespace korvanne
