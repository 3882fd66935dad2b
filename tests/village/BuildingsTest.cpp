/*
 * Buys, refuses and caps building upgrades in a headless game and checks what each attempt leaves
 * behind in the save. Upgrade() goes through VillageBuildings, which charges the stock, while the
 * tests of side effects call VillageStatic.IncreaseLevel directly and pay nothing. Both paths act
 * on the same live save, which the tests edit in place first.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "data/Limits.h"
#include "kit/Save.h"
#include "platform/Preferences.h"
#include "progression/ExpirienceController.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

// Booting in the constructor gives each test a fresh game with an empty log capture, so counters
// can be compared with plain numbers.
struct Buildings : ::testing::Test, test::EconomyGame {
  Buildings() { BootNow(); }
  std::vector<float> Cost(Building b) { return *game->ItemMapper.Data->GetUpgradeCost(b); }
  bool Upgrade(Building b) { return game->VillageBuildings.UpgradeBuilding(b); }
};

TEST_F(Buildings, ExactCostUpgradesAndLeavesZero) {
  for (Building b : {Building::Houses, Building::Alchemy, Building::Raids, Building::Huntsmans}) {
    auto cost = Cost(b);
    // The stock is set to the exact price, so each kind must end at zero. A float less itself is
    // exactly 0, which is why EXPECT_EQ is enough below.
    save().Resources = cost;
    const int counter = save().BuildingUpgraded;
    const auto revision = save().revision;
    // Drains what came before, so the count below sees this pass of the loop alone.
    Events();
    ASSERT_TRUE(Upgrade(b)) << static_cast<int>(b);
    EXPECT_EQ(game->VillageStatic.GetLevel(b), 1);
    for (float r : save().Resources) EXPECT_EQ(r, 0.0f);
    EXPECT_EQ(save().BuildingUpgraded, counter + 1);
    EXPECT_EQ(save().revision, revision + 1);
    // The stored record has the new level.
    auto stored = SaveFromText(prefs->GetString("Save"));
    EXPECT_EQ(stored.BuildingLvls[static_cast<int>(b)], 1);
    auto events = Events();
    int withLevel = 0;
    for (const auto& e : events)
      if (e.find("\"BuildingUpgraded\"") != std::string::npos &&
          e.find("\"Level\":1") != std::string::npos &&
          e.find("\"Type\":" + std::to_string(static_cast<int>(b))) != std::string::npos)
        ++withLevel;
    EXPECT_EQ(withLevel, 1);
  }
}

TEST_F(Buildings, RefusedUpgradeChangesNothing) {
  auto cost = Cost(Building::Sawmill);
  // One kind short by a little.
  save().Resources = cost;
  int shortKind = -1;
  // Ends on the last kind with a price above zero; taking stock from a free kind would not make
  // the upgrade unaffordable.
  for (int k = 0; k < 6; ++k)
    if (cost[k] > 0) shortKind = k;
  ASSERT_GE(shortKind, 0) << "an upgrade that costs nothing cannot be refused";
  save().Resources[shortKind] -= 0.5f;
  const auto before = save().Resources;
  const auto levels = save().BuildingLvls;
  const auto revision = save().revision;
  // The stored text is compared as well, since a refusal must not write the save either.
  const auto stored = prefs->GetString("Save");
  EXPECT_FALSE(Upgrade(Building::Sawmill));
  EXPECT_EQ(save().Resources, before);
  EXPECT_EQ(save().BuildingLvls, levels);
  EXPECT_EQ(save().BuildingUpgraded, 0);
  EXPECT_EQ(save().revision, revision);
  EXPECT_EQ(prefs->GetString("Save"), stored);
}

TEST_F(Buildings, ProductionUpgradeAddsOneExperience) {
  auto& xp = game->ExpirienceController;
  const float before = xp.GetExp(ExperienceKind::Player);
  const float axeBefore = xp.GetExp(ExperienceKind::Axe);
  game->VillageStatic.IncreaseLevel(Building::Houses);
  EXPECT_FLOAT_EQ(xp.GetExp(ExperienceKind::Player), before + 1);
  // Read again after the Houses point, so the Market upgrade is measured on its own and must add
  // nothing.
  const float playerAfter = xp.GetExp(ExperienceKind::Player);
  game->VillageStatic.IncreaseLevel(Building::Market);
  EXPECT_EQ(xp.GetExp(ExperienceKind::Player), playerAfter);
  EXPECT_EQ(xp.GetExp(ExperienceKind::Axe), axeBefore);
}

TEST_F(Buildings, LodgeUpgradeCarriesLockPicksOnly) {
  // The lodge level is also an index into Huntsmans: going from 2 to 3 copies the 4 picks of
  // record 2 into record 3, which keeps its own 33 and InCrafting.
  save().BuildingLvls[13] = 2;
  save().Huntsmans[2] = Huntsman{1, 4, 12, Huntsman::Status_::Full};
  save().Huntsmans[3] = Huntsman{2, 0, 33, Huntsman::Status_::InCrafting};
  game->VillageStatic.IncreaseLevel(Building::Huntsmans);
  EXPECT_EQ(save().BuildingLvls[13], 3);
  EXPECT_EQ(save().Huntsmans[3], (Huntsman{2, 4, 33, Huntsman::Status_::InCrafting}));
  EXPECT_EQ(save().Huntsmans[2], (Huntsman{1, 4, 12, Huntsman::Status_::Full}));
}

TEST_F(Buildings, LodgeNeverCopiesPastTheLastRecord) {
  // From the last record there is nowhere to copy to: the level still rises, nothing breaks.
  save().BuildingLvls[13] = static_cast<int>(save().Huntsmans.size()) - 1;
  // With 50 records the last index is 49, so the level becomes 50 while the vector must not grow.
  save().Huntsmans.back().LockPicks = 3;
  game->VillageStatic.IncreaseLevel(Building::Huntsmans);
  EXPECT_EQ(save().BuildingLvls[13], 50);
  EXPECT_EQ(save().Huntsmans.size(), 50u);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no huntsman record"));
  // A lodge whose chest record would not exist is not upgraded at all, and the panel says so.
  save().BuildingLvls[13] = 48;
  // Ample stock rules out the price as the reason for the refusal.
  GiveAll(1e9f);
  EXPECT_TRUE(game->VillageBuildings.AtTopLevel(Building::Huntsmans));
  EXPECT_FALSE(Upgrade(Building::Huntsmans));
  EXPECT_EQ(save().BuildingLvls[13], 48);
  // Below that, the data's last upgrade ends it.
  save().BuildingLvls[13] = limits::MaxBuildingLevel(Building::Huntsmans) - 1;
  EXPECT_FALSE(game->VillageBuildings.AtTopLevel(Building::Huntsmans));
  EXPECT_TRUE(Upgrade(Building::Huntsmans));
  EXPECT_TRUE(game->VillageBuildings.AtTopLevel(Building::Huntsmans));
}

TEST_F(Buildings, LevelWithoutDataRowIsTheTop) {
  save().BuildingLvls[11] = 999;
  GiveAll(1e9f);
  EXPECT_TRUE(game->VillageBuildings.AtTopLevel(Building::Market));
  EXPECT_FALSE(game->VillageBuildings.AtTopLevel(Building::Houses));
  // Emptied so that the message checked below comes from Upgrade, not from the AtTopLevel calls
  // above.
  capture.Clear();
  EXPECT_FALSE(Upgrade(Building::Market));
  EXPECT_EQ(save().BuildingLvls[11], 999);
  EXPECT_TRUE(capture.Contains("Building max level."));
}

}  // namespace
}  // namespace korvanne
