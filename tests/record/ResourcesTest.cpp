/*
 * Checks the stock of six resource kinds: charging a cost, adding, comparing, the tally of a run
 * and the share of a building's cost that is covered. The fixture counts calls of the
 * ResourcesContainerCount signal in notified, so tests can tell which changes are announced and
 * which are silent.
 */
#include <gtest/gtest.h>

#include "data/ItemMapper.h"
#include "kit/Signal.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

struct Resources : ::testing::Test, test::TestGame {
  Resources() {
    game->Constants.Setup();
    game->Data.Initialize();
    token = rs().ResourcesContainerCount.Subscribe([this] { ++notified; });
  }
  ResourcesS& rs() { return game->ResourcesS; }
  int notified = 0;
  // Declared after notified, so it is destroyed before the counter its callback writes to.
  Signal<>::Token token;
};

TEST_F(Resources, SubtractIsAllOrNothing) {
  save().Resources = {5, 3, 0, 0, 0, 1};
  EXPECT_TRUE(rs().SubtractResources({5, 3, 0, 0, 0, 1}));
  EXPECT_EQ(save().Resources, std::vector<float>(6, 0.0f));
  EXPECT_EQ(notified, 1);
  save().Resources = {5, 3, 0, 0, 0, 1};
  // The second kind is short by 0.0001, so the first is not charged either, though 5 covers 1.
  EXPECT_FALSE(rs().SubtractResources({1, 3.0001f, 0, 0, 0, 0}));
  EXPECT_EQ(save().Resources, (std::vector<float>{5, 3, 0, 0, 0, 1}));
  EXPECT_EQ(notified, 1);
}

TEST_F(Resources, AddresourcesReturnsWhatItAdded) {
  save().Resources = {1, 0, 0, 0, 0, 4};
  // The factor applies to each kind: 2 * 1.5 = 3 and 1 * 1.5 = 1.5 are added and returned. The
  // type is qualified because the fixture hides its name here.
  EXPECT_EQ(rs().Addresources(korvanne::Resources(2, 0, 0, 0, 0, 1), 1.5f, false),
            korvanne::Resources(3, 0, 0, 0, 0, 1.5f));
  EXPECT_EQ(save().Resources, (std::vector<float>{4, 0, 0, 0, 0, 5.5f}));
  EXPECT_EQ(notified, 1);
}

TEST_F(Resources, EnoughComparesAllKinds) {
  save().Resources = {1, 1, 1, 1, 1, -1};
  EXPECT_FALSE(rs().EnoughResources({0, 0, 0, 0, 0, 0}));  // a negative amount fails a zero cost
  save().Resources[5] = 0;
  EXPECT_TRUE(rs().EnoughResources({1, 1, 1, 1, 1, 0}));
}

TEST_F(Resources, SetDoesNotNotifyAddDoes) {
  rs().SetResource(2, 7);
  EXPECT_EQ(notified, 0);
  rs().AddResource(2, 1);
  EXPECT_EQ(rs().GetResource(2), 8);
  EXPECT_EQ(notified, 1);
}

TEST_F(Resources, RunTally) {
  rs().AddFarmResources({1, 2, 0, 0, 0, 0}, 2);
  rs().AddFarmResources({1, 0, 0, 0, 0, 0}, 1);
  // The first kind adds up to 1 * 2 + 1 * 1 = 3 and the second to 2 * 2 = 4.
  EXPECT_EQ(rs().GetFarmSessionResources(), (std::vector<float>{3, 4, 0, 0, 0, 0}));
  rs().UpdateLastResources();
  EXPECT_EQ(rs().LastResources, std::vector<float>(6, 0.0f));
  EXPECT_EQ(notified, 0);
}

TEST(ResourcesPercent, CoveredShare) {
  test::TestGame t;
  t.Boot();
  auto& rs = t.game->ResourcesS;
  auto need = t.game->ItemMapper.Data->GetActualBuildingResources(Building::Sawmill);
  float total = 0;
  for (float x : need) total += x;
  ASSERT_GT(total, 0);
  // A stock far above the cost is capped at 1, and a negative one below counts as 0.
  t.save().Resources = std::vector<float>(6, 1e9f);
  EXPECT_EQ(rs.GetBuildingResourcesPercent(Building::Sawmill), 1.0f);
  t.save().Resources = std::vector<float>(6, -5.0f);
  EXPECT_EQ(rs.GetBuildingResourcesPercent(Building::Sawmill), 0.0f);
  // Half of every kind needed: half covered.
  for (int k = 0; k < 6; ++k) t.save().Resources[k] = need[k] / 2;
  EXPECT_NEAR(rs.GetBuildingResourcesPercent(Building::Sawmill), 0.5f, 1e-6);
}

}  // namespace
}  // namespace korvanne
