// The player's own copy of the record: a round trip keeps everything but the save count, bad
// copies are refused with their reason and change nothing, and an import can be undone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "kit/RecordCopy.h"
#include "online/Online.h"
#include "online/OnlineGame.h"
#include "platform/Clipboard.h"
#include "platform/Files.h"
#include "platform/GameServices.h"
#include "record/Data.h"
#include "support/TestGame.h"
#include "ui/RecordUI.h"
#include "ui/Transfer.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using Problem = RecordCopy::Problem;
using test::TestGame;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A record some way into the game, different from a fresh one in every kind of member.
void MakeLate(Save& s) {
  s.revision = 41;
  s.Resources = {1500, 240.5f, 30, 8, 777, 12};
  s.Expiriences = {900, 450, 120, 60, 10};
  s.Levels = {12, 9, 6, 4, 2};
  s.BuildingLvls[1] = 3;
  s.BuildingLvls[10] = 2;
  s.Potions[1].count = 3;
  s.Notifications = {"Axe - 5", "Player - 10"};
  s.Raids.push_back(Raid{2, 30, 1, {10, 0, 5, 0, 0, 0}, Raid::Status_::InExpedition});
  s.Huntsmans[0].LockPicks = 4;
  s.Score = 1234;
  s.Energy = 7;
  s.Runs = 19;
}

// The record's text with the members a game keeps its own (its id, its save count) blanked, and
// the hint keys left out: a game that takes a record at a new level tells its hints, as after a
// cloud merge, and keeps their keys.
std::string Comparable(std::string text) {
  for (const std::string member : {"UserId", "revision"}) {
    const auto at = text.find("\"" + member + "\":");
    if (at == std::string::npos) continue;
    const auto from = at + member.size() + 3, to = text.find_first_of(",}", from);
    text.replace(from, to - from, "_");
  }
  const auto at = text.find("\"Notifications\":[");
  if (at != std::string::npos) {
    const auto from = at + 17, to = text.find(']', from);
    text.replace(from, to - from, "_");
  }
  return text;
}

TEST(RecordCopy, ARoundTripKeepsEverythingButTheIdAndTheSaveCount) {
  for (bool late : {false, true}) {
    TestGame from;
    from.Boot();
    if (late) MakeLate(from.save());
    const std::string copy = from.game->UI_.Transfer.ExportText();
    const std::string exported = from.game->Data.ToText();  // as saved just before the copy

    TestGame to;
    to.Boot();
    to.save().revision = 100;  // a machine that has saved more often
    auto& transfer = to.game->UI_.Transfer;
    ASSERT_TRUE(transfer.OfferText(copy)) << late;
    ASSERT_NE(transfer.Preview(), nullptr);
    EXPECT_EQ(transfer.Preview()->Copy.Revision(), from.save().revision);
    ASSERT_TRUE(transfer.Preview()->Press("Confirm", -1));
    // Above the present record and its own count, so the next merge keeps it.
    EXPECT_GT(to.save().revision, 100);
    for (const std::string& key : from.save().Notifications)
      EXPECT_NE(std::find(to.save().Notifications.begin(), to.save().Notifications.end(), key),
                to.save().Notifications.end())
          << key;
    const std::string a = Comparable(to.game->Data.ToText()), b = Comparable(exported);
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin();
    EXPECT_TRUE(a == b) << (late ? "late" : "fresh")
                        << ", first difference: " << a.substr(at > 40 ? at - 40 : 0, 120) << " / "
                        << b.substr(at > 40 ? at - 40 : 0, 120);
  }
}

