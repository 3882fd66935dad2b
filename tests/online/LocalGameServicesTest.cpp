/*
 * Checks the game services that keep saves and score boards as files in a shared directory, from
 * choosing the implementation up to two whole games playing side by side. Requests are answered
 * through callbacks that run inside Poll, so a test makes a request, polls, and only then looks at
 * what the callback stored. Players are separate service objects on one directory, and see each
 * other only through the files there. A fake clock fixes the UTC day that the daily board depends
 * on, and a log capture shows which error was reported. Several tests write damaged, oversized or
 * special files first, then check both the answer and what is left on disk.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/OnlineGame.h"
#include "platform/BuildSettings.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/HttpGameServices.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "record/Data.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;
using Status = SavedGameRequestStatus;
using test::OnlineGame;
using test::TempDir;

// The fixture's services hold on to the directory, clock and log, so they are declared last and
// destroyed first.
struct Local : ::testing::Test {
  Local() { capture.Attach(log); }
  // Signs in a further player on the shared directory. The returned reference stays valid while
  // more players are added, because the vector owns pointers: growing it moves those, not the
  // services.
  LocalGameServices& Make(const std::string& name, const std::string& id) {
    services.push_back(std::make_unique<LocalGameServices>(dir.path, name, id, clock, log));
    auto& s = *services.back();
    bool ok = false;
    s.Authenticate([&](bool success) { ok = success; });
    s.Poll();
    EXPECT_TRUE(ok);
    return s;
  }
  // Expects success even for a score below the player's best: such a report is accepted, though
  // the board does not change.
  void Report(LocalGameServices& s, int64_t score, const std::string& meta = "m") {
    bool ok = false;
    s.ReportScore(score, "board", meta, [&](bool success) { ok = success; });
    s.Poll();
    EXPECT_TRUE(ok);
  }
  // The callback writes to locals by reference, which works because Poll runs it before this
  // function returns.
  std::vector<ScoreEntry> Page(LocalGameServices& s) {
    std::vector<ScoreEntry> page;
    bool ok = false;
    s.LoadScores({"board"}, [&](bool success, std::vector<ScoreEntry> e) {
      ok = success;
      page = std::move(e);
    });
    s.Poll();
    EXPECT_TRUE(ok);
    return page;
  }
  TempDir dir;
  FakeClock clock{*DateTime::ParseIso("2026-01-01T08:00:00Z")};
  Log log;
  LogCapture capture;
  std::vector<std::unique_ptr<LocalGameServices>> services;
};

TEST(GameServicesChoice, OfflineUnlessACloudDirectoryIsGiven) {
  FakeClock clock;
  Log log;
  BuildSettings settings;
  auto offline = CreateGameServices(GameServicesConfigFrom(&settings, {}), clock, log);
  ASSERT_TRUE(dynamic_cast<OfflineGameServices*>(offline.get()));
  // The two start values are the opposite of what is expected, so a callback that never ran cannot
  // pass for a failed sign-in.
  bool answered = false, ok = true;
  offline->Authenticate([&](bool s) {
    answered = true;
    ok = s;
  });
  EXPECT_FALSE(answered);  // never in the same frame
  offline->Poll();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ok);

  // The settings alone are enough to choose the directory, while a command line flag replaces the
  // setting for the same value.
  settings.Set("GameServices.CloudDir", "/from/settings");
  settings.Set("GameServices.PlayerId", "settings-id");
  auto config = GameServicesConfigFrom(&settings, {{"player-id", "flag-id"}});
  EXPECT_EQ(config.CloudDir, "/from/settings");
  EXPECT_EQ(config.PlayerId, "flag-id");  // the flag wins
  EXPECT_TRUE(dynamic_cast<LocalGameServices*>(CreateGameServices(config, clock, log).get()));

  // A service URL wins over the folder; the name given is the one rivals see there, and a name
  // that cannot be one is refused with a clear line.
  MemoryPreferences prefs;
  LogCapture capture;
  capture.Attach(log);
  // The settings still name a cloud directory here, so this configuration carries both a folder
  // and a URL.
  config = GameServicesConfigFrom(&settings,
                                  {{"services", "http://127.0.0.1:9"}, {"player-name", "Ängla"}});
  auto online = CreateGameServices(config, clock, log, &prefs);
  ASSERT_TRUE(dynamic_cast<HttpGameServices*>(online.get()));
  EXPECT_EQ(prefs.GetString(HttpGameServices::NameKey), "Ängla");
  // One character over the limit of 32. The bad name and the bad URL go into the same call, so
  // both errors must be logged, and the name stored before must survive.
  config.PlayerName = std::string(33, 'x');
  config.Url = "ftp://nowhere";
  CreateGameServices(config, clock, log, &prefs);
  EXPECT_EQ(prefs.GetString(HttpGameServices::NameKey), "Ängla");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "The player name must be 1 to 32 characters"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not http://HOST:PORT"));
}

TEST_F(Local, SignInNeedsAPlayerId) {
  // Built directly, because Make expects the sign-in to succeed.
  LocalGameServices s(dir.path, "Nameless", "", clock, log);
  bool ok = true;
  s.Authenticate([&](bool success) { ok = success; });
  s.Poll();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(s.IsAuthenticated());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "no player id"));
  // Starts as Success, so the check below passes only if the callback ran and delivered the error.
  Status st = Status::Success;
  s.OpenWithAutomaticConflictResolution("Save", DataSource::ReadNetworkOnly,
                                        ConflictResolutionStrategy::UseMostRecentlySaved,
                                        [&](Status x, auto) { st = x; });
  s.Poll();
  EXPECT_EQ(st, Status::AuthenticationError);
}

TEST_F(Local, SavedGamesRoundTripAtomically) {
  auto& s = Make("A", "a");
  // Opening a save that was never written still succeeds and yields metadata; a commit needs that
  // metadata as its starting point.
  std::optional<SavedGameMetadata> d;
  s.OpenWithAutomaticConflictResolution("Save", DataSource::ReadNetworkOnly,
                                        ConflictResolutionStrategy::UseMostRecentlySaved,
                                        [&](Status st, auto m) {
                                          EXPECT_EQ(st, Status::Success);
                                          d = m;
                                        });
  s.Poll();
  ASSERT_TRUE(d);
  // Starts with one byte, so an empty result proves that the read delivered it.
  std::vector<uint8_t> got{1};
  s.ReadBinaryData(*d, [&](Status st, std::vector<uint8_t> b) {
    EXPECT_EQ(st, Status::Success);
    got = std::move(b);
  });
  s.Poll();
  EXPECT_TRUE(got.empty());  // nothing saved yet: zero bytes

  // A zero byte would cut a C string short and 0xff is never valid UTF-8, so the round trip holds
  // only if the data is treated as raw bytes.
  std::vector<uint8_t> bytes = {'{', '}', 0, 0xff};
  std::optional<SavedGameMetadata> next;
  s.CommitUpdate(*d, {}, bytes, [&](Status st, auto m) {
    EXPECT_EQ(st, Status::Success);
    next = m;
  });
  s.Poll();
  ASSERT_TRUE(next);
  // Reads through the metadata that the commit returned, not through the one from the first open.
  s.ReadBinaryData(*next, [&](Status, std::vector<uint8_t> b) { got = std::move(b); });
  s.Poll();
  EXPECT_EQ(got, bytes);
  for (const auto& e : fs::directory_iterator(fs::path(s.SavedGamePath("Save")).parent_path()))
    EXPECT_EQ(e.path().filename(), "Save");  // no temporary file left behind

  // A name is never a way out of the directory.
  Status st = Status::Success;
  s.OpenWithAutomaticConflictResolution("../escape", DataSource::ReadNetworkOnly,
                                        ConflictResolutionStrategy::UseMostRecentlySaved,
                                        [&](Status x, auto) { st = x; });
  s.Poll();
  EXPECT_EQ(st, Status::BadInputError);
}

TEST_F(Local, TheBoardKeepsEachPlayersBestOfTheDay) {
  auto& a = Make("A", "a");
  auto& b = Make("B", "b");
  // The 50 must replace neither the 100 nor its metadata, so the entry still says "first". B's
  // equal score gives a second entry, also at rank 1.
  Report(a, 100, "first");
  Report(a, 50, "lower");
  Report(b, 100, "tie");
  auto page = Page(a);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].UserId, "a");
  EXPECT_EQ(page[0].Value, 100);
  EXPECT_EQ(page[0].Metadata, "first");
  EXPECT_EQ(page[0].Rank, 1);
  EXPECT_EQ(page[1].Rank, 1);  // equal scores share a rank
  // A higher score replaces the player's entry together with its metadata, and B sees it through
  // the shared file.
  Report(a, 150, "better");
  EXPECT_EQ(Page(b)[0].Metadata, "better");

  // A new UTC day starts an empty daily board; the old day stays on file.
  clock.Advance(24 * 3600);
  EXPECT_TRUE(Page(a).empty());
  Report(b, 7);
  page = Page(a);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].UserId, "b");
  // Asks for the first day by date: A and B each have one entry there, whatever the clock says
  // now.
  EXPECT_EQ(a.DayEntries("board", "2026-01-01")->size(), 2u);
}

TEST_F(Local, ThePageIsTenEntriesCentredOnThePlayer) {
  // Player i scores 1000 - i, so p1 leads with 999, p30 is last with 970, and a player's number is
  // also the expected rank.
  for (int i = 1; i <= 30; ++i) Report(Make("P", "p" + std::to_string(i)), 1000 - i);
  auto ranksFor = [&](int player) {
    auto page = Page(*services[player - 1]);
    std::vector<int> ranks;
    for (const auto& e : page) ranks.push_back(e.Rank);
    return ranks;
  };
  // Five entries above the player and four below: 15 gives 10 to 19. Near an end the window shifts
  // instead of shrinking, so 2 gets 1 to 10, and 29 gets 21 to 30 because 24 to 33 would run past
  // the last entry.
  EXPECT_EQ(ranksFor(15), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(ranksFor(2), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(ranksFor(29), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
  // A player without a score today sees the top of the board.
  EXPECT_EQ(Page(Make("Q", "newcomer"))[0].Rank, 1);
}

TEST_F(Local, ABrokenBoardFileIsReportedAndKept) {
  auto& a = Make("A", "a");
  Report(a, 10);
  { std::ofstream(a.BoardFilePath()) << "{\"boards\": ["; }
  // Loading only reports the broken file; moving it aside is left to the next write.
  bool ok = true;
  a.LoadScores({"board"}, [&](bool success, auto) { ok = success; });
  a.Poll();
  EXPECT_FALSE(ok);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not a leaderboard file"));
  // The next report keeps the broken file aside and starts over.
  Report(a, 20);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved aside"));
  // Only the new 20 is on the board, since nothing is recovered from the truncated file.
  ASSERT_EQ(Page(a).size(), 1u);
  int broken = 0;
  for (const auto& e : fs::directory_iterator(dir.path))
    broken += e.path().filename().string().find("leaderboards.json.broken.") == 0;
  EXPECT_EQ(broken, 1);
}

TEST_F(Local, BadRowsAreSkippedWithOneError) {
  auto& a = Make("A", "a");
  {
    // One of the seven rows is usable. The others have a score given as text, a day that is no
    // date, an empty player, a player already listed for that day, a score of 2^64 - 1 that does
    // not fit in int64_t, and a bare number instead of an object.
    std::ofstream(a.BoardFilePath()) << R"({"boards":{"board":[
      {"player":"good","day":"2026-01-01","score":5,"metadata":"x"},
      {"player":"text-score","day":"2026-01-01","score":"5"},
      {"player":"bad-day","day":"../../etc","score":5},
      {"player":"","day":"2026-01-01","score":5},
      {"player":"good","day":"2026-01-01","score":9},
      {"player":"huge","day":"2026-01-01","score":18446744073709551615},
      7
    ]}})";
  }
  auto page = Page(a);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].UserId, "good");
  // The count of six sits in a single line, so a badly damaged file cannot flood the log.
  EXPECT_EQ(test::ErrorLines(capture, "Leaderboard file"), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "6 bad entries skipped"));
}

// Two profiles (own preferences, own player) on one cloud directory.
struct Profile {
  std::string name, id;
  std::unique_ptr<IPreferences> prefs = std::make_unique<MemoryPreferences>();
};

// Runs one whole session for a profile. Every session starts at the same fixed time, so all scores
// fall on the same board day. The preferences move into the game and come back from Quit; without
// that last step the profile's next session would be handed a null pointer.
void Play(Profile& p, const std::string& dir, const std::function<void(OnlineGame&)>& during = {}) {
  OnlineGame g(*DateTime::ParseIso("2026-01-01T08:00:00Z"), std::move(p.prefs));
  g.UseLocal(dir, p.name, p.id);
  g.Boot();
  g.Frames(20);
  if (during) during(g);
  g.game->OnApplicationPause(true);
  g.Frames(5);
  p.prefs = g.Quit();
}

TEST(TwoProfiles, KeepTheirOwnRecordsAndSeeEachOtherAsRivals) {
  TempDir dir;
  Profile a{"Alice", "alice-id"}, b{"Bob", "bob-id"};
  Play(a, dir.path, [](OnlineGame& g) {
    g.game->Data.SetScore(300);  // reported to the shared board
    g.save().Resources[0] = 42;
    for (int i = 0; i < 3; ++i) g.game->Data.SaveData();
  });
  // Bob starts fresh on the same folder: Alice's village is not his, nor is her tutorial done.
  Play(b, dir.path, [](OnlineGame& g) {
    EXPECT_NE(g.save().Score, 300);
    EXPECT_NE(g.save().Resources[0], 42);
    g.save().Resources[0] = 7;
    g.game->Data.SaveData();
  });
  // Alice's second session comes after Bob has saved on the same folder, so the 42 also shows that
  // his save did not overwrite hers.
  Play(a, dir.path, [](OnlineGame& g) { EXPECT_EQ(g.save().Resources[0], 42); });
  Play(b, dir.path, [](OnlineGame& g) {
    EXPECT_EQ(g.save().Resources[0], 7);
    // The flag is needed because the loop checks nothing when the enemy list is empty or lacks
    // Alice.
    bool seen = false;
    for (const auto& e : g.save().Enemies)
      if (e.UserId == "alice-id") {
        seen = true;
        EXPECT_EQ(e.Name, "Alice");
        EXPECT_EQ(e.Score, 300);
      }
    EXPECT_TRUE(seen);
    for (const auto& e : g.save().Enemies) EXPECT_NE(e.UserId, "bob-id");
  });
}

// A board file of many players: past the size limit it is left alone, never replaced by one
// holding only this player; below it, each day keeps its best entries, written compact.
TEST_F(Local, ABoardTooLargeIsKeptAndEachDayKeepsItsBest) {
  auto& a = Make("A", "a");
  // Player pN scores N, and the metadata alone takes 200 bytes a row, so 40000 rows come to over
  // 8,000,000 bytes. An indent of 1 spreads the text over many lines.
  auto board = [](size_t players, int indent) {
    nlohmann::json rows = nlohmann::json::array();
    for (size_t i = 0; i < players; ++i)
      rows.push_back({{"player", "p" + std::to_string(i)},
                      {"day", "2026-01-01"},
                      {"score", static_cast<int64_t>(i)},
                      {"metadata", std::string(200, 'm')}});
    return nlohmann::json{{"boards", {{"board", rows}}}}.dump(indent);
  };
  const std::string large = board(40000, 1);
  // Guards the test itself: if the limit were raised above this size, the refusal below would no
  // longer be tested.
  ASSERT_GT(large.size(), LocalGameServices::MaxBoardFileBytes);
  { std::ofstream(a.BoardFilePath()) << large; }
  bool ok = true;
  a.ReportScore(5, "board", "m", [&](bool success) { ok = success; });
  a.Poll();
  EXPECT_FALSE(ok);
  EXPECT_EQ(fs::file_size(a.BoardFilePath()), large.size());
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "moved aside"));

  { std::ofstream(a.BoardFilePath()) << board(LocalGameServices::MaxEntriesPerDay + 100, 1); }
  // The file holds scores 0 to MaxEntriesPerDay + 99. This report makes the day 101 entries too
  // long, so 0 to 100 are dropped and 101 is the lowest left.
  Report(a, 1'000'000);
  auto day = a.DayEntries("board");
  ASSERT_TRUE(day);
  ASSERT_EQ(day->size(), LocalGameServices::MaxEntriesPerDay);
  EXPECT_EQ(day->front().UserId, "a");
  // The lowest scores went; the best stayed.
  EXPECT_EQ(day->back().Value, 101);
  // The planted file was indented, so text without line breaks shows that the report rewrote it in
  // compact form.
  std::ifstream in(a.BoardFilePath());
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written.find('\n'), std::string::npos);
  EXPECT_EQ(written.find('\t'), std::string::npos);
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

// Cloud files are outside input: a pipe or a link where a file should be is refused at once.
TEST_F(Local, PipesAndLinksInTheCloudDirectoryAreRefusedWithoutWaiting) {
  auto& s = Make("Ann", "ann");
  // Opening a pipe for reading normally waits for a writer. None exists here, so a plain open
  // would hang the test rather than fail it.
  ASSERT_EQ(::mkfifo((s.SavedGamePath("Save")).c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir.path + "/leaderboards.json").c_str(), 0644), 0);
  Status status = Status::Success;
  // The metadata is made by hand, so the read itself has to deal with the pipe, without an open
  // request before it.
  s.ReadBinaryData({"Save", 0}, [&](Status st, std::vector<uint8_t>) { status = st; });
  s.Poll();
  EXPECT_EQ(status, Status::BadInputError);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a regular file"));
  bool loaded = true;
  s.LoadScores({"board"}, [&](bool ok, std::vector<ScoreEntry>) { loaded = ok; });
  s.Poll();
  EXPECT_FALSE(loaded);

  // The lock file never follows a link out of the directory.
  TempDir outside;
  const std::string victim = outside.path + "/victim";
  { std::ofstream(victim) << "keep"; }
  ASSERT_EQ(::symlink(victim.c_str(), (dir.path + "/.lock").c_str()), 0);
  Status commit = Status::Success;
  // Uses another save name, as "Save" is a pipe by now: the failure must come from the lock.
  // Without the lock nothing may be written, so no file for "Other" appears.
  s.CommitUpdate({"Other", 0}, {}, {'x'},
                 [&](Status st, std::optional<SavedGameMetadata>) { commit = st; });
  s.Poll();
  EXPECT_EQ(commit, Status::InternalError);
  EXPECT_FALSE(fs::exists(s.SavedGamePath("Other")));
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "keep");
}

TEST_F(Local, ADamagedByteCostsOnlyItsEntry) {
  auto& s = Make("Ann", "ann");
  {
    // The byte 0xff is never valid in UTF-8, and 0xc3 needs a continuation byte but is followed by
    // a quote. Either would make a strict parse reject the whole document, yet only the two rows
    // holding them are lost, whether the damage is in the player or in the metadata.
    std::ofstream f(dir.path + "/leaderboards.json", std::ios::binary);
    f << R"({"boards":{"board":[{"player":"b)" << '\xff'
      << R"(","day":"2026-01-01","score":9,"metadata":"m"},)"
      << R"({"player":"c","day":"2026-01-01","score":7,"metadata":"m)" << '\xc3'
      << R"("},{"player":"d","day":"2026-01-01","score":5,"metadata":"m"}]}})";
  }
  auto page = Page(s);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0].UserId, "d");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "2 bad entries skipped"));
}

TEST_F(Local, NumbersBeyondAnyRangeAreBadInputNotACrash) {
  auto& s = Make("Ann", "ann");
  { std::ofstream(dir.path + "/leaderboards.json") << R"({"boards":{"board":[{"score":1e400}]}})"; }
  // 1e400 is valid JSON but exceeds the largest double, about 1.8e308. The nlohmann parser reports
  // this as out_of_range, not as a parse_error, so handling only the latter would let the
  // exception escape. The whole file is refused, not just the row.
  bool loaded = true;
  s.LoadScores({"board"}, [&](bool ok, std::vector<ScoreEntry>) { loaded = ok; });
  s.Poll();
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not a leaderboard file"));

  TempDir settingsDir;
  const std::string file = settingsDir.path + "/settings.json";
  { std::ofstream(file) << R"({"Store.Link":"x","n":1e400})"; }
  auto settings = BuildSettings::FromFile(file, log);
  // The link is well formed and comes before the bad number, yet it is not kept: settings are
  // taken from a file as a whole or not at all.
  EXPECT_FALSE(settings.Find("Store.Link"));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "could not be read"));
  ASSERT_EQ(::mkfifo((settingsDir.path + "/fifo.json").c_str(), 0644), 0);
  BuildSettings::FromFile(settingsDir.path + "/fifo.json", log);  // returns at once
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "not a regular file"));
}

}  // namespace
}  // namespace korvanne
