// The element registry, the spawners and the strip of location templates.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "farming/FarmFixture.h"
#include "game/GameControll.h"

namespace korvanne::test {
namespace {

using K = ExperienceKind;

// The members initialise in order: g first, then gm from g.Ready(), then m from gm, so the two
// references must stay below the game they point into.
struct StripTest : ::testing::Test {
  FarmGame g;
  GameManager& gm = g.Ready();
  ElementsMapper& m = gm.ElementsMapper;

  // An axe spawner with n points, started.
  SpawnerBase& Spawner(int n, float density, K instrument = K::Axe) {
    SceneObject& o = gm.Scene.Create("Spawner");
    auto& s = o.AddComponent<SpawnerBase>(gm);
    s.Density = density;
    s.Resource = instrument;
    // Points lie on a grid of twenty to a row: point 45 gets x 5 and z 2. They are in place before
    // Start runs.
    for (int i = 0; i < n; ++i)
      gm.Scene.Create("Point", &o).transform.localPosition = {float(i % 20), 0, float(i / 20)};
    s.Start();
    return s;
  }
  static int Spawned(SpawnerBase& s) {
    int n = 0;
    // What a spawner makes hangs under a point, so the elements are the spawner's grandchildren.
    for (auto* p : s.gameObject->Children()) n += static_cast<int>(p->ChildCount());
    return n;
  }
};

TEST_F(StripTest, UnlockRangesAndInstruments) {
  m.AxeMinedUnlocked = 3;
  m.ScytheMinedUnlocked = 180;
  struct {
    int id;
    bool open;
  } ids[] = {{-1, false},  {0, true},   {3, true},    {4, false},  {100, true}, {180, true},
             {181, false}, {200, true}, {201, false}, {300, true}, {301, false}};
  // Each kind's limit is inclusive: with the axe at 3, id 3 is open and 4 is not. Ids 200 and 300
  // show that the other two kinds begin with their first id open.
  for (auto c : ids) EXPECT_EQ(m.GetUnLocked(c.id), c.open) << c.id;
  // The id picks the kind: 150 falls in the scythe's band and replaces 180, so the setter assigns
  // and does not keep the larger value.
  m.SetUnLocked(150);  // lowered too
  EXPECT_EQ(m.GetUnLocked(K::Scythe), 150);
  m.SetUnLocked(-5);
  EXPECT_EQ(m.AxeMinedUnlocked, 3);
  EXPECT_EQ(m.GetUnLocked(K::Player), 0);
  EXPECT_TRUE(g.Logged("Wrong unlock getted"));

  struct {
    int unlock;
    bool axe, scythe, pickaxe, rod;
  } inst[] = {{0, true, false, false, false},
              {1, true, true, false, false},
              {3, true, true, true, true},
              {-1, false, false, false, false}};
  // The levels add up: each step keeps the instruments opened before it, and -1 closes even the
  // axe.
  for (auto c : inst) {
    m.SetUnLockedInstrument(c.unlock);
    EXPECT_EQ(m.CheckUnlockedInstrument(K::Axe), c.axe);
    EXPECT_EQ(m.CheckUnlockedInstrument(K::Scythe), c.scythe);
    EXPECT_EQ(m.CheckUnlockedInstrument(K::Pickaxe), c.pickaxe);
    EXPECT_EQ(m.CheckUnlockedInstrument(K::Fishrod), c.rod);
    EXPECT_FALSE(m.CheckUnlockedInstrument(K::Player));
  }
  m.LockAll();
  EXPECT_EQ(m.ScytheMinedUnlocked, 0);
}

TEST_F(StripTest, SpawnerDrawsUnlockedIdsEvenlyOnePerFrame) {
  m.AxeMinedUnlocked = 3;
  SpawnerBase& s = Spawner(400, 1.0f);
  g.Frames(1, 0.02f);
  EXPECT_EQ(Spawned(s), 1);
  // The upper end is exclusive, so a limit of 3 gives draws from 0 to 3.
  EXPECT_EQ(s._highUnlocked, 4);
  // One spawn a frame needs 399 more frames; 450 leaves some spare.
  g.Frames(450, 0.02f);
  EXPECT_EQ(Spawned(s), 400);  // density 1 fills every point
  std::map<int, int> counts;
  // Child(0) relies on density 1 having put an element on each point.
  for (auto* p : s.gameObject->Children()) counts[p->Child(0)->GetComponent<Element>()->id]++;
  ASSERT_EQ(counts.size(), 4u);
  // 400 even draws over four ids average 100 with a deviation near 9, so 35 leaves about four
  // deviations of room.
  for (auto [id, n] : counts) EXPECT_NEAR(n, 100, 35) << id;

  SpawnerBase& half = Spawner(400, 0.5f);
  g.Frames(450, 0.02f);
  EXPECT_NEAR(Spawned(half), 200, 40);
}

TEST_F(StripTest, EmptyRangeSpawnsNothingAndAMissingTemplateWarnsOnce) {
  m.LockAll();  // scythe range [100, 1): nothing open
  SpawnerBase& none = Spawner(5, 1.0f, K::Scythe);
  g.Frames(10, 0.02f);
  EXPECT_EQ(Spawned(none), 0);

  m.AxeMinedUnlocked = 0;
  // This relies on id 0 standing first in the list. With the axe's limit at 0 it is also the one
  // id to draw, so all four points ask for the same missing template.
  m.Elements.erase(m.Elements.begin());  // id 0 has no template now
  SpawnerBase& missing = Spawner(4, 1.0f);
  g.Frames(10, 0.02f);
  EXPECT_EQ(Spawned(missing), 0);
  EXPECT_EQ(g.CountLogged("No element template for id 0"), 1);
}

TEST_F(StripTest, TemplatesAheadAreBuiltAndThoseBehindDestroyed) {
  auto& lc = gm.LocationControll_;
  gm.GameControll.Mode = GameControll::GameModes::Farming;
  for (int pos = 1; pos <= 3; ++pos) lc.UpdateTemplates(pos);
  g.Frames(1, 0.02f);
  ASSERT_EQ(lc.templates.size(), 5u);
  // Templates left behind become empty slots and are not erased, so an index into the list still
  // equals its position.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(lc.templates[i]) << i;
  EXPECT_TRUE(lc.templates[3]);
  EXPECT_TRUE(lc.templates[4]);
  EXPECT_FLOAT_EQ(lc.templates[4]->transform.localPosition.z, 200);

  // Chests stand upright whatever the template's facing; both facings occur.
  std::set<int> facings;
  for (int pos = 4; pos < 40; ++pos) {
    lc.UpdateTemplates(pos);
    // pos + 1 is the template just built ahead. The cast truncates, so an angle a hair under 180
    // would show up as 179.
    facings.insert(static_cast<int>(lc.templates[pos + 1]->transform.localEulerAngles.y));
  }
  EXPECT_EQ(facings, (std::set<int>{0, 180}));
  for (auto* c : lc.LiveChests()) {
    const glm::vec3 fwd = c->gameObject->WorldRotation() * glm::vec3(0, 0, 1);
    // A chest that merely inherited a template turned by 180 would give -1 here.
    EXPECT_NEAR(fwd.z, 1, 1e-5);
  }
  lc.ClearTemplates();
  g.Frames(1, 0.02f);
  // Clearing drops the slots as well, unlike moving along the strip.
  EXPECT_TRUE(lc.templates.empty());
  EXPECT_TRUE(lc.LiveElements().empty());
}

TEST_F(StripTest, PositionZeroIsTheVillageOrTheMap) {
  auto& lc = gm.LocationControll_;
  lc.UpdateTemplates(0);
  EXPECT_EQ(lc.templates[0]->name, "Village");
  EXPECT_EQ(lc.templates[1]->name, "Location Test Grove");
  lc.ClearTemplates();
  gm.GameControll.Mode = GameControll::GameModes::Map;
  lc.GenerateMapTemplate();
  EXPECT_EQ(lc.templates.size(), 1u);
  EXPECT_EQ(lc.templates[0]->name, "Map");
}

TEST_F(StripTest, RegistryMaintenanceFollowsTheTable) {
  std::vector<ElementObject> list = {{"old", 7, std::nullopt},
                                     {"x", 1, std::nullopt},
                                     {"dup", 1, std::nullopt},
                                     {"gone", 999, std::nullopt}};
  // The table decides: 7 and the first 1 take its names, the second 1 and the unknown 999 go, and
  // the missing 2 is added at the end, which leaves 7, 1, 2.
  ElementsMapper::AddObjects(list, {{1, "Birch"}, {2, "Pine"}, {7, "Oak"}});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Name, "Oak");
  EXPECT_EQ(list[1].Name, "Birch");
  EXPECT_EQ(list[2].ID, 2);
  m.Elements = list;
  m.SortArrayByID();
  EXPECT_EQ(m.Elements[0].ID, 1);
  m.SortArrayByName();
  EXPECT_EQ(m.Elements[0].Name, "Birch");
  // By id the last entry was Oak (7); by name the order is Birch, Oak, Pine, so this entry shows
  // that the second sort took effect.
  EXPECT_EQ(m.Elements[2].Name, "Pine");
}

}  // namespace
}  // namespace korvanne::test
