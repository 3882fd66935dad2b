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
#include <fstream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "kit/RecordCopy.h"
#include "support/TestGame.h"
#include "ui/Transfer.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

// What the killed game is doing, over and over.
enum class Work { Save, Rotate, Restore, Import, Export };

const char* Name(Work w) {
  switch (w) {
    case Work::Save:
      return "save";
    case Work::Rotate:
      return "backup rotation";
    case Work::Restore:
      return "restore";
    case Work::Import:
      return "import";
    case Work::Export:
      return "export";
  }
  return "";
}

[[noreturn]] void WorkUntilKilled(Work work, const std::string& db, const std::string& copyDir,
                                  int out) {
  Log log;
  auto prefs = std::make_unique<SqlitePreferences>(db, log);
  if (!prefs->IsOpen()) ::_exit(3);
  test::TestGame t(
      {.utc = *DateTime::ParseIso("2026-01-01T08:00:00Z"), .stored = std::move(prefs)});
  t.game->Constants.Setup();
  t.game->Data.Initialize();
  t.game->Data.LoadData();
  const Save copy = t.save();
  for (int i = 0;; ++i) {
    t.save().Resources[0] = static_cast<float>(i);
    t.save().Notifications.assign(static_cast<size_t>(i % 40), "hint");
    // Rotation: hours apart, so every save drops an older backup from the full ring.
    t.clock.Advance(work == Work::Rotate ? 3 * 3600 : 600);
    std::string error;
    bool done = true;
    switch (work) {
      case Work::Save:
      case Work::Rotate:
        done = t.game->Data.SaveData();
        break;
      case Work::Restore:
        // The first rounds only save, so there is a ring to restore from.
        done = i < 3 ? t.game->Data.SaveData() : t.game->Data.RestoreBackup(1 + i % 3, error);
        break;
      case Work::Import: {
        Save in = copy;
        in.Resources[1] = static_cast<float>(i);
        done = t.game->Data.ImportRecord(in, error);
        break;
      }
      case Work::Export:
        done = t.game->UI_.Transfer.ExportToFile(copyDir + "/copy.json").has_value();
        break;
    }
    if (!done) ::_exit(5);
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

// Kills a game doing work at random moments; after each kill the database is whole, the
// stored record and every backup the index names read back, the record is the last one
// reported or one committed just after it, and the next start leaves no temporary file.
void KillDuring(Work work, int kills) {
  const fs::path dir = fs::temp_directory_path() / ("korvanne-crash-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "copies");
  const std::string db = (dir / "preferences.db").string();
  std::mt19937 rng(static_cast<unsigned>(std::random_device{}()));
  int64_t stored = 0;
  int atLast = 0, atNext = 0, partsLeft = 0;
  // An import commits twice (the record as it was, then the copy); the rest once.
  const int64_t commits = work == Work::Import ? 2 : 1;
  for (int k = 0; k < kills; ++k) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WorkUntilKilled(work, db, (dir / "copies").string(), fds[1]);
    }
    ::close(fds[1]);
    // Wait for the first report (the child is up and working), then kill at a random moment.
    int64_t last = stored, value = 0;
    ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
    last = value;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;
    while (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) last = value;
    ::close(fds[0]);

    ASSERT_EQ(IntegrityCheck(db), "ok") << "kill " << k;
    Log log;
    auto prefs = std::make_unique<SqlitePreferences>(db, log);
    ASSERT_TRUE(prefs->IsOpen()) << prefs->Failure();
    ASSERT_TRUE(prefs->MovedAsidePath().empty());
    Save record = SaveFromText(prefs->GetString("Save"));
    // Reported work is committed; what was under way may have committed before its report.
    ASSERT_TRUE(record.revision >= last && record.revision <= last + commits)
        << "kill " << k << ": stored " << record.revision << ", last reported " << last;
    (record.revision == last ? atLast : atNext) += 1;
    auto index = nlohmann::json::parse(prefs->GetString(SaveBackups::IndexKey, "[]"));
    ASSERT_LE(index.size(), SaveBackups::MaxKept);
    for (const auto& e : index) {
      const std::string slot = SaveBackups::SlotPrefix + std::to_string(e["id"].get<int64_t>());
      ASSERT_TRUE(prefs->HasKey(slot)) << "kill " << k << ": " << slot << " is missing";
      ASSERT_EQ(SaveFromText(prefs->GetString(slot)).revision, e["revision"].get<int64_t>());
    }
    // The backup written with a save is the record before it.
    if ((work == Work::Save || work == Work::Rotate) && record.revision > 1) {
      ASSERT_FALSE(index.empty());
      ASSERT_EQ(index[0]["revision"].get<int64_t>(), record.revision - 1);
    }
    stored = record.revision;
    if (work == Work::Export) {
      for (const auto& e : fs::directory_iterator(dir / "copies"))
        partsLeft += e.path().extension() == ".part";
      // The next start clears what the kill left; a copy that is there is whole.
      test::TestGame next({.stored = std::move(prefs)});
      next.Boot();
      for (const auto& e : fs::directory_iterator(dir / "copies"))
        ASSERT_NE(e.path().extension(), ".part") << "kill " << k << ": " << e.path();
      if (fs::exists(dir / "copies" / "copy.json")) {
        std::ifstream in(dir / "copies" / "copy.json");
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_TRUE(RecordCopy::Read(text).preview) << "kill " << k;
      }
      stored = next.save().revision;
    }
  }
  fs::remove_all(dir);
  std::printf("%d kills during %s: %d at the last reported record, %d at one after it", kills,
              Name(work), atLast, atNext);
  if (work == Work::Export) std::printf(", %d left a temporary file for the next start", partsLeft);
  std::printf("\n");
}

int Kills(int fallback) {
  if (const char* n = std::getenv("KORVANNE_CRASH_KILLS")) return std::max(1, std::atoi(n));
  return fallback;
}

TEST(CrashDuringSave, KilledSaverLeavesTheLastCommittedRecordOrTheNext) {
  KillDuring(Work::Save, Kills(30));
}

TEST(CrashDuringSave, KilledRotationKeepsEveryBackupTheIndexNames) {
  KillDuring(Work::Rotate, Kills(10));
}

TEST(CrashDuringSave, KilledRestoreLeavesAStoredRecord) {
  KillDuring(Work::Restore, Kills(10));
}

TEST(CrashDuringSave, KilledImportLeavesAStoredRecord) {
  KillDuring(Work::Import, Kills(10));
}

TEST(CrashDuringSave, KilledExportLeavesNoTemporaryFileAfterTheNextStart) {
  KillDuring(Work::Export, Kills(10));
}

}  // namespace
}  // namespace korvanne
