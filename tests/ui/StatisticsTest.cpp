// The village's statistics: counters straight from the record, the workers' production per
// hour, and how long each next upgrade is away at this rate.
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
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

}  // namespace
}  // namespace korvanne::test
