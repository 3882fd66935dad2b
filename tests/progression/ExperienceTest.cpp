// Experience, levels, caps and unlocks on the fixture tables: a new game stands at level 1; level
// n >= 2 of an instrument begins at 10(n - 1) + 0.9 experience (read as 10(n - 1)), the player's
// at 20(n - 1).
#include <gtest/gtest.h>

#include "farming/FarmFixture.h"
#include "progression/ExpirienceController.h"
#include "village/Village.h"

namespace korvanne::test {
namespace {

using K = ExperienceKind;

struct ExperienceTest : ::testing::Test {
  FarmGame g;
  GameManager& gm = g.Ready();
  ExpirienceController& ec = gm.ExpirienceController;
};

TEST_F(ExperienceTest, LevelFollowsTruncatedThresholds) {
  struct Case {
    float exp;
    int level;
  } cases[] = {{0, 1}, {9.99f, 1}, {10, 2}, {10.9f, 2}, {19, 2}, {20, 3}, {45, 5}};
  for (auto c : cases) {
    FarmGame fresh;
    auto& f = fresh.Ready();
    f.ExpirienceController.SetExp(K::Axe, c.exp, false);
    EXPECT_EQ(f.ExpirienceController.GetLVL(K::Axe), c.level) << "exp " << c.exp;
    EXPECT_FLOAT_EQ(f.ExpirienceController.GetExp(K::Axe), c.exp);
  }
}

TEST_F(ExperienceTest, RiseLogsNotifiesAndNeverFalls) {
  int expNotes = 0, lvlNotes = 0;
  ec.MiningExpCount.Subscribe([&] { ++expNotes; });
  ec.MiningLVLCount.Subscribe([&] { ++lvlNotes; });
  ec.SetExp(K::Axe, 25, true);
  EXPECT_EQ(ec.GetLVL(K::Axe), 3);
  EXPECT_TRUE(g.Logged("Achieved LVL - Axe = 3"));
  EXPECT_EQ(expNotes, 1);
  EXPECT_EQ(lvlNotes, 1);
  // Less experience does not lower the level.
  ec.SetExp(K::Axe, 5, false);
  EXPECT_FLOAT_EQ(ec.GetExp(K::Axe), 5);
  EXPECT_EQ(ec.GetLVL(K::Axe), 3);
  EXPECT_EQ(lvlNotes, 1);
  // Negative experience is clamped to 0.
  ec.SetExp(K::Scythe, -40, false);
  EXPECT_FLOAT_EQ(ec.GetExp(K::Scythe), 0);
}

TEST_F(ExperienceTest, SawmillCapsTheAxeAndAnUpgradeLiftsIt) {
  // Sawmill 0: cap level 5, experience stops one below row 6's threshold (50.9 -> 49.9).
  EXPECT_EQ(gm.LevelLimits.GetMaxLVL(K::Axe), 5);
  ec.SetExp(K::Axe, 1000, true);
  EXPECT_FLOAT_EQ(ec.GetExp(K::Axe), 49.9f);
  EXPECT_EQ(ec.GetLVL(K::Axe), 5);
  EXPECT_TRUE(ec.GetLimitetExp(K::Axe));
  EXPECT_TRUE(ec.CheckMaxLVL(K::Axe));
  ec.SetExp(K::Axe, 3, true);
  EXPECT_FLOAT_EQ(ec.GetExp(K::Axe), 49.9f);

  // Sawmill 1: the 1 experience of the upgrade crosses row 6 at once.
  gm.VillageStatic.SetLevel(Building::Sawmill, 1);
  EXPECT_EQ(gm.LevelLimits.GetMaxLVL(K::Axe), 10);
  EXPECT_FALSE(ec.CheckMaxLVL(K::Axe));
  ec.SetExp(K::Axe, 1, true);
  EXPECT_EQ(ec.GetLVL(K::Axe), 6);
  EXPECT_FALSE(ec.GetLimitetExp(K::Axe));

  EXPECT_EQ(gm.LevelLimits.ClampLvl(12, K::Axe), 10);
  EXPECT_EQ(gm.LevelLimits.ClampLvl(-1, K::Axe), 0);
  EXPECT_EQ(gm.LevelLimits.GetMaxLVL(static_cast<K>(7)), 0);
}

TEST_F(ExperienceTest, UnlocksFollowEachKindsOwnLevel) {
  auto& m = gm.ElementsMapper;
  // Fresh record: the axe and the first element of every range.
  EXPECT_EQ(m.PlayerInstrumentUnlock, 0);
  EXPECT_EQ(m.AxeMinedUnlocked, 0);
  EXPECT_EQ(m.ScytheMinedUnlocked, 100);
  EXPECT_EQ(m.FishrodMinedUnlocked, 300);

  // The axe's row 5 applies at axe level 5 while the player is at level 1.
  ec.SetExp(K::Player, 0, false);
  ec.SetExp(K::Axe, 40, false);
  EXPECT_EQ(ec.GetLVL(K::Player), 1);
  EXPECT_EQ(m.AxeMinedUnlocked, 2);
  EXPECT_EQ(m.PlayerInstrumentUnlock, 0);

  // Player levels 2, 3 and 4 open the scythe, the pickaxe and the fishing rod.
  const int expected[] = {1, 2, 3};
  for (int lvl = 2; lvl <= 4; ++lvl) {
    ec.SetExp(K::Player, 20.0f * (lvl - 1), false);
    EXPECT_EQ(m.PlayerInstrumentUnlock, expected[lvl - 2]);
  }
  EXPECT_TRUE(m.CheckUnlockedInstrument(K::Fishrod));
}

TEST_F(ExperienceTest, BuildingsOpenByLevel) {
  auto& up = gm.UnlockProgress;
  EXPECT_FALSE(up.CheckUnlockBuilding(Building::Sawmill));
  EXPECT_TRUE(up.CheckUnlockBuilding(Building::Market));
  EXPECT_FALSE(up.CheckUnlockBuilding(static_cast<Building>(7)));
  ec.SetExp(K::Axe, 0, false);  // a new game's level 1
  EXPECT_TRUE(up.CheckUnlockBuilding(Building::Sawmill));
  ec.SetExp(K::Player, 40, false);  // level 3: not yet
  EXPECT_FALSE(up.CheckUnlockBuilding(Building::Houses));
  ec.SetExp(K::Player, 60, false);
  EXPECT_TRUE(up.CheckUnlockBuilding(Building::Houses));
}

}  // namespace
}  // namespace korvanne::test
