/*
 * Checks how stored text is merged into the save record, how saving numbers and stores it, and how
 * the pause time is packed. Text passes through Load, which takes it only when its revision is not
 * below the record's, and ToText gives the record back as text for whole comparisons. Fresh sets
 * up the constants and the record alone, so its revision starts at 0.
 */
#include <gtest/gtest.h>

#include "kit/Save.h"
#include "platform/DateTime.h"
#include "platform/Preferences.h"
#include "record/Data.h"
#include "support/TestGame.h"

namespace korvanne {
namespace {

using nlohmann::json;
using test::TestGame;

// A game with a fresh record and nothing else started.
struct Fresh : TestGame {
  Fresh() {
    game->Constants.Setup();
    game->Data.Initialize();
  }
};

TEST(DataMerge, StoredRecordThenStartupSave) {
  TestGame t;
  t.prefs->SetString("Save", R"({"revision":7,"Resources":[5,6,7,8,9,10],"Score":3})");
  t.game->Start();
  // The merge brings in revision 7 and the save made during Start raises it to 8, in memory and in
  // the preferences alike.
  EXPECT_EQ(t.save().revision, 8);
  EXPECT_EQ(json::parse(t.prefs->GetString("Save"))["revision"], 8);
  EXPECT_EQ(t.save().Resources, (std::vector<float>{5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(t.save().Score, 3);
}

TEST(DataMerge, RevisionDecides) {
  Fresh t;
  t.save().revision = 8;
  t.game->Data.Load(R"({"revision":8,"Energy":3})");
  EXPECT_EQ(t.save().Energy, 3);  // equal counts as newer
  t.game->Data.Load(R"({"revision":7,"Energy":1})");
  EXPECT_EQ(t.save().Energy, 3);
  EXPECT_EQ(t.save().revision, 8);
}

TEST(DataMerge, MissingMembersAndIgnoredOnes) {
  Fresh t;
  t.save().Resources[0] = 4;
  std::string before = t.save().UserId;
  t.game->Data.Load(R"({"revision":1,"Prestige":5,"UserId":"someone","Unknown":[1]})");
  EXPECT_EQ(t.save().Energy, 10);       // absent: a new record's value
  EXPECT_EQ(t.save().Resources[0], 4);  // absent array: untouched
  // Prestige and UserId are in the text and still keep the record's values; Load does not take
  // them over.
  EXPECT_EQ(t.save().Prestige, 1);
  EXPECT_EQ(t.save().UserId, before);
  EXPECT_NE(t.save().InitiateTime, DateTime{});  // stamped by the merge
}

TEST(DataMerge, NoMergeKeepsInitiateTime) {
  Fresh t;
  t.save().revision = 3;
  t.game->Data.Load(R"({"revision":2})");
  t.game->Data.Load("");
  EXPECT_EQ(t.save().InitiateTime, DateTime{});
}

TEST(DataMerge, ArraysCopyEntryByEntry) {
  Fresh t;
  t.save().Resources = {1, 1, 1, 1, 1, 1};
  t.save().Notifications = {"a"};
  t.game->Data.Load(
      R"({"revision":1,"Resources":[9,8],"BuildingLvls":[1,2,3,4,5,0,0,0,0,0,1,2,3,4,15,16],
          "Notifications":[],"Huntsmans":[{"Chests":2}],"Raids":[{"Rank":2,"Status":1}]})");
  EXPECT_EQ(t.save().Resources, (std::vector<float>{9, 8, 1, 1, 1, 1}));
  ASSERT_EQ(t.save().BuildingLvls.size(), 14u);  // longer stored arrays stop at the record's length
  // Index 13 holds the fourteenth stored entry, 4; the 15 and 16 after it are dropped.
  EXPECT_EQ(t.save().BuildingLvls[13], 4);
  EXPECT_EQ(t.save().Notifications, (std::vector<std::string>{"a"}));  // empty = absent
  ASSERT_EQ(t.save().Huntsmans.size(), 50u);
  EXPECT_EQ(t.save().Huntsmans[0].Chests, 2);
  ASSERT_EQ(t.save().Raids.size(), 1u);
  EXPECT_EQ(t.save().Raids[0].Status, Raid::Status_::InExpedition);
}

TEST(DataMerge, BrokenTextChangesNothing) {
  for (const char* text :
       {"not json", R"({"revision":9,"Energy":"ten"})", "[]", "{\"revision\":1"}) {
    Fresh t;
    // The whole text is compared, so a half-done merge would show, such as revision 9 kept from
    // the text whose Energy has the wrong type.
    std::string before = t.game->Data.ToText();
    t.game->Data.Load(text);
    EXPECT_EQ(t.game->Data.ToText(), before) << text;
    EXPECT_TRUE(t.capture.Contains(LogLevel::Error, "Save record not loaded")) << text;
  }
}

TEST(DataSave, RaisesRevisionAndStores) {
  Fresh t;
  t.game->Data.SaveData();
  t.game->Data.SaveData();
  EXPECT_EQ(t.save().revision, 2);
  // Equal texts mean the revision is raised before the record is stored.
  EXPECT_EQ(t.prefs->GetString("Save"), t.game->Data.ToText());
}

TEST(DataPause, PauseTimeIsPackedUtc) {
  Fresh t;
  EXPECT_EQ(t.game->Data.GetPauseTime(), DateTime{});
  DateTime when = *DateTime::ParseIso("2026-03-01T12:00:00Z");
  t.game->Data.SetPauseTime(when);
  // The packed value is the tick count plus 2 to the power of 62, which GetPauseTime must take off
  // again to return the same moment.
  EXPECT_EQ(t.save().PauseTime, when.Ticks + (int64_t{1} << 62));
  EXPECT_EQ(t.game->Data.GetPauseTime(), when);
}

}  // namespace
}  // namespace korvanne
