/*
 * Checks how the user's directories and numbered file names are found. Each test builds a small
 * directory of its own, and the directory lookup also runs with the environment variables replaced
 * for its length, so the real home plays no part in the result.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/DesktopPaths.h"

namespace korvanne {
namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // An empty old value is not the same as none, so had_ remembers whether to set the variable
    // again or unset it.
    if (const char* old = getenv(name)) old_ = old, had_ = true;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_, old_.c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

std::filesystem::path TempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(DesktopPathsTest, UserDirFollowsTheEnvironmentThenTheUserDirsFile) {
  const auto home = TempDir("korvanne-userdirs");
  std::filesystem::create_directories(home / ".config");
  std::ofstream(home / ".config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  ScopedEnv h("HOME", home.c_str()), c("XDG_CONFIG_HOME", nullptr);
  {
    ScopedEnv p("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(UserDir("PICTURES", "Pictures"), (home / "Bilder").string());
    // The file has no line for documents, so the fallback name under the home directory is used.
    EXPECT_EQ(UserDir("DOCUMENTS", "Documents"), (home / "Documents").string());
  }
  ScopedEnv p("XDG_PICTURES_DIR", "/elsewhere/shots");
  EXPECT_EQ(UserDir("PICTURES", "Pictures"), "/elsewhere/shots");
}

TEST(DesktopPathsTest, NumberedFilesNeverReuseANumber) {
  const auto dir = TempDir("korvanne-numbered").string();
  EXPECT_EQ(NextNumberedFile(dir, "shot-", ".png"), dir + "/shot-0001.png");
  for (const char* name : {"shot-0001.png", "shot-0007.png", "shot-x.png", "other-0042.png"})
    std::ofstream(dir + "/" + name) << "x";
  // One past the highest match, 7 + 1 = 8, although 2 to 6 are free. "shot-x" has no number and
  // "other-0042" another prefix.
  EXPECT_EQ(NextNumberedFile(dir, "shot-", ".png"), dir + "/shot-0008.png");
}

}  // namespace
}  // namespace korvanne
