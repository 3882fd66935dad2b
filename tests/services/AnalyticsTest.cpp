/*
 * Runs the analytics of a booted game against a recording service and checks which events come
 * out, in what order and with what parameters. A service must be assigned to the game before Boot,
 * and the first frame after Boot finishes the dependency check; events asked for earlier are held
 * until then. Tests call event methods on Analytics_ and read back either the in-memory records or
 * the lines of a JSONL file. The counts and the first-day start live in the save, so tests write
 * save fields to pick the situation they need.
 */
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "online/OnlineGame.h"
#include "services/Analytics.h"

namespace korvanne {
namespace {

using nlohmann::json;
using test::OnlineGame;

struct AnalyticsEvents : ::testing::Test {
  AnalyticsEvents() {
    auto m = std::make_unique<MemoryAnalyticsService>(&g.clock);
    // The raw pointer is taken before the move, because m is empty afterwards. It stays valid only
    // while g.analytics keeps this service.
    memory = m.get();
    g.analytics = std::move(m);
    g.Boot();
    g.Frames(1);  // the dependency check answers
  }
  // A stored record merged at start: its merge time starts the first day.
  void FirstDay() { g.save().InitiateTime = g.clock.UtcNow(); }
  std::vector<std::string> Names() { return memory->EventNames(); }
  size_t Count(const std::string& name) {
    auto n = Names();
    return static_cast<size_t>(std::count(n.begin(), n.end(), name));
  }
  OnlineGame g;
  MemoryAnalyticsService* memory;
};

TEST(AnalyticsStartup, EventsAskedForBeforeTheCheckArriveWhenItFinishes) {
  OnlineGame g;
  // The assignment yields g.analytics itself, so the cast refers to the service the game will use
  // and not to a temporary.
  auto& memory = static_cast<MemoryAnalyticsService&>(
      *(g.analytics = std::make_unique<MemoryAnalyticsService>(&g.clock)));
  g.Boot();
  auto& a = g.game->Analytics_;
  EXPECT_FALSE(a.InitializeFinished());
  a.LevelStart("Common");
  EXPECT_TRUE(memory.Records().empty());
  g.Frames(1);
  EXPECT_TRUE(a.InitializeFinished());
  EXPECT_TRUE(memory.CollectionEnabled());
  // In the order asked: the start-up's level end before the level start asked last.
  auto names = memory.EventNames();
  auto end = std::find(names.begin(), names.end(), "level_end");
  ASSERT_NE(end, names.end());
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.back(), "level_start");
  // With n names, level_start sits at n - 1, so level_end must be at n - 2 or earlier.
  EXPECT_LT(end - names.begin(), static_cast<long>(names.size()) - 1);
  EXPECT_EQ(memory.UserId(), g.save().UserId);
  EXPECT_EQ(memory.CrashReportUserId(), g.save().UserId);
}

TEST(AnalyticsStartup, UnavailableServicesAreLoggedAndEventsStillTried) {
  OnlineGame g;
  auto m = std::make_unique<MemoryAnalyticsService>(&g.clock);
  // Two separate failures: the status spoils the check, and FailWrites makes the store refuse each
  // record afterwards. Both are set before Boot because the check answers in the first frame.
  m->Status = DependencyStatus::UnavailableMissing;
  m->FailWrites = true;
  g.analytics = std::move(m);
  g.Boot();
  g.Frames(1);
  EXPECT_TRUE(g.capture.Contains(LogLevel::Error, "UnavailableMissing"));
  // Clears the start-up errors, so the one line counted below comes from the click.
  g.capture.Clear();
  g.game->Analytics_.LevelEndX2Clicked();  // fails inside: logged, never thrown
  ASSERT_EQ(g.capture.Lines().size(), 1u);
  EXPECT_EQ(g.capture.Lines()[0].Text,
            "Analytics event failed: the analytics store refused the record");
}

TEST(AnalyticsStartup, WithoutAServiceEventsStayInMemory) {
  OnlineGame g;
  g.Boot();
  g.Frames(1);
  ASSERT_NE(g.game->Analytics_.Memory(), nullptr);
  g.game->Analytics_.AlchemicBoostClicked();
  EXPECT_EQ(g.game->Analytics_.Memory()->EventNames().back(), "AlchemicBoostClicked");
}

TEST_F(AnalyticsEvents, TheThirdCountOnTheFirstDaySendsItsEventOnce) {
  FirstDay();
  auto& a = g.game->Analytics_;
  int runs = g.save().Runs;
  // Start-up may already have counted runs. The loop has to pass through three to trigger the
  // event, and going on to five shows that the fourth and fifth runs do not send it again.
  ASSERT_LT(runs, 3);
  while (g.save().Runs < 5) a.RunStart();
  EXPECT_EQ(Count("Runs_ThreeInFirstDay"), 1u);
  for (int i = 0; i < 3; ++i) a.ChestsGetted();
  EXPECT_EQ(Count("ChestsGetted_ThreeInFirstDay"), 1u);
  for (int i = 0; i < 3; ++i) a.OpenAllChests();
  EXPECT_EQ(Count("OpenAllChests_ThreeInFirstDay"), 1u);
  EXPECT_EQ(g.save().OpenAllChests, 3);
}

TEST_F(AnalyticsEvents, NoFirstDayEventOutsideTheFirstDay) {
  // A start that merged no record has no first day at all.
  auto& a = g.game->Analytics_;
  // Four calls go past the third count, so only the missing first day can hold the event back.
  for (int i = 0; i < 4; ++i) a.RaidSended();
  EXPECT_EQ(Count("RaidSended_ThreeInFirstDay"), 0u);
  // The first day ends 24 hours after the merge, that instant included.
  g.save().InitiateTime = g.clock.UtcNow().AddSeconds(-24 * 3600);
  EXPECT_TRUE(a.isFirstDay());
  g.save().InitiateTime = g.clock.UtcNow().AddSeconds(-24 * 3600 - 1);
  EXPECT_FALSE(a.isFirstDay());
  // With two uses already counted the next one is the third, which would send the event on a first
  // day.
  g.save().PotionUsed = 2;
  a.PotionUsed();
  EXPECT_EQ(Count("PotionUsed_ThreeInFirstDay"), 0u);
}

TEST_F(AnalyticsEvents, BuildingUpgradesCarryTypeAndLevel) {
  FirstDay();
  auto& a = g.game->Analytics_;
  // Each pass makes the plain call first, then the one with parameters. Only the plain calls lead
  // to the first-day event, so it goes out in the third pass just before level 3: the records are
  // level 1, level 2, empty, level 3.
  for (int level = 1; level <= 3; ++level) {
    a.BuildingUpgraded();
    a.BuildingUpgraded(Building::Alchemy, level);
  }
  std::vector<json> building;
  for (const auto& r : memory->Records()) {
    auto j = json::parse(r);
    if (j.value("event", "") == "BuildingUpgraded") building.push_back(j);
  }
  ASSERT_EQ(building.size(), 4u);  // three with parameters, one first-day without
  EXPECT_EQ(building[0]["params"], (json{{"Type", 10}, {"Level", 1}}));
  EXPECT_EQ(building[2]["params"], json::object());
  EXPECT_EQ(building[3]["params"], (json{{"Type", 10}, {"Level", 3}}));
}

TEST_F(AnalyticsEvents, LevelEndSendsSuccessAsText) {
  // Drains what start-up delivered, so the three lines below belong to the three calls.
  memory->TakeDelivered();
  g.game->Analytics_.LevelEnd("Common", true);
  g.game->Analytics_.LevelEnd("Common", false);
  g.game->Analytics_.Level(7);
  auto lines = memory->TakeDelivered();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[0])["params"]["success"], "True");
  EXPECT_EQ(json::parse(lines[1])["params"]["success"], "False");
  EXPECT_EQ(json::parse(lines[0])["params"]["level_name"], "Common");
  EXPECT_EQ(json::parse(lines[2])["params"]["level"], 7);
}

