#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/AssetLookup.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

// A scratch tree: prefix/bin (the program), prefix/share/korvanne, build/assets, xdg/a, xdg/b.
struct Tree {
  fs::path root = fs::temp_directory_path() / ("korvanne-assets-" + std::to_string(::getpid()));
  Tree() { fs::create_directories(root / "prefix/bin"); }
  ~Tree() { fs::remove_all(root); }
  std::string Data(const std::string& dir) {
    fs::create_directories(root / dir / "data");
    std::ofstream(root / dir / "data/ItemsStaticData.xml") << "<ItemsStaticData/>";
    return (root / dir).string();
  }
  std::string Path(const std::string& dir) { return (root / dir).string(); }
};

TEST(AssetLookup, PlacesAreTriedInOrder) {
  Tree t;
  const std::string exe = t.Path("prefix/bin");
  const std::string xdg = t.Path("xdg/a") + ":relative/ignored:" + t.Path("xdg/b");
  // Nothing anywhere: every place is named once, in order; relative XDG entries are skipped.
  AssetSearch none = FindAssets(std::nullopt, exe, xdg.c_str());
  EXPECT_FALSE(none.Found());
  EXPECT_EQ(none.searched,
            (std::vector<std::string>{t.Path("prefix/share/korvanne"), t.Path("prefix/bin/assets"),
                                      t.Path("xdg/a/korvanne"), t.Path("xdg/b/korvanne")}));
  for (const auto& place : none.searched)
    EXPECT_NE(none.Error().find(place), std::string::npos) << none.Error();

  // The first place that holds the data wins; a directory without the document does not count.
  fs::create_directories(t.Path("xdg/a/korvanne/scene"));
  const std::string last = t.Data("xdg/b/korvanne");
  EXPECT_EQ(FindAssets(std::nullopt, exe, xdg.c_str()).dir, last);
  const std::string build = t.Data("prefix/bin/assets");
  EXPECT_EQ(FindAssets(std::nullopt, exe, xdg.c_str()).dir, build);
  const std::string installed = t.Data("prefix/share/korvanne");
  AssetSearch found = FindAssets(std::nullopt, exe, xdg.c_str());
  EXPECT_EQ(found.dir, installed);
  EXPECT_EQ(found.searched.size(), 1u);
}

TEST(AssetLookup, AnExplicitDirectoryIsTheOnlyPlaceTried) {
  Tree t;
  const std::string installed = t.Data("prefix/share/korvanne");
  const std::string mine = t.Data("mine");
  EXPECT_EQ(FindAssets(mine, t.Path("prefix/bin"), nullptr).dir, mine);
  // A wrong one is an error, not a quiet fall back to the installed data.
  AssetSearch wrong = FindAssets(t.Path("prefix"), t.Path("prefix/bin"), nullptr);
  EXPECT_FALSE(wrong.Found());
  EXPECT_NE(wrong.Error().find("no game data in " + t.Path("prefix")), std::string::npos)
      << wrong.Error();
  // An empty one means none was given.
  EXPECT_EQ(FindAssets(std::string(), t.Path("prefix/bin"), nullptr).dir, installed);
}

TEST(AssetLookup, UnsetDataDirsMeanTheStandardOnes) {
  for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
    // An installed game may end the search early, so only the order is checked.
    const std::vector<std::string> standard = {"/usr/local/share/korvanne", "/usr/share/korvanne"};
    AssetSearch s = FindAssets(std::nullopt, "", unset);
    ASSERT_FALSE(s.searched.empty());
    ASSERT_LE(s.searched.size(), standard.size());
    EXPECT_TRUE(std::equal(s.searched.begin(), s.searched.end(), standard.begin()));
    EXPECT_EQ(s.Found(), HoldsAssets(s.searched.back()));
  }
}

}  // namespace
}  // namespace korvanne
