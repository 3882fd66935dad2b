/*
 * Checks the rules a static data document must meet before the game may use it, and the mapper
 * that applies them on loading. The validator tests start from the committed document, break a
 * copy in one way and look for the matching complaint. The mapper tests load good, incomplete and
 * malformed files and check that a refused load leaves the published data as it was. The last test
 * covers the notice sent to localization subscribers.
 */
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/FakeStaticDataContext.h"
#include "data/ItemMapper.h"
#include "data/Limits.h"
#include "data/Localization.h"
#include "data/StaticDataLoader.h"

namespace korvanne {
namespace {

const std::string kCommitted =
    std::string(KORVANNE_SOURCE_DIR) + "/assets/data/ItemsStaticData.xml";

// Returns a copy of the loaded rows. A failed load is recorded as a test failure and gives empty
// data, since gtest's ASSERT macros cannot be used in a function that returns a value.
ItemsStaticData LoadCommitted() {
  LoadResult r = LoadItemsStaticData(kCommitted);
  EXPECT_TRUE(r.data) << r.error;
  return r.data ? *r.data : ItemsStaticData{};
}

// True if at least one problem contains the text; the others may say anything.
bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
  return std::any_of(problems.begin(), problems.end(),
                     [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

// Removes every row with the ID and keeps the rest in order, which matters for tables that are
// read by position.
template <typename T>
void Erase(std::vector<T>& rows, int id) {
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const T& r) { return r.ID == id; }),
             rows.end());
}

// One way to spoil a good document, with a piece of the complaint it must cause.
struct Breakage {
  const char* what;
  std::function<void(ItemsStaticData&)> apply;
  const char* expected;
};

TEST(StaticDataValidator, NamesEveryKindOfGap) {
  const ItemsStaticData good = LoadCommitted();
  // The starting point must be without problems, or a case could pass on a complaint that was
  // there before its change.
  ASSERT_EQ(Validate(good), std::vector<std::string>{});

  // The expected text shows how a table is addressed. Buildings, texts, elements, energy and packs
  // are missed by ID; levels, instruments, workers, raids and chests by position, so shortening
  // the table is enough to make a gap. Potions need both to agree. An Axe threshold only 0.5 above
  // the one before must also be refused, as thresholds are used as whole numbers.
  const Breakage cases[] = {
      {"missing building level", [](auto& d) { Erase(d.VillageResources, 1305); },
       "list VillageResources has no row with ID 1305"},
      {"missing top building level",
       [](auto& d) {
         // The top level needs its own row. Sawmill rows start at 100, so the expected 110 holds
         // only while its highest level is 10; raising that limit means changing the text too.
         Erase(d.VillageResources, 100 + limits::MaxBuildingLevel(Building::Sawmill));
       },
       "list VillageResources has no row with ID 110"},
      {"missing hint text", [](auto& d) { Erase(d.Text, 1507); },
       "list Text has no row with ID 1507"},
      {"missing building name", [](auto& d) { Erase(d.Text, 20013); },
       "list Text has no row with ID 20013"},
      {"untranslated text", [](auto& d) { d.Text[5].Russian.clear(); }, "has no Russian text"},
      {"missing list", [](auto& d) { d.Present.Chests = false; }, "list Chests is missing"},
      {"short level table", [](auto& d) { d.LVL.pop_back(); },
       "list LVL has no row at position 56"},
      {"flat thresholds", [](auto& d) { d.LVL[7].Axe = d.LVL[6].Axe + 0.5f; }, "Axe threshold"},
      {"new game not at level 1", [](auto& d) { d.LVL[1].Player = 5; },
       "Player must begin level 1"},
      {"short instrument table", [](auto& d) { d.Instruments.resize(50); },
       "list Instruments has no row at position 50"},
      {"instrument without power", [](auto& d) { d.Instruments[3].PickaxePower = 0; },
       "list Instruments, row ID 3"},
      {"unlock opens a missing element", [](auto& d) { Erase(d.Elements, 204); },
       "Elements has no row with ID 204"},
      {"element of the wrong instrument",
       [](auto& d) { d.Elements[0].MiningType = ExperienceKind::Fishrod; },
       "list Elements, row ID 0 has MiningType Fishrod"},
      {"unlock rows out of order", [](auto& d) { std::swap(d.Unlock[1], d.Unlock[2]); },
       "not in rising ID order"},
      {"unlock value outside its range", [](auto& d) { d.Unlock[0].ScytheLVL = 250; },
       "ScytheLVL 250 is not an element id of the Scythe"},
      {"potion out of place", [](auto& d) { std::swap(d.PotionsCraft[0], d.PotionsCraft[1]); },
       "list PotionsCraft, row at position 0 has ID 1"},
      {"workers short", [](auto& d) { d.Workers.resize(4); },
       "list Workers has no row at position 4"},
      {"raid rank missing", [](auto& d) { d.Raids.pop_back(); },
       "list Raids has no row at position 11"},
      {"raid without length", [](auto& d) { d.Raids[2].Length = 0; },
       "list Raids, row ID 2 has a Length not above 0"},
      {"inverted loot range",
       [](auto& d) { d.Chests[3].Min.Steel() = d.Chests[3].Max.Steel() + 1; },
       "list Chests, row ID 3: SteelMin"},
      {"negative loot minimum", [](auto& d) { d.Raids[5].Min.Tallow() = -1; },
       "list Raids, row ID 5: TallowMin -1"},
      {"negative building cost",
       [](auto& d) {
         // Found by ID because the position of a building row is not fixed here. Row 105 is the
         // Sawmill at level 5.
         for (auto& r : d.VillageResources)
           if (r.ID == 105) r.Cost.Tallow() = -1;
       },
       "list VillageResources, row ID 105 has a negative amount"},
      {"negative worker count",
       [](auto& d) {
         // The worker count is reported with the same words as a negative cost.
         for (auto& r : d.VillageResources)
           if (r.ID == 106) r.Workers = -1;
       },
       "list VillageResources, row ID 106 has a negative amount"},
      {"chest tier above the top lodge level missing", [](auto& d) { d.Chests.pop_back(); },
       "list Chests has no row at position 11"},
      {"energy that never restores", [](auto& d) { d.Energy[4].RestoreTime = 0; },
       "list Energy, row ID 4 has a RestoreTime not above 0"},
      {"energy level missing", [](auto& d) { Erase(d.Energy, 10); },
       "list Energy has no row with ID 10"},
      {"bank pack with a gold price", [](auto& d) { d.Packs[1].PriceGold = 5; },
       "list Packs, row ID 1 is a Bank pack and must have PriceGold 0"},
      {"store product without a pack", [](auto& d) { Erase(d.Packs, 2); },
       "list Packs has no row with ID 2"},
      {"fourth bank pack",
       [](auto& d) {
         // A copy of a valid bank pack, so the new ID, which no store product matches, is what
         // sets it apart.
         MarketPack extra = d.Packs[0];
         extra.ID = 3;
         d.Packs.push_back(extra);
       },
       "store has no product \"3\""},
      {"market pack ids with a gap", [](auto& d) { Erase(d.Packs, 101); },
       "no Market pack with ID 101"},
      {"pack description missing", [](auto& d) { d.Packs[0].Text = 77; },
       "list Text has no row with ID 77"},
      {"duplicate id", [](auto& d) { d.Text.push_back(d.Text[0]); }, "appears more than once"},
  };
  for (const Breakage& c : cases) {
    // A fresh copy per case keeps the changes from adding up.
    ItemsStaticData d = good;
    c.apply(d);
    std::vector<std::string> problems = Validate(d);
    // One change may cause several complaints, so the expected one may stand anywhere in the list.
    EXPECT_TRUE(Mentions(problems, c.expected))
        << c.what << ": no problem mentions \"" << c.expected << "\"; got "
        << (problems.empty() ? std::string("none") : problems.front());
  }
}

// Gives the mapper tests a log to inspect, a context and, on request, a temporary file that is
// deleted afterwards.
class ItemMapperLoad : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    // The running test's name is part of the file name, so tests of this fixture do not overwrite
    // each other's file.
    path = ::testing::TempDir() + "/korvanne_items_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
    // The unnamed stream is destroyed at the end of the statement, so the text is written out and
    // closed before the path is returned.
    std::ofstream(path) << text;
    return path;
  }
  void TearDown() override {
    // The path stays empty in tests that write no file.
    if (!path.empty()) std::remove(path.c_str());
  }

  std::string path;
  Log log;
  LogCapture capture;
  test::FakeStaticDataContext ctx;
};

