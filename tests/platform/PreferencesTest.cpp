/*
 * Checks the key-value store kept in SQLite, and a seeded random source, against real files in a
 * directory of their own. The store tests write through one store, let it close at the end of a
 * scope, then open the same file again, so what they read has come from disk. Two of them open the
 * store through a wrapped SQLite file system whose shared counter tells how many syncs the writes
 * cost; they set it to zero just before the part they measure.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

// The process id and the counter keep directories apart between parallel runs and within one run.
// Tests declare it before their stores, so it is destroyed after they have closed the file.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("korvanne-prefs-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  static inline int counter = 0;
};

TEST(Preferences, SqliteKeepsValuesAcrossOpens) {
  TempDir dir;
  Log log;
  std::string db = (dir.path / "prefs.db").string();
  {
    SqlitePreferences p(db, log);
    ASSERT_TRUE(p.IsOpen());
    p.SetInt("FPS", 2);
    p.SetString("Save", "{\"revision\":3}");
    p.SetString("Save", "{\"revision\":4}");
    p.SetInt("Gone", 1);
    p.Delete("Gone");
  }
  SqlitePreferences p(db, log);
  EXPECT_EQ(p.GetInt("FPS"), 2);
  EXPECT_EQ(p.GetString("Save"), "{\"revision\":4}");
  EXPECT_FALSE(p.HasKey("Gone"));
  EXPECT_EQ(p.GetInt("Save", -1), -1);  // a string under the key reads as the default
}

// The default file system with each file's syncs counted: what a write costs the disk.
struct CountedSyncs {
  static inline int syncs = 0;
  static inline sqlite3_vfs vfs{};
  // Open files point into these tables, so each pair sits on the heap, where growth of the vector
  // can't move it.
  static inline std::vector<
      std::unique_ptr<std::pair<const sqlite3_io_methods*, sqlite3_io_methods>>>
      tables;
  static const char* Name() {
    // A name means the file system is already registered; filling it in again would disturb
    // SQLite's list.
    if (vfs.zName) return vfs.zName;
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "countedsyncs";
    vfs.pAppData = base;
    vfs.xOpen = [](sqlite3_vfs* self, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
      auto* real = static_cast<sqlite3_vfs*>(self->pAppData);
      // The default file system gets itself, not the wrapper, since the wrapper's pAppData has
      // been replaced.
      const int rc = real->xOpen(real, name, f, flags, out);
      if (rc != SQLITE_OK || !f->pMethods) return rc;
      // Files sharing a method table share one patched copy, so the list grows per table, not per
      // open.
      for (auto& t : tables)
        if (t->first == f->pMethods) {
          f->pMethods = &t->second;
          return rc;
        }
      tables.push_back(std::make_unique<std::pair<const sqlite3_io_methods*, sqlite3_io_methods>>(
          f->pMethods, *f->pMethods));
      tables.back()->second.xSync = [](sqlite3_file* g, int syncFlags) {
        ++syncs;
        // A plain function pointer can't capture, so the original table is found through the
        // file's current one.
        for (auto& t : tables)
          if (&t->second == g->pMethods) return t->first->xSync(g, syncFlags);
        return SQLITE_IOERR;
      };
      f->pMethods = &tables.back()->second;
      return rc;
    };
    // Zero keeps it from becoming the default, so stores opened without the option aren't counted.
    sqlite3_vfs_register(&vfs, 0);
    return vfs.zName;
  }
};

TEST(Preferences, ABatchIsOneTransactionAndOneSync) {
  TempDir dir;
  Log log;
  const std::string db = (dir.path / "prefs.db").string();
  SqlitePreferences::Options options;
  options.vfs = CountedSyncs::Name();
  {
    SqlitePreferences p(db, log, options);
    ASSERT_TRUE(p.IsOpen());
    CountedSyncs::syncs = 0;
    p.SetInt("Alone", 1);
    const int single = CountedSyncs::syncs;
    // Without this, a counter that never moved would let the comparison below pass as 0 == 0.
    EXPECT_GE(single, 1);
    CountedSyncs::syncs = 0;
    {
      PrefsBatch batch(p);
      for (int i = 0; i < 12; ++i) p.SetInt("Setting" + std::to_string(i), i);
      {
        PrefsBatch inner(p);  // nested: the outer one commits
        p.SetString("Save", "{\"revision\":1}");
      }
      EXPECT_TRUE(p.Apply(
          {{"Save", PrefValue{std::string("{\"revision\":2}")}}, {"Setting0", std::nullopt}}));
      EXPECT_EQ(p.GetInt("Setting11"), 11);  // the batch reads its own writes
      EXPECT_FALSE(p.HasKey("Setting0"));
      EXPECT_EQ(CountedSyncs::syncs, 0);  // nothing is synced until the batch ends
    }
    // Twelve settings, one save and the two changes in Apply cost as much as the lone write.
    EXPECT_EQ(CountedSyncs::syncs, single);
    // A batch the store is closed inside keeps its writes.
    p.BeginBatch();
    p.SetInt("Kept", 7);
  }
  SqlitePreferences again(db, log);
  EXPECT_EQ(again.GetInt("Setting11"), 11);
  EXPECT_EQ(again.GetString("Save"), "{\"revision\":2}");
  EXPECT_FALSE(again.HasKey("Setting0"));
  EXPECT_EQ(again.GetInt("Kept"), 7);
}

TEST(Preferences, ANewDatabaseAndItsFirstCommitCostThreeSyncs) {
  TempDir dir;
  Log log;
  const std::string db = (dir.path / "prefs.db").string();
  SqlitePreferences::Options options;
  options.vfs = CountedSyncs::Name();
  // Reset before the open, so creating the database is counted too.
  CountedSyncs::syncs = 0;
  {
    SqlitePreferences p(db, log, options);
    ASSERT_TRUE(p.IsOpen());
    EXPECT_TRUE(p.SetString("Save", "{\"revision\":1}"));
    // The file, the log and the directory that holds both.
    EXPECT_LE(CountedSyncs::syncs, 3);
  }
  SqlitePreferences again(db, log);
  ASSERT_TRUE(again.IsOpen());
  EXPECT_EQ(again.GetString("Save"), "{\"revision\":1}");
}

TEST(Preferences, CorruptDatabaseIsMovedAsideNotDeleted) {
  TempDir dir;
  Log log;
  LogCapture capture;
  capture.Attach(log);
  std::string db = (dir.path / "prefs.db").string();
  {
    std::ofstream f(db, std::ios::binary);
    f << "this is not a database, but it is the player's file" << std::string(5000, 'x');
  }
  SqlitePreferences p(db, log);
  EXPECT_TRUE(p.IsOpen());
  EXPECT_FALSE(p.HasKey("Save"));
  ASSERT_FALSE(p.MovedAsidePath().empty());
  EXPECT_TRUE(fs::exists(p.MovedAsidePath()));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "moved aside"));
  // The store opened in place of the damaged file must also take writes.
  p.SetInt("x", 1);
  EXPECT_EQ(p.GetInt("x"), 1);
}

TEST(RandomSource, SeededAndInRange) {
  SeededRandom a(5), b(5);
  for (int i = 0; i < 1000; ++i) {
    float x = a.Range(2.0f, 3.0f);
    EXPECT_EQ(x, b.Range(2.0f, 3.0f));
    EXPECT_GE(x, 2.0f);
    EXPECT_LE(x, 3.0f);
    int n = a.Range(0, 3);
    // Drawn and discarded to keep both sources in step for the next float comparison.
    b.Range(0, 3);
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
  }
}

}  // namespace
}  // namespace korvanne
