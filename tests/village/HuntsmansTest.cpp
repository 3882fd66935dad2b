/*
 * Runs lodge orders, spends lock picks and opens chests, driving time with one-second ticks or
 * with a pause and resume around a clock jump. The lodge level selects the active record in
 * Huntsmans, but an order stays with the record it was started on. The tests write records
 * straight into the save, then act through HuntsmansStatic.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "kit/Save.h"
#include "kit/Signal.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

using Status = Huntsman::Status_;

struct Lodge : ::testing::Test, test::EconomyGame {
  Lodge() {
    BootNow();
    // Subscribed after the boot, so notifications from start-up are not counted.
    token = hs().HuntsmansContainerCount.Subscribe([this] { ++notified; });
  }
  // The callback holds this fixture's address, so it is removed while the game, a base class, is
  // still alive.
  ~Lodge() override { hs().HuntsmansContainerCount.Unsubscribe(token); }
  HuntsmansStatic& hs() { return game->HuntsmansStatic; }
  Huntsman& rec(int i) { return save().Huntsmans[i]; }
  int notified = 0;
  Signal<>::Token token;
};

TEST_F(Lodge, OrderCompletesWhenItsTimeIsUp) {
  auto order = game->ItemMapper.Data->GetHuntsmansOrder(0);
  ASSERT_TRUE(order);
  const int ticks = static_cast<int>(order->Time);
  // At least two ticks are needed for the check at one tick before the end to mean anything.
  ASSERT_GE(ticks, 2);
  save().Resources = order->Cost;
  hs().StartCraft(0);
  EXPECT_EQ(rec(0).Status, Status::InCrafting);
  EXPECT_EQ(save().Resources, std::vector<float>(6, 0.0f));
  EXPECT_EQ(notified, 1);
  Ticks(ticks - 1);
  EXPECT_EQ(rec(0).LockPicks, 0);
  Ticks(1);
  EXPECT_EQ(rec(0).LockPicks, 1);
  EXPECT_EQ(rec(0).Status, Status::Idle);
  EXPECT_EQ(notified, 2);
  // Further ticks add nothing: the time stays used up but no order runs.
  Ticks(5);
  EXPECT_EQ(rec(0).LockPicks, 1);
  hs().CraftCheck(0);
  EXPECT_EQ(rec(0).LockPicks, 1);
}

TEST_F(Lodge, RefusedOrderStillNotifies) {
  GiveAll(0);
  hs().StartCraft(0);
  EXPECT_EQ(rec(0).Status, Status::Idle);
  // Listeners are told even when the order could not be paid for.
  EXPECT_EQ(notified, 1);
  // A record that is not idle is not charged.
  rec(0).Status = Status::Full;
  GiveAll(1e6f);
  hs().StartCraft(0);
  EXPECT_EQ(save().Resources, std::vector<float>(6, 1e6f));
  EXPECT_EQ(notified, 2);
}

TEST_F(Lodge, FullStockAndUsingAPick) {
  // One second left and 4 picks: a single tick makes the fifth, which fills the record. Using one
  // returns it to Idle, ready for a new order.
  rec(0) = Huntsman{0, 4, 1, Status::InCrafting};
  Ticks(1);
  EXPECT_EQ(rec(0).LockPicks, 5);
  EXPECT_EQ(rec(0).Status, Status::Full);
  EXPECT_TRUE(hs().UseKey(0));
  EXPECT_EQ(rec(0).LockPicks, 4);
  EXPECT_EQ(rec(0).Status, Status::Idle);
  // Picks come from the active record only.
  save().BuildingLvls[13] = 1;
  // Level 1 makes record 1 active, and it has no picks, so the 4 in record 0 are out of reach.
  EXPECT_FALSE(hs().UseKey(0));
  EXPECT_EQ(rec(0).LockPicks, 4);
  // A lodge level past the records (an edited save) has no picks, and nothing breaks.
  save().BuildingLvls[13] = 500;
  EXPECT_FALSE(hs().UseKey(0));
}

TEST_F(Lodge, LongAbsenceYieldsOnePick) {
  rec(0) = Huntsman{0, 0, 600, Status::InCrafting};
  game->OnApplicationPause(true);
  // Twelve hours hold 72 spans of 600 s, yet one pick results: a finished order leaves the record
  // Idle and nothing starts another.
  clock.Advance(43200);
  game->OnApplicationPause(false);
  EXPECT_EQ(rec(0).LockPicks, 1);
  EXPECT_EQ(rec(0).Status, Status::Idle);
}

TEST_F(Lodge, OrderRunningAcrossAnUpgradeFeedsTheOldRecord) {
  rec(0) = Huntsman{0, 2, 10, Status::InCrafting};
  game->VillageStatic.IncreaseLevel(Building::Huntsmans);
  EXPECT_EQ(rec(1).LockPicks, 2);
  // One tick more than the 10 s left. The 2 picks were copied at the upgrade, so the third reaches
  // record 0 alone.
  Ticks(11);
  EXPECT_EQ(rec(0).LockPicks, 3);
  EXPECT_EQ(rec(1).LockPicks, 2);
}

TEST_F(Lodge, OpeningTakesTheLowestQualityFirst) {
  rec(3).Chests = 2;
  rec(5).Chests = 1;
  EXPECT_EQ(hs().GetSmallestChest(), 3);
  const auto before = save().Resources;
  EXPECT_TRUE(hs().OpenChest());
  EXPECT_EQ(rec(3).Chests, 1);
  EXPECT_EQ(rec(5).Chests, 1);
  // LastOpened must match what was really added to the stock, kind by kind.
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(save().Resources[k] - before[k], hs().LastOpened[k]);
  EXPECT_EQ(save().OpenChest, 1);
  rec(3).Chests = 0;
  rec(5).Chests = 0;
  EXPECT_FALSE(hs().OpenChest());
  EXPECT_FALSE(hs().OpenAllChests());
  EXPECT_EQ(save().OpenChest, 1);
}

TEST(LodgeChests, OpenAllRollsEachChestAndShowsTheSum) {
  // Same seed, same chests: opening all at once equals opening them one by one.
  test::EconomyGame all(7), one(7);
  for (auto* g : {&all, &one}) {
    g->BootNow();
    g->save().Huntsmans[2].Chests = 1;
    g->save().Huntsmans[4].Chests = 2;
    // Starting from zero makes the final stock equal to the sum of the rolls, so it can be
    // compared with LastOpened.
    g->GiveAll(0);
  }
  EXPECT_TRUE(all.game->HuntsmansStatic.OpenAllChests());
  // Three chests in all: one in record 2, then two in record 4, taken lowest first.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(one.game->HuntsmansStatic.OpenChest());
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(all.save().Resources[k], one.save().Resources[k]) << k;
    EXPECT_FLOAT_EQ(all.game->HuntsmansStatic.LastOpened[k], all.save().Resources[k]) << k;
  }
  for (const auto& h : all.save().Huntsmans) EXPECT_EQ(h.Chests, 0);
  // Counts the action once, not once for each of the three chests.
  EXPECT_EQ(all.save().OpenAllChests, 1);
}

}  // namespace
}  // namespace korvanne