TEST(AnalyticsFile, OneJsonObjectPerEventAndReport) {
  test::TempDir dir;
  OnlineGame g;
  std::string path = dir.path + "/analytics.jsonl";
  g.analytics = std::make_unique<JsonlAnalyticsService>(path, g.clock);
  g.Boot();
  g.Frames(1);
  g.game->Analytics_.LevelStart("Common");
  g.game->Analytics_.Exception(std::runtime_error("purchase failed"));
  // The file is read while the game still runs, so each record must have reached it by the time
  // the event call returns.
  std::ifstream in(path);
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  ASSERT_GE(lines.size(), 3u);
  // Start-up writes an unstated number of events first, so the two records of interest are found
  // from the end.
  const json& start = lines[lines.size() - 2];
  EXPECT_EQ(start["event"], "level_start");
  EXPECT_EQ(start["params"]["level_name"], "Common");
  EXPECT_EQ(start["user"], g.save().UserId);
  EXPECT_EQ(start["time"], g.clock.UtcNow().ToIso());
  const json& report = lines.back();
  EXPECT_EQ(report["exception"]["message"], "purchase failed");
  EXPECT_EQ(report["exception"]["type"], "std::runtime_error");
  EXPECT_EQ(report["fatal"], false);
}

TEST(AnalyticsFile, AnUnhandledExceptionIsReportedBeforeTheProcessEnds) {
  test::TempDir dir;
  std::string path = dir.path + "/analytics.jsonl";
  // The death test runs its body in a child process, so the file is the only thing the parent can
  // inspect. The throw happens on a separate thread because an exception leaving a thread function
  // goes straight to std::terminate, with no caller to catch it.
  EXPECT_DEATH(
      {
        OnlineGame g;
        g.analytics = std::make_unique<JsonlAnalyticsService>(path, g.clock);
        g.Boot();
        g.Frames(1);
        std::thread([] { throw std::logic_error("nobody caught me"); }).join();
      },
      "");
  std::ifstream in(path);
  std::string last;
  for (std::string line; std::getline(in, line);) last = line;
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(json::parse(last)["exception"]["message"], "nobody caught me");
}

}  // namespace
}  // namespace korvanne
