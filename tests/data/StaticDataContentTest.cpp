// The committed document: complete, in step with its generator, and playable where the early
// game depends on exact numbers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "data/Limits.h"
#include "data/StaticDataLoader.h"

namespace korvanne {
namespace {

const std::string kSource = KORVANNE_SOURCE_DIR;
const std::string kCommitted = kSource + "/assets/data/ItemsStaticData.xml";

// Returns the whole file, or an empty string if it cannot be opened. Binary mode keeps the bytes
// as stored, so the generator test compares line endings too.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class CommittedStaticData : public ::testing::Test {
 protected:
  // The document is parsed once for the whole suite. Ownership passes from the LoadResult to the
  // static pointer, which TearDownTestSuite deletes, and d() hands the data out as const so that
  // tests cannot alter what others read.
  static void SetUpTestSuite() {
    LoadResult r = LoadItemsStaticData(kCommitted);
    ASSERT_TRUE(r.data) << r.error;
    data_ = r.data.release();
  }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }
  const ItemsStaticData& d() { return *data_; }
  static ItemsStaticData* data_;
};
ItemsStaticData* CommittedStaticData::data_ = nullptr;

TEST_F(CommittedStaticData, IsComplete) {
  for (const std::string& p : Validate(d())) ADD_FAILURE() << p;
}

TEST_F(CommittedStaticData, MatchesItsGenerator) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
  std::string out = ::testing::TempDir() + "/korvanne_generated_items.xml";
  std::string cmd = "python3 \"" + kSource + "/tools/gen_static_data.py\" --out \"" + out + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::string generated = ReadFile(out);
  std::remove(out.c_str());
  // Comparing inside EXPECT_TRUE keeps both documents out of the failure output, which then shows
  // just the command to run.
  EXPECT_TRUE(generated == ReadFile(kCommitted))
      << "assets/data/ItemsStaticData.xml is stale: run python3 tools/gen_static_data.py";
}

TEST_F(CommittedStaticData, BuildingRowsEndAtTheTopLevel) {
  for (Building b : limits::kAllBuildings) {
    int top = limits::MaxBuildingLevel(b);
    // A row's ID is the building number times 100 plus the level, and its price is what leaving
    // that level costs. The Sawmill is building 1 with top level 10: rows 100 to 109 price its ten
    // upgrades, row 110 costs nothing and row 111 must not exist.
    int base = static_cast<int>(b) * 100;
    EXPECT_EQ(d().FindBuilding(base + top + 1), nullptr) << "building " << base / 100;
    EXPECT_EQ(d().GetBuildingResources(base + top), std::vector<float>(6, 0.0f))
        << "the top level of building " << base / 100 << " must not price another upgrade";
    for (int level = 0; level < top; ++level) {
      std::vector<float> cost = d().GetBuildingResources(base + level);
      EXPECT_GT(cost[0] + cost[1] + cost[2], 0) << "free upgrade at " << base + level;
      // At level 0 only what an axe, a scythe and a pickaxe bring in.
      if (level == 0) {
        EXPECT_EQ(cost[3] + cost[4] + cost[5], 0) << "building " << base / 100;
      }
    }
  }
}

TEST_F(CommittedStaticData, FirstRunPaysForTheFirstSawmill) {
  // The tutorial asks for 20 wood from one run, then for the Sawmill upgrade.
  const EnergyStatic* energy = d().FindEnergy(0);
  const ElementsStatic* birch = d().GetElement(0);
  ASSERT_TRUE(energy && birch);
  float wood = energy->Capacity * birch->Yield.Wood();
  EXPECT_GE(wood, 20);
  std::vector<float> sawmill = d().GetBuildingResources(100);
  EXPECT_LE(sawmill[0], wood);
  for (int k = 1; k < ResourcesTypesCount; ++k) EXPECT_EQ(sawmill[k], 0) << "kind " << k;
  EXPECT_GE(energy->Count, 1);
}

