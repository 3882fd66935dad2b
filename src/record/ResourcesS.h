#pragma once
#include "data/Enums.h"
#include "kit/Resources.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// The single place through which resource amounts change.
class ResourcesS {
 public:
  using Types = ResourceType;
  using ResourcesContainer = Signal<>;

  explicit ResourcesS(GameManager& gm) : gm(gm) {}

  Resources LastResources;  // the run's tally
  ResourcesContainer ResourcesContainerCount;

  float GetResource(int kind) const;
  void SetResource(int kind, float value);
  void AddResource(int kind, float value);
  Resources GetAllResources() const;
  bool EnoughResources(const Resources& cost) const;
  // Pays the cost when the stock covers every kind of it; false and nothing paid otherwise.
  bool SubtractResources(const Resources& cost);
  // Adds amounts x multiply to the stock and returns what was added.
  Resources Addresources(const Resources& amounts, float multiply, bool show);
  void AddFarmResources(const Resources& amounts, float multiply);
  void UpdateLastResources();
  Resources& GetFarmSessionResources() { return LastResources; }
  float GetBuildingResourcesPercent(Building building) const;

 private:
  GameManager& gm;
};

}  // namespace korvanne
