// The preferences database under passing faults (locked, full, read-only), damage, and a second
// game on the same directory.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Console.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Preferences.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("korvanne-faults-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
  TempDir() { fs::create_directories(path); }
  ~TempDir() {
    // A test may leave the directory read-only, and then its files could not be removed, so the
    // owner's rights come back first. Errors go to ec because a destructor must not throw.
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  static inline int counter = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A file system that fills up on request: every write fails as a full disk's does. The real
// file is opened as it is and only its write is replaced.
struct FullDisk {
  static inline bool full = false;
  static inline sqlite3_vfs vfs{};
  // Pairs SQLite's own method table for a file with the altered copy that replaces it.
  struct Methods {
    const sqlite3_io_methods* real;
    sqlite3_io_methods ours;
  };
  // Open files point into these entries, so each is allocated on its own and keeps its address
  // when the vector grows.
  static inline std::vector<std::unique_ptr<Methods>> tables;

  // Finds the original table by the address of the copy the file now carries; null when the file
  // carries none of ours.
  static const sqlite3_io_methods* RealOf(sqlite3_file* f) {
    for (auto& t : tables)
      if (&t->ours == f->pMethods) return t->real;
    return nullptr;
  }
  // Registers the file system on the first call and only returns its name afterwards. It starts as
  // a copy of the default one, so everything but opening stays as it was, including the size
  // SQLite reserves for a file object.
  static const char* Name() {
    if (vfs.zName) return vfs.zName;
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    vfs = *base;
    vfs.zName = "fulldisk";
    vfs.pAppData = base;
    vfs.xOpen = [](sqlite3_vfs* self, sqlite3_filename name, sqlite3_file* f, int flags, int* out) {
      auto* real = static_cast<sqlite3_vfs*>(self->pAppData);
      int rc = real->xOpen(real, name, f, flags, out);
      // Without a method table there is nothing to wrap, so the result goes back untouched.
      if (rc != SQLITE_OK || !f->pMethods) return rc;
      Methods* table = nullptr;
      // Files that share an original table share one copy as well.
      for (auto& t : tables)
        if (t->real == f->pMethods) table = t.get();
      if (!table) {
        tables.push_back(std::make_unique<Methods>(Methods{f->pMethods, *f->pMethods}));
        table = tables.back().get();
        // SQLite takes a plain function pointer, so the lambda captures nothing: it reads the
        // static flag and looks up the real table from the file.
        table->ours.xWrite = [](sqlite3_file* g, const void* p, int n, sqlite3_int64 at) {
          return full ? SQLITE_FULL : RealOf(g)->xWrite(g, p, n, at);
        };
      }
      f->pMethods = &table->ours;
      return rc;
    };
    // The 0 keeps it from becoming the default, so only databases that ask for it by name are
    // affected.
    sqlite3_vfs_register(&vfs, 0);
    return vfs.zName;
  }
};

TEST(PreferencesFaults, FullDiskIsReportedAndKeepsTheStoredRecord) {
  TempDir dir;
  Log log;
  LogCapture capture;
  capture.Attach(log);
  SqlitePreferences::Options options;
  options.vfs = FullDisk::Name();
  const std::string db = dir / "prefs.db";
  {
    SqlitePreferences p(db, log, options);
    ASSERT_TRUE(p.IsOpen());
    ASSERT_TRUE(p.SetString("Save", "{\"revision\":4}"));
    FullDisk::full = true;
    EXPECT_FALSE(p.SetString("Save", "{\"revision\":5}"));
    // A batch of changes is refused like a single one, and the read below still finds revision 4.
    EXPECT_FALSE(p.Apply({{"Save", PrefValue{std::string("{}")}}, {"Other", std::nullopt}}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "full"));
    EXPECT_EQ(p.GetString("Save"), "{\"revision\":4}");
    // Writing works again before p closes at the end of the scope, so the close is not part of the
    // fault.
    FullDisk::full = false;
  }
  // A new database on a full disk cannot be made: reported, nothing moved aside.
  FullDisk::full = true;
  SqlitePreferences fresh(dir / "new.db", log, options);
  FullDisk::full = false;
  EXPECT_FALSE(fresh.IsOpen());
  EXPECT_NE(fresh.Failure().find("full"), std::string::npos) << fresh.Failure();
  EXPECT_TRUE(fresh.MovedAsidePath().empty());
  SqlitePreferences again(db, log, options);
  EXPECT_EQ(again.GetString("Save"), "{\"revision\":4}");
}

TEST(PreferencesFaults, LockedDatabaseIsLeftAloneAndReadAfterwards) {
  TempDir dir;
  Log log;
  const std::string db = dir / "prefs.db";
  { SqlitePreferences(db, log).SetString("Save", "{\"revision\":4}"); }
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
  // Holds the lock as another program would. The update sets the value to itself, which makes it a
  // real write without changing the record, and the transaction stays open.
  ASSERT_EQ(sqlite3_exec(holder,
                         "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                         "UPDATE prefs SET svalue = svalue WHERE key = 'Save';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  SqlitePreferences::Options quick;
  // The holder does not let go during the attempt, so a short wait only saves time.
  quick.busyTimeoutMs = 50;
  {
    SqlitePreferences p(db, log, quick);
    EXPECT_FALSE(p.IsOpen());
    EXPECT_NE(p.Failure().find("locked"), std::string::npos) << p.Failure();
    EXPECT_TRUE(p.MovedAsidePath().empty());
  }
  // In exclusive locking mode a commit keeps the file lock; closing the connection is what
  // releases it.
  sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  SqlitePreferences p(db, log, quick);
  ASSERT_TRUE(p.IsOpen());
  EXPECT_EQ(p.GetString("Save"), "{\"revision\":4}");
  for (auto& entry : fs::directory_iterator(dir.path))
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

TEST(PreferencesFaults, ReadOnlyDirectoryIsLeftAlone) {
  TempDir dir;
  Log log;
  const std::string db = dir / "prefs.db";
  {
    SqlitePreferences p(db, log);
    p.SetString("Save", "{\"revision\":4}");
  }
  // The WAL files go with the last connection; a read-only directory cannot make them again.
  fs::permissions(dir.path, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
  // Root writes anywhere: the check runs as an ordinary user in a child.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0) {
      struct passwd* nobody = ::getpwnam("nobody");
      // The group goes first, since a process that has given up root may no longer change it. Exit
      // code 3 tells the parent that no ordinary user could be had. The child leaves through _exit
      // so that it neither runs the parent's destructors, which would delete the directory, nor
      // reports test results twice.
      if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
    }
    Log childLog;
    SqlitePreferences p(db, childLog);
    // Refusing means three things together: not open, a reason given, and the player's file not
    // moved.
    bool refused = !p.IsOpen() && !p.Failure().empty() && p.MovedAsidePath().empty();
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The skip leaves the directory read-only; the TempDir destructor gives the rights back.
  if (WEXITSTATUS(status) == 3)
    GTEST_SKIP() << "no unprivileged user to test a read-only directory";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fs::permissions(dir.path, fs::perms::owner_all);
  SqlitePreferences p(db, log);
  EXPECT_EQ(p.GetString("Save"), "{\"revision\":4}");
}

TEST(PreferencesFaults, DamagedDatabasesGoAsideUnderNamesOfTheirOwn) {
  TempDir dir;
  Log log;
  const std::string db = dir / "prefs.db";
  std::vector<std::string> aside;
  // Two failing starts within one second.
  for (const char* content : {"first player's file", "second player's file"}) {
    { std::ofstream(db, std::ios::binary) << content << std::string(5000, 'x'); }
    SqlitePreferences p(db, log);
    ASSERT_TRUE(p.IsOpen());
    aside.push_back(p.MovedAsidePath());
  }
  // Both starts may fall within the same second, so a name made from the time alone could collide.
  ASSERT_NE(aside[0], aside[1]);
  // The 19 and 20 characters are the lengths of the two texts, without the padding after them.
  EXPECT_EQ(ReadAll(aside[0]).substr(0, 19), "first player's file");
  EXPECT_EQ(ReadAll(aside[1]).substr(0, 20), "second player's file");
  // A name already taken is never replaced.
  std::string error;
  { std::ofstream(dir / "f") << "new"; }
  { std::ofstream(dir / "f.old-1") << "taken"; }
  // The number 1 is taken, so the file goes to 2 and the older one keeps its content.
  EXPECT_EQ(MoveAside(dir / "f", ".old-", {""}, error), dir / "f.old-2");
  EXPECT_EQ(ReadAll(dir / "f.old-1"), "taken");
  EXPECT_EQ(ReadAll(dir / "f.old-2"), "new");
}

TEST(SecondInstance, IsRefusedWhileTheFirstRuns) {
  TempDir dir;
  {
    FileLock first(dir / InstanceLockName, false);
    ASSERT_TRUE(first.Held());
    // The lock also holds between two objects in one process, not just between processes.
    FileLock second(dir / InstanceLockName, false);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Error().find("locked"), std::string::npos);
  }
  // The first lock ended with the scope above, so the same name can be locked again.
  FileLock later(dir / InstanceLockName, false);
  EXPECT_TRUE(later.Held());
}

TEST(SecondInstance, ConsoleRefusesTheSameDataDirectory) {
  TempDir dir;
  ConsoleOptions o;
  o.dataDir = dir.path.string();
  o.assetsDir = KORVANNE_SOURCE_ASSETS;
  std::ostringstream out1, out2;
  // Stays alive to the end of the test, so both attempts below meet a directory in use.
  Console first(o, out1);
  try {
    Console second(o, out2);
    ADD_FAILURE() << "a second console started on the same data directory";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
  }
  // In another process too, as a player starting the game twice does.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child turns the outcome into its exit code, 0 for refused and 1 for started, because a
  // failed expectation in it would not reach the parent.
  if (child == 0) {
    try {
      std::ostringstream out;
      Console second(o, out);
    } catch (const std::runtime_error&) {
      ::_exit(0);
    }
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(LogFile, LinesCarryTheirTimeAndTheFileRotates) {
  TempDir dir;
  Log log;
  LogCapture capture;
  capture.Attach(log);
  FileSinkOptions options;
  // Each info line takes 38 or 39 bytes with its stamp, so 20 of them make about 770 bytes: enough
  // to rotate several times and to show that no third old file is kept.
  options.rotateBytes = 200;
  options.keep = 2;
  options.utcStamp = [] { return std::string("2026-12-23T10:00:00.000Z"); };
  log.AddSink(FileSink(dir / "k.log", options));
  for (int i = 0; i < 20; ++i) log.Info("line " + std::to_string(i));
  log.Error("bad byte \xff here");
  EXPECT_TRUE(fs::exists(dir / "k.log.1"));
  EXPECT_TRUE(fs::exists(dir / "k.log.2"));
  EXPECT_FALSE(fs::exists(dir / "k.log.3"));
  // A file may pass 200 by the line that fills it, and 240 leaves room for one of 39 bytes.
  EXPECT_LE(fs::file_size(dir / "k.log.1"), 240u);
  std::string last = ReadAll(dir / "k.log");
  EXPECT_NE(last.find("2026-12-23T10:00:00.000Z error: bad byte \\xFF here\n"), std::string::npos)
      << last;
  // Finding the text at position 0 shows that a rotated file starts with a whole line.
  EXPECT_EQ(ReadAll(dir / "k.log.1").rfind("2026-12-23T10:00:00.000Z info: line ", 0), 0u);
  // Other sinks keep the bare lines.
  EXPECT_EQ(capture.Lines()[0].Text, "line 0");
  // The capture gets the bad byte escaped too, so the escaping is not special to the file.
  EXPECT_EQ(capture.Lines().back().Text, "bad byte \\xFF here");
  // As long as a stamp like 2026-12-23T10:00:00.000Z, with milliseconds and the Z.
  EXPECT_EQ(UtcStampNow().size(), 24u);
}

}  // namespace
}  // namespace korvanne
