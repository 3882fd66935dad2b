// A farming run driven through the console as a player would: start, play, hold the pointer on
// a tree until it is cut, back to the village; the record shows what the cut earned.
#include <gtest/gtest.h>

#include <sstream>

#include "Console.h"
#include "farming/FarmFixture.h"
#include "platform/Input.h"

namespace korvanne::test {
namespace {

struct ConsoleRun {
  std::ostringstream out;
  Console console;
  ConsoleRun() : console(Options(), out) {}
  static ConsoleOptions Options() {
    ConsoleOptions o;
    o.assetsDir = FarmFixtureDir();
    o.seed = 42;
    o.utc = DateTime::ParseIso("2026-01-01T08:00:00Z");
    return o;
  }
  std::string Run(const std::string& line) {
    out.str("");
    EXPECT_TRUE(console.RunLine(line)) << line << ": " << out.str();
    return out.str();
  }
};

// The first axe element with its collider on, and its screen point.
bool FirstTree(const std::string& listing, int& index, float& x, float& y) {
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (line.find(" Axe ") == std::string::npos || line.find("collider=on") == std::string::npos)
      continue;
    index = std::stoi(line);
    auto s = line.find("screen=") + 7;
    x = std::stof(line.substr(s));
    y = std::stof(line.substr(line.find(',', s) + 1));
    if (x > 0 && x < 1080 && y > 0 && y < 1920) return true;
  }
  return false;
}

TEST(ConsoleRunTest, HoldingOnATreeCutsItAndTheVillageSavesTheGain) {
  ConsoleRun c;
  c.Run("start");
  const std::string wood = c.Run("get Save.Resources[0]");
  c.Run("call GameControll.PlayGame");
  c.Run("frames 380 0.0166667");  // the start move: 6.25 s
  EXPECT_EQ(c.Run("get Navigation.position"), "1\n");

  int index;
  float x, y;
  ASSERT_TRUE(FirstTree(c.Run("elements"), index, x, y)) << c.out.str();
  c.Run("hold " + std::to_string(x) + " " + std::to_string(y));
  c.Run("frames 30 0.0166667");
  c.Run("release");
  const std::string after = c.Run("elements");
  EXPECT_NE(after.find(std::to_string(index) + " id=0 Axe hp=0.0"), std::string::npos) << after;
  EXPECT_EQ(c.Run("get Energy.ResourcesCapacityCurrent"), "1\n");

  // Other rules save on their own (new raids); coming home saves once more.
  const int revision = std::stoi(c.Run("get Save.revision"));
  c.Run("call GameControll.ToVillage");
  EXPECT_EQ(std::stoi(c.Run("get Save.revision")), revision + 1);
  const Json stored = Json::parse(Json::parse(c.Run("pref Save")).get<std::string>());
  EXPECT_EQ(stored["revision"], revision + 1);
  EXPECT_EQ(stored["Expiriences"][1], 2);
  // Tree 0: trunc(2.9) experience to the axe and the player, 10 wood.
  EXPECT_EQ(c.Run("get Save.Expiriences[1]"), "2\n");
  EXPECT_EQ(c.Run("get Save.Expiriences[0]"), "2\n");
  EXPECT_EQ(std::stof(c.Run("get Save.Resources[0]")), std::stof(wood) + 10);
  EXPECT_EQ(c.Run("get Save.Energy"), "9\n");
  EXPECT_EQ(c.Run("get LocationControll.templates"), "[\"Village\",\"Location Test Grove\"]\n");
}

// The screen point the listing gives for element `index`.
glm::vec2 ListedPoint(const std::string& listing, int index) {
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);) {
    if (std::stoi(line) != index) continue;
    auto s = line.find("screen=") + 7;
    return {std::stof(line.substr(s)), std::stof(line.substr(line.find(',', s) + 1))};
  }
  ADD_FAILURE() << "no element " << index << " in " << listing;
  return {};
}

TEST(ConsoleRunTest, HoldingAnElementFollowsItUntilReleasedOrHeldElsewhere) {
  ConsoleRun c;
  c.Run("start");
  c.Run("call GameControll.PlayGame");
  c.Run("frames 380 0.0166667");
  int index;
  float x, y;
  ASSERT_TRUE(FirstTree(c.Run("elements"), index, x, y));
  const Input& input = c.console.Game().Input;

  c.Run("hold-element " + std::to_string(index));
  EXPECT_TRUE(input.primaryHeld);
  EXPECT_NEAR(input.mousePosition.x, x, 0.1f);
  EXPECT_NEAR(input.mousePosition.y, y, 0.1f);
  c.Run("frames 45 0.0166667");
  // The strip moved on and the finger with it, to within the last frame's movement.
  const glm::vec2 now = ListedPoint(c.Run("elements"), index);
  EXPECT_GT(glm::length(now - glm::vec2(x, y)), 20.0f);
  EXPECT_LT(glm::length(input.mousePosition - now), 5.0f);
  EXPECT_NE(c.Run("elements").find(std::to_string(index) + " id=0 Axe hp=0.0"), std::string::npos);

  c.Run("hold 100 200");
  c.Run("frames 30 0.0166667");
  EXPECT_EQ(input.mousePosition, glm::vec2(100, 200));
  c.Run("hold-element " + std::to_string(index));
  c.Run("release");
  c.Run("frames 30 0.0166667");
  EXPECT_FALSE(input.primaryHeld);

  for (const char* bad :
       {"hold-element", "hold-element 999", "hold-element two", "hold-element -1"})
    EXPECT_FALSE(c.console.RunLine(bad)) << bad;
  EXPECT_NE(c.out.str().find("error: no element 999 (see 'elements')"), std::string::npos);
}

TEST(ConsoleRunTest, ChestsAndBadCommandsThroughTheConsole) {
  ConsoleRun c;
  c.Run("start");
  c.Run("call GameControll.PlayGame");
  c.Run("frames 380 0.0166667");
  const std::string chests = c.Run("chests");
  ASSERT_EQ(chests.rfind("0 locked screen=", 0), 0u) << chests;
  c.Run("call ElementChest.Click 0");
  EXPECT_EQ(c.Run("chests").rfind("0 open", 0), 0u);
  EXPECT_EQ(c.Run("call ElementChest.Locks 0"), "[0,0,0]\n");
  EXPECT_FALSE(c.console.RunLine("call Element.Cut 999"));
  EXPECT_FALSE(c.console.RunLine("hold 10"));
  EXPECT_FALSE(c.console.RunLine("call ElementChestLock.TryOpen 0 5"));
}

}  // namespace
}  // namespace korvanne::test