TEST(RecordCopy, BadCopiesAreRefusedWithTheirReasonAndChangeNothing) {
  TestGame t;
  t.Boot();
  MakeLate(t.save());
  const std::string good = t.game->UI_.Transfer.ExportText();
  const std::string stored = t.game->Data.ToText();
  std::string tampered = good;
  tampered.replace(tampered.find("1500"), 4, "9999");
  nlohmann::json newer = nlohmann::json::parse(good);
  newer["version"] = RecordCopy::FormatVersion + 1;
  // A hostile record inside a well-formed copy: its checksum matches, its values do not.
  std::string hostileRecord = stored;
  hostileRecord.replace(hostileRecord.find("\"Energy\":7"), 10, "\"Energy\":2147483647");
  const struct {
    const char* what;
    std::string text;
    Problem problem;
  } cases[] = {
      {"empty", "  \n", Problem::Empty},
      {"cut short", good.substr(0, good.size() / 2), Problem::Damaged},
      {"changed by hand", tampered, Problem::Damaged},
      {"from a newer game", newer.dump(), Problem::NewerFormat},
      {"hostile numbers", RecordCopy::Wrap(hostileRecord, t.clock.UtcNow(), "0"),
       Problem::NotARecord},
      {"not JSON", "hello", Problem::NotACopy},
      {"another program's JSON", R"({"name": "x", "levels": [1, 2]})", Problem::NotACopy},
      {"over 1 MiB", std::string(RecordCopy::MaxBytes + 1, ' ') + good, Problem::TooLarge},
      // Partial records with a good checksum: a merge would keep the rest of ours unseen.
      {"an empty record", RecordCopy::Wrap("{}", t.clock.UtcNow(), "0"), Problem::NotARecord},
      {"only a save count and resources",
       RecordCopy::Wrap(R"({"revision":3,"Resources":[1,2,3,4,5,6]})", t.clock.UtcNow(), "0"),
       Problem::NotARecord},
      {"levels of another length",
       RecordCopy::Wrap(Replaced(stored, "\"Levels\":[12,9,6,4,2]", "\"Levels\":[0,0]"),
                        t.clock.UtcNow(), "0"),
       Problem::NotARecord},
      {"an entry without its members",
       RecordCopy::Wrap(
           Replaced(stored, "{\"BoostTime\":0,\"CraftTime\":0,\"count\":0,\"State\":0}", "{}"),
           t.clock.UtcNow(), "0"),
       Problem::NotARecord},
  };
  for (const auto& c : cases) {
    const RecordCopy::Result r = RecordCopy::Read(c.text);
    EXPECT_FALSE(r.preview) << c.what;
    EXPECT_EQ(r.problem, c.problem) << c.what << ": " << r.detail;
    // In the game: a message with the player's reason, no preview, the record untouched.
    auto& transfer = t.game->UI_.Transfer;
    EXPECT_FALSE(transfer.OfferText(c.text)) << c.what;
    EXPECT_EQ(transfer.Preview(), nullptr) << c.what;
    ASSERT_NE(transfer.Message(), nullptr) << c.what;
    EXPECT_EQ(transfer.Message()->Lines.at(0),
              t.game->UI_.Texts.CopyProblems[static_cast<int>(c.problem)])
        << c.what;
    EXPECT_EQ(t.game->Data.ToText(), stored) << c.what;
  }
}

TEST(RecordCopy, TheOlderBareFormIsRead) {
  TestGame t;
  t.Boot();
  MakeLate(t.save());
  const RecordCopy::Result r = RecordCopy::Read(t.game->Data.ToText());
  ASSERT_TRUE(r.preview) << r.detail;
  EXPECT_FALSE(r.preview->exported);
  EXPECT_EQ(r.preview->PlayerLevel(), 12);
}

TEST(RecordCopy, AnImportSurvivesARestartAndItsBackupUndoesIt) {
  const auto dir = std::filesystem::temp_directory_path() / "korvanne-import";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "copy.json").string();
  std::string copy;
  {
    TestGame other;
    other.Boot();
    MakeLate(other.save());
    auto written = other.game->UI_.Transfer.ExportToFile(file);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, file);
  }
  TestGame t;
  t.Boot();
  t.save().Resources[0] = 3;  // this machine's own progress
  auto& transfer = t.game->UI_.Transfer;
  ASSERT_TRUE(transfer.OfferFile(file));
  ASSERT_TRUE(transfer.Preview()->Press("Confirm", -1));
  EXPECT_EQ(t.save().Levels[0], 12);
  // A restart finds the import.
  auto prefs = t.Quit();
  TestGame again({.stored = std::move(prefs)});
  again.Boot();
  EXPECT_EQ(again.save().Levels[0], 12);
  EXPECT_FLOAT_EQ(again.save().Resources[0], 1500);
  // The backup made just before the import is this machine's own record.
  const auto backups = again.game->Data.Backups();
  const auto mine = std::find_if(backups.begin(), backups.end(), [](const BackupInfo& b) {
    return !b.Resources.empty() && b.Resources[0] == 3;
  });
  ASSERT_NE(mine, backups.end());
  std::string error;
  ASSERT_TRUE(again.game->Data.RestoreBackup(mine->Number, error)) << error;
  EXPECT_FLOAT_EQ(again.save().Resources[0], 3);
  EXPECT_LT(again.save().Levels[0], 12);
  std::filesystem::remove_all(dir);
}

