#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "Console.h"
#include "game/GameManager.h"
#include "progression/History.h"
#include "record/Data.h"
#include "ui/Statistics.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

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
  EXPECT_EQ(ok->extra["cloud-dir"], "c");
}

// `stats` prints the history the window charts: each hour with its totals and sources, the runs.
TEST(ConsoleStats, PrintsTheHistoryTheWindowCharts) {
  std::ostringstream out;
  Console c(Options(), out);
  ASSERT_TRUE(c.RunLine("start")) << out.str();
  GameManager& gm = c.Game();
  gm.History.Clear();
  gm.Events().ResourcesChanged.Invoke({ResourceSource::Farming, Resources(30, 2, 0, 0, 0, 0), {}});
  gm.Events().ResourcesChanged.Invoke({ResourceSource::Upgrades, {}, Resources(12, 0, 0, 0, 0, 0)});
  gm.Events().RunEnded.Invoke({Resources(30, 2, 0, 0, 0, 0), 3, 1, 80.0});
  out.str("");
  ASSERT_TRUE(c.RunLine("stats")) << out.str();
  const Json j = Json::parse(out.str());
  const Json& hourly = j["history"]["hourly"];
  ASSERT_EQ(hourly.size(), 1u) << out.str();
  EXPECT_EQ(hourly[0]["at"], "2026-01-01T08:00:00Z");
  EXPECT_EQ(hourly[0]["gained"][0], 30);
  EXPECT_EQ(hourly[0]["gainedBy"]["farming"][1], 2);
  EXPECT_EQ(hourly[0]["spentBy"]["upgrades"][0], 12);
  EXPECT_EQ(j["history"]["daily"][0]["at"], "2026-01-01T00:00:00Z");
  ASSERT_EQ(j["history"]["runs"].size(), 1u);
  EXPECT_EQ(j["history"]["runs"][0]["carts"], 3);
  EXPECT_EQ(j["history"]["runs"][0]["start"], "2026-01-01T07:58:40Z");
  // The window's newest hour is the same amount.
  gm.UI_.OpenStatistics();
  ASSERT_TRUE(gm.UI_._statistics->Press("Charts", -1));
  EXPECT_EQ(gm.UI_._statistics->Chart.series[0].values.back(), hourly[0]["gained"][0].get<float>());
}

// A played hour fills the history with its runs and what they cut; twelve hours away land
// the workers' production in the hours away, not in the hour of return.
TEST(ConsoleStats, APlayedSessionAndAnAbsenceFillTheHistory) {
  std::ostringstream out;
  Console c(Options(), out);
  ASSERT_TRUE(c.RunLine("autoplay 60")) << out.str();
  GameManager& gm = c.Game();
  out.str("");
  ASSERT_TRUE(c.RunLine("stats")) << out.str();
  Json j = Json::parse(out.str());
  const Json& runs = j["history"]["runs"];
  ASSERT_GT(gm.Data.Record().Runs, 0);
  EXPECT_EQ(runs.size(), std::min<size_t>(History::Runs, gm.Data.Record().Runs));
  float farmed = 0, tallies = 0;
  for (const auto& h : j["history"]["hourly"])
    if (h["gainedBy"].contains("farming")) farmed += h["gainedBy"]["farming"][0].get<float>();
  for (const auto& r : runs) tallies += r["tally"][0].get<float>();
  EXPECT_GT(farmed, 0) << out.str();
  EXPECT_GT(tallies, 0) << out.str();

  // Fed workers, then twelve hours away.
  for (auto& food : gm.Data.EditRecord().WorkersFood) food = 1e6f;
  const int64_t left = static_cast<int64_t>(gm.Clock().UtcNow().ToUnixSeconds());
  ASSERT_TRUE(c.RunLine("pause")) << out.str();
  ASSERT_TRUE(c.RunLine("wait 43200")) << out.str();
  ASSERT_TRUE(c.RunLine("resume")) << out.str();
  const auto& hourly = gm.History.Hourly();
  int hoursWithWork = 0;
  for (const auto& b : hourly)
    if (b.index * History::HourSeconds >= left &&
        !b.gained[static_cast<int>(ResourceSource::Workers)].IsZero())
      ++hoursWithWork;
  EXPECT_GE(hoursWithWork, 12);
}

TEST(ConsoleAchievements, ListsStateAndProgressFromTheRecord) {
  std::ostringstream out;
  Console c(Options(), out);
  EXPECT_FALSE(c.RunLine("achievements"));
  EXPECT_NE(out.str().find("the game is not started"), std::string::npos) << out.str();
  ASSERT_TRUE(c.RunLine("start")) << out.str();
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
  EXPECT_EQ(c.Run(in), 1);
  EXPECT_EQ(out.str(),
            "error: unknown operation Nope.Nope\n5\nerror: no entry at Save.Resources[7]\n");
}

TEST(ConsoleRun, SetByPathKeepsMemoryOnlyFields) {
  std::ostringstream out;
  Console c(Options(), out);
  ASSERT_TRUE(c.RunLine("start"));
  c.Game().Data.EditRecord().Enemies[0].Name = "kept";
  EXPECT_TRUE(c.RunLine("set Save.Potions[1].count 4"));
  EXPECT_EQ(c.Game().Data.Record().Potions[1].count, 4);
  EXPECT_EQ(c.Game().Data.Record().Enemies[0].Name, "kept");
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
  out.str("");
  ASSERT_TRUE(c.RunLine("ui"));
  const Json village = Json::parse(out.str());
  ASSERT_TRUE(village.contains("at")) << out.str();
  EXPECT_GT(village["at"]["resources"]["height"].get<float>(), 24.0f);
  EXPECT_FALSE(village["at"].contains("damageBars"));

  ASSERT_TRUE(c.RunLine("call GameControll.PlayGame"));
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
    onScreen += x >= 0 && x <= 1080 && y >= 0 && y <= 1920 ? 1 : 0;
  }
  EXPECT_GT(onScreen, 0) << out.str();
}

TEST(ConsoleRun, DataDirectoryIsARestart) {
  auto dir = std::filesystem::temp_directory_path() / "korvanne-console-restart";
  std::filesystem::remove_all(dir);
  auto o = Options();
  o.dataDir = dir.string();
  {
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
