// Energy restore and limits. Fixture Energy row L: Count 10 + L, RestoreTime 300,
// Capacity 5 + 5L, Chests 3 + L.
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "farming/FarmFixture.h"
#include "progression/Energy.h"
#include "village/Village.h"

namespace korvanne::test {
namespace {

struct EnergyTest : ::testing::Test {
  FarmGame g;
  // Members are initialised in declared order: g must exist before Ready(), and gm before e is
  // bound to its Energy.
  GameManager& gm = g.Ready();
  Energy& e = gm.Energy;
};

TEST_F(EnergyTest, LiveRestoreTakesOneWholePeriod) {
  e.SetEnergyCounter(9);
  EXPECT_FLOAT_EQ(e.RestoreTime(), 300);
  for (int i = 0; i < 299; ++i) e.Tick(1.0f);
  EXPECT_EQ(e.EnergyCounter(), 9);
  e.Tick(1.0f);
  EXPECT_EQ(e.EnergyCounter(), 10);
  EXPECT_FLOAT_EQ(e.RestoreTime(), 300);
  e.Tick(1.0f);  // full: the countdown stays at a whole period
  EXPECT_FLOAT_EQ(e.RestoreTime(), 300);
  EXPECT_EQ(e.EnergyCounter(), 10);
}

TEST_F(EnergyTest, OfflineRestoreCarriesTheRemainder) {
  e.SetEnergyCounter(2);
  e.SetRestoreTime(120);
  e.UpdateOfflineTick(1000);  // units at 120, 420 and 720 seconds
  EXPECT_EQ(e.EnergyCounter(), 5);
  // The third unit falls at 720, so 280 seconds of the next period have passed and 300 - 280 = 20
  // remain.
  EXPECT_FLOAT_EQ(e.RestoreTime(), 20);

  e.SetEnergyCounter(10);
  e.UpdateOfflineTick(43200);
  EXPECT_EQ(e.EnergyCounter(), 10);
  EXPECT_GT(e.RestoreTime(), 0);
  EXPECT_LE(e.RestoreTime(), 300);
}

TEST_F(EnergyTest, HuntsmansLevelMovesEveryLimitAtOnce) {
  EXPECT_EQ(e.EnergyMax(), 10);
  EXPECT_EQ(e.ResourcesCapacityMax(), 5);
  EXPECT_EQ(e.ChestCapacityMax(), 3);
  // Row 2 gives 10 + 2, 5 + 5 * 2 and 3 + 2, with no refresh call in between.
  gm.VillageStatic.SetLevel(Building::Huntsmans, 2);
  EXPECT_EQ(e.GetMaxEnergy(), 12);
  EXPECT_EQ(e.ResourcesCapacityMax(), 15);
  EXPECT_EQ(e.ChestCapacityMax(), 5);

  // Stored above the maximum: read as stored, clamped at the next write, no restore meanwhile.
  gm.VillageStatic.SetLevel(Building::Huntsmans, 0);
  // Written straight into the save, because SetEnergyCounter would clamp it to 10.
  g.save().Energy = 12;
  EXPECT_EQ(e.EnergyCounter(), 12);
  e.Tick(1.0f);
  EXPECT_EQ(e.EnergyCounter(), 12);
  // 12 - 1 = 11 is still above the maximum, so 10 is stored.
  e.SetEnergyCounter(e.EnergyCounter() - 1);
  EXPECT_EQ(e.EnergyCounter(), 10);
  e.SetEnergyCounter(-3);
  EXPECT_EQ(e.EnergyCounter(), 0);
}

TEST_F(EnergyTest, RunCountersNotifyAndChestsAreSummed) {
  int notes = 0;
  // Both run counters notify through this one subscription, once for the += and once for the plain
  // assignment.
  e.EnergyContainerCount.Subscribe([&] { ++notes; });
  e.ResourcesCapacityCurrent += 1;
  e.ChestCapacityCurrent = 2;
  EXPECT_EQ(e.ResourcesCapacityCurrent, 1);
  EXPECT_EQ(e.ChestCapacityCurrent, 2);
  EXPECT_EQ(notes, 2);
  // The entries lie far apart, so a sum that stopped early would miss the second.
  g.save().Huntsmans[1].Chests = 2;
  g.save().Huntsmans[49].Chests = 3;
  EXPECT_EQ(e.GetAllChests(), 5);
}

TEST_F(EnergyTest, ZeroRestorePeriodCannotHangTheResume) {
  // Row 0 is in force at level 0. Taking a zero period off the 500 seconds again and again would
  // never use them up, so no energy is granted and the problem is logged.
  gm.ItemMapper.Data->Energy[0].RestoreTime = 0;
  e.SetEnergyCounter(1);
  e.UpdateOfflineTick(500);
  EXPECT_EQ(e.EnergyCounter(), 1);
  EXPECT_TRUE(g.Logged("restore time is not positive"));
}

}  // namespace
}  // namespace korvanne::test
