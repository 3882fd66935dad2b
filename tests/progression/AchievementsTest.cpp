// Achievements come from the record alone: a record loaded from the store, the cloud or a copy
// unlocks what it reaches at once, and only the unlock times are kept beside it.
#include <gtest/gtest.h>

#include <string>

#include "kit/Save.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "progression/Achievements.h"
#include "record/Data.h"
#include "support/TestGame.h"
#include "ui/AchievementsUI.h"
#include "ui/Settings.h"
#include "ui/UI.h"

namespace korvanne::test {
namespace {

size_t IndexOf(const std::string& id) {
  const auto& all = Achievements::All();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].id == id) return i;
  ADD_FAILURE() << "no achievement " << id;
  return 0;
}

// A record that has been played for a while, as another device or a copy would bring it.
std::string PlayedRecord(GameManager& gm) {
  Save s = gm.Data.Record();
  s.revision = 50;
  s.Runs = 150;
  s.ChestsGetted = 120;
  s.RaidSended = 3;
  s.Score = 12000;
  s.Levels[0] = 16;
  s.BuildingLvls[static_cast<int>(Building::Sawmill)] = 8;
  return SaveToText(s);
}

TEST(Achievements, ALoadedRecordUnlocksWhatItReachesAtOnce) {
  TestGame g;
  GameManager& gm = g.Boot();
  g.Frames(1, 0.1f);
  EXPECT_EQ(gm.Achievements.UnlockedCount(), 0);
  // The cloud's record arrives: no run, chest or raid is replayed, yet the next frame unlocks
  // everything the record reaches, stamped with that frame's time, and says so once.
  gm.Data.LoadData(PlayedRecord(gm));
  const DateTime now = g.clock.UtcNow();
  const DateTime when{now.Ticks - now.Ticks % DateTime::TicksPerSecond};
  g.Frames(1, 0.0f);
  for (const char* id : {"runs_1", "runs_10", "runs_100", "chests_1", "chests_100", "raids_1",
                         "score_1000", "score_10000", "player_5", "player_15", "sawmill_8"}) {
    const auto at = gm.Achievements.UnlockedAt(IndexOf(id));
    ASSERT_TRUE(at) << id;
    EXPECT_EQ(*at, when) << id;
  }
  EXPECT_EQ(gm.Achievements.UnlockedCount(), 11);
  for (const char* id : {"runs_1000", "raids_25", "player_30", "houses_8"})
    EXPECT_FALSE(gm.Achievements.UnlockedAt(IndexOf(id))) << id;
  ASSERT_FALSE(gm.UI_.Toasts.Shown().empty());
  EXPECT_EQ(gm.UI_.Toasts.Shown().back().text, "Achievements unlocked: 11");
  EXPECT_EQ(AchievementsCount(gm), "11 / " + std::to_string(Achievements::All().size()));
  // One more run unlocks nothing new: the toast count stays.
  const size_t toasts = gm.UI_.Toasts.Shown().size();
  g.Frames(3, 0.1f);
  EXPECT_EQ(gm.UI_.Toasts.Shown().size(), toasts);
  // A single unlock is named.
  gm.Data.EditRecord().RaidSended = 25;
  g.Frames(1, 0.1f);
  EXPECT_EQ(gm.UI_.Toasts.Shown().back().text, "Achievement: Warband");
}

TEST(Achievements, UnlockTimesAreStoredWithTheRecordAndSurviveARestart) {
  TestGame g;
  GameManager& gm = g.Boot();
  gm.Data.EditRecord().Runs = 10;
  g.Frames(1, 0.1f);
  const auto first = gm.Achievements.UnlockedAt(IndexOf("runs_10"));
  ASSERT_TRUE(first);
  // Not yet saved: the store has no time for it.
  EXPECT_EQ(g.prefs->GetString(Achievements::StoreKey, "").find("runs_10"), std::string::npos);
  ASSERT_TRUE(gm.Data.SaveData());
  const std::string stored = g.prefs->GetString(Achievements::StoreKey, "");
  EXPECT_NE(stored.find("\"runs_10\":\"" + first->ToIso() + "\""), std::string::npos) << stored;

  // A later start keeps the first time, not the time it sees the record again.
  TestGame h({.utc = g.clock.UtcNow().AddSeconds(3600), .stored = g.Quit()});
  GameManager& again = h.Boot();
  h.Frames(2, 0.1f);
  ASSERT_TRUE(again.Achievements.UnlockedAt(IndexOf("runs_10")));
  EXPECT_EQ(*again.Achievements.UnlockedAt(IndexOf("runs_10")), *first);
}