TEST_F(ItemMapperLoad, PublishesTheCommittedDocument) {
  // Attached before loading so that the message logged by the load is captured.
  capture.Attach(log);
  ItemMapper mapper(kCommitted, log, ctx);
  EXPECT_TRUE(mapper.Data->Text.empty());  // empty lists before loading
  std::string error;
  ASSERT_TRUE(mapper.load(error)) << error;
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "Deserialization successful"));
  // The loaded rows must carry the context given to the mapper, or lookups would ignore the game's
  // language and levels.
  EXPECT_EQ(mapper.Data->Context(), &ctx);

  Localization localization(mapper);
  EXPECT_EQ(localization.GetText(20001), "Sawmill");
  // The language is read at each lookup, so the switch needs no second load.
  ctx.language = 1;
  EXPECT_EQ(localization.GetText(20001), "Лесопилка");
}

TEST_F(ItemMapperLoad, IncompleteDocumentIsRefusedAndLosesNothing) {
  capture.Attach(log);
  // Well-formed but far from complete: the message names the file and the first gap.
  ItemMapper mapper(Write("<ItemsStaticData><Text><TextStatic><ID>1</ID><English>a</English>"
                          "<Russian>б</Russian></TextStatic></Text></ItemsStaticData>"),
                    log, ctx);
  std::string error;
  EXPECT_FALSE(mapper.load(error));
  // The message is the path, a colon and the first problem; the rest are only summed up as "more
  // problems".
  EXPECT_NE(error.find(path + ": list Unlock is missing"), std::string::npos) << error;
  EXPECT_NE(error.find("more problems"), std::string::npos) << error;
  EXPECT_TRUE(mapper.Data->Text.empty());
  EXPECT_FALSE(capture.Contains(LogLevel::Info, "Deserialization successful"));

  EXPECT_FALSE(mapper.load());  // the form without an out-parameter logs the message
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "list Unlock is missing"));
}