// The unlock state at a level, the way the game evaluates the rows.
int Unlocked(const ItemsStaticData& d, ExperienceKind kind, int level) {
  int value = -1;
  // Later rows overwrite earlier ones, so the last row at or below the level wins, and -1 remains
  // if there is none. With rows 0, 2 and 5, level 4 takes its value from row 2. This holds only
  // while the rows are in rising ID order.
  for (const UnlockStatic& row : d.Unlock)
    if (level >= row.ID) switch (kind) {
        case ExperienceKind::Player:
          value = row.PlayerLVL;
          break;
        case ExperienceKind::Axe:
          value = row.AxeLVL;
          break;
        case ExperienceKind::Scythe:
          value = row.ScytheLVL;
          break;
        case ExperienceKind::Pickaxe:
          value = row.PickaxeLVL;
          break;
        case ExperienceKind::Fishrod:
          value = row.FishrodLVL;
          break;
      }
  return value;
}

TEST_F(CommittedStaticData, UnlocksArriveWithTheirHints) {
  // Levels at which the hints announce a new element (and the player hints, a new instrument).
  const std::map<ExperienceKind, std::vector<int>> hinted = {
      {ExperienceKind::Player, {2, 3, 4}},
      {ExperienceKind::Axe, {3, 5, 10, 18, 23, 28, 33, 38}},
      {ExperienceKind::Scythe, {5, 9, 14, 22, 29}},
      {ExperienceKind::Pickaxe, {5, 9, 17, 24}},
      {ExperienceKind::Fishrod, {5, 10, 17}}};
  for (const auto& [kind, levels] : hinted) {
    std::vector<int> rises;
    for (int level = 1; level <= limits::MaxExperienceLevel(kind); ++level)
      if (Unlocked(d(), kind, level) > Unlocked(d(), kind, level - 1)) rises.push_back(level);
    // Equality works both ways: an unlock with no hint fails as surely as a hint with no unlock.
    EXPECT_EQ(rises, levels) << "kind " << static_cast<int>(kind);
  }
  EXPECT_EQ(Unlocked(d(), ExperienceKind::Player, 1), 0);  // axe only at the start
  // With rises at exactly 2, 3 and 4, going from 0 to 3 means that each of them adds one.
  EXPECT_EQ(Unlocked(d(), ExperienceKind::Player, 4), 3);
}

TEST_F(CommittedStaticData, EveryElementCanBeReached) {
  for (ExperienceKind kind : {ExperienceKind::Axe, ExperienceKind::Scythe, ExperienceKind::Pickaxe,
                              ExperienceKind::Fishrod}) {
    // For these kinds the unlock value is the highest element id open, so its value at the top
    // level has to cover every id of the kind.
    int last = Unlocked(d(), kind, limits::MaxExperienceLevel(kind));
    int first = limits::FirstElementId(kind);
    for (const ElementsStatic& e : d().Elements)
      if (e.MiningType == kind) {
        EXPECT_LE(e.ID, last) << e.Name << " never unlocks";
      }
    EXPECT_GT(last, first);
  }
}

// A pack of several goods never costs more than the same goods bought in the packs of one kind
// of the same shop (which all grow with the player alike, so one level shows it for all).
TEST_F(CommittedStaticData, ABundleNeverCostsMoreThanItsGoodsBoughtAlone) {
  auto goods = [](const MarketPack& p) { return std::vector<float>(p.Product); };
  auto price = [](const MarketPack& p) {
    return p.Type == PackType::Bank ? p.PriceMoney : p.PriceGold;
  };
  for (const MarketPack& bundle : d().Packs) {
    const auto want = goods(bundle);
    float alone = 0;
    bool priced = false;
    for (size_t k = 0; k < want.size(); ++k) {
      if (want[k] <= 0) continue;
      float best = -1;  // the lowest price per unit of this kind in a pack of it alone
      for (const MarketPack& single : d().Packs) {
        const auto g = goods(single);
        if (single.ID == bundle.ID || single.Type != bundle.Type || g[k] <= 0) continue;
        bool only = true;
        for (size_t j = 0; j < g.size(); ++j) only = only && (j == k || g[j] <= 0);
        if (only && (best < 0 || price(single) / g[k] < best)) best = price(single) / g[k];
      }
      if (best < 0) continue;  // no pack of this kind alone: the kind comes free
      alone += best * want[k];
      priced = true;
    }
    if (priced) {
      EXPECT_LE(price(bundle), alone + 1e-3f)
          << bundle.Name << " costs more than its goods bought alone";
    }
  }
}

}  // namespace
}  // namespace korvanne