TEST(Achievements, DamagedTimesAreDroppedWithOneLineAndNeverCostTheRecord) {
  const char* damaged[] = {"{not json", "[1,2]", "{\"runs_1\":5}", "{\"runs_1\":\"yesterday\"}"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TestGame g;
    GameManager& gm = g.Boot();
    gm.Data.EditRecord().Runs = 3;
    ASSERT_TRUE(gm.Data.SaveData());
    ASSERT_TRUE(g.prefs->SetString(Achievements::StoreKey, text));
    TestGame h({.stored = g.Quit()});
    GameManager& again = h.Boot();
    EXPECT_TRUE(h.capture.Contains(LogLevel::Warning, "achievement times could not be read"));
    EXPECT_EQ(again.Data.Record().Runs, 3);
    // What the record reaches unlocks again.
    h.Frames(1, 0.1f);
    EXPECT_TRUE(again.Achievements.UnlockedAt(IndexOf("runs_1")));
  }
}

TEST(Achievements, ProgressIsCappedAndAnOddRecordReadsAsNothing) {
  Save s;  // no arrays yet, as a record before Initialize
  s.Runs = -4;
  s.Score = 2'000'000'000;
  const auto& all = Achievements::All();
  EXPECT_EQ(Achievements::Progress(s, all[IndexOf("runs_1")]), 0);
  EXPECT_EQ(Achievements::Progress(s, all[IndexOf("score_100000")]), 100000);
  EXPECT_EQ(Achievements::Progress(s, all[IndexOf("sawmill_8")]), 0);
  EXPECT_EQ(Achievements::Progress(s, all[IndexOf("axe_20")]), 0);
}

TEST(Achievements, TheWindowShowsProgressInThePlayersLanguage) {
  TestGame g;
  GameManager& gm = g.Boot();
  gm.Data.EditRecord().Runs = 37;
  g.Frames(1, 0.1f);
  gm.UI_.OpenAchievements();
  AchievementsUI& w = *gm.UI_._achievements;
  const size_t runs100 = IndexOf("runs_100"), runs10 = IndexOf("runs_10");
  EXPECT_EQ(w.LotTexts(static_cast<int>(runs100)),
            (std::vector<std::string>{"Seasoned Forager", "Go on 100 runs", "37 / 100"}));
  EXPECT_EQ(w.LotTexts(static_cast<int>(runs10))[2], "Unlocked");
  const int runs1000 = static_cast<int>(IndexOf("runs_1000"));
  EXPECT_EQ(w.LotTexts(runs1000)[2], "37 / 1,000");
  EXPECT_EQ(w.WindowTexts().front(),
            "Achievements: 2 of " + std::to_string(Achievements::All().size()));
  // Every achievement has a name, and a description that asks for its own target (the texts
  // are generated from a table of their own, which must follow the game's).
  for (size_t i = 0; i < Achievements::All().size(); ++i) {
    const AchievementDef& def = Achievements::All()[i];
    std::string target = std::to_string(def.target);
    if (def.target >= 1000) target.insert(target.size() - 3, ",");
    EXPECT_FALSE(AchievementName(gm, i).empty()) << def.id;
    EXPECT_NE(AchievementDescription(gm, i).find(target), std::string::npos)
        << def.id << ": " << AchievementDescription(gm, i);
  }
  gm.UI_.Settings.NextLanguage(true);
  g.Frames(1, 0.1f);
  EXPECT_EQ(w.LotTexts(static_cast<int>(runs100)),
            (std::vector<std::string>{"Бывалый добытчик", "Совершите 100 походов", "37 / 100"}));
  EXPECT_EQ(w.LotTexts(runs1000)[2], "37 / 1 000");
  for (size_t i = 0; i < Achievements::All().size(); ++i) {
    EXPECT_FALSE(AchievementName(gm, i).empty()) << i;
    EXPECT_FALSE(AchievementDescription(gm, i).empty()) << i;
  }
  ASSERT_TRUE(w.Press("Close", -1));
  EXPECT_FALSE(w.open);
}

}  // namespace
}  // namespace korvanne::test
