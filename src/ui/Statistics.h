#pragma once
// The village's statistics: the record's lifetime counters, what each building's fed workers
// make per hour, and "at this rate", how long until each building's next upgrade can be paid.
// The console's `stats` prints them; they read the game now and keep nothing.
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "ui/TemplateWindow.h"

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

// The statistics window, opened from the village HUD: the counters, the income per hour, and a
// card per building with its level, its workers' production and when its next level is paid.
class StatisticsUI : public TemplateWindow {
 public:
  explicit StatisticsUI(GameManager& gm) : gm(gm) {}
  struct Card {
    std::string name, production, upgrade;
  };
  std::string Title, Income;
  std::vector<std::pair<std::string, std::string>> Counters;  // label, value
  std::vector<Card> Cards;
  float scrollOffset = 0, scrollPosition = 1;

  void Setup();  // every frame while open
  void Update(float) override { Setup(); }

  std::string WindowName() const override { return "StatisticsUI"; }
  std::vector<std::string> WindowTexts() const override;
  std::vector<ButtonState> WindowButtons() const override { return {{"Close", Look::Active}}; }
  int WindowLots() const override { return static_cast<int>(Cards.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

}  // namespace korvanne
