/*
 * Checks the lookups of ItemsStaticData against small tables built by hand. A fixture fills the
 * tables and points the data at a fake context; the tests then change prestige, player level,
 * building levels, language or the draw fraction on that context and look up again, with no reload
 * in between. The fake also records random draws and reports of missing rows, so order is compared
 * as well as values. Those records grow with every lookup in a test, so moving or adding a lookup
 * changes the expected list.
 */
#include <gtest/gtest.h>

#include "data/FakeStaticDataContext.h"
#include "data/ItemsStaticData.h"
#include "platform/Random.h"

namespace korvanne {
namespace {

using test::FakeStaticDataContext;
using V = std::vector<float>;

// The rows are picked so that a wrong match shows: repeated IDs, IDs out of order, and IDs that
// differ from the row's position.
class StaticLookups : public ::testing::Test {
 protected:
  void SetUp() override {
    d.SetContext(&ctx);
    ElementsStatic e;
    e.ID = 3;
    e.Yield = Resources(1, 2, 3, 4, 5, 6);
    d.Elements.push_back(e);
    e.Yield.Wood() = 100;  // a second row with the same ID is never found
    d.Elements.push_back(e);

    // Falling ID order with a second 103 at the end: the lookup has to match by ID and stop at the
    // first hit, giving 40 wood and not 1.
    VillageResourcesStatic sawmill3{103, "Sawmill 4", {40, 0, 30, 0, 0, 0}, 2.9f};
    VillageResourcesStatic sawmill2{102, "Sawmill 3", {20, 0, 10, 0, 0, 0}, 2.0f};
    d.VillageResources = {sawmill3, sawmill2, {103, "Shadowed", {1, 1, 1, 1, 1, 1}, 9}};

    MarketPack pack;
    pack.ID = 100;
    pack.Type = PackType::Market;
    pack.PriceGold = 150;
    pack.Product = Resources(10, 0, 0, 0, 5, 1);
    MarketPack bank;
    // Type is left at its default, which the pack counts expect to be Bank.
    bank.ID = 0;
    d.Packs = {bank, pack};

    d.Text = {{11400, "Rank", "Ранг"}, {11400, "Second", "Второй"}};

    // ID 2 sits at position 0, which the raid terms test relies on. Stone runs from 3 to 3, a
    // range of zero width.
    RaidsInfoStatic raid{};
    raid.ID = 2;
    raid.Min = Resources(10, 1, 3, 0, 5, 7);
    raid.Max = Resources(20, 2, 3, 8, 6, 9);
    d.Raids = {raid};
    ChestsInfoStatic chest{};
    chest.ID = 4;
    chest.Cost.Wood() = 30;
    chest.Min = Resources(10, 0, 0, 0, 0, 2);
    chest.Max = Resources(20, 0, 0, 0, 0, 4);
    d.Chests = {chest};

    VillageWorkersStatic w0{}, w1{};
    w0.ID = 5;  // read by position, not by ID
    w0.Production.Wood() = 0.5f;
    w0.Cost.Food() = 10;
    w1.ID = 0;
    w1.Production.Stone() = 1;
    d.Workers = {w0, w1};

    // Rows exist for levels 0 and 3 only, so level 1 is a gap to look up.
    d.Energy = {{0, 10, 600, 30, 2}, {3, 13, 510, 45, 3}};
  }

