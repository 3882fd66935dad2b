/*
 * Feeds workers and lets them produce, checking food stock, prices and output by the second.
 * WorkersFood holds seconds of work, up to 43200, and one feed adds at most 3600 of them.
 * TickResources turns that food into resources, both for a game tick and for a long step. The
 * Workers table is derived from building levels, so tests either fill it by hand or set a level
 * and call Setup.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

struct Workers : ::testing::Test, test::EconomyGame {
  Workers() { BootNow(); }
  IdleMiningStatic& idle() { return game->IdleMiningStatic; }
  // Three workers, each making 0.5 wood a second and eating 10 food an hour.
  void ThreeWoodcutters(int id = 1) {
    auto& w = idle().Workers[id];
    w.count = 3;
    // Totals for all three: 3 x 0.5 = 1.5 wood a second, and 3 x 10 = 30 food an hour. Tests using
    // these numbers call TickResources directly, because a full game tick rebuilds the table from
    // the levels.
    w.tickResources = {1.5f, 0, 0, 0, 0, 0};
    w.ResourcesCost = {0, 30, 0, 0, 0, 0};
  }
  std::pair<std::vector<float>, float> Cost(int id) {
    Resources r;
    float food = 0;
    idle().FeedCost(id, r, food);
    return {r, food};
  }
};

TEST_F(Workers, FeedExample) {
  ThreeWoodcutters();
  auto [empty, food] = Cost(1);
  EXPECT_FLOAT_EQ(empty[1], 30);
  EXPECT_FLOAT_EQ(food, 3600);
  // 43200 - 41400 leaves room for 1800 s, half an hour, so the price halves from 30 to 15.
  save().WorkersFood[1] = 41400;
  auto [half, halfFood] = Cost(1);
  EXPECT_FLOAT_EQ(half[1], 15);
  EXPECT_FLOAT_EQ(halfFood, 1800);
  // A full hour of food yields 5400 wood.
  save().WorkersFood[1] = 3600;
  // 3600 s at 1.5 a second gives 5400, and the food is used up exactly.
  auto made = idle().TickResources(3600);
  EXPECT_FLOAT_EQ(made[0], 5400);
  EXPECT_EQ(save().WorkersFood[1], 0);
}

TEST_F(Workers, FeedingPaysAndStocksFood) {
  ThreeWoodcutters();
  Give(ResourceType::Food, 30);
  EXPECT_TRUE(idle().FeedWorkers(1));
  EXPECT_EQ(save().Resources[1], 0);
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 3600);
  EXPECT_EQ(save().WorkersFeeded, 1);
  // Short of food: nothing changes.
  ThreeWoodcutters();
  // Just under the 15 that the remaining half hour costs.
  Give(ResourceType::Food, 14.9f);
  save().WorkersFood[1] = 41400;
  EXPECT_FALSE(idle().FeedWorkers(1));
  EXPECT_FLOAT_EQ(save().Resources[1], 14.9f);
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 41400);
  EXPECT_EQ(save().WorkersFeeded, 1);
}

TEST_F(Workers, StockEdges) {
  ThreeWoodcutters();
  // Full stock: free, adds nothing, still a feed.
  save().WorkersFood[1] = 43200;
  auto [fullCost, fullFood] = Cost(1);
  EXPECT_EQ(fullFood, 0);
  EXPECT_EQ(fullCost[1], 0);
  EXPECT_TRUE(idle().FeedWorkers(1));
  EXPECT_EQ(save().WorkersFood[1], 43200);
  EXPECT_EQ(save().WorkersFeeded, 1);
  // One minute short of full: a sixtieth of the hour's cost for 60 s.
  save().WorkersFood[1] = 43140;
  auto [minuteCost, minute] = Cost(1);
  EXPECT_FLOAT_EQ(minute, 60);
  // 30 x 60 / 3600 = 0.5.
  EXPECT_FLOAT_EQ(minuteCost[1], 0.5f);
}

TEST_F(Workers, ProductionUsesOnlyTheFoodThereIs) {
  ThreeWoodcutters(1);
  ThreeWoodcutters(2);
  // Food for 0.4 s of a one-second step, so output is cut to 0.4 x 1.5 = 0.6 and the food stops at
  // zero instead of going negative.
  save().WorkersFood = {0, 0.4f, 0, 0, 0, 0};
  auto made = idle().TickResources(1);
  EXPECT_FLOAT_EQ(made[0], 0.4f * 1.5f);
  EXPECT_EQ(save().WorkersFood[1], 0.0f);
  EXPECT_TRUE(idle().Workers[1].isIdleMining);
  EXPECT_FALSE(idle().Workers[2].isIdleMining);  // no food, no production
  auto none = idle().TickResources(1);
  EXPECT_EQ(none, std::vector<float>(6, 0.0f));
  // The flag follows the latest step: worker group 1 produced in the step before but has no food
  // left for this one.
  EXPECT_FALSE(idle().Workers[1].isIdleMining);
}

TEST_F(Workers, TicksAddProductionAndRebuildTheTable) {
  save().BuildingLvls[1] = 1;
  idle().Setup();
  const int workers = idle().Workers[1].count;
  ASSERT_GT(workers, 0) << "the sawmill needs workers at level 1";
  // A copy, since the next tick rebuilds the table.
  const auto perSecond = idle().Workers[1].tickResources;
  save().WorkersFood[1] = 10;
  const auto before = save().Resources;
  int notified = 0;
  auto token = idle().TicksContainerCount.Subscribe([&] { ++notified; });
  Ticks(1);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(save().Resources[k], before[k] + perSecond[k]);
  EXPECT_EQ(notified, 1);
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 9);
  // An upgrade shows in the table at the next tick, not at once; the food stays.
  save().BuildingLvls[1] = 2;
  EXPECT_EQ(idle().Workers[1].count, workers);
  Ticks(1);
  // The data key is building x 100 + level, so 102 is building 1 at level 2.
  EXPECT_EQ(idle().Workers[1].count, game->ItemMapper.Data->GetBuildingWorkers(102));
  EXPECT_FLOAT_EQ(save().WorkersFood[1], 8);
  // The callback refers to a local counter, so it must not outlive this test.
  idle().TicksContainerCount.Unsubscribe(token);
}

TEST_F(Workers, OfflineStepRecordsWhatWasMade) {
  save().BuildingLvls[0] = 1;
  idle().Setup();
  const auto perSecond = idle().Workers[0].tickResources;
  // Two hours of food. The absence is cut to 43200 s, but food is the tighter limit, so 7200 s of
  // output is expected.
  save().WorkersFood[0] = 7200;
  game->OnApplicationPause(true);
  clock.Advance(20 * 3600);  // clamped to twelve hours
  // Read after the pause and before the resume, so the difference is the offline credit alone.
  const auto before = save().Resources;
  game->OnApplicationPause(false);
  EXPECT_EQ(save().WorkersFood[0], 0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(idle().LastSessionResources[k], perSecond[k] * 7200) << k;
    EXPECT_FLOAT_EQ(save().Resources[k] - before[k], perSecond[k] * 7200) << k;
  }
  // A short absence with nothing fed records nothing.
  game->OnApplicationPause(true);
  clock.Advance(60);
  game->OnApplicationPause(false);
  // The food ran out in the first absence, so the second must overwrite the old record with zeros.
  EXPECT_EQ(idle().LastSessionResources, std::vector<float>(6, 0.0f));
}

TEST_F(Workers, FeedingRightAfterAnUpgradePaysForTheNewLevelsWorkers) {
  const int sawmill = static_cast<int>(Building::Sawmill);
  game->VillageStatic.SetLevel(Building::Sawmill, 0);
  // Builds the table for level 0, so it is out of date once the level is set to 1 below. The price
  // must still follow the new level.
  idle().Setup();
  const int workers = game->ItemMapper.Data->GetBuildingWorkers(sawmill * 100 + 1);
  ASSERT_GT(workers, 0);
  save().WorkersFood[sawmill] = 0;
  game->VillageStatic.SetLevel(Building::Sawmill, 1);  // no tick in between
  auto [cost, food] = Cost(sawmill);
  EXPECT_FLOAT_EQ(food, 3600);
  const Resources hour =
      game->ItemMapper.Data->GetWorkersCost(sawmill) * static_cast<float>(workers);
  // Without this, a free hour would let the comparison below pass on zeros.
  EXPECT_FALSE(hour.IsZero());
  EXPECT_EQ(Resources(cost), hour);
}

TEST_F(Workers, BadBuildingIsRefused) {
  // WorkersFood has six entries, 0 to 5, so both 7 and -1 must be turned away before they are used
  // as an index.
  EXPECT_FALSE(idle().FeedWorkers(7));
  EXPECT_FALSE(idle().FeedWorkers(-1));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a production building"));
}

}  // namespace
}  // namespace korvanne
