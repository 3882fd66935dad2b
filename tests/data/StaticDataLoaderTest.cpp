/*
 * Checks how an XML document becomes static data rows, and how a bad one is turned down. Good
 * input comes from a small fixture file or from text put together here, and the resulting fields
 * are compared one by one. Bad input must leave the result without data and with an error that
 * names the place. Results are therefore tested for data before their rows are read.
 */
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "data/StaticDataLoader.h"

namespace korvanne {
namespace {

// The fixture directory is a string set by the build, so the tests do not depend on the working
// directory.
const std::string kSmall = std::string(KORVANNE_TEST_FIXTURES) + "/data/small.xml";

TEST(StaticDataLoader, ReadsFieldsByNameAndSkipsWhatItDoesNotKnow) {
  LoadResult r = LoadItemsStaticData(kSmall);
  // An assertion rather than an expectation, because the next line dereferences the data.
  ASSERT_TRUE(r.data) << r.error;
  const ItemsStaticData& d = *r.data;

  // The unknown <Bush> item and <Colour> field are skipped; duplicates are kept in order.
  ASSERT_EQ(d.Elements.size(), 3u);
  const ElementsStatic& birch = d.Elements[0];
  EXPECT_EQ(birch.Name, "Birch");
  EXPECT_EQ(birch.MiningType, ExperienceKind::Axe);
  EXPECT_FLOAT_EQ(birch.HP, 4.5f);
  EXPECT_FLOAT_EQ(birch.Yield.Stone(), 3);
  EXPECT_FLOAT_EQ(birch.Yield.Food(), 2);

  // Missing fields: 0, empty text, first enum member. Exponents, signs and padding read fine.
  const ElementsStatic& rock = d.Elements[2];
  EXPECT_EQ(rock.Name, "");
  EXPECT_EQ(rock.MiningType, ExperienceKind::Player);
  EXPECT_FLOAT_EQ(rock.HP, 150);
  EXPECT_FLOAT_EQ(rock.Yield.Wood(), -0.25f);
  EXPECT_FLOAT_EQ(rock.Exp, 0);
  EXPECT_EQ(d.PotionsCraft[0].BonusType, PotionBonus::Speed);
  EXPECT_EQ(d.Packs[0].Type, PackType::Market);
  // XML text cannot hold a bare ampersand, so this also shows that escaped characters are decoded.
  EXPECT_EQ(d.Text[0].English, "Rank & file");
  EXPECT_EQ(d.Text[0].Russian, "Ранг");

  // A list element that is missing is absent; an empty one is present and empty.
  EXPECT_FALSE(d.Present.Energy);
  // Energy and Workers both end up with no rows; only the Present flags tell the missing list from
  // the empty one.
  EXPECT_TRUE(d.Energy.empty());
  EXPECT_TRUE(d.Present.Workers);
  EXPECT_TRUE(d.Workers.empty());
  EXPECT_TRUE(d.Present.Elements);
}

// Everything stays on one line, with the lists directly under the root.
std::string Doc(const std::string& lists) {
  return "<?xml version=\"1.0\"?><ItemsStaticData>" + lists + "</ItemsStaticData>";
}

// Each six-column group lands in its own amount in kind order, whatever order the columns come in.
TEST(StaticDataLoader, ReadsEachSixColumnGroupIntoItsAmount) {
  // Columns kind + suffix, numbered from `first` in kind order, written Tallow first.
  auto group = [](const std::string& suffix, int first) {
    const char* kinds[] = {"Wood", "Food", "Stone", "Steel", "Values", "Tallow"};
    std::string out;
    // Counts down so that the columns stand in reverse: group("Cost", 60) writes TallowCost 65
    // first and WoodCost 60 last. A reader that went by column order would get them backwards.
    for (int k = 5; k >= 0; --k)
      out += "<" + std::string(kinds[k]) + suffix + ">" + std::to_string(first + k) + "</" +
             kinds[k] + suffix + ">";
    return out;
  };
  // Builds a list with a single row, so the checks below can read index 0.
  auto row = [](const char* list, const char* item, const std::string& columns) {
    return std::string("<") + list + "><" + item + "><ID>0</ID>" + columns + "</" + item + "></" +
           list + ">";
  };
  // The groups start ten apart and hold six numbers, so no value occurs twice among them and a
  // column landing in the wrong group or kind shows up. Chests has its Max group before the plain
  // one and no Min group.
  const std::string text = Doc(
      row("Elements", "ElementsStatic", group("", 10)) +
      row("VillageResources", "VillageResourcesStatic", group("", 20) + "<Workers>2</Workers>") +
      row("PotionsCraft", "PotionsCraftStatic", group("", 30)) +
      row("Packs", "MarketPack", group("", 40)) +
      row("Workers", "VillageWorkersStatic", group("", 50) + group("Cost", 60)) +
      row("Raids", "RaidsInfoStatic", group("", 70) + group("Min", 80) + group("Max", 90)) +
      row("Chests", "ChestsInfoStatic", group("Max", 100) + group("", 110)));
  LoadResult r = LoadItemsStaticDataFromText(text, "doc.xml");
  ASSERT_TRUE(r.data) << r.error;
  const ItemsStaticData& d = *r.data;
  // Rebuilds the group in kind order: from(10) is 10, 11, 12, 13, 14, 15.
  auto from = [](float first) {
    return Resources(first, first + 1, first + 2, first + 3, first + 4, first + 5);
  };
  EXPECT_EQ(d.Elements[0].Yield, from(10));
  EXPECT_EQ(d.VillageResources[0].Cost, from(20));
  EXPECT_EQ(d.VillageResources[0].Workers, 2);
  EXPECT_EQ(d.PotionsCraft[0].Cost, from(30));
  EXPECT_EQ(d.Packs[0].Product, from(40));
  EXPECT_EQ(d.Workers[0].Production, from(50));
  EXPECT_EQ(d.Workers[0].Cost, from(60));
  EXPECT_EQ(d.Raids[0].Cost, from(70));
  EXPECT_EQ(d.Raids[0].Min, from(80));
  EXPECT_EQ(d.Raids[0].Max, from(90));
  // The group without a suffix is the cost here and for raids, while for workers it is the
  // production.
  EXPECT_EQ(d.Chests[0].Cost, from(110));
  EXPECT_EQ(d.Chests[0].Min, Resources());  // a group with no columns stays zero
  EXPECT_EQ(d.Chests[0].Max, from(100));
}

TEST(StaticDataLoader, NumbersIgnoreTheProcessLocale) {
  // A comma-decimal locale must not change how "4.5" reads.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string the pointer refers to.
  std::string saved = old ? old : "C";
  // A failed setlocale changes nothing, so skipping here needs no restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale installed";
  LoadResult r = LoadItemsStaticData(kSmall);
  // Restored before the assertion: a failed ASSERT returns from the test and would leave the
  // changed locale to later tests in this process.
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_TRUE(r.data) << r.error;
  EXPECT_FLOAT_EQ(r.data->Elements[0].HP, 4.5f);
}

// A broken document and the pieces its error has to contain.
struct BadDocument {
  const char* what;
  std::string text;
  std::vector<std::string> mentions;  // every piece the one message must name
};

TEST(StaticDataLoader, BadInputIsOneClearMessage) {
  // Faults of the whole document name the file and what was found. Faults in a field name the
  // list, the row and the field. A row goes by its ID if that could be read, otherwise by its
  // position counted from 0, so a bad ID in the second row reads "row 1". Out of range counts as
  // bad too: 99999999999 does not fit a 32-bit int, nor 1e99 a float.
  const BadDocument cases[] = {
      {"not well-formed",
       "<ItemsStaticData><Text></ItemsStaticData>",
       {"doc.xml", "not well-formed", "line 1"}},
      {"empty", "", {"doc.xml", "not well-formed"}},
      {"wrong root", "<Items/>", {"doc.xml", "<Items>", "ItemsStaticData"}},
      {"unknown enum member",
       Doc("<Elements><ElementsStatic><ID>12</ID><MiningType>Hammer</MiningType>"
           "</ElementsStatic></Elements>"),
       {"doc.xml", "list Elements", "ID 12", "MiningType", "Hammer", "Axe"}},
      {"enum by number",
       Doc("<Packs><MarketPack><ID>1</ID><Type>0</Type></MarketPack></Packs>"),
       {"doc.xml", "list Packs", "ID 1", "Type", "Bank, Market"}},
      {"word in a float",
       Doc("<VillageResources><VillageResourcesStatic><ID>1305</ID><Wood>ten</Wood>"
           "</VillageResourcesStatic></VillageResources>"),
       {"doc.xml", "list VillageResources", "ID 1305", "Wood", "\"ten\""}},
      {"comma decimal",
       Doc("<LVL><LVLStatic><ID>3</ID><Axe>1,5</Axe></LVLStatic></LVL>"),
       {"list LVL", "ID 3", "Axe", "\"1,5\""}},
      {"empty number",
       Doc("<Energy><EnergyStatic><ID>2</ID><RestoreTime/></EnergyStatic></Energy>"),
       {"list Energy", "ID 2", "RestoreTime"}},
      {"fraction in an integer",
       Doc("<Energy><EnergyStatic><ID>2</ID><Count>2.5</Count></EnergyStatic></Energy>"),
       {"list Energy", "ID 2", "Count", "whole number"}},
      {"bad id names the row by position",
       Doc("<Text><TextStatic><ID>1</ID></TextStatic><TextStatic><ID>x</ID></TextStatic>"
           "</Text>"),
       {"list Text", "row 1", "field ID"}},
      {"integer overflow",
       Doc("<Unlock><UnlockStatic><ID>99999999999</ID></UnlockStatic></Unlock>"),
       {"list Unlock", "row 0", "ID"}},
      {"infinite float",
       Doc("<Raids><RaidsInfoStatic><ID>1</ID><Length>1e99</Length></RaidsInfoStatic></Raids>"),
       {"list Raids", "ID 1", "Length"}},
      {"word in a suffixed column",
       Doc("<Raids><RaidsInfoStatic><ID>4</ID><SteelMax>lots</SteelMax></RaidsInfoStatic>"
           "</Raids>"),
       {"list Raids", "ID 4", "field SteelMax", "\"lots\""}},
      {"list twice", Doc("<Text/><Text/>"), {"doc.xml", "list Text", "more than once"}},
  };
  for (const BadDocument& c : cases) {
    LoadResult r = LoadItemsStaticDataFromText(c.text, "doc.xml");
    // Expectations, not assertions, so one failing case does not hide those after it.
    EXPECT_FALSE(r.data) << c.what;
    // Pieces are searched for separately, which leaves the wording and order around them free.
    for (const std::string& piece : c.mentions)
      EXPECT_NE(r.error.find(piece), std::string::npos)
          << c.what << ": \"" << r.error << "\" lacks \"" << piece << "\"";
  }
}

TEST(StaticDataLoader, MissingFileNamesThePath) {
  // A file that cannot be opened has its own message, distinct from the one for malformed text.
  LoadResult r = LoadItemsStaticData("/nonexistent/ItemsStaticData.xml");
  EXPECT_FALSE(r.data);
  EXPECT_NE(r.error.find("/nonexistent/ItemsStaticData.xml"), std::string::npos);
  EXPECT_NE(r.error.find("cannot open"), std::string::npos);
}

TEST(StaticDataLoader, MalformedMessagePointsAtTheLine) {
  LoadResult r = LoadItemsStaticDataFromText("<ItemsStaticData>\n  <Text>\n  <Oops\n", "d.xml");
  ASSERT_FALSE(r.data);
  EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace korvanne