  // Declared before d, which keeps its address, so it is destroyed after d.
  FakeStaticDataContext ctx;
  ItemsStaticData d;
};

TEST_F(StaticLookups, ElementYieldsInKindOrderTimesPrestige) {
  EXPECT_EQ(d.GetResources(3), (V{1, 2, 3, 4, 5, 6}));
  ctx.prestige = 3;
  EXPECT_EQ(d.GetResources(3), (V{3, 6, 9, 12, 15, 18}));
  EXPECT_EQ(d.GetElement(3), &d.Elements[0]);  // the row itself, first one wins
  EXPECT_EQ(d.GetElement(4), nullptr);
  EXPECT_EQ(d.GetResources(4), V(6, 0.0f));
}

TEST_F(StaticLookups, BuildingRowsFollowTheBuildingLevel) {
  EXPECT_EQ(d.GetBuildingWorkers(103), 2);  // 2.9 truncates
  EXPECT_EQ(d.GetBuildingResources(103), (V{40, 0, 30, 0, 0, 0}));
  // The row ID is the building number times 100 plus its level: Sawmill at level 2 reads row 1 *
  // 100 + 2 = 102, named "Sawmill 3".
  ctx.buildingLevels[1] = 2;
  EXPECT_EQ(d.GetActualBuildingResources(Building::Sawmill), (V{20, 0, 10, 0, 0, 0}));
  EXPECT_EQ(d.GetActualBuildingName(Building::Sawmill), "Sawmill 3");
  ctx.buildingLevels[1] = 3;
  EXPECT_EQ(d.GetActualBuildingName(Building::Sawmill), "Sawmill 4");
  EXPECT_EQ(d.GetBuildingWorkers(104), 0);
}

TEST_F(StaticLookups, PacksScaleWithThePlayerLevelExceptGold) {
  ctx.playerLevel = 3;
  // At level 3 wood goes from 10 to 30 and tallow from 1 to 3, while the fifth amount, the gold,
  // stays 5. The price does not scale either.
  EXPECT_EQ(d.GetPackProduct(100), (V{30, 0, 0, 0, 5, 3}));
  EXPECT_FLOAT_EQ(d.GetPackPrice(100), 150);
  EXPECT_EQ(d.GetPacksCount(PackType::Market), 1);
  EXPECT_EQ(d.GetPacksCount(PackType::Bank), 1);
  EXPECT_EQ(d.GetPack(7), nullptr);
}

TEST_F(StaticLookups, TextFollowsTheLanguageAtEveryLookup) {
  EXPECT_EQ(d.GetText(11400), "Rank");
  ctx.language = 1;
  EXPECT_EQ(d.GetText(11400), "Ранг");
  ctx.language = 7;  // anything but 0 is Russian
  EXPECT_EQ(d.GetText(11400), "Ранг");
  EXPECT_EQ(d.GetText(1), "");
}

TEST_F(StaticLookups, LootIsDrawnPerKindInKindOrder) {
  ctx.prestige = 2;
  ctx.fraction = 1.0f;  // the upper end is included
  // With fraction 1 a draw gives the maximum, and prestige multiplies it afterwards: wood 20 * 2 =
  // 40.
  EXPECT_EQ(d.GetRaidIncomeResources(2), (V{40, 4, 6, 16, 12, 18}));
  // The recorded ranges are the row's own, before prestige. Stone still takes a draw although 3 to
  // 3 leaves no choice, so the sequence has one draw per kind.
  const std::vector<std::pair<float, float>> order = {{10, 20}, {1, 2}, {3, 3},
                                                      {0, 8},   {5, 6}, {7, 9}};
  EXPECT_EQ(ctx.draws, order);

  ctx.fraction = 0.0f;  // and so is the lower one
  // Minimum 10 times prestige 2 gives 20 wood; the chest lookup below reads the same row and keeps
  // 10.
  EXPECT_EQ(d.GetHuntsmansIncomeResources(4), (V{20, 0, 0, 0, 0, 4}));
  EXPECT_EQ(d.GetChestResources(4), (V{10, 0, 0, 0, 0, 2}));  // no prestige
  EXPECT_EQ(d.GetHuntsmansCostResources(4), (V{30, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.GetRaidIncomeResources(9), V(6, 0.0f));
  EXPECT_EQ(d.GetRaidsCount(), 1);
}

TEST_F(StaticLookups, RealDrawsStayInsideTheRangeAndDiffer) {
  // Through the game's own uniform source: both ends possible, never outside.
  struct Seeded : test::FakeStaticDataContext {
    // The fixed seed makes the 200 draws the same in every run. Prestige stays 1, so results
    // compare directly with the row's Min and Max.
    SeededRandom rng{42};
    float RandomRange(float min, float max) override { return rng.Range(min, max); }
  } seeded;
  d.SetContext(&seeded);
  V first = d.GetRaidIncomeResources(2);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    V v = d.GetRaidIncomeResources(2);
    const RaidsInfoStatic& r = d.Raids[0];
    for (size_t k = 0; k < 6; ++k) {
      EXPECT_GE(v[k], r.Min[k]);
      EXPECT_LE(v[k], r.Max[k]);
    }
    differs = differs || v != first;
  }
  EXPECT_TRUE(differs);
}

TEST_F(StaticLookups, WorkersByPositionEnergyByHuntsmansLevel) {
  EXPECT_EQ(d.GetWorkersResources(0), (V{0.5f, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d.GetWorkersCost(0), (V{0, 10, 0, 0, 0, 0}));
  EXPECT_EQ(d.GetWorkersResources(1), (V{0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(d.GetWorkersCost(2), V(6, 0.0f));
  EXPECT_EQ(d.GetWorkersCost(-1), V(6, 0.0f));

  EXPECT_EQ(d.GetEnergyInfo()->Count, 10);
  // Index 13 is the level that picks the energy row.
  ctx.buildingLevels[13] = 3;
  EXPECT_EQ(d.GetEnergyInfo()->RestoreTime, 510);
  // Level 1 has no row, and the lookup does not fall back to the row of level 0.
  ctx.buildingLevels[13] = 1;
  EXPECT_EQ(d.GetEnergyInfo(), nullptr);
}

TEST_F(StaticLookups, VectorsAreFreshCopies) {
  V v = d.GetResources(3);
  v[0] = 99;
  EXPECT_EQ(d.GetResources(3)[0], 1);
}

// Every lookup has one policy for a row the document lacks: it tells the game which row and
// reads as a neutral value; the Find* queries only answer.
TEST_F(StaticLookups, MissingRowsAreToldAndReadNeutral) {
  EXPECT_EQ(d.GetText(999), "");
  // This and the next lookup both miss row 7 and both report it, so the list holds that entry
  // twice: repeats are not merged.
  EXPECT_EQ(d.GetElement(7), nullptr);
  EXPECT_EQ(d.GetResources(7), V(6, 0.0f));
  EXPECT_EQ(d.GetBuildingWorkers(104), 0);
  EXPECT_EQ(d.GetWorkersCost(2), V(6, 0.0f));
  EXPECT_EQ(d.GetRaidIncomeResources(9), V(6, 0.0f));
  EXPECT_EQ(d.GetChestResources(9), V(6, 0.0f));
  EXPECT_FALSE(d.GetPackInfo(5));
  EXPECT_FALSE(d.GetPotionRecipe(0));
  ctx.buildingLevels[13] = 1;
  EXPECT_EQ(d.GetEnergyInfo(), nullptr);
  EXPECT_EQ(ctx.missing, (std::vector<std::string>{
                             "Text row 999", "Elements row 7", "Elements row 7",
                             "VillageResources row 104", "Workers row 2", "Raids row 9",
                             "Chests row 9", "Packs row 5", "PotionsCraft row 0", "Energy row 1"}));

  // Emptied so that what follows shows the Find queries alone.
  ctx.missing.clear();
  EXPECT_EQ(d.FindBuilding(104), nullptr);
  EXPECT_EQ(d.FindText(999), nullptr);
  EXPECT_TRUE(ctx.missing.empty());
}

TEST_F(StaticLookups, CombinedRowsNeedEveryPartAndTablesClampToTheirLastRow) {
  // A raid's length is read by position and its cost by id; both rows must be there.
  EXPECT_FALSE(d.GetRaidTerms(0));  // a row at position 0, none with ID 0
  EXPECT_FALSE(d.GetRaidTerms(2));  // a row with ID 2, none at position 2
  d.Raids[0].Cost.Wood() = 7;
  RaidsInfoStatic zero{}, five{};
  five.ID = 5;
  five.Length = 60;
  d.Raids.push_back(zero);
  d.Raids.push_back(five);
  ASSERT_TRUE(d.GetRaidTerms(2));
  // Position 2 is now the row with ID 5 and Length 60, while ID 2 is still the row at position 0
  // with 7 wood. One answer joins the two rows.
  EXPECT_EQ(d.GetRaidTerms(2)->Length, 60);
  EXPECT_EQ(d.GetRaidTerms(2)->Cost, (V{7, 0, 0, 0, 0, 0}));

  InstrumentsStatic i0{}, i1{};
  i0.AxeSpeed = 1, i0.AxePower = 2;
  i1.AxeSpeed = 0.5f, i1.AxePower = 4;
  d.Instruments = {i0, i1};
  EXPECT_EQ(d.GetInstrument(ExperienceKind::Axe, 1).Power, 4);
  // Past the end the last row answers, and the missing position is still reported.
  EXPECT_EQ(d.GetInstrument(ExperienceKind::Axe, 7).Speed, 0.5f);
  d.LVL = {{0, 0, 0, 0, 0, 0}, {1, 10, 20, 0, 0, 0}};
  // Level 5 clamps to the last row, whose Axe value is 20, and is reported. Level -1 below reads 0
  // without a report.
  EXPECT_EQ(d.GetLVLValue(5, ExperienceKind::Axe), 20);
  EXPECT_EQ(d.GetLVLValue(-1, ExperienceKind::Player), 0);
  EXPECT_EQ(ctx.missing, (std::vector<std::string>{"Raids row 0", "Raids row 2",
                                                   "Instruments row 7", "LVL row 5"}));
}

TEST(LVLStatic, ThresholdsTruncatePerKind) {
  LVLStatic row{4, 99.99f, 10.9f, -0.5f, 3, 4};
  EXPECT_EQ(row.GetLVL(ExperienceKind::Player), 99);
  EXPECT_EQ(row.GetLVL(ExperienceKind::Axe), 10);
  EXPECT_EQ(row.GetLVL(ExperienceKind::Scythe), 0);  // toward zero
  EXPECT_EQ(row.GetLVL(ExperienceKind::Fishrod), 4);
  EXPECT_EQ(row.GetLVL(static_cast<ExperienceKind>(9)), 99);  // other kinds read Player
  // Values beyond the int range are expected to stop at its ends, since converting such a float
  // directly is undefined in C++.
  LVLStatic huge{0, 1e30f, -1e30f, 0, 0, 0};
  EXPECT_EQ(huge.GetLVL(ExperienceKind::Player), 2147483647);
  EXPECT_EQ(huge.GetLVL(ExperienceKind::Axe), -2147483647 - 1);
}

TEST(StaticLookupsWithoutGame, ReadNeutralValues) {
  // No context is set here: text reads English, loot takes the minimum of its range (2 of 2 to 5)
  // and prestige has no effect.
  ItemsStaticData d;
  d.Text = {{1, "One", "Один"}};
  RaidsInfoStatic r{};
  r.ID = 1;
  r.Min.Wood() = 2;
  r.Max.Wood() = 5;
  d.Raids = {r};
  EXPECT_EQ(d.GetText(1), "One");
  EXPECT_EQ(d.GetRaidIncomeResources(1)[0], 2);
  EXPECT_EQ(d.GetEnergyInfo(), nullptr);
}

}  // namespace
}  // namespace korvanne
