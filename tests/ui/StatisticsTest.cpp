// The village's statistics: counters straight from the record, the workers' production per
// hour, and how long each next upgrade is away at this rate.
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "platform/Clock.h"
#include "progression/History.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"
#include "ui/Statistics.h"
#include "ui/UI.h"

#include <algorithm>
#include "village/Village.h"

namespace korvanne::test {
namespace {

const BuildingStatistics& Of(const VillageStatistics& s, Building b) {
  for (const auto& x : s.buildings)
    if (x.building == b) return x;
  throw std::runtime_error("no building");
}

TEST(Statistics, CountersProductionAndTimeToTheNextUpgrade) {
  TestGame g;
  GameManager& gm = g.Boot();
  gm.Data.EditRecord().Runs = 12;
  gm.Data.EditRecord().RaidSended = 3;
  // The sawmill's workers make 36 wood an hour while fed; the fishery's have no food.
  auto& workers = gm.IdleMiningStatic.Workers;
  workers[1].tickResources = {0.01f, 0, 0, 0, 0, 0};
  gm.Data.EditRecord().WorkersFood[1] = 3600;
  workers[4].tickResources = {0, 0.02f, 0, 0, 0, 0};
  gm.Data.EditRecord().WorkersFood[4] = 0;
  for (int k = 0; k < ResourcesTypesCount; ++k) gm.ResourcesS.SetResource(k, 0);

  VillageStatistics s = GatherStatistics(gm);
  ASSERT_EQ(s.counters.size(), 9u);
  EXPECT_EQ(s.counters[1], (std::pair<std::string, long long>{"Runs", 12}));
  EXPECT_EQ(s.counters[5], (std::pair<std::string, long long>{"RaidSended", 3}));
  const auto& sawmill = Of(s, Building::Sawmill);
  ASSERT_EQ(sawmill.perHour.size(), 6u);
  EXPECT_FLOAT_EQ(sawmill.perHour[0], 36);
  EXPECT_TRUE(sawmill.fed);
  EXPECT_FALSE(Of(s, Building::Fishery).fed);
  // Only fed workers count towards the income.
  EXPECT_FLOAT_EQ(s.incomePerHour[0], 36);
  EXPECT_FLOAT_EQ(s.incomePerHour[1], 0);

  // The sawmill's next level waits for wood only: the lack at 0.01 a second.
  const auto cost = gm.ItemMapper.Data->GetUpgradeCost(Building::Sawmill);
  ASSERT_TRUE(cost);
  bool woodOnly = true;
  for (size_t k = 1; k < cost->size(); ++k) woodOnly = woodOnly && (*cost)[k] <= 0;
  ASSERT_TRUE(woodOnly) << "the first Sawmill costs wood alone";
  EXPECT_NEAR(sawmill.upgradeIn, (*cost)[0] / 0.01f, 1.0f);
  // A building whose cost asks for a kind nothing makes now is never paid at this rate.
  for (const auto& b : s.buildings) {
    const auto c = gm.ItemMapper.Data->GetUpgradeCost(b.building);
    if (!b.available || b.top || !c) {
      EXPECT_EQ(b.upgradeIn, -1) << BuildingName(b.building);
      continue;
    }
    bool needsOther = false;
    for (size_t k = 1; k < c->size(); ++k) needsOther = needsOther || (*c)[k] > 0;
    if (needsOther) {
      EXPECT_EQ(b.upgradeIn, -1) << BuildingName(b.building);
    }
  }
  // With the wood in the stock it can be paid now.
  // The window says the same in words.
  gm.UI_.OpenStatistics();
  StatisticsUI& w = *gm.UI_._statistics;
  const std::vector<std::string> card = w.LotTexts(1);
  ASSERT_EQ(card.size(), 3u);
  EXPECT_EQ(card[1], "Makes per hour: Wood 36");
  EXPECT_EQ(card[2].rfind("Next level in ", 0), 0u) << card[2];
  EXPECT_EQ(w.LotTexts(4)[1], "Makes per hour: nothing");  // unfed
  EXPECT_NE(std::find(w.WindowTexts().begin(), w.WindowTexts().end(), "Runs: 12"),
            w.WindowTexts().end());
  gm.ResourcesS.SetResource(0, (*cost)[0]);
  EXPECT_EQ(Of(GatherStatistics(gm), Building::Sawmill).upgradeIn, 0);
  g.Frames(1, 0.1f);
  EXPECT_EQ(w.LotTexts(1)[2], "Next level: can be paid now");
}

TEST(StatisticsCharts, RoundAxesReachTheHighestValueInAFewSteps) {
  struct Case {
    float highest, top;
    size_t ticks;
  };
  // Below one, a single step of one: the labels never repeat a rounded "0".
  const Case cases[] = {{0, 1, 2},       {-3, 1, 2},      {7, 8, 5},    {36, 40, 5}, {50, 60, 4},
                        {1000, 1000, 3}, {1001, 1500, 4}, {0.3f, 1, 2}, {2.5f, 3, 4}};
  for (const Case& c : cases) {
    const ChartAxis a = RoundAxis(c.highest);
    EXPECT_FLOAT_EQ(a.top, c.top) << c.highest;
    ASSERT_EQ(a.ticks.size(), c.ticks) << c.highest;
    EXPECT_EQ(a.ticks.front(), 0);
    EXPECT_FLOAT_EQ(a.ticks.back(), a.top);
    EXPECT_GE(a.top, c.highest);
  }
}

// The charts page draws what the history holds up to now; its legend hides a line, and the axis
// then fits what is still shown; the switch goes from hours to days.
TEST(StatisticsCharts, TheChartsShowTheHistoryAndTheLegendHidesALine) {
  TestGame g;
  GameManager& gm = g.Boot();
  gm.History.Clear();
  const int64_t now = static_cast<int64_t>(gm.Clock().UtcNow().ToUnixSeconds());
  gm.History.Add(now, ResourceSource::Farming, Resources(50, 0, 0, 0, 0, 0), {});
  gm.History.Add(now - 3 * 3600, ResourceSource::Workers, Resources(0, 7, 0, 0, 0, 0), {});
  gm.History.Add(now - 8 * 86400, ResourceSource::Workers, Resources(0, 900, 0, 0, 0, 0), {});
  gm.History.AddRun({now - 100, 100, Resources(20, 5, 0, 0, 0, 0), 1, 0, {}});

  const auto hourly = GainedSeries(gm.History, false, now);
  ASSERT_EQ(hourly.size(), 6u);
  ASSERT_EQ(hourly[0].size(), History::Hours);
  EXPECT_EQ(hourly[0].back(), 50);
  EXPECT_EQ(hourly[1][History::Hours - 4], 7);
  // Eight days back is out of the week, not of the three months.
  float weekFood = 0;
  for (float v : hourly[1]) weekFood += v;
  EXPECT_EQ(weekFood, 7);
  const auto daily = GainedSeries(gm.History, true, now);
  EXPECT_EQ(daily[1][History::Days - 9], 900);

  gm.UI_.OpenStatistics();
  StatisticsUI& w = *gm.UI_._statistics;
  EXPECT_FALSE(w.Press("Series0", -1)) << "the legend is on the charts page";
  ASSERT_TRUE(w.Press("Charts", -1));
  ASSERT_EQ(w.Chart.series.size(), 6u);
  EXPECT_FALSE(w.Chart.empty);
  EXPECT_EQ(w.Chart.series[0].name, "Wood");
  EXPECT_FLOAT_EQ(w.Chart.axis.top, 60);
  EXPECT_EQ(w.Chart.xLabels.back().second, "now");
  // Three hours of history fill a day's span, labelled by hours back.
  EXPECT_EQ(w.Chart.series[0].values.size(), 24u);
  EXPECT_EQ(w.Chart.series[0].values.back(), 50);
  EXPECT_EQ(w.Chart.xLabels.front().second, "-6 h");
  ASSERT_TRUE(w.Press("Series0", -1));
  EXPECT_TRUE(w.Chart.series[0].hidden);
  EXPECT_EQ(w.Runs.tallies[0][0], 0);  // the bars leave it out too
  EXPECT_FLOAT_EQ(w.Runs.axis.top, 6);
  EXPECT_FLOAT_EQ(w.Chart.axis.top, 8);  // the food alone
  g.Frames(1, 0.1f);  // the window builds itself anew each frame and keeps the choice
  EXPECT_TRUE(w.Chart.series[0].hidden);
  ASSERT_TRUE(w.Press("Daily", -1));
  EXPECT_TRUE(w.Chart.daily);
  EXPECT_EQ(w.Caption, "Gained per day (up to 90 days back)");
  // Back to the oldest day kept, labelled every fifth day.
  EXPECT_EQ(w.Chart.series[1].values.size(), 9u);
  EXPECT_EQ(w.Chart.series[1].values.front(), 900);
  EXPECT_EQ(w.Chart.xLabels.front().second, "-5 d");
  EXPECT_FLOAT_EQ(w.Chart.axis.top, 1000);  // 907 food in the days shown
  ASSERT_TRUE(w.Press("Series0", -1));
  EXPECT_FALSE(w.Chart.series[0].hidden);
  ASSERT_EQ(w.Runs.tallies.size(), 1u);
  EXPECT_EQ(w.Runs.tallies[0][0], 20);
  EXPECT_EQ(w.Runs.labels[0],
            std::to_string(gm.Data.Record().Runs > 0 ? gm.Data.Record().Runs : 1));
  EXPECT_FLOAT_EQ(w.Runs.axis.top, 30);
  // An empty history says so.
  gm.History.Clear();
  g.Frames(1, 0.1f);
  EXPECT_TRUE(w.Chart.empty);
  EXPECT_TRUE(w.Runs.tallies.empty());
}

}  // namespace
}  // namespace korvanne::test
