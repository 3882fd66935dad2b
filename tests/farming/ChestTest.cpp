// The lock-pick game. Draws: the chest's stay chance, then one per attempt (lock 1 opens on a
// draw up to 70, lock 2 up to 50, lock 3 always). Chest capacity 3 at Huntsmans level 0.
#include <gtest/gtest.h>

#include "core/Data.h"
#include "farming/FarmFixture.h"
#include "progression/Energy.h"

namespace korvanne::test {
namespace {

struct ChestTest : ::testing::Test {
  FarmGame g;
  GameManager& gm = g.Ready();

  ElementChest& Chest() {
    SceneObject& point = gm.Scene.Create("Point");
    auto* c = CreateChestObject(gm, &point).GetComponent<ElementChest>();
    g.random.ints.push_back(0);
    c->Initialize(0);
    return *c;
  }
  int Picks() const { return g.game->Data._save.Huntsmans[0].LockPicks; }
};

TEST_F(ChestTest, ThreeLuckyAttemptsStoreTheChestAboveTheLodgeLevel) {
  ElementChest& c = Chest();
  EXPECT_FALSE(c.CanvasForm->activeSelf);
  c.Click();
  EXPECT_TRUE(c.isOpened);
  EXPECT_TRUE(c.CanvasForm->activeSelf);
  EXPECT_EQ(c.Anim->TriggerCount("Start"), 1);
  g.random.ints = {70, 50, 99};  // each exactly at its chance: lucky
  for (int i = 0; i < 3; ++i) c.Locks[i]->TryOpen(i);
  EXPECT_EQ(c.Locks[0]->State, LockerState::Opened);
  EXPECT_TRUE(c.Locks[0]->OpenedForm->activeSelf);
  EXPECT_FALSE(c.Locks[0]->LockedForm->activeSelf);
  EXPECT_TRUE(c.Stored());
  EXPECT_EQ(gm.Energy.ChestCapacityCurrent, 1);
  EXPECT_EQ(g.save().Huntsmans[1].Chests, 1);  // lodge level 0: tier 1
  EXPECT_EQ(c.Anim->TriggerCount("Open"), 1);
  // A finished chest ignores taps.
  c.Click();
  EXPECT_EQ(c.Anim->TriggerCount("Start"), 1);
}

TEST_F(ChestTest, UnluckyAttemptsSpendPicksOrJamTheChest) {
  g.save().Huntsmans[0].LockPicks = 2;
  ElementChest& c = Chest();
  c.Click();
  g.random.ints = {71, 51};  // both unlucky; the third lock never needs a pick
  for (int i = 0; i < 3; ++i) c.SelectLock(i);
  EXPECT_TRUE(c.Stored());
  EXPECT_EQ(Picks(), 0);
  EXPECT_EQ(c.Locks[0]->State, LockerState::Opened);
  EXPECT_TRUE(c.Locks[0]->OpenedLockPickForm->activeSelf);

  ElementChest& d = Chest();
  d.Click();
  g.random.ints = {71};
  d.SelectLock(0);  // no pick left: jammed, nothing spent, nothing stored
  for (auto* l : d.Locks) EXPECT_EQ(l->State, LockerState::Closed);
  EXPECT_EQ(d.Anim->TriggerCount("Close"), 1);
  EXPECT_EQ(gm.Energy.ChestCapacityCurrent, 1);
  d.Click();
  d.SelectLock(1);
  EXPECT_FALSE(d.Stored());
  EXPECT_EQ(d.Anim->TriggerCount("Start"), 1);
}

TEST_F(ChestTest, ChestCapacityRefusesNewChestsAndJamsOnesInPlay) {
  ElementChest& inPlay = Chest();
  inPlay.Click();
  gm.Energy.ChestCapacityCurrent = 3;
  ElementChest& fourth = Chest();
  fourth.Click();
  EXPECT_FALSE(fourth.isOpened);
  EXPECT_EQ(fourth.Anim->TriggerCount("Start"), 0);
  inPlay.SelectLock(0);
  EXPECT_EQ(inPlay.Locks[2]->State, LockerState::Closed);
  EXPECT_EQ(gm.Energy.ChestCapacityCurrent, 3);
}

TEST_F(ChestTest, ATopLodgeNeverStoresPastTheLastRecord) {
  // A record list shorter than the lodge's tiers (a damaged or old record).
  g.save().Huntsmans.resize(4);
  g.save().BuildingLvls[13] = 3;
  ElementChest& c = Chest();
  c.Click();
  g.random.ints = {0, 0, 0};
  for (int i = 0; i < 3; ++i) c.SelectLock(i);
  EXPECT_EQ(g.save().Huntsmans.back().Chests, 1);
  EXPECT_TRUE(g.Logged("beyond the last huntsman record"));
}

TEST_F(ChestTest, ChanceMayRemoveAPlacedChest) {
  SceneObject& point = gm.Scene.Create("Point");
  auto* c = CreateChestObject(gm, &point).GetComponent<ElementChest>();
  c->Chance = 60;
  g.random.ints.push_back(61);
  c->Initialize(0);
  EXPECT_FALSE(c->gameObject->activeSelf);
}

}  // namespace
}  // namespace korvanne::test
