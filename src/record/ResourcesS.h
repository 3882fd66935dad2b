#pragma once
#include <vector>

#include "data/Enums.h"
#include "game/GameEvents.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// The single place through which resource amounts change. Every change is announced once, with
// where it came from, as `GameEvents::ResourcesChanged`.
class ResourcesS {
 public:
  using Types = ResourceType;
  using ResourcesContainer = Signal<>;

  explicit ResourcesS(GameManager& gm) : gm(gm) {}

  std::vector<float> LastResources = std::vector<float>(6, 0.0f);
  ResourcesContainer ResourcesContainerCount;

  float GetResource(int kind) const;
  // Cheats and tests set amounts directly; they count as Other unless told.
  void SetResource(int kind, float value, ResourceSource source = ResourceSource::Other);
  void AddResource(int kind, float value, ResourceSource source = ResourceSource::Other);
  std::vector<float> GetAllResources() const;
  bool EnoughResources(const std::vector<float>& cost) const;
  bool SubtractResources(const std::vector<float>& cost, ResourceSource source);
  void Addresources(std::vector<float>& vector, float multiply, bool show, ResourceSource source);
  void AddFarmResources(const std::vector<float>& vector, float multiply);
  void UpdateLastResources();
  std::vector<float>& GetFarmSessionResources() { return LastResources; }
  float GetBuildingResourcesPercent(Building building) const;
  // Splits a signed change into what was gained and what was spent and tells the listeners
  // (shown: the views are to show the gain); a change of nothing is not told. The operations above
  // call it; the record calls it when it takes a whole record (a merge, a restore, an import).
  void Announce(ResourceSource source, const Resources& change, bool shown = false);

 private:
  GameManager& gm;
};

}  // namespace korvanne
