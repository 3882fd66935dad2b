/*
 * Follows the save record to and from a fake cloud service that answers in later frames. At
 * start-up the game signs in, opens the cloud save, reads it and then asks for the rivals' scores.
 * The descriptor from that open is kept in currentMetadata and used by later writes, until a
 * failed commit drops it. Faults are set on the fake before the step they should hit, and its
 * counters show how far the chain went.
 */
#include <gtest/gtest.h>

#include "online/Online.h"
#include "online/OnlineGame.h"
#include "platform/Preferences.h"
#include "record/Data.h"

namespace korvanne {
namespace {

using test::OnlineGame;
using Status = SavedGameRequestStatus;

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(CloudSave, NobodySignedInReadsAtOnceAndWritesNothing) {
  OnlineGame g;
  auto& fake = g.Use<FakeGameServices>();
  fake.SignInSucceeds = false;
  g.Boot();
  g.Frames(5);
  auto& gsm = g.game->GameServicesManager;
  EXPECT_FALSE(gsm.IsAuthenticated());
  bool called = false;
  gsm.ReadSaveData("Save", [&](Status s, const std::vector<uint8_t>* bytes) {
    called = true;
    EXPECT_EQ(s, Status::AuthenticationError);
    EXPECT_EQ(bytes, nullptr);
  });
  EXPECT_TRUE(called);  // at once, not in a later frame
  gsm.WriteSaveData(Bytes("{}"));
  // A save with nobody signed in must not even try to open the cloud file, so Opens stays 0.
  g.game->Data.SaveData();
  g.Frames(3);
  EXPECT_EQ(fake.Opens, 0);
  EXPECT_TRUE(fake.Commits.empty());
}

TEST(CloudSave, TheFirstSaveCommitsThroughTheReadsDescriptor) {
  OnlineGame g;
  auto& fake = g.Use<FakeGameServices>();
  fake.LoadSucceeds = false;  // no rival fill: the test's save is the first one
  g.Boot();
  g.Frames(5);
  EXPECT_EQ(fake.Opens, 1);
  EXPECT_EQ(fake.OpenedNames[0], "Save");
  EXPECT_EQ(fake.LastSource, DataSource::ReadNetworkOnly);
  EXPECT_EQ(fake.LastStrategy, ConflictResolutionStrategy::UseMostRecentlySaved);
  ASSERT_TRUE(fake.Commits.empty());
  g.game->Data.SaveData();
  g.Frames(2);
  // Still the single open made by the start-up read: the write reused its descriptor.
  EXPECT_EQ(fake.Opens, 1);
  ASSERT_EQ(fake.Commits.size(), 1u);
  // The bytes are the record's JSON, as stored locally.
  EXPECT_EQ(std::string(fake.Commits[0].begin(), fake.Commits[0].end()),
            g.prefs->GetString("Save"));
  g.game->GameServicesManager.WriteSaveData({});  // empty: never written
  g.Frames(2);
  EXPECT_EQ(fake.Commits.size(), 1u);
}

TEST(CloudSave, AFailedOpenOnWritingLogsItsStatusAndCommitsNothing) {
  OnlineGame g;
  auto& fake = g.Use<FakeGameServices>();
  // Set before the boot so that the read's open fails too. No descriptor is left, and the save has
  // to open the file itself.
  fake.OpenStatus = Status::TimeoutError;
  g.Boot();
  g.Frames(5);
  EXPECT_TRUE(fake.Loads.empty());  // the read's open failed: the start-up chain ended there
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_TRUE(g.capture.Contains(LogLevel::Info, "Cloud data write status: TimeoutError"));
  EXPECT_TRUE(fake.Commits.empty());
  // The next save tries again.
  fake.OpenStatus = Status::Success;
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_TRUE(g.capture.Contains(LogLevel::Info, "Cloud data write status: Success"));
  EXPECT_EQ(fake.Commits.size(), 1u);
}

TEST(CloudSave, AFailedCommitMakesTheNextWriteOpenAgain) {
  OnlineGame g;
  auto& fake = g.Use<FakeGameServices>();
  fake.LoadSucceeds = false;
  g.Boot();
  g.Frames(5);
  fake.CommitStatus = Status::InternalError;
  g.game->Data.SaveData();
  g.Frames(2);
  EXPECT_FALSE(g.game->GameServicesManager.currentMetadata);
  fake.CommitStatus = Status::Success;
  g.game->Data.SaveData();
  g.Frames(2);
  // One open at start-up and one for the second save, because the failed commit dropped the
  // descriptor. Commits counts attempts, so the failed one is among the 2.
  EXPECT_EQ(fake.Opens, 2);
  EXPECT_EQ(fake.Commits.size(), 2u);
  EXPECT_TRUE(g.game->GameServicesManager.currentMetadata);
}

TEST(CloudSave, AHostileCloudRecordChangesNothing) {
  std::string big(1024 * 1024 + 100, ' ');
  // The 15 characters replace 16 spaces, leaving 1048675 bytes, still over 1 MiB. The text is
  // valid JSON padded with spaces, so its size is the reason for the refusal.
  big.replace(0, 16, R"({"revision":99})");
  std::string manyRaids = R"({"revision":99,"Raids":[)";
  // 1500 empty raids take about 4.5 KB, far below the size limit, so the length of the list is
  // what must be caught.
  for (int i = 0; i < 1500; ++i) manyRaids += (i ? ",{}" : "{}");
  manyRaids += "]}";
  const std::pair<const char*, std::string> cases[] = {
      {"larger than 1 MiB", big},
      {"wrong type", R"({"revision":99,"Energy":"lots"})"},
      {"not JSON", "{\"revision\":99,"},
      {"absurd revision", R"({"revision":9223372036854775807})"},
      {"negative revision", R"({"revision":-1,"Energy":0})"},
      {"absurd list", manyRaids},
  };
  // Each case boots a game of its own, so nothing merged or logged by one can hide in the next.
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    OnlineGame g;
    auto& fake = g.Use<FakeGameServices>();
    fake.Stored = Bytes(text);
    g.Make();
    g.Boot();
    g.Frames(6);
    EXPECT_EQ(test::ErrorLines(g.capture, "Cloud save refused: "), 1u);
    EXPECT_EQ(g.save().Energy, 10);
    // Most of the records carry revision 99 or more, so a lower one shows that they were not
    // merged.
    EXPECT_LT(g.save().revision, 99);
    EXPECT_LE(g.save().Raids.size(), 1000u);
    // The rest of the start-up still ran: the rivals were asked for.
    EXPECT_EQ(fake.Loads.size(), 1u);
  }
}

TEST(CloudSave, ACompletionAfterTheGameIsGoneDoesNothing) {
  OnlineGame g;
  auto& fake = g.Use<FakeGameServices>();
  g.Boot();  // sign-in asked for; its answer is still waiting
  // The fake outlives the game, so the first poll delivers the sign-in answer to a game that is
  // gone. The second would carry out an open if that answer had asked for one.
  g.Quit();
  fake.Poll();
  fake.Poll();
  EXPECT_EQ(fake.Opens, 0);
}

}  // namespace
}  // namespace korvanne