TEST_F(ItemMapperLoad, BrokenDocumentKeepsTheDataAlreadyLoaded) {
  // The root element is never closed, so this file fails in parsing, before validation.
  Write("<ItemsStaticData>");
  ItemMapper good(kCommitted, log, ctx);
  ASSERT_TRUE(good.load());
  // Reloading from a now-broken file keeps the rows the game is running on.
  ItemMapper mapper(path, log, ctx);
  // Hands over rows loaded from the good file, so this mapper has data while its own path points
  // to the broken one.
  mapper.Data = std::move(good.Data);
  // Counted before the load, to compare with what is left after it fails.
  size_t rows = mapper.Data->Text.size();
  std::string error;
  EXPECT_FALSE(mapper.load(error));
  EXPECT_NE(error.find("not well-formed"), std::string::npos);
  EXPECT_EQ(mapper.Data->Text.size(), rows);
}

TEST(Localization, UpdateLocalizationTellsEverySubscriber) {
  Log log;
  test::FakeStaticDataContext ctx;
  // The path is never opened, because load is not called.
  ItemMapper mapper("unused.xml", log, ctx);
  Localization localization(mapper);
  localization.UpdateLocalization();  // nobody listening: nothing happens
  int calls = 0;
  auto token = localization.Localize.Subscribe([&] { ++calls; });
  localization.Localize.Subscribe([&] { ++calls; });
  localization.UpdateLocalization();
  EXPECT_EQ(calls, 2);
  localization.Localize.Unsubscribe(token);
  // The first update reached both subscribers (2 calls); with one removed this adds a single call,
  // giving 3.
  localization.UpdateLocalization();
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace korvanne
