// What someone else may leave in the data folder: pipes, links, devices and huge files where
// the game's own files belong, and text that would forge log lines. Each case runs in a child
// with an alarm, so a read or write that blocks fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/StaticDataLoader.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/DesktopPlatform.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Notifications.h"

namespace korvanne {
namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / ("korvanne-hostile-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(counter++));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
  static inline int counter = 0;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs f in a child that an alarm ends after seconds; true when f returned true in time.
bool InTime(int seconds, const std::function<bool()>& f) {
  pid_t child = ::fork();
  if (child == 0) {
    ::alarm(static_cast<unsigned>(seconds));
    ::_exit(f() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What can stand where a file of the game belongs.
enum class Planted { Pipe, LinkToZero, LinkOutside, Directory };

void Plant(Planted what, const std::string& at, const std::string& outside) {
  switch (what) {
    case Planted::Pipe:
      ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
      break;
    case Planted::LinkToZero:
      ASSERT_EQ(::symlink("/dev/zero", at.c_str()), 0);
      break;
    case Planted::LinkOutside:
      ASSERT_EQ(::symlink(outside.c_str(), at.c_str()), 0);
      break;
    case Planted::Directory:
      fs::create_directories(at);
      break;
  }
}

constexpr Planted kPlanted[] = {Planted::Pipe, Planted::LinkToZero, Planted::LinkOutside,
                                Planted::Directory};

TEST(HostileFiles, TheReminderScheduleIsReadOnlyFromAPlainFileOfItsSize) {
  for (Planted what : kPlanted) {
    Folder dir;
    const std::string outside = dir / "outside.json";
    std::ofstream(outside) << R"({"scheduled":[]})";
    Plant(what, dir / "notifications.json", outside);
    EXPECT_TRUE(InTime(5, [&] {
      FakeClock clock;
      Log log;
      LogCapture capture;
      capture.Attach(log);
      DesktopNotificationService n(dir / "notifications.json", clock, log, nullptr);
      return n.Scheduled().empty() && capture.Contains(LogLevel::Error, "reminder schedule");
    })) << static_cast<int>(what);
  }
  // A file past the limit is refused unread (a sparse one: no disk is spent on it).
  Folder dir;
  { std::ofstream f(dir / "notifications.json"); }
  fs::resize_file(dir / "notifications.json", DesktopNotificationService::MaxFileBytes + 1);
  FakeClock clock;
  Log log;
  LogCapture capture;
  capture.Attach(log);
  DesktopNotificationService n(dir / "notifications.json", clock, log, nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "larger than"));
  // The next store replaces the refused file with a schedule of its own size.
  n.SendNotification({"t", "x", "", "", clock.LocalNow(), ""});
  EXPECT_NE(ReadAll(dir / "notifications.json").find("\"scheduled\""), std::string::npos);
}

TEST(HostileFiles, StaticDataIsReadOnlyFromAPlainFile) {
  Folder dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir / "zero.xml").c_str()), 0);
  for (const char* name : {"pipe.xml", "zero.xml"})
    EXPECT_TRUE(InTime(5, [&] { return !LoadItemsStaticData(dir / name).error.empty(); })) << name;
  // Installed data may be a link to a plain file: that is read.
  ASSERT_EQ(
      ::symlink(KORVANNE_SOURCE_ASSETS "/data/ItemsStaticData.xml", (dir / "linked.xml").c_str()),
      0);
  EXPECT_EQ(LoadItemsStaticData(dir / "linked.xml").error, "");
}

TEST(HostileFiles, TheLogAndTheAnalyticsFileAreWrittenOnlyAsPlainFiles) {
  for (Planted what : kPlanted) {
    Folder dir;
    const std::string outside = dir / "outside.txt";
    std::ofstream(outside) << "keep";
    Plant(what, dir / "korvanne.log", outside);
    Plant(what, dir / "analytics.jsonl", outside);
    EXPECT_TRUE(InTime(5, [&] {
      std::string why;
      if (FileSink(dir / "korvanne.log", {}, &why) || why.empty()) return false;
      FakeClock clock;
      JsonlAnalyticsService analytics(dir / "analytics.jsonl", clock);
      DependencyStatus status = DependencyStatus::Available;
      analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
      analytics.Poll();
      if (status == DependencyStatus::Available) return false;
      try {
        analytics.LogEvent("start", {});
        return false;
      } catch (const std::runtime_error&) {
      }
      return ReadAll(outside) == "keep";
    })) << static_cast<int>(what);
  }
  // The whole platform starts on such a folder and says what it could not use.
  Folder dir;
  ASSERT_EQ(::mkfifo((dir / "korvanne.log").c_str(), 0644), 0);
  EXPECT_TRUE(InTime(10, [&] {
    FakeClock clock;
    DesktopPlatformOptions o;
    o.dataDir = dir.path.string();
    o.logFile = dir / "korvanne.log";
    DesktopPlatform p(o, clock);
    return !p.Problems().empty() && p.Problems()[0].find("not a regular file") != std::string::npos;
  }));
}

TEST(HostileFiles, AnalyticsRotateLikeTheLog) {
  Folder dir;
  FakeClock clock;
  JsonlAnalyticsService analytics(dir / "analytics.jsonl", clock, 1000, 2);
  for (int i = 0; i < 200; ++i)
    analytics.LogEvent("harvest", {{"amount", static_cast<int64_t>(i)}});
  EXPECT_TRUE(fs::exists(dir / "analytics.jsonl.1"));
  EXPECT_TRUE(fs::exists(dir / "analytics.jsonl.2"));
  EXPECT_FALSE(fs::exists(dir / "analytics.jsonl.3"));
  for (const char* name : {"analytics.jsonl.1", "analytics.jsonl.2"})
    EXPECT_LT(fs::file_size(dir / name), 1200u) << name;
  // The newest event is kept, whole.
  const std::string last = ReadAll(dir / "analytics.jsonl") + ReadAll(dir / "analytics.jsonl.1");
  EXPECT_NE(last.find("\"amount\":199}"), std::string::npos) << last;
}

TEST(HostileFiles, EveryFailureToTakeTheInstanceLockSaysItsCause) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> plant;
    const char* said;
  } cases[] = {
      {"a pipe", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
      {"a directory", [](const std::string& p) { fs::create_directories(p); }, "Is a directory"},
      {"a link", [](const std::string& p) { ::symlink("/tmp", p.c_str()); }, "symbolic link"},
  };
  for (const auto& c : cases) {
    Folder dir;
    c.plant(dir / InstanceLockName);
    FakeClock clock;
    DesktopPlatformOptions o;
    o.dataDir = dir.path.string();
    try {
      DesktopPlatform p(o, clock);
      ADD_FAILURE() << c.what << ": started without the lock";
    } catch (const std::runtime_error& e) {
      const std::string said = e.what();
      EXPECT_EQ(said.find("already running"), std::string::npos) << c.what << ": " << said;
      EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
  }
  // Held by another game: that, and only that, is "already running".
  Folder dir;
  FileLock held(dir / InstanceLockName, false);
  ASSERT_TRUE(held.Held());
  FakeClock clock;
  DesktopPlatformOptions o;
  o.dataDir = dir.path.string();
  try {
    DesktopPlatform p(o, clock);
    ADD_FAILURE() << "started beside a running game";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("already running"), std::string::npos) << e.what();
  }
}

