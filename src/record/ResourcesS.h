#pragma once
#include "data/Enums.h"
#include "game/GameEvents.h"
#include "kit/Resources.h"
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

  Resources LastResources;  // the run's tally
  ResourcesContainer ResourcesContainerCount;

  float GetResource(int kind) const;
  // Cheats and tests set amounts directly; they count as Other unless told.
  void SetResource(int kind, float value, ResourceSource source = ResourceSource::Other);
  void AddResource(int kind, float value, ResourceSource source = ResourceSource::Other);
  Resources GetAllResources() const;
  bool EnoughResources(const Resources& cost) const;
  // Pays the cost when the stock covers every kind of it; false and nothing paid otherwise.
  bool SubtractResources(const Resources& cost, ResourceSource source);
  // Adds amounts x multiply to the stock and returns what was added.
  Resources Addresources(const Resources& amounts, float multiply, bool show,
                         ResourceSource source);
  void AddFarmResources(const Resources& amounts, float multiply);
  void UpdateLastResources();
  Resources& GetFarmSessionResources() { return LastResources; }
  float GetBuildingResourcesPercent(Building building) const;
  // Splits a signed change into what was gained and what was spent and tells the listeners
  // (shown: the views are to show the gain); a change of nothing is not told. The operations above
  // call it; the record calls it when it takes a whole record (a merge, a restore, an import).
  void Announce(ResourceSource source, const Resources& change, bool shown = false);

 private:
  GameManager& gm;
};

}  // namespace korvanne
