/*
 * Holds the game's life cycle against its stored record: start-up, changes of mode, pause and
 * resume, and a second game on the first one's preferences. The record's revision goes up by one
 * with a save, so comparing it before and after a step shows whether that step saved. Some tests
 * call Start themselves to look at start-up, while the others begin from a booted game. Time away
 * is made by advancing the test clock, which lets session lengths be compared exactly.
 */
#include <gtest/gtest.h>

#include "alchemy/RewardedAds.h"
#include "data/ItemMapper.h"
#include "game/GameControll.h"
#include "game/TicksStatic.h"
#include "platform/DateTime.h"
#include "platform/Preferences.h"
#include "progression/Energy.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

using nlohmann::json;
using test::TestGame;

TEST(Startup, FirstStartSavesRevisionOne) {
  TestGame t;
  t.game->Start();
  EXPECT_TRUE(t.game->Started());
  EXPECT_EQ(t.save().revision, 1);
  // Checks the stored text as well as the record in memory, so a revision raised without a write
  // would fail here.
  EXPECT_EQ(json::parse(t.prefs->GetString("Save"))["revision"], 1);
  t.game->OnApplicationPause(false);
  EXPECT_EQ(t.game->GameControll.Mode, GameControll::GameModes::Village);
  EXPECT_EQ(t.game->Constants.ResourcesTypesCount, 6);
  EXPECT_TRUE(t.capture.Contains(LogLevel::Info, "Deserialization successful"));
  EXPECT_TRUE(t.capture.Contains(LogLevel::Info, "False"));  // the resume after start-up
}

TEST(Startup, BrokenDocumentStopsWithOneMessage) {
  TestGame t({.assetsDir = "/nonexistent/assets"});
  EXPECT_THROW(t.game->Start(), std::runtime_error);
  EXPECT_FALSE(t.game->Started());
  EXPECT_NE(t.game->StartupError().find("ItemsStaticData.xml"), std::string::npos);
}

TEST(Startup, BrokenStoredRecordDoesNotStopStartup) {
  TestGame t;
  // Stored before Start, which reads it. The unreadable text gives way to a new record, so the
  // revision is 1 as on a first start.
  t.prefs->SetString("Save", "{broken");
  t.game->Start();
  EXPECT_TRUE(t.game->Started());
  EXPECT_EQ(t.save().revision, 1);
  EXPECT_TRUE(t.capture.Contains(LogLevel::Error, "Save record not loaded"));
}

// Each game tells a missing static-data row once, however often it is read; a new game, even
// one built where the last one lived, tells it again.
TEST(Startup, MissingStaticRowsAreLoggedOncePerGame) {
  TestGame t;
  t.Boot();
  auto errors = [&] {
    int n = 0;
    for (const auto& l : t.capture.Lines())
      if (l.Level == LogLevel::Error && l.Text == "Static data has no Packs row 4242") ++n;
    return n;
  };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.game->ItemMapper.Data->GetPackPrice(4242), 0.0f);
  EXPECT_EQ(errors(), 1);
  for (int i = 0; i < 2; ++i) {
    Platform p = t.game->PlatformServices();
    // The old game is destroyed before the new one is built, so the new one may get the same
    // address; assigning directly would keep both alive for a moment.
    t.game.reset();
    t.game = std::make_unique<GameManager>(p);
    t.game->ItemMapper.Data->GetPackPrice(4242);
    t.game->ItemMapper.Data->GetPackPrice(4242);
    // The captured log outlives the games, so the count carries on: 1 from the first game, then 2
    // and 3.
    EXPECT_EQ(errors(), 2 + i);
  }
}

TEST(Modes, PlayGameSpendsEnergy) {
  TestGame t;
  t.Boot();
  auto& gc = t.game->GameControll;
  t.save().Energy = 1;
  // Given values other than zero so that the reset by PlayGame can be seen.
  t.game->Energy.ResourcesCapacityCurrent = 5;
  t.game->ResourcesS.LastResources[0] = 3;
  int64_t rev = t.save().revision;
  gc.PlayGame();
  EXPECT_EQ(gc.Mode, GameControll::GameModes::Farming);
  EXPECT_EQ(t.save().Energy, 0);
  EXPECT_EQ(t.game->Energy.ResourcesCapacityCurrent, 0);
  EXPECT_EQ(t.game->ResourcesS.LastResources[0], 0);
  EXPECT_TRUE(t.game->AdsManager.CanUseX2);
  EXPECT_EQ(t.save().revision, rev);  // no save on the way out
  gc.ToVillage();
  gc.PlayGame();  // no energy left: nothing changes
  EXPECT_EQ(gc.Mode, GameControll::GameModes::Village);
  EXPECT_EQ(t.save().Energy, 0);
}

TEST(Modes, EveryEntryToTheVillageSaves) {
  TestGame t;
  t.Boot();
  auto& gc = t.game->GameControll;
  int64_t rev = t.save().revision;
  gc.ToVillage();
  gc.ToVillage();
  // The game is already in the village after Boot, and both calls still save: entering counts, not
  // a change of mode.
  EXPECT_EQ(t.save().revision, rev + 2);
  t.game->ResourcesS.LastResources[1] = 4;
  gc.ToMap({1, 2, 3});
  EXPECT_EQ(gc.Mode, GameControll::GameModes::Map);
  EXPECT_EQ(t.game->ResourcesS.LastResources[1], 0);
  EXPECT_EQ(t.save().revision, rev + 2);
}

TEST(PauseResume, PauseStampsAndSavesWithoutTheTally) {
  TestGame t;
  t.Boot();
  t.game->GameControll.PlayGame();
  t.game->ResourcesS.LastResources[0] = 9;
  // Moves the clock off the start time, so the pause stamp cannot pass by being the time of
  // start-up.
  t.clock.Advance(30);
  t.game->OnApplicationPause(true);
  EXPECT_EQ(t.game->Data.GetPauseTime(), t.clock.UtcNow());
  json stored = json::parse(t.prefs->GetString("Save"));
  EXPECT_EQ(stored["revision"], t.save().revision);
  EXPECT_EQ(stored["PauseTime"].get<int64_t>(), t.save().PauseTime);
  EXPECT_TRUE(t.capture.Contains(LogLevel::Info, "True"));
  t.clock.Advance(90);
  t.game->OnApplicationPause(false);
  EXPECT_EQ(t.game->TicksStatic.LastSessionTime, 90.0f);
}

TEST(Restart, SecondGameOnTheSamePreferences) {
  TestGame a;
  a.Boot();
  a.game->ResourcesS.AddResource(0, 12);
  a.game->OnApplicationPause(true);
  int64_t firstRevision = a.save().revision;
  // Braced initialisers run from left to right, so the first game's clock is read before Quit
  // hands over its store. The second game starts 60 seconds after the pause.
  TestGame b({.seed = 2, .utc = a.clock.UtcNow().AddSeconds(60), .stored = a.Quit()});
  b.game->Start();
  // Start adds one save of its own on top of the record it found.
  EXPECT_EQ(b.save().revision, firstRevision + 1);
  b.game->OnApplicationPause(false);
  EXPECT_EQ(b.save().Resources[0], 12);
  EXPECT_EQ(b.game->TicksStatic.LastSessionTime, 60.0f);
}

}  // namespace
}  // namespace korvanne
