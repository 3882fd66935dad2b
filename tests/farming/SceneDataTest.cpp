// The committed scene data: it loads, covers every element id the unlock table can open, and
// bad files fail with a message that names the file and the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "data/ItemMapper.h"
#include "farming/FarmFixture.h"

namespace korvanne::test {
namespace {

const std::string kAssets = std::string(KORVANNE_SOURCE_DIR) + "/assets";

// Checks the data in two directions: the ids an unlock row can open must each have an element
// template, and each template id must have a static-data row. A gap in either would otherwise
// surface in the middle of a run.
TEST(SceneDataTest, CommittedSceneCoversEveryUnlockableElement) {
  std::string error;
  auto scene = LoadSceneData(kAssets + "/scene", error);
  ASSERT_TRUE(scene) << error;
  EXPECT_GE(scene->locations.size(), 6u);
  for (const auto& l : scene->locations) {
    // A set, so two spawners for one instrument count once; a size of 4 means four different
    // instruments occur in the location.
    std::set<ExperienceKind> kinds;
    for (const auto& s : l.spawners) {
      kinds.insert(s.instrument);
      EXPECT_FALSE(s.points.empty()) << l.name;
    }
    EXPECT_EQ(kinds.size(), 4u) << l.name;
    EXPECT_FALSE(l.chestPoints.empty()) << l.name;
  }
  // Against the committed document when it is there, else the fixture.
  const bool committed = std::filesystem::exists(kAssets + "/data/ItemsStaticData.xml");
  FarmGame g(1, committed ? kAssets : FarmFixtureDir());
  GameManager& gm = g.Ready();
  ApplySceneData(gm, *scene);
  std::set<int> templates;
  for (const auto& e : scene->elements) templates.insert(e.id);
  // Levels are last ids, not counts, and both ends are included: an AxeLVL of 3 checks ids 0 to 3.
  // A level below its base, such as a ScytheLVL of 0, gives an empty range and checks nothing.
  for (const auto& row : gm.ItemMapper.Data->Unlock)
    for (auto [first, last] : {std::pair{0, row.AxeLVL}, std::pair{100, row.ScytheLVL},
                               std::pair{200, row.PickaxeLVL}, std::pair{300, row.FishrodLVL}})
      for (int id = first; id <= last; ++id)
        EXPECT_TRUE(templates.count(id)) << "unlock row " << row.ID << " opens " << id;
  // Every template's id has a static-data row.
  for (int id : templates) EXPECT_NE(gm.ItemMapper.Data->GetElement(id), nullptr) << id;
}

TEST(SceneDataTest, BrokenFilesAreRefusedWithTheirName) {
  const auto dir = std::filesystem::temp_directory_path() / "korvanne-scene-test";
  // Clears what an aborted run may have left, because copy_file without options throws when the
  // target already exists.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (auto f : {"elements.json", "locations.json", "places.json", "cameras.json"})
    std::filesystem::copy_file(FarmFixtureDir() + "/scene/" + f, dir / f);
  // The temporary stream truncates the file and closes it at the end of the statement, so the next
  // load reads the whole text.
  auto write = [&](const char* file, const std::string& text) {
    std::ofstream(dir / file) << text;
  };
  std::string error;
  // The unchanged copy has to load first; the refusals below can then be put down to the one file
  // altered.
  EXPECT_TRUE(LoadSceneData(dir.string(), error)) << error;

  // Id 105 lies in the range from 100, which belongs to the scythe, so naming the axe contradicts
  // it.
  write("elements.json", R"({"elements": [{"id": 105, "instrument": "Axe"}]})");
  EXPECT_FALSE(LoadSceneData(dir.string(), error));
  EXPECT_NE(error.find("elements.json"), std::string::npos);
  EXPECT_NE(error.find("does not match"), std::string::npos) << error;

  write("elements.json", "{not json");
  EXPECT_FALSE(LoadSceneData(dir.string(), error));
  EXPECT_NE(error.find("elements.json"), std::string::npos);

  // Puts a good elements.json back so that the camera fault is the one reported.
  std::filesystem::copy_file(FarmFixtureDir() + "/scene/elements.json", dir / "elements.json",
                             std::filesystem::copy_options::overwrite_existing);
  write("cameras.json", R"({"cameraSettings": []})");
  EXPECT_FALSE(LoadSceneData(dir.string(), error));
  EXPECT_NE(error.find("three placements"), std::string::npos) << error;
  // A missing file takes another path than an empty list and has its own message.
  std::filesystem::remove(dir / "cameras.json");
  EXPECT_FALSE(LoadSceneData(dir.string(), error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvanne::test
