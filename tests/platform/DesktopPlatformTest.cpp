/*
 * Builds the desktop platform from different options and checks what it offers the game and leaves
 * on disk. Preferences written by one platform are read by a second on the same directory, so the
 * first has to be gone before the next opens. A data directory that cannot be made stops the
 * construction, while a log file that cannot be opened is only listed as a problem.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "online/OnlineGame.h"
#include "platform/Clock.h"
#include "platform/DesktopPlatform.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

TEST(DesktopPlatform, ADataDirectoryHoldsWhatTheNextRunFinds) {
  test::TempDir tmp;
  FakeClock clock;
  DesktopPlatformOptions o;
  o.dataDir = tmp.path + "/new/korvanne";  // created
  o.seed = 5;
  {
    DesktopPlatform first(o, clock);
    first.Prefs().SetInt("FPS", 2);
    EXPECT_NE(first.Get().analytics, nullptr);
    EXPECT_NE(first.Get().gameServices, nullptr);  // offline without a cloud directory
  }
  EXPECT_TRUE(fs::exists(*o.dataDir + "/preferences.db"));
  DesktopPlatform again(o, clock);
  EXPECT_EQ(again.Prefs().GetInt("FPS", 0), 2);
  // One seed replays; looks draw from their own source.
  SeededRandom rules(5), looks(6);
  // Seed 5 gives the rules a source seeded with 5 and the looks one seeded with 6.
  EXPECT_EQ(again.Get().random->Value(), rules.Value());
  EXPECT_EQ(again.Get().cosmetic->Value(), looks.Value());
}

TEST(DesktopPlatform, WithoutADataDirectoryNothingIsWritten) {
  FakeClock clock;
  DesktopPlatform p({}, clock);
  p.Prefs().SetInt("FPS", 1);
  EXPECT_EQ(p.Get().analytics, nullptr);  // the game keeps its events in memory
  EXPECT_TRUE(p.Problems().empty());
}

TEST(DesktopPlatform, WhatCannotBeSetUpIsSaid) {
  test::TempDir tmp;
  const std::string file = tmp.path + "/a-file";
  std::ofstream(file) << "x";
  FakeClock clock;
  DesktopPlatformOptions o;
  // No directory can be made below a regular file, whatever rights the user has.
  o.dataDir = file + "/korvanne";
  try {
    DesktopPlatform p(o, clock);
    ADD_FAILURE() << "a data directory inside a file was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot create the data directory " + *o.dataDir),
              std::string::npos);
  }
  // Drops the bad directory, leaving the log file as the one thing that can fail.
  o.dataDir.reset();
  o.logFile = file + "/korvanne.log";
  DesktopPlatform p(o, clock);  // the game runs without its log file
  ASSERT_EQ(p.Problems().size(), 1u);
  EXPECT_NE(p.Problems()[0].find(o.logFile), std::string::npos);
}

}  // namespace
}  // namespace korvanne
