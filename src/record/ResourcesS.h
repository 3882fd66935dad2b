#pragma once
#include <vector>

#include "data/Enums.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// The single place through which resource amounts change.
class ResourcesS {
 public:
  using Types = ResourceType;
  using ResourcesContainer = Signal<>;

  explicit ResourcesS(GameManager& gm) : gm(gm) {}

  std::vector<float> LastResources = std::vector<float>(6, 0.0f);
  ResourcesContainer ResourcesContainerCount;

  float GetResource(int kind) const;
  void SetResource(int kind, float value);
  void AddResource(int kind, float value);
  std::vector<float> GetAllResources() const;
  bool EnoughResources(const std::vector<float>& cost) const;
  bool SubtractResources(const std::vector<float>& cost);
  void Addresources(std::vector<float>& vector, float multiply, bool show);
  void AddFarmResources(const std::vector<float>& vector, float multiply);
  void UpdateLastResources();
  std::vector<float>& GetFarmSessionResources() { return LastResources; }
  float GetBuildingResourcesPercent(Building building) const;

 private:
  GameManager& gm;
};

}  // namespace korvanne