TEST(RecordCopy, AnImportGoesAboveTheCloudCopyAndToTheCloud) {
  std::string copy;
  {
    TestGame other;
    other.Boot();
    MakeLate(other.save());
    copy = other.game->UI_.Transfer.ExportText();  // an old copy: a few saves
  }
  test::OnlineGame g;
  auto& cloud = g.Use<FakeGameServices>();
  {
    TestGame t;  // another machine that saved five hundred times
    t.Boot();
    t.save().revision = 500;
    const std::string text = t.game->Data.ToText();
    cloud.Stored.assign(text.begin(), text.end());
  }
  g.Boot();
  g.Frames(10);
  ASSERT_GE(g.save().revision, 500);
  auto& transfer = g.game->UI_.Transfer;
  ASSERT_TRUE(transfer.OfferText(copy));
  ASSERT_TRUE(transfer.Preview()->Press("Confirm", -1));
  EXPECT_GT(g.save().revision, 500);
  EXPECT_EQ(g.save().Levels[0], 12);
  g.Frames(5);
  ASSERT_FALSE(cloud.Commits.empty());
  const Save sent =
      SaveFromText(std::string(cloud.Commits.back().begin(), cloud.Commits.back().end()));
  EXPECT_EQ(sent.revision, g.save().revision);
  EXPECT_EQ(sent.Levels[0], 12);
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// "Your record" as the settings panel opens it: save a copy in a folder, the clipboard, load
// it back through its preview, and restore the backup the load made.
TEST(RecordWindow, SavesLoadsAndRestoresThroughItsLots) {
  const auto dir = std::filesystem::temp_directory_path() / "korvanne-record-window";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
  test::TestGame t;
  MemoryClipboard clipboard;
  t.plugged.clipboard = &clipboard;
  t.Make();
  GameManager& gm = t.Boot();
  gm.UI_.Settings.shown = true;
  ASSERT_TRUE(gm.UI_.Settings.Press("Record", -1));
  RecordUI* w = gm.UI_._record;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(gm.UI_.Settings.shown);  // the record's window takes the panel's place
  auto press = [&](RecordUI::LotKind kind) {
    for (int i = 0; i < w->WindowLots(); ++i)
      if (w->Lots[static_cast<size_t>(i)].kind == kind)
        return w->Press(RecordUI::ButtonOf(kind), i);
    return false;
  };
  t.save().Resources[0] = 50;
  ASSERT_TRUE(press(RecordUI::LotKind::Export));
  EXPECT_EQ(CopiesFound(gm, 5).size(), 1u);
  ASSERT_TRUE(press(RecordUI::LotKind::Copy));
  ASSERT_TRUE(clipboard.GetText().has_value());
  ASSERT_TRUE(press(RecordUI::LotKind::Paste));
  ASSERT_NE(gm.UI_.Transfer.Preview(), nullptr);
  ASSERT_TRUE(gm.UI_.Transfer.Preview()->Press("Cancel", -1));
  // Played on since the copy; loading it brings the 50 wood back.
  t.save().Resources[0] = 900;
  gm.Data.SaveData();
  ASSERT_TRUE(press(RecordUI::LotKind::Import));
  ASSERT_TRUE(gm.UI_.Transfer.Preview()->Press("Confirm", -1));
  EXPECT_FLOAT_EQ(t.save().Resources[0], 50);
  // The backup with the 900 wood is there to restore, shown first.
  w->Setup();
  int lot = -1;
  for (int i = 0; i < w->WindowLots(); ++i) {
    const auto& l = w->Lots[static_cast<size_t>(i)];
    if (l.kind != RecordUI::LotKind::Restore) continue;
    for (const BackupInfo& b : gm.Data.Backups())
      if (b.Number == l.backup && !b.Resources.empty() && b.Resources[0] == 900) lot = i;
  }
  ASSERT_GE(lot, 0);
  ASSERT_TRUE(w->Press("Restore", lot));
  ASSERT_NE(gm.UI_.Transfer.Preview(), nullptr);
  EXPECT_GT(gm.UI_.Transfer.Preview()->Backup, 0);
  ASSERT_TRUE(gm.UI_.Transfer.Preview()->Press("Confirm", -1));
  EXPECT_FLOAT_EQ(t.save().Resources[0], 900);
  unsetenv("XDG_DOCUMENTS_DIR");
  std::filesystem::remove_all(dir);
}

// Saves go on while the window is open: a row keeps its place, and a restore brings the record
// the row and its preview showed, wherever the saves moved it in the list since.
TEST(RecordWindow, RowsStayPutAndARestoreTakesTheRecordItShowed) {
  test::TestGame t;
  t.Make();
  GameManager& gm = t.Boot();
  for (float wood : {100.0f, 200.0f, 300.0f}) {
    t.save().Resources[0] = wood;
    gm.Data.SaveData();
    t.clock.Advance(5);
  }
  gm.UI_.OpenRecord();
  RecordUI* w = gm.UI_._record;
  ASSERT_NE(w, nullptr);
  auto wood = [&](const RecordUI::Lot& l) {
    for (const BackupInfo& b : gm.Data.Backups())
      if (BackupIdentity(b) == l.id) return b.Resources.empty() ? -1.0f : b.Resources[0];
    return -1.0f;
  };
  int lot = -1;
  for (int i = 0; i < w->WindowLots(); ++i)
    if (w->Lots[static_cast<size_t>(i)].kind == RecordUI::LotKind::Restore &&
        wood(w->Lots[static_cast<size_t>(i)]) == 200)
      lot = i;
  ASSERT_GE(lot, 0);
  const std::string shown = w->Lots[static_cast<size_t>(lot)].text;
  const size_t rows = w->Lots.size();

  t.save().Resources[0] = 400;
  gm.Data.SaveData();  // a new backup, newest of all
  w->Setup();
  EXPECT_EQ(w->Lots[static_cast<size_t>(lot)].text, shown);
  EXPECT_GT(w->Lots.size(), rows - 1);

  ASSERT_TRUE(w->Press("Restore", lot));
  ASSERT_NE(gm.UI_.Transfer.Preview(), nullptr);
  t.save().Resources[0] = 500;
  gm.Data.SaveData();  // and another while the preview is up
  ASSERT_TRUE(gm.UI_.Transfer.Preview()->Press("Confirm", -1));
  EXPECT_FLOAT_EQ(t.save().Resources[0], 200);
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// An export killed halfway leaves its temporary file; the next start clears it. A failed
// export says so in its own words.
TEST(RecordExport, WhatAKilledExportLeftGoesAtTheNextStart) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("korvanne-export-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "chosen");
  setenv("XDG_DOCUMENTS_DIR", dir.c_str(), 1);
  std::unique_ptr<IPreferences> prefs;
  {
    TestGame t;
    t.Boot();
    ASSERT_TRUE(t.game->UI_.Transfer.ExportToFile((dir / "chosen" / "a b.json").string()));
    // Replacing a folder fails: the title says the copy was not saved, not that it is unusable.
    std::filesystem::create_directories(dir / "chosen" / "taken.json");
    EXPECT_FALSE(t.game->UI_.Transfer.ExportToFile((dir / "chosen" / "taken.json").string()));
    ASSERT_NE(t.game->UI_.Transfer.Message(), nullptr);
    EXPECT_EQ(t.game->UI_.Transfer.Message()->Title, t.game->UI_.Texts.NotExported);
    prefs = t.Quit();
  }
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string half = std::string(TempFilePrefix) + std::to_string(gone) + "-qwerty.part";
  for (const auto& d : {dir, dir / "chosen"}) std::ofstream(d / half) << "{\"format\":";
  TestGame t({.stored = std::move(prefs)});
  t.Boot();
  EXPECT_FALSE(std::filesystem::exists(dir / half));
  EXPECT_FALSE(std::filesystem::exists(dir / "chosen" / half));
  EXPECT_TRUE(std::filesystem::exists(dir / "chosen" / "a b.json"));
  unsetenv("XDG_DOCUMENTS_DIR");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace korvanne
