#pragma once
// The village's statistics: the record's lifetime counters, what each building's fed workers
// make per hour, and "at this rate", how long until each building's next upgrade can be paid.
// The console's `stats` prints them; they read the game now and keep nothing.
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"

namespace korvanne {

class GameManager;

struct BuildingStatistics {
  Building building = Building::Houses;
  int level = 0;
  bool available = false;      // the player's level has opened it
  bool top = false;            // no further upgrade
  std::vector<float> perHour;  // what its workers make while fed, by resource kind
  bool fed = false;            // its workers have food now
  // Seconds until the next upgrade is paid for at the current income: 0 when it can be paid
  // now, -1 when the income lacks a kind it needs (or there is no next upgrade).
  float upgradeIn = -1;
};

struct VillageStatistics {
  std::vector<std::pair<std::string, long long>> counters;  // by the record's names
  std::vector<int> levels;                                  // by experience kind
  int score = 0;
  std::vector<float> incomePerHour;  // fed workers and one run per energy restored
  std::vector<BuildingStatistics> buildings;
};

VillageStatistics GatherStatistics(GameManager& gm);

}  // namespace korvanne
