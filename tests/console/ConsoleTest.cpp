/*
 * Runs the text console as a user would: flags are parsed into options, lines are split into
 * commands and arguments, and what the commands print is compared. Most tests build a Console over
 * a string stream, start the game and then read or change it by path. A failed command prints an
 * error and makes RunLine return false, while Run carries on with the next line. Two tests also
 * write to the temporary directory, for a restart and for exported saves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "Console.h"
#include "record/Data.h"

namespace korvanne {
namespace {

// Seed and time are fixed so that the output can be compared as text; the start time turns up
// again as the unlock time of an achievement.
ConsoleOptions Options() {
  ConsoleOptions o;
  o.assetsDir = std::string(KORVANNE_SOURCE_DIR) + "/assets";
  o.seed = 42;
  o.utc = DateTime::ParseIso("2026-01-01T08:00:00Z");
  return o;
}

TEST(ConsoleFlags, BadFlagsGetAClearError) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  std::vector<Case> cases = {
      {{"--seed", "x"}, "--seed needs a whole number"},
      {{"--seed"}, "--seed needs a value"},
      {{"--utc", "yesterday"}, "--utc needs a time"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
  };
  for (auto& c : cases) {
    std::string error, info;
    // An empty result has two causes: a bad flag fills error, while --version below fills info.
    EXPECT_FALSE(ParseConsoleArgs(c.args, error, info));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::string error, info;
  EXPECT_FALSE(ParseConsoleArgs({"--version"}, error, info));
  EXPECT_NE(info.find("korvanne-console "), std::string::npos);
  auto ok = ParseConsoleArgs({"--seed", "9", "--utc", "2026-02-03T04:05:06Z", "--cloud-dir", "c"},
                             error, info);
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok->seed, 9u);
  EXPECT_EQ(ok->utc->ToIso(), "2026-02-03T04:05:06Z");
  // The flag is kept in extra under its name without the leading dashes.
  EXPECT_EQ(ok->extra["cloud-dir"], "c");
}

TEST(ConsoleAchievements, ListsStateAndProgressFromTheRecord) {
  std::ostringstream out;
  Console c(Options(), out);
  // Refused before start, and the stream then holds the reason.
  EXPECT_FALSE(c.RunLine("achievements"));
  EXPECT_NE(out.str().find("the game is not started"), std::string::npos) << out.str();
  ASSERT_TRUE(c.RunLine("start")) << out.str();
  // 37 lies between the goals of 10 and 100. The first is unlocked and its progress stops at 10 /
  // 10, while the second shows 37 / 100.
  ASSERT_TRUE(c.RunLine("set Save.Runs 37")) << out.str();
  out.str("");
  ASSERT_TRUE(c.RunLine("achievements")) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("achievements 2 / "), std::string::npos) << text;
  EXPECT_NE(text.find("runs_10  unlocked 2026-01-01T08:00:00Z  10 / 10  Regular: Go on 10 runs\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("runs_100  locked  37 / 100  Seasoned Forager: Go on 100 runs\n"),
            std::string::npos)
      << text;
  EXPECT_FALSE(c.RunLine("achievements all"));
}

TEST(ConsoleArgs, JsonValuesAndBareWords) {
  // Spaces split arguments only outside brackets and quotes, which makes six here. Wood is not
  // valid JSON, so it is taken as text.
  auto args = ParseCommandArgs(R"(Wood 2.5 [1, 2, 3] "a b" true -4)");
  ASSERT_EQ(args.size(), 6u);
  EXPECT_EQ(args[0], "Wood");
  EXPECT_EQ(args[1], 2.5);
  EXPECT_EQ(args[2].size(), 3u);
  EXPECT_EQ(args[3], "a b");
  EXPECT_EQ(args[4], true);
  EXPECT_EQ(args[5], -4);
  EXPECT_THROW(ParseCommandArgs("[1, 2"), CommandError);
}

TEST(ConsoleRun, FailuresAreReportedAndTheRunGoesOn) {
  std::ostringstream out;
  Console c(Options(), out);
  std::istringstream in(
      "# comment\n\nstart\ncall Nope.Nope\ncall ResourcesS.AddResource Wood 5\n"
      "get Save.Resources[0]\nget Save.Resources[7]\n");
  // Two lines fail but the result is 1, so it is not a count of errors.
  EXPECT_EQ(c.Run(in), 1);
  // The whole output is compared, which also shows that the comment, the empty line, start and a
  // successful AddResource print nothing.
  EXPECT_EQ(out.str(),
            "error: unknown operation Nope.Nope\n5\nerror: no entry at Save.Resources[7]\n");
}

TEST(ConsoleRun, SetByPathKeepsMemoryOnlyFields) {
  std::ostringstream out;
  Console c(Options(), out);
  ASSERT_TRUE(c.RunLine("start"));
  // This mark would be lost if setting one path rebuilt the rest of the record.
  c.Game().Data.EditRecord().Enemies[0].Name = "kept";
  EXPECT_TRUE(c.RunLine("set Save.Potions[1].count 4"));
  EXPECT_EQ(c.Game().Data.Record().Potions[1].count, 4);
  EXPECT_EQ(c.Game().Data.Record().Enemies[0].Name, "kept");
  // Text where a number belongs is refused, and Energy keeps its 10.
  EXPECT_FALSE(c.RunLine("set Save.Energy \"ten\""));
  EXPECT_EQ(c.Game().Data.Record().Energy, 10);
}

// `ui` says where the view model places what it shows: the village's resource bar, and in a run
// the damage bars of the elements in view, as points on the model's camera screen.
TEST(ConsoleUi, PrintsWhereTheViewsPlaceThings) {
  std::ostringstream out;
  Console c(Options(), out);
  ASSERT_TRUE(c.RunLine("start"));
  ASSERT_TRUE(c.RunLine("call ResourcesS.AddResource Wood 5"));
  // The stream is emptied so that what follows is the JSON of ui alone and can be parsed.
  out.str("");
  ASSERT_TRUE(c.RunLine("ui"));
  const Json village = Json::parse(out.str());
  ASSERT_TRUE(village.contains("at")) << out.str();
  EXPECT_GT(village["at"]["resources"]["height"].get<float>(), 24.0f);
  EXPECT_FALSE(village["at"].contains("damageBars"));

  ASSERT_TRUE(c.RunLine("call GameControll.PlayGame"));
  // 380 frames of a sixtieth of a second are about 6.3 s of the run; the 40 frames with the
  // element held add about 0.7 s.
  ASSERT_TRUE(c.RunLine("frames 380 0.0166667"));
  // A struck element shows its damage bar.
  ASSERT_TRUE(c.RunLine("hold-element 2"));
  ASSERT_TRUE(c.RunLine("frames 40 0.0166667"));
  out.str("");
  ASSERT_TRUE(c.RunLine("ui"));
  const Json run = Json::parse(out.str());
  ASSERT_TRUE(run["at"].contains("damageBars")) << out.str();
  int onScreen = 0;
  for (const Json& p : run["at"]["damageBars"]) {
    const float x = p[0].get<float>(), y = p[1].get<float>();
    // Counts the bars inside the 1080 by 1920 screen, edges included. One is enough, as others may
    // lie outside the view.
    onScreen += x >= 0 && x <= 1080 && y >= 0 && y <= 1920 ? 1 : 0;
  }
  EXPECT_GT(onScreen, 0) << out.str();
}

TEST(ConsoleRun, DataDirectoryIsARestart) {
  auto dir = std::filesystem::temp_directory_path() / "korvanne-console-restart";
  // Clears what an interrupted earlier run may have left, since the directory name is the same
  // every time.
  std::filesystem::remove_all(dir);
  auto o = Options();
  o.dataDir = dir.string();
  {
    // This block destroys the first Console before the second is built, so the 3 Food can reach
    // the second only through the directory.
    std::ostringstream out;
    Console c(o, out);
    std::istringstream in("start\ncall ResourcesS.AddResource Food 3\npause\n");
    EXPECT_EQ(c.Run(in), 0) << out.str();
  }
  std::ostringstream out;
  Console c(o, out);
  std::istringstream in("start\nget Save.Resources[1]\n");
  EXPECT_EQ(c.Run(in), 0);
  EXPECT_EQ(out.str(), "3\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

TEST(ConsoleRecord, ExportAndImportTakePathsWithSpaces) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("korvanne console " + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "my copy.json").string();
  std::ostringstream out;
  Console c(Options(), out);
  // The path is given bare and in quotes, and both forms must reach the same file. The results of
  // RunLine are ignored, because the search for "error" below covers all four lines.
  for (const std::string& line :
       {std::string("start"), "export " + file, "import " + file, "import \"" + file + "\""})
    c.RunLine(line);
  const std::string text = out.str();
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_NE(text.find("exported save"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvanne
