// Backups of the record: the ring, restoring, a stored text that cannot be read, a record that
// loses a merge, a save that cannot be stored.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "Console.h"
#include "kit/Backups.h"
#include "support/TestGame.h"
#include "ui/Transfer.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using test::TestGame;

// Builds a made-up backup list, newest first: entry i lies i steps before the newest and is
// numbered i + 1, so Every(3, 600, t) gives t, t - 600 s and t - 1200 s.
std::vector<BackupInfo> Every(int count, double stepSeconds, DateTime newest) {
  std::vector<BackupInfo> v;
  for (int i = 0; i < count; ++i)
    v.push_back(
        {i + 1, newest.AddSeconds(-stepSeconds * i), SaveBackups::SaveKind, 100 - i, 0, {}});
  return v;
}

TEST(BackupRing, KeepsTheLastFiveOnePerHourAndOnePerDay) {
  const DateTime newest = *DateTime::ParseIso("2026-03-10T12:55:00Z");
  // A save every ten minutes for four days.
  auto all = Every(6 * 24 * 4, 600, newest);
  // Entry 40 is 400 minutes older than the newest, at 06:15. Entry 36, at 06:55, is the newest of
  // that hour, so finding 40 kept shows that its kind decides.
  all[40].Kind = SaveBackups::LostMergeKind;
  auto keep = SaveBackups::Keep(all);
  // The newest five all fall in hour 12 and the lost merge covers hour 6, which leaves hours 11 to
  // 7 and hour 5; the four further days are 9 to 6 March.
  ASSERT_EQ(keep.size(), 16u);  // 5 + the lost merge + 6 more hours + 4 more days
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(keep[i], i);
  EXPECT_NE(std::find(keep.begin(), keep.end(), 40u), keep.end());
  std::set<int64_t> hours, days;
  for (size_t i : keep) {
    hours.insert(static_cast<int64_t>(all[i].Time.ToUnixSeconds()) / 3600);
    days.insert(static_cast<int64_t>(all[i].Time.ToUnixSeconds()) / 86400);
  }
  // The last eight hours each have one, and every one of the five days touched.
  for (int h = 0; h < 8; ++h)
    EXPECT_TRUE(hours.count(static_cast<int64_t>(newest.ToUnixSeconds()) / 3600 - h)) << h;
  EXPECT_EQ(days.size(), 5u);
  // A month of it fills the ring and no more.
  EXPECT_EQ(SaveBackups::Keep(Every(6 * 24 * 30, 600, newest)).size(), SaveBackups::MaxKept);
  // Hourly saves, fewer than the ring holds: all of them stay; many within one hour: five.
  EXPECT_EQ(SaveBackups::Keep(Every(7, 3600, newest)).size(), 7u);
  // Seven saves five seconds apart share one hour and one day, so those rules add nothing to the
  // newest five.
  EXPECT_EQ(SaveBackups::Keep(Every(7, 5, newest)).size(), 5u);
}

struct Played : TestGame {
  Played() { Boot(); }
  // Moves the clock on an hour first, so successive saves fall in different hours and thinning by
  // hour does not drop one that a test looks for.
  void SaveWith(float wood) {
    clock.Advance(3600);
    save().Resources[0] = wood;
    game->Data.SaveData();
  }
};

TEST(Backups, EachSaveKeepsTheTextItReplacesAndRestoreBringsItBack) {
  Played t;
  const int64_t first = t.save().revision;
  const size_t before = t.game->Data.Backups().size();  // start-up saves too
  t.SaveWith(10);
  t.SaveWith(20);
  auto list = t.game->Data.Backups();
  ASSERT_EQ(list.size(), before + 2);
  // The save of 20 replaced the text holding 10, so the newest backup is one save behind the
  // record, which now stands at first + 2.
  EXPECT_EQ(list[0].Revision, first + 1);
  EXPECT_EQ(list[0].Resources[0], 10.0f);
  EXPECT_EQ(list[1].Revision, first);
  std::string error;
  // Backup numbers count from 1 and the list from 0, so backup 1 is list[0].
  ASSERT_TRUE(t.game->Data.RestoreBackup(1, error)) << error;
  EXPECT_EQ(t.save().Resources[0], 10.0f);
  EXPECT_EQ(t.save().revision, first + 3);  // restoring is a save
  EXPECT_EQ(SaveFromText(t.prefs->GetString("Save")).Resources[0], 10.0f);
  // What the restore replaced is a backup in turn.
  EXPECT_EQ(t.game->Data.Backups()[0].Resources[0], 20.0f);
  EXPECT_FALSE(t.game->Data.RestoreBackup(9, error));
  EXPECT_NE(error.find("no backup 9"), std::string::npos);
  for (int i = 0; i < 30; ++i) t.SaveWith(static_cast<float>(i));
  EXPECT_LE(t.game->Data.Backups().size(), SaveBackups::MaxKept);
}

TEST(Backups, UnreadableStoredTextIsKeptAsideAndTheNewestReadableBackupTakesOver) {
  std::unique_ptr<IPreferences> prefs;
  {
    Played t;
    t.SaveWith(10);
    t.SaveWith(20);
    t.SaveWith(30);
    prefs = t.Quit();
  }
  // The newest backup is damaged too; the one before it is read.
  auto index = nlohmann::json::parse(prefs->GetString(SaveBackups::IndexKey));
  // Quitting left 30 stored, with 20 as the newest backup and 10 behind it; spoiling the slot of
  // 20 must lead the search on to 10.
  prefs->SetString(SaveBackups::SlotPrefix + std::to_string(index[0]["id"].get<int>()), "{");
  const std::string broken = R"({"revision":9,"Resources":[1e400]})";
  prefs->SetString("Save", broken);
  TestGame t({.utc = *DateTime::ParseIso("2026-01-02T08:00:00Z"), .stored = std::move(prefs)});
  ASSERT_NO_THROW(t.Boot());
  EXPECT_EQ(t.save().Resources[0], 10.0f);
  EXPECT_EQ(t.prefs->GetString("Save.Unreadable.1"), broken);
  std::string notice = t.game->Data.TakeNotice();
  EXPECT_NE(notice.find("could not be read"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Save.Unreadable.1"), std::string::npos) << notice;
  EXPECT_TRUE(t.game->Data.TakeNotice().empty());  // said once
  // The start-up save wrote the record anew; the unreadable text is still there.
  EXPECT_EQ(SaveFromText(t.prefs->GetString("Save")).Resources[0], 10.0f);
  EXPECT_EQ(t.prefs->GetString("Save.Unreadable.1"), broken);
}

TEST(Backups, UnreadableTextWithoutBackupsStartsANewGameAndKeepsTheText) {
  TestGame clean;
  clean.Boot();
  TestGame t;
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the JSON is well
  // formed and the refusal rests on the range.
  const std::string hostile = R"({"revision":9,"VillageBoost":1e39})";
  t.prefs->SetString("Save", hostile);
  ASSERT_NO_THROW(t.Boot());
  EXPECT_EQ(t.save().revision, clean.save().revision);
  EXPECT_NE(t.game->Data.Notice().find("A new game begins"), std::string::npos);
  EXPECT_EQ(t.prefs->GetString("Save.Unreadable.1"), hostile);
}

TEST(Backups, ARecordThatLosesACloudMergeIsKept) {
  Played t;
  t.SaveWith(55);
  const int64_t mine = t.save().revision;
  Save cloud = SaveFromText(t.game->Data.ToText());
  // The higher save count makes the cloud copy win the merge, although it holds 1 wood against 55.
  cloud.revision = mine + 5;
  cloud.Resources[0] = 1;
  std::string text = SaveToText(cloud);
  t.game->Data.LoadData(std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(t.save().Resources[0], 1.0f);
  auto list = t.game->Data.Backups();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].Kind, SaveBackups::LostMergeKind);
  EXPECT_EQ(list[0].Revision, mine);
  EXPECT_EQ(list[0].Resources[0], 55.0f);
}

TEST(Backups, ASaveThatCannotBeStoredKeepsTheStoredRecordAndSaysSoOnce) {
  Played t;
  t.SaveWith(5);
  const std::string stored = t.prefs->GetString("Save");
  const size_t backups = t.game->Data.Backups().size();
  // static_cast does not check the type, so this holds only while the game's preferences really
  // are a MemoryPreferences.
  auto& memory = static_cast<MemoryPreferences&>(*t.prefs);
  memory.FailWrites = true;
  t.SaveWith(6);
  t.SaveWith(7);
  EXPECT_EQ(t.prefs->GetString("Save"), stored);
  // A failed save must not add a backup either: the text it would have replaced is still the
  // stored one, and a copy of it would use up a place in the ring.
  EXPECT_EQ(t.game->Data.Backups().size(), backups);
  EXPECT_NE(t.game->Data.TakeNotice().find("could not be saved"), std::string::npos);
  EXPECT_TRUE(t.game->Data.TakeNotice().empty());
  memory.FailWrites = false;
  t.SaveWith(8);
  EXPECT_EQ(SaveFromText(t.prefs->GetString("Save")).Resources[0], 8.0f);
  // 6 and 7 never reached the store, so the text that 8 replaces is still the one holding 5.
  EXPECT_EQ(t.game->Data.Backups()[0].Resources[0], 5.0f);
}

TEST(Backups, AnEmptyOrNonTextStoredRecordIsReadFromTheNewestBackup) {
  // One value is text without content, the other a number where text belongs; both must lead to
  // the backup rather than to a new game.
  for (const PrefValue& stored : {PrefValue{std::string()}, PrefValue{7}}) {
    std::unique_ptr<IPreferences> prefs;
    {
      Played t;
      t.SaveWith(10);
      t.SaveWith(20);
      prefs = t.Quit();
    }
    prefs->Set("Save", stored);
    TestGame t({.utc = *DateTime::ParseIso("2026-01-02T08:00:00Z"), .stored = std::move(prefs)});
    ASSERT_NO_THROW(t.Boot());
    EXPECT_EQ(t.save().Resources[0], 10.0f);
    EXPECT_EQ(t.game->Data.PendingNotice(), Data::NoticeKind::ReadFromBackup);
  }
}

TEST(Backups, RestoreAndImportOnAFullDiskFailAndKeepTheRecord) {
  Played t;
  t.SaveWith(10);
  t.SaveWith(20);
  const std::string stored = t.prefs->GetString("Save");
  const int64_t revision = t.save().revision;
  auto& memory = static_cast<MemoryPreferences&>(*t.prefs);
  memory.FailWrites = true;
  std::string error;
  EXPECT_FALSE(t.game->Data.RestoreBackup(1, error));
  EXPECT_NE(error.find("not restored"), std::string::npos) << error;
  EXPECT_EQ(t.save().revision, revision);
  Save copy = SaveFromText(stored);
  // The copy differs from the record in one number, so an import that took hold despite the failed
  // write would show as 999 instead of 20.
  copy.Resources[0] = 999;
  EXPECT_FALSE(t.game->Data.ImportRecord(copy, error));
  EXPECT_NE(error.find("not taken"), std::string::npos) << error;
  EXPECT_EQ(t.save().Resources[0], 20.0f);
  EXPECT_EQ(t.prefs->GetString("Save"), stored);
  // Through the preview and the console, the player hears of the failure, not of success.
  ASSERT_TRUE(t.game->UI_.Transfer.OfferText(SaveToText(copy)));
  // Press reports that the button worked, not that the import did; the message and the unchanged
  // 20 show the failure.
  ASSERT_TRUE(t.game->UI_.Transfer.Preview()->Press("Confirm", -1));
  ASSERT_NE(t.game->UI_.Transfer.Message(), nullptr);
  EXPECT_EQ(t.save().Resources[0], 20.0f);
  memory.FailWrites = false;
  ASSERT_TRUE(t.game->Data.RestoreBackup(1, error)) << error;
  EXPECT_EQ(t.save().Resources[0], 10.0f);
}

TEST(Backups, AnOverlongIndexIsReadOnlyAsFarAsTheRing) {
  std::unique_ptr<IPreferences> prefs;
  {
    Played t;
    t.SaveWith(10);
    prefs = t.Quit();
  }
  auto index = nlohmann::json::parse(prefs->GetString(SaveBackups::IndexKey));
  const auto first = index[0];
  // The added entries all name the same slot, so the index grows past 20000 entries without any
  // further backup text.
  for (int i = 0; i < 20000; ++i) index.push_back(first);
  prefs->SetString(SaveBackups::IndexKey, index.dump());
  TestGame t({.stored = std::move(prefs)});
  t.Boot();
  EXPECT_LE(t.game->Data.Backups().size(), SaveBackups::MaxKept);
  EXPECT_TRUE(t.capture.Contains(LogLevel::Error, "only the first"));
}

TEST(Backups, ConsoleListsAndRestores) {
  ConsoleOptions o;
  o.assetsDir = KORVANNE_SOURCE_ASSETS;
  o.seed = 1;
  o.utc = *DateTime::ParseIso("2026-01-01T08:00:00Z");
  std::ostringstream out;
  Console c(o, out);
  // Start leaves save 2 in the store, pause writes save 3 with 12 wood over it, and restoring
  // backup 1 brings the contents of save 2 back as save 4.
  for (const char* line : {"start", "set Save.Resources[0] 12", "pause", "backups", "restore 1",
                           "get Save.Resources[0]", "restore 7", "notice"})
    c.RunLine(line);
  std::string text = out.str();
  EXPECT_NE(text.find("1. 2026-01-01T08:00:00Z save 2 level 1 resources 0 0 0 0 0 0"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("restored backup 1; saved as save 4"), std::string::npos) << text;
  EXPECT_NE(text.find("there is no backup 7"), std::string::npos) << text;
  EXPECT_NE(text.find("(nothing to tell)"), std::string::npos) << text;
}

}  // namespace
}  // namespace korvanne
