#pragma once
// The village's statistics: the record's lifetime counters, what each building's fed workers
// make per hour, and "at this rate", how long until each building's next upgrade can be paid;
// and the charts of the history the game keeps (progression/History). The console's `stats`
// prints them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Enums.h"
#include "ui/TemplateWindow.h"

namespace korvanne {

class GameManager;
class History;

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

// What each resource gained in each of the last History::Hours hours (or History::Days days) up
// to the one holding `now` (unix seconds), oldest first: [kind][point].
std::vector<std::vector<float>> GainedSeries(const History& h, bool daily, int64_t now);

// A value axis from 0 to a round top, in one to four steps of 1, 2 or 5 times a power of ten,
// never below one (amounts are shown whole).
struct ChartAxis {
  float top = 1;
  std::vector<float> ticks;  // from 0 up to top
};
ChartAxis RoundAxis(float highest);

// The line chart as the window draws it.
struct LineChart {
  bool daily = false;
  struct Series {
    int kind = 0;
    std::string name;
    // Oldest first, from the oldest amount kept (at least a day, or a week of days, back) to
    // now, up to the ring's length.
    std::vector<float> values;
    bool hidden = false;
  };
  std::vector<Series> series;  // one per resource kind
  ChartAxis axis;              // over the series shown
  std::vector<std::string> yLabels;
  // Where along the time axis (0 the oldest point, 1 the newest) a label stands.
  std::vector<std::pair<float, std::string>> xLabels;
  bool empty = true;  // nothing gained in the span
};

// The last runs' tallies, oldest first, stacked by resource kind.
struct RunBars {
  std::vector<std::vector<float>> tallies;  // [run][kind]
  std::vector<std::string> labels;          // the run's number
  ChartAxis axis;
  std::vector<std::string> yLabels;
};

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
  // The charts page: the line chart by hour or by day, with a legend that hides series.
  enum class Page { Overview, Charts };
  Page page = Page::Overview;
  bool daily = false;
  bool hidden[6] = {};
  std::string Caption, RunsCaption, NoHistory;
  std::vector<std::string> PageLabels, ModeLabels;  // the buttons' labels
  LineChart Chart;
  RunBars Runs;

  void Setup();  // every frame while open
  void SetupCharts();
  void Update(float) override { Setup(); }

  std::string WindowName() const override { return "StatisticsUI"; }
  std::vector<std::string> WindowTexts() const override;
  // Close, the two pages, and on the charts page the hour/day switch and a legend entry per
  // resource ("Series0".."Series5"), which hides or shows its line.
  std::vector<ButtonState> WindowButtons() const override;
  int WindowLots() const override { return static_cast<int>(Cards.size()); }
  std::vector<std::string> LotTexts(int lot) const override;
  bool Press(const std::string& button, int lot) override;

 private:
  GameManager& gm;
};

}  // namespace korvanne
