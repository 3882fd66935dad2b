// The pacing targets of docs/balance.md, checked by letting the headless player play the
// committed data for a day and a half (two sessions into the second day). The targets are
// simulated time, not test speed; the week-long table comes from `autoplay` in a release build.
#include <gtest/gtest.h>

#include <sstream>

#include "Console.h"
#include "data/Limits.h"
#include "progression/Achievements.h"
#include "sim/Autoplay.h"
#include "support/TestGame.h"

namespace korvanne::test {
namespace {

constexpr double kDay = 24 * 3600.0;

// What a failing check prints, so the numbers that missed are in the log.
std::string Table(const sim::Report& r) {
  return r.Format();
}

void TutorialFirstRunPaysTheFirstSawmill(const sim::Report& r) {
  ASSERT_GE(r.runs.size(), 2u) << Table(r);
  EXPECT_GE(r.runs[0].yield[static_cast<int>(ResourceType::Wood)], 20.0f) << Table(r);
  ASSERT_FALSE(r.upgrades.empty());
  const auto& first = r.upgrades.front();
  EXPECT_EQ(first.building, Building::Sawmill);
  EXPECT_EQ(first.toLevel, 1);
  // Bought in the village right after the first run, before the second.
  EXPECT_EQ(first.runsBefore, 1) << Table(r);
}

void InstrumentsArriveInTheFirstSessionAtLevelsTwoThreeFour(const sim::Report& r) {
  const std::pair<const char*, int> cases[] = {{"Scythe", 2}, {"Pickaxe", 3}, {"Fishrod", 4}};
  for (const auto& [name, level] : cases) {
    const sim::Milestone* m = r.Find(name);
    ASSERT_NE(m, nullptr) << name << "\n" << Table(r);
    EXPECT_EQ(m->session, 1) << name << "\n" << Table(r);
    EXPECT_EQ(m->playerLevel, level) << name << "\n" << Table(r);
  }
}

void EveryBuildingUsableWithinTwoDays(const sim::Report& r) {
  for (const char* name : {"Houses", "Sawmill", "Herbalist", "Quarry", "Fishery", "Alchemy",
                           "Market", "Raids", "Huntsmans"}) {
    const sim::Milestone* m = r.Find(std::string(name) + " available");
    ASSERT_NE(m, nullptr) << name << "\n" << Table(r);
    EXPECT_LE(m->time, 2 * kDay) << name;
  }
}

void NoCostOutOfReach(const sim::Report& r) {
  EXPECT_TRUE(r.deadEnds.empty()) << Table(r);
  // Every kind a later cost may ask for has a source by now.
  for (int k = 0; k < sim::kKinds; ++k) EXPECT_TRUE(r.gained[k]) << "kind " << k;
  // No upgrade the player saves for takes more than two hours of play to gather.
  EXPECT_LT(r.longestWait, 2 * 3600.0) << r.longestWaitWhat << "\n" << Table(r);
  // The player keeps upgrading: every production building is past level 1 by now.
  ASSERT_FALSE(r.table.empty());
  for (int i = 0; i < limits::ProductionBuildings; ++i)
    EXPECT_GE(r.table.back().buildings[i], 2) << "building " << i << "\n" << Table(r);
}

void FullCartTakesOneToThreeMinutes(const sim::Report& r) {
  int checked = 0;
  for (const auto& run : r.runs) {
    EXPECT_TRUE(run.cartFull) << "a run at " << run.start << " s could not fill its cart";
    // Boosts (potions, the timed boost, rage) are meant to make it quicker.
    if (!run.cartFull || run.boosted) continue;
    ++checked;
    EXPECT_GE(run.miningTime, 60.0) << "run at " << run.start << " s";
    EXPECT_LE(run.miningTime, 180.0) << "run at " << run.start << " s";
  }
  EXPECT_GE(checked, 10) << "too few runs without boosts to judge";
}

void TimeAwayIsWorthComingBackFor(const sim::Report& r) {
  // After every session from the first fed Sawmill on: four hours away bring at least one run of
  // that session, twelve hours at least three, and runs stay the main income.
  int checked = 0;
  for (const auto& i : r.idle) {
    if (!i.sawmillFed || i.runWorth <= 0) continue;
    ++checked;
    EXPECT_GE(i.worth4h / i.runWorth, 1.0f) << "at " << i.time << " s\n" << Table(r);
    EXPECT_GE(i.worth12h / i.runWorth, 3.0f) << "at " << i.time << " s\n" << Table(r);
    EXPECT_LE(i.worth12h / i.runWorth, 7.0f) << "at " << i.time << " s\n" << Table(r);
  }
  // Every session of the day and a half.
  EXPECT_GE(checked, 6) << Table(r);
}

void OutOfEnergyTheVillagePointsOn(const sim::Report& r) {
  // The first session spends its energy around minute twenty; from then on, whenever energy is
  // out the village says when the next run comes and what to aim at meanwhile.
  ASSERT_FALSE(r.outOfEnergy.empty()) << Table(r);
  EXPECT_LT(r.outOfEnergy.front().playTime, 30 * 60.0) << Table(r);
  for (const auto& e : r.outOfEnergy) {
    EXPECT_FALSE(e.nextRun.empty()) << "at " << e.time;
    EXPECT_TRUE(!e.action.empty() || !e.nextUpgrade.empty()) << "at " << e.time;
  }
}

void LevelsSlowDownSmoothly(const sim::Report& r) {
  // Steps under ten minutes of play count as ten: the first session's levels come minutes apart
  // and are too short to compare.
  const auto worst = r.WorstLevelStep(0, 2, 600);
  EXPECT_LE(worst.ratio, 2.0) << "player level " << worst.level << "\n" << Table(r);
  // And they do slow down: the last level reached took longer than the fifth.
  ASSERT_GT(r.playerLevelAt.size(), 8u);
  const size_t top = r.playerLevelAt.size() - 1;
  EXPECT_GT(r.playerLevelAt[top] - r.playerLevelAt[top - 1],
            r.playerLevelAt[6] - r.playerLevelAt[5]);
}

TEST(Balance, TargetsHoldOverADayAndAHalf) {
  TestGame g({.seed = 1});
  g.Boot();
  sim::Player player(*g.game, g.clock, *sim::FindStrategy("balanced"));
  player.Play(1.5 * kDay);
  // One simulation for all the targets: it is the expensive part, and ctest runs each test in
  // a process of its own.
  const sim::Report& r = player.Result();
  {
    SCOPED_TRACE("TutorialFirstRunPaysTheFirstSawmill");
    TutorialFirstRunPaysTheFirstSawmill(r);
  }
  {
    SCOPED_TRACE("InstrumentsArriveInTheFirstSessionAtLevelsTwoThreeFour");
    InstrumentsArriveInTheFirstSessionAtLevelsTwoThreeFour(r);
  }
  {
    SCOPED_TRACE("EveryBuildingUsableWithinTwoDays");
    EveryBuildingUsableWithinTwoDays(r);
  }
  {
    SCOPED_TRACE("NoCostOutOfReach");
    NoCostOutOfReach(r);
  }
  {
    SCOPED_TRACE("FullCartTakesOneToThreeMinutes");
    FullCartTakesOneToThreeMinutes(r);
  }
  {
    SCOPED_TRACE("TimeAwayIsWorthComingBackFor");
    TimeAwayIsWorthComingBackFor(r);
  }
  {
    SCOPED_TRACE("OutOfEnergyTheVillagePointsOn");
    OutOfEnergyTheVillagePointsOn(r);
  }
  {
    SCOPED_TRACE("LevelsSlowDownSmoothly");
    LevelsSlowDownSmoothly(r);
  }
}

// Every achievement is a goal the balanced player reaches within a month, and the first five
// minutes do not pour them out.
TEST(Balance, EveryAchievementWithinAMonthAndFewInTheFirstFiveMinutes) {
  TestGame g({.seed = 1});
  g.Boot();
  sim::Player player(*g.game, g.clock, *sim::FindStrategy("balanced"));
  player.Play(30 * kDay);
  const sim::Report& r = player.Result();
  std::ostringstream unlocked;
  for (const auto& a : r.achievements) unlocked << a.id << " at " << a.time << " s\n";
  int early = 0;
  for (const auto& def : Achievements::All()) {
    const sim::AchievementRecord* a = r.Achievement(def.id);
    EXPECT_NE(a, nullptr) << def.id << " not reached in 30 days\n" << unlocked.str();
    if (a && a->time < 5 * 60.0) ++early;
  }
  EXPECT_LE(early, 3) << unlocked.str();
  // The report lists them as they came.
  EXPECT_NE(r.Format().find("achievements unlocked (time, played): " +
                            std::to_string(r.achievements.size())),
            std::string::npos);
}

TEST(Balance, AutoplayCommandRejectsBadArguments) {
  ConsoleOptions o;
  o.assetsDir = std::string(KORVANNE_SOURCE_DIR) + "/assets";
  o.seed = 1;
  o.utc = DateTime::ParseIso("2026-01-01T08:00:00Z");
  std::ostringstream out;
  Console c(o, out);
  const std::pair<const char*, const char*> cases[] = {
      {"autoplay", "usage: autoplay MINUTES"},
      {"autoplay ten", "MINUTES must be a number above 0"},
      {"autoplay -5", "MINUTES must be a number above 0"},
      {"autoplay 10 --strategy greedy", "unknown strategy 'greedy'"},
      {"autoplay 10 --speed 2", "usage: autoplay MINUTES"},
  };
  for (const auto& [line, message] : cases) {
    out.str("");
    EXPECT_FALSE(c.RunLine(line)) << line;
    EXPECT_NE(out.str().find(message), std::string::npos) << line << ": " << out.str();
  }
  // A short stretch plays and prints the table.
  out.str("");
  ASSERT_TRUE(c.RunLine("autoplay 5 --strategy casual")) << out.str();
  EXPECT_NE(out.str().find("strategy casual"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Scythe"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace korvanne::test
