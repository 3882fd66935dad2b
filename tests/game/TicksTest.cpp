/*
 * Checks how frame time turns into ticks and how time spent away is measured. The fixture boots a
 * game and counts tick notifications; each of its tests then sets the boost and zeroes the
 * progress before running frames, because both carry over from frame to frame. The offline tests
 * build their own games, and one moves the clock between pause and resume.
 */
#include <gtest/gtest.h>

#include "game/TicksStatic.h"
#include "kit/Signal.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

struct Ticks : ::testing::Test, test::TestGame {
  Ticks() {
    Boot();
    token = game->TicksStatic.TicksContainerCount.Subscribe([this] { ++ticks; });
  }
  TicksStatic& ts() { return game->TicksStatic; }
  int ticks = 0;
  Signal<>::Token token;
};

TEST_F(Ticks, OneTickPerSecondAtSixtyFps) {
  save().VillageBoost = 0;
  ts().tickProgress = 0;
  // The float sum of 600 sixtieths may land just under 10, so the tenth tick may fall outside the
  // run.
  Frames(600, 1.0f / 60.0f);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 10);
}

TEST_F(Ticks, BoostRunsTenTimesFaster) {
  save().VillageBoost = 100;
  ts().tickProgress = 0;
  Frames(60, 1.0f / 60.0f);
  EXPECT_GE(ticks, 9);
  EXPECT_LE(ticks, 10);
}

TEST_F(Ticks, LongFramePaysOutOneTickPerFrame) {
  save().VillageBoost = 0;
  ts().tickProgress = 0;
  Frames(1, 2.5f);
  EXPECT_EQ(ticks, 1);
  // 2.5 less the one tick paid leaves 1.5; the next frame makes that 1.501 and pays one more.
  EXPECT_FLOAT_EQ(ts().tickProgress, 1.5f);
  Frames(1, 0.001f);
  EXPECT_EQ(ticks, 2);
  EXPECT_NEAR(ts().tickProgress, 0.501f, 1e-5);
}

TEST_F(Ticks, VillageBoostRunsBelowZero) {
  // Binary-exact frame times, so the boost ends on a frame edge.
  save().VillageBoost = 0.5f;
  ts().tickProgress = 0;
  Frames(8, 0.125f);
  // Four boosted frames bank 5 ticks' worth; one tick a frame pays out, the fifth on frame 5.
  EXPECT_EQ(ticks, 5);
  // Frames 5 to 8 run unboosted and add 4 * 0.125 = 0.5.
  EXPECT_FLOAT_EQ(ts().tickProgress, 0.5f);
  EXPECT_FLOAT_EQ(save().VillageBoost, -0.5f);
}

TEST(OfflineStep, ClampsAndLogs) {
  struct Case {
    double awaySeconds;
    float expected;
  };
  for (Case c : {Case{100, 100}, Case{-50, 0}, Case{50000, 43200}, Case{0, 0}}) {
    test::TestGame t;
    t.Boot();
    int ticks = 0;
    [[maybe_unused]] auto tok = t.game->TicksStatic.TicksContainerCount.Subscribe([&] { ++ticks; });
    t.game->OnApplicationPause(true);
    t.clock.Set(t.clock.UtcNow().AddSeconds(c.awaySeconds));
    float before = t.game->TicksStatic.tickProgress;
    // Boot logs the same text, so an old line would satisfy the check below.
    t.capture.Clear();
    t.game->OnApplicationPause(false);
    EXPECT_EQ(t.game->TicksStatic.LastSessionTime, c.expected) << c.awaySeconds;
    EXPECT_TRUE(t.capture.Contains(LogLevel::Info, "LastSessionTime - ")) << c.awaySeconds;
    EXPECT_EQ(ticks, 0);  // the offline step notifies no timers
    EXPECT_EQ(t.game->TicksStatic.tickProgress, before);
  }
}

TEST(OfflineStep, FreshRecordGetsTheWholeTwelveHours) {
  test::TestGame t;
  t.Boot();
  EXPECT_EQ(t.game->TicksStatic.LastSessionTime, 43200.0f);
  EXPECT_TRUE(t.capture.Contains("LastSessionTime - 43200"));
}

}  // namespace
}  // namespace korvanne
