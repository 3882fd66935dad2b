#pragma once
// What the village suggests while the energy restores: when the next run is possible and the
// nearest useful thing to do meanwhile (an upgrade the player can pay, a raid to send, a brew to
// start, workers to feed), and how long the next upgrade is away at the current income.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/Enums.h"
#include "ui/Widgets.h"

namespace korvanne {

class GameManager;

// The upgrades the player can pay now, and the one that comes into reach first.
struct UpgradeOutlook {
  std::optional<Building> affordable;  // the cheapest one payable now
  std::optional<Building> next;        // the nearest one not payable yet
  float seconds = -1;                  // until `next` is payable; -1 when income cannot get there
  int missingKind = -1;                // with seconds -1: a kind that only runs can bring
};

// The building's name with the level its next upgrade brings, as its panel numbers levels.
std::string NextLevelName(GameManager& gm, Building b);

// `perSecond` is the income to judge by, one entry per resource kind.
UpgradeOutlook LookAhead(GameManager& gm, const std::vector<float>& perSecond);

class VillageNudge {
 public:
  enum class Action { None, Upgrade, Raid, Brew, Feed };
  explicit VillageNudge(GameManager& gm) : gm(gm) {}

  bool OutOfEnergy = false;
  TextView NextRun;  // when the next run is possible
  Action action = Action::None;
  Building building = Building::Sawmill;  // of an upgrade or a feed
  TextView ActionText;
  TextView NextUpgrade;  // the nearest upgrade not payable yet, and when it will be

  // Re-reads the game; the village view calls it every frame while shown.
  void Update();
  // Takes the player to the suggestion: the building's panel, the raids window or the lab.
  bool Press();
  // What the village earns per second now: fed workers, and one run per energy restored at the
  // last run's tally.
  std::vector<float> Income() const;

 private:
  GameManager& gm;
  std::vector<float> lastRun_;  // the tally of the last run seen
};

}  // namespace korvanne