TEST(HostileFiles, ALogLineIsOneLineWhateverItQuotes) {
  Folder dir;
  Log log;
  FileSinkOptions options;
  options.utcStamp = [] { return std::string("T"); };
  log.AddSink(FileSink(dir / "k.log", options));
  log.Warning("Settings: unknown key x\nerror: FORGED");
  log.Warning("a key \x1b[31mred\x1b[0m and \r a bell \x07 and \xc2\x9b csi");
  EXPECT_EQ(ReadAll(dir / "k.log"),
            "T warning: Settings: unknown key x\\nerror: FORGED\n"
            "T warning: a key \\x1b[31mred\\x1b[0m and \\r a bell \\x07 and \\u009b csi\n");
}

TEST(HostileFiles, AnAtomicWriteNeverOpensWhatIsPlantedAndLeavesNothingOnFailure) {
  Folder dir;
  const std::string target = dir / "copy.json";
  // The old fixed temporary name, planted as a pipe: the write does not block on it.
  ASSERT_EQ(::mkfifo((target + ".part").c_str(), 0644), 0);
  EXPECT_TRUE(InTime(5, [&] {
    std::string error;
    return WriteFileAtomically(target, "text", error) && ReadAll(target) == "text";
  }));
  // A target that cannot be replaced: the temporary file goes too.
  fs::create_directories(dir / "taken");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir / "taken", "text", error));
  for (const auto& e : fs::directory_iterator(dir.path))
    EXPECT_EQ(e.path().extension() == ".part" && e.path().filename() != "copy.json.part", false)
        << e.path();
  // A killed writer's file goes at the next look; a running writer's stays.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string left =
      dir / (std::string(TempFilePrefix) + std::to_string(gone) + "-abcdef.part");
  const std::string mine =
      dir / (std::string(TempFilePrefix) + std::to_string(::getpid()) + "-abcdef.part");
  std::ofstream(left) << "half";
  std::ofstream(mine) << "half";
  EXPECT_EQ(RemoveLeftoverTempFiles(dir.path.string()), std::vector<std::string>{left});
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(mine));
}

}  // namespace
}  // namespace korvanne
