/*
 * Exercises the SQLite preferences on real files and the seeded random source. Stored values are
 * read back through a second object on the same file, after the first has closed, so they must
 * come from the disk. A file that is no database has to survive under another name while a usable
 * new one takes its place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("korvanne-prefs-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
  TempDir() { fs::create_directories(path); }
  ~TempDir() { fs::remove_all(path); }
  // Together with the process id this gives each directory its own name, within one run and
  // between runs side by side.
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
    // Drawn only to keep b in step with a; without it the next float comparison would fail.
    b.Range(0, 3);
    // The integer range leaves out its upper end, so 3 never comes up, while the float check above
    // admits 3.0.
    EXPECT_GE(n, 0);
    EXPECT_LT(n, 3);
  }
}

}  // namespace
}  // namespace korvanne
