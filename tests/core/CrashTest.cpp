// A game killed while it saves: the database stays whole and holds the last committed record
// or the one after it, with its backups in step. KORVANNE_CRASH_KILLS sets the number of kills
// (scripts/crash-test runs a thousand and more).
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "support/TestGame.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void SaveUntilKilled(const std::string& db, int out) {
  Log log;
  auto prefs = std::make_unique<SqlitePreferences>(db, log);
  if (!prefs->IsOpen()) ::_exit(3);
  test::TestGame t({.utc = *DateTime::ParseIso("2026-01-01T08:00:00Z"), .stored = std::move(prefs)});
  t.game->Constants.Setup();
  t.game->Data.Initialize();
  t.game->Data.LoadData();
  for (int i = 0;; ++i) {
    t.save().Resources[0] = static_cast<float>(i);
    t.save().Notifications.assign(static_cast<size_t>(i % 40), "hint");
    t.clock.Advance(600);
    t.game->Data.SaveData();
    int64_t committed = t.save().revision;
    if (::write(out, &committed, sizeof committed) != sizeof committed) ::_exit(4);
  }
}

std::string IntegrityCheck(const std::string& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return result;
}

TEST(CrashDuringSave, KilledSaverLeavesTheLastCommittedRecordOrTheNext) {
  int kills = 30;
  if (const char* n = std::getenv("KORVANNE_CRASH_KILLS")) kills = std::max(1, std::atoi(n));
  const fs::path dir = fs::temp_directory_path() / ("korvanne-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string db = (dir / "preferences.db").string();
  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  int64_t stored = 0;
  int atLast = 0, atNext = 0;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveUntilKilled(db, fds[1]);
    }
    ::close(fds[1]);
    // Wait for the first report (the child is up and saving), then kill at a random moment.
    int64_t last = stored, value = 0;
    ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    last = value;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself: " << status;
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ::close(fds[0]);

    ASSERT_EQ(IntegrityCheck(db), "ok") << "kill " << k;
    Log log;
    SqlitePreferences prefs(db, log);
    ASSERT_TRUE(prefs.IsOpen()) << prefs.Failure();
    ASSERT_TRUE(prefs.MovedAsidePath().empty());
    Save record = SaveFromText(prefs.GetString("Save"));
    // Reported saves are committed; one more may have been committed before its report.
    ASSERT_TRUE(record.revision == last || record.revision == last + 1)
        << "kill " << k << ": stored " << record.revision << ", last reported " << last;
    (record.revision == last ? atLast : atNext) += 1;
    // The backup written with it is the record before it.
    if (record.revision > 1) {
      auto index = nlohmann::json::parse(prefs.GetString(SaveBackups::IndexKey));
      ASSERT_FALSE(index.empty());
      ASSERT_EQ(index[0]["revision"].get<int64_t>(), record.revision - 1);
    }
    stored = record.revision;
  }
  fs::remove_all(dir);
  std::printf("%d kills: %d at the last reported save, %d at the one after it\n", kills, atLast,
              atNext);
}

}  // namespace
}  // namespace korvanne
