// The lock-pick game. Draws: the chest's stay chance, then one per attempt (lock 1 opens on a
// draw up to 70, lock 2 up to 50, lock 3 always). Chest capacity 3 at Huntsmans level 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "farming/FarmFixture.h"
#include "farming/Location.h"
#include "game/GameControll.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "ui/UI.h"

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
  int Picks() const { return g.game->Data.Record().Huntsmans[0].LockPicks; }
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

// Every way a chest's lock game ends is told to the player, once, in the game's own words.
TEST(ChestEndings, EachEndingSaysWhatHappened) {
  enum class Do { PickAll, LeaveTheRun };
  struct Case {
    const char* name;
    int picks;
    bool storeFull;  // the run's chest store fills while the game runs
    std::vector<int> draws;
    Do action;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"stored", 0, false, {0, 0, 0}, Do::PickAll, "Chest stored: 1 in the lodge"},
      {"stored with a pick", 1, false, {99, 0, 0}, Do::PickAll, "Chest stored: 1 in the lodge"},
      {"no pick", 0, false, {99}, Do::PickAll, "The chest jammed: no lock pick left"},
      {"no room", 0, true, {}, Do::PickAll, "The chest jammed: no room for more chests this run"},
      {"run over", 0, false, {0}, Do::LeaveTheRun, "The chest was left behind"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    TestGame t;
    GameManager& gm = t.Boot();
    gm.Data.EditRecord().Huntsmans[0].LockPicks = k.picks;
    // A chest on a stretch of the strip, its game started before the run's store filled.
    SceneObject& stretch = gm.Scene.Create("Stretch");
    gm.LocationControll_.templates.push_back(stretch.Handle());
    auto* chest = CreateChestObject(gm, &stretch).GetComponent<ElementChest>();
    t.random.ints.push_back(0);
    chest->Initialize(0);
    chest->Click();
    ASSERT_TRUE(chest->InPlay());
    if (k.storeFull) gm.Energy.ChestCapacityCurrent = gm.Energy.ChestCapacityMax();
    const size_t before = gm.UI_.Toasts.Shown().size();
    t.random.ints.insert(t.random.ints.end(), k.draws.begin(), k.draws.end());
    if (k.action == Do::PickAll) {
      // The first lock, then the others as long as the game runs; a jammed chest takes no more.
      chest->SelectLock(0);
      if (chest->InPlay()) chest->SelectLock(1);
      if (chest->InPlay()) chest->SelectLock(2);
      chest->SelectLock(1);
    } else {
      chest->Locks[0]->TryOpen(0);
      gm.LocationControll_.ClearTemplates();
      gm.LocationControll_.ClearTemplates();
    }
    EXPECT_FALSE(chest->InPlay());
    const auto& shown = gm.UI_.Toasts.Shown();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().text, k.told);
    EXPECT_EQ(shown.back().icon, ToastIcon::Lock);
  }
}

TEST_F(ChestTest, AStretchWithAChestBeingPickedStaysUntilItsGameEnds) {
  auto& lc = gm.LocationControll_;
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  lc.UpdateTemplates(1);
  auto* chest = CreateChestObject(gm, lc.templates[1].Get()).GetComponent<ElementChest>();
  g.random.ints = {0, 0};  // it stays; the first lock opens
  chest->Initialize(0);
  chest->Click();
  chest->SelectLock(0);
  ASSERT_TRUE(chest->InPlay());
  // The camera moves on past the stretch: it stays while its chest waits for the player.
  for (int pos = 2; pos <= 4; ++pos) lc.UpdateTemplates(pos);
  g.Frames(1, 0.02f);
  ASSERT_TRUE(lc.templates[1]);
  EXPECT_FALSE(lc.templates[2]);
  g.random.ints = {0, 0};
  chest->SelectLock(1);
  chest->SelectLock(2);
  EXPECT_TRUE(chest->Stored());
  lc.UpdateTemplates(5);
  g.Frames(1, 0.02f);
  EXPECT_FALSE(lc.templates[1]);
}

}  // namespace
}  // namespace korvanne::test
