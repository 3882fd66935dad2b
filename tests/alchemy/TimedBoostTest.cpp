/*
 * Checks the cycle of the timed boost: a wait of 21600 seconds counted from a reference time in
 * the preferences, a boost of 900 seconds, then the wait again. Tests move the reference time,
 * call CheckBoost and let frames run the countdown. A curBoostTime of -1 means that no boost is
 * running.
 */
#include <gtest/gtest.h>

#include "alchemy/Alchemy.h"
#include "platform/Preferences.h"
#include "village/EconomyGame.h"

namespace korvanne {
namespace {

struct TimedBoost : ::testing::Test, test::EconomyGame {
  TimedBoost() { BootNow(); }
  BoostStatic& b() { return game->BoostStatic; }
  void Seconds(int n) { Frames(n * 4, 0.25f); }
};

TEST_F(TimedBoost, FirstStartWaitsSixHours) {
  // The start-up stored the reference time and began the wait.
  EXPECT_EQ(prefs->GetInt("Year"), 2026);
  Frames(1, 0.25f);
  EXPECT_EQ(b().curBoostCooldown, 21600);
  EXPECT_EQ(b().curBoostTime, -1);
  // Pressing during the wait restarts it from the stored state; it never shortens it.
  Seconds(10);
  game->Boosts_.CheckBoost(true);
  Frames(1, 0.25f);
  EXPECT_EQ(b().curBoostCooldown, 21590);
  EXPECT_EQ(b().curBoostTime, -1);
}

TEST_F(TimedBoost, ReferenceTimeOfTwoAndAHalfHours) {
  b().SetTime(clock.UtcNow().AddSeconds(-9000));
  EXPECT_EQ(b().CompareTime(), 9000);
  game->Boosts_.CheckBoost(false);
  Frames(1, 0.25f);
  // 9000 of the 21600 seconds have already passed, which leaves 12600.
  EXPECT_EQ(b().curBoostCooldown, 12600);
}

TEST_F(TimedBoost, BoostRunsThenTheWaitBegins) {
  // Exactly the full wait ago, the earliest reference time at which CheckBoost may start a boost.
  b().SetTime(clock.UtcNow().AddSeconds(-21600));
  game->Boosts_.CheckBoost(true);
  EXPECT_EQ(b().curBoostTime, 900);
  EXPECT_EQ(prefs->GetInt("BoostTime"), 900);
  Frames(1, 0.25f);  // the countdown's first step runs in the next frame
  Seconds(900);
  // The countdown first rests at 0; the change to -1 and the new wait follow within the next two
  // seconds.
  EXPECT_EQ(b().curBoostTime, 0);
  Seconds(2);
  EXPECT_EQ(b().curBoostTime, -1);
  EXPECT_EQ(prefs->GetInt("BoostTime"), -1);
  EXPECT_EQ(b().curBoostCooldown, 21600);
}

TEST_F(TimedBoost, RestartResumesARunningBoost) {
  b().SetTime(clock.UtcNow().AddSeconds(-30000));
  game->Boosts_.CheckBoost(true);
  Frames(1, 0.25f);
  Seconds(600);
  EXPECT_EQ(prefs->GetInt("BoostTime"), 300);
  auto stored = Quit();
  // The restart comes an hour later, yet the stored 300 (900 - 600) remain: time away is not taken
  // off a running boost.
  test::TestGame again({.utc = clock.UtcNow().AddSeconds(3600), .stored = std::move(stored)});
  again.Boot();
  again.Frames(1, 0.25f);
  EXPECT_EQ(again.game->BoostStatic.curBoostTime, 300);
}

TEST_F(TimedBoost, EditedClockReadsAsNow) {
  prefs->SetInt("Year", 2026);
  prefs->SetInt("Month", 13);
  prefs->SetInt("Day", 45);
  EXPECT_EQ(b().CompareTime(), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "not a valid date"));
  EXPECT_EQ(prefs->GetInt("Month"), 1);  // repaired
  game->Boosts_.CheckBoost(false);
  Frames(1, 0.25f);
  EXPECT_EQ(b().curBoostCooldown, 21600);
}

}  // namespace
}  // namespace korvanne
