/*
 * Checks how a page of the day's board becomes the nine rival slots of the saved record, and when
 * the player's own score is reported, with a fake service in place of the network. A test sets the
 * fake's page, stored cloud record or success flags, boots the game, then runs frames, because
 * answers arrive as frames pass. Results are read from the saved record and from the loads,
 * reports and commits the fake kept. What the fake should answer during start-up must be set
 * before the boot.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/Save.h"
#include "online/Leaderboard.h"
#include "online/Online.h"
#include "online/OnlineGame.h"
#include "platform/Preferences.h"

namespace korvanne {
namespace {

using Leaderboards::Leaderboard;
using test::OnlineGame;

// A page entry carrying good metadata for its own score.
ScoreEntry Entry(GameManager& gm, const std::string& id, int rank, int64_t score) {
  auto& board = gm.Enemies_._leaderboard;
  // The score is written twice, as the entry's value and inside the metadata, and the two must
  // agree: an entry of 200 whose metadata says 199 is skipped as stale.
  return {id, score, rank, board.ToString({"name-" + id, "", score})};
}

// Boots signed in with an empty cloud game and lets the start-up chain finish.
struct SignedIn : ::testing::Test {
  SignedIn() : fake(g.Use<FakeGameServices>()) {}
  void BootWith(std::vector<ScoreEntry> page) {
    // Building a page needs the game's board to encode metadata, so the game may already exist
    // here; it is made only when nobody has done so.
    if (!g.game) g.Make();
    fake.Page = std::move(page);
    g.Boot();
    g.Frames(10);
  }
  std::vector<ScoreEntry> PageAround(int firstRank, int count, int playerRank) {
    if (!g.game) g.Make();
    std::vector<ScoreEntry> page;
    for (int r = firstRank; r < firstRank + count; ++r) {
      // A playerRank outside the range, such as -1, matches no row and gives a page without the
      // player.
      std::string id = r == playerRank ? fake.Id : "rival-" + std::to_string(r);
      // Scores fall by 10 per rank, so rank 29 holds 10000 - 290 = 9710 and a rival's rank can be
      // told from its score.
      page.push_back(Entry(*g.game, id, r, 10000 - r * 10));
    }
    return page;
  }
  // Must stay declared before fake: members are built in declaration order, and fake refers to the
  // service created inside g.
  OnlineGame g;
  FakeGameServices& fake;
};

TEST(Rivals, FreshStartWithoutSignInKeepsTheDefaults) {
  OnlineGame g;  // no services: offline
  g.Boot();
  g.Frames(5);
  const auto& list = g.save().Enemies;
  ASSERT_EQ(list.size(), 9u);
  const char* names[] = {"TheDestroyer", "XxXWolfXxX", "BigLloyd", "|SPQR|", "William14",
                         "User745",      "AngryFish",  "Fasesi",   "Chor_X"};
  // These are offsets from the player's score, here 0, cut off at zero. Slot 8 is 1450 above, so a
  // score of 200 gives 1650; slot 2 is 150 below, giving 50 there but 0 here.
  const int64_t scores[] = {0, 0, 0, 100, 350, 500, 850, 1100, 1450};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(list[i], (Enemy{"", names[i], scores[i], ""}));
  }
  EXPECT_TRUE(g.game->Enemies_.IsDefaultExist());
  EXPECT_FALSE(g.game->GameServicesManager.IsAuthenticated());
  EXPECT_FALSE(g.game->Enemies_._leaderboard.Loading());
  // Defaults around a score never go below zero.
  auto around = Enemies::BuildEmpty(200);
  EXPECT_EQ(around[0].Score, 0);
  EXPECT_EQ(around[2].Score, 50);
  EXPECT_EQ(around[8].Score, 1650);
}

TEST_F(SignedIn, APageWithThePlayerFillsAllNineSlotsWorstFirst) {
  g.Make();
  // Ranks 20 to 29 with the player at 25 leave exactly nine others, one for each slot.
  BootWith(PageAround(20, 10, 25));
  ASSERT_EQ(fake.Loads.size(), 1u);  // the refresh after the fill was refused: one load
  EXPECT_EQ(fake.Loads[0].RowCount, 10);
  EXPECT_EQ(fake.Loads[0].Start, LeaderboardStart::PlayerCentered);
  EXPECT_EQ(fake.Loads[0].TimeSpan, LeaderboardTimeSpan::Daily);
  EXPECT_EQ(fake.Loads[0].Collection, LeaderboardCollection::Public);
  EXPECT_EQ(fake.Loads[0].BoardId, "leaderboard_influence");
  const auto& list = g.save().Enemies;
  EXPECT_EQ(list[0].UserId, "rival-29");  // worst-placed
  EXPECT_EQ(list[0].Name, "name-rival-29");
  EXPECT_EQ(list[0].Score, 10000 - 290);
  EXPECT_EQ(list[8].UserId, "rival-20");  // best-placed
  EXPECT_FALSE(g.game->Enemies_.IsDefaultExist());
  for (const auto& e : list) EXPECT_NE(e.UserId, fake.Id);
  // The fill saved the record, and the save went to the cloud.
  ASSERT_FALSE(fake.Commits.empty());
  EXPECT_EQ(std::string(fake.Commits.back().begin(), fake.Commits.back().end()),
            g.prefs->GetString("Save"));
}

TEST_F(SignedIn, WithoutThePlayerTheBestPlacedIsLeftOut) {
  g.Make();
  // Ten strangers compete for nine slots, so rank 1 drops out and ranks 10 to 2 fill slots 0 to 8.
  BootWith(PageAround(1, 10, -1));
  const auto& list = g.save().Enemies;
  EXPECT_EQ(list[0].UserId, "rival-10");
  EXPECT_EQ(list[8].UserId, "rival-2");
  for (const auto& e : list) EXPECT_NE(e.UserId, "rival-1");
}

TEST_F(SignedIn, KnownRivalsAreNotAddedTwiceAndBadEntriesAreSkipped) {
  g.Make();
  auto& gm = *g.game;
  std::vector<ScoreEntry> page = {
      Entry(gm, "known", 1, 500),
      Entry(gm, "fresh", 2, 400),
      {"no-metadata", 300, 3, std::nullopt},
      {"garbage", 250, 4, std::string("not base64 at all")},
      {"stale", 200, 5, gm.Enemies_._leaderboard.ToString({"Stale", "", 199})},
  };
  fake.Page = page;
  // Started by hand rather than through BootWith, so that slot 3 can hold a known rival before the
  // frames bring the page in.
  gm.Start();
  gm.OnApplicationPause(false);
  g.save().Enemies[3] = {"known", "Old name", 1, ""};
  g.Frames(10);
  const auto& list = g.save().Enemies;
  int known = 0;
  for (const auto& e : list) known += e.UserId == "known";
  EXPECT_EQ(known, 1);
  EXPECT_EQ(list[0].UserId, "fresh");
  // Only one new rival was usable, so the next slot keeps its default, recognised by the empty id.
  EXPECT_EQ(list[1].UserId, "");
  auto places = gm.Enemies_._leaderboard.Places();
  // The known rival still counts as a place; it is held back only when the slots are filled.
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[0].Value, 1);
  EXPECT_EQ(test::ErrorLines(g.capture, "Error: "), 1u);  // only the undecodable one logs
}

TEST_F(SignedIn, RefreshTakesNamesAndIconsAndScoresOnlyWhenAsked) {
  g.Make();
  BootWith(PageAround(1, 10, 5));
  auto& gm = *g.game;
  auto& board = gm.Enemies_._leaderboard;
  fake.Page = {{"rival-1", 9999, 1, board.ToString({"Renamed", "star", 9999})},
               {"stranger", 9000, 2, board.ToString({"Who", "", 9000})}};
  // Slot 8 holds rank 1 with 9990, so the 9999 on the new page shows whether the score was taken.
  int64_t before = g.save().Enemies[8].Score;
  gm.Enemies_.RefreshEnemies(false);
  g.Frames(3);
  EXPECT_EQ(g.save().Enemies[8].Name, "Renamed");
  EXPECT_EQ(g.save().Enemies[8].Icon, "star");
  EXPECT_EQ(g.save().Enemies[8].Score, before);
  gm.Enemies_.RefreshEnemies(true);
  g.Frames(3);
  EXPECT_EQ(g.save().Enemies[8].Score, 9999);
  // A refresh updates rivals already in the slots and never brings in a new one.
  for (const auto& e : g.save().Enemies) EXPECT_NE(e.UserId, "stranger");
}

TEST_F(SignedIn, OnlyTheNewestWaitingReportSurvives) {
  BootWith({});
  auto& board = g.game->Enemies_._leaderboard;
  // Drops whatever the boot reported, so the counts below cover only these three calls.
  fake.Reports.clear();
  // The first report leaves at once; 2 waits behind it and is replaced by 3, which goes out after
  // the answer.
  board.SetPoints("P", "", 1);
  board.SetPoints("P", "", 2);
  board.SetPoints("P", "", 3);
  ASSERT_EQ(fake.Reports.size(), 1u);
  EXPECT_EQ(fake.Reports[0].Score, 1);
  g.Frames(1);
  ASSERT_EQ(fake.Reports.size(), 2u);
  EXPECT_EQ(fake.Reports[1].Score, 3);
  EXPECT_EQ(board.FromString(fake.Reports[1].Metadata), Leaderboard::Metadata("P", "", 3));
  g.Frames(3);
  EXPECT_EQ(fake.Reports.size(), 2u);
  EXPECT_FALSE(board.IsScoresReporting());
}

TEST_F(SignedIn, AFailedLoadEmptiesThePlacesForGood) {
  fake.LoadSucceeds = false;
  BootWith(PageAround(1, 10, 5));
  auto& gm = *g.game;
  auto& board = gm.Enemies_._leaderboard;
  EXPECT_TRUE(board.LoadFailed());
  EXPECT_FALSE(board.IsLoaded());
  EXPECT_TRUE(gm.Enemies_.IsDefaultExist());
  fake.LoadSucceeds = true;
  bool called = false;
  EXPECT_TRUE(board.Load([&] { called = true; }));
  EXPECT_FALSE(board.Load([] {}));  // one load at a time
  g.Frames(1);
  EXPECT_TRUE(called);
  EXPECT_TRUE(board.IsLoaded());
  // The second load succeeds with ten entries on offer, yet the places stay empty after the
  // earlier failure.
  EXPECT_TRUE(board.Places().empty());
}

// The record's cloud take-over reports the score, signed in, with the player's name.
TEST_F(SignedIn, ACloudRecordThatWinsReportsItsScoreOnce) {
  fake.Name = "Alice";
  fake.Stored = [] {
    std::string text = R"({"revision":5,"Score":777})";
    return std::vector<uint8_t>(text.begin(), text.end());
  }();
  BootWith({});
  EXPECT_EQ(g.save().Score, 777);
  std::vector<FakeGameServices::Report> signedIn;
  // Reports made before sign-in are left out of the count.
  for (const auto& r : fake.Reports)
    if (r.SignedIn) signedIn.push_back(r);
  ASSERT_EQ(signedIn.size(), 1u);
  EXPECT_EQ(signedIn[0].Score, 777);
  EXPECT_EQ(g.game->Enemies_._leaderboard.FromString(signedIn[0].Metadata),
            Leaderboard::Metadata("Alice", "", 777));
}

// A lone device's record beats its older cloud copy: its own score still reaches today's
// board, once, however often the game saves.
TEST_F(SignedIn, ACloudRecordThatLosesLeavesTheLocalScoreReportedOnce) {
  // The revision decides, not the score: 9 beats 3 although the cloud copy has 999 points against
  // 50.
  std::string local = R"({"revision":9,"Score":50})";
  g.prefs->SetString("Save", local);
  std::string cloud = R"({"revision":3,"Score":999})";
  fake.Stored.assign(cloud.begin(), cloud.end());
  BootWith({});
  EXPECT_EQ(g.save().Score, 50);
  auto signedIn = [&] {
    std::vector<int64_t> scores;
    for (const auto& r : fake.Reports)
      if (r.SignedIn) scores.push_back(r.Score);
    return scores;
  };
  EXPECT_EQ(signedIn(), std::vector<int64_t>{50});
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_EQ(signedIn(), std::vector<int64_t>{50});
  // A better score is saved: it goes out with the save; a refused report is tried again at
  // the next save.
  fake.ReportSucceeds = false;
  g.save().Score = 80;
  g.game->Data.SaveData();
  g.Frames(2);
  fake.ReportSucceeds = true;
  g.game->Data.SaveData();
  g.Frames(2);
  // The refused attempt is listed too, so 80 appears twice: once refused, once accepted.
  EXPECT_EQ(signedIn(), (std::vector<int64_t>{50, 80, 80}));
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_EQ(signedIn().size(), 3u);
}

// The day's board starts empty at midnight (UTC): the first save of the new day reports again.
TEST_F(SignedIn, ANewDayReportsTheSameScoreAgain) {
  g.prefs->SetString("Save", R"({"revision":9,"Score":50})");
  BootWith({});
  auto count = [&] {
    return std::count_if(fake.Reports.begin(), fake.Reports.end(),
                         [](const auto& r) { return r.SignedIn && r.Score == 50; });
  };
  ASSERT_EQ(count(), 1);
  // A full 24 hours changes the UTC date whatever time the clock started at.
  g.clock.Advance(24 * 3600.0);
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_EQ(count(), 2);
}

}  // namespace
}  // namespace korvanne
