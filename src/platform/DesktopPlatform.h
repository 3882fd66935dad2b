#pragma once
// The platform of the desktop apps, the console and the window: preferences in SQLite, the log
// with its sinks, build settings, seeded random sources, the game services the flags choose and
// analytics into the data directory. The app owns it and keeps it alive longer than its game.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/BuildSettings.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Random.h"

namespace korvanne {

class IClock;

struct DesktopPlatformOptions {
  // preferences.db, settings.json and analytics.jsonl; created when missing. Without one,
  // preferences live in memory and analytics stay in the game.
  std::optional<std::string> dataDir;
  std::string logFile;  // appended to; none when empty
  bool logToStderr = false;
  std::optional<std::string> settingsFile;  // else settings.json in the data directory
  std::optional<uint64_t> seed;             // else a fresh one; looks use seed + 1
  std::string assetsDir;
  std::map<std::string, std::string> flags;  // services, cloud-dir, player-name, player-id
  LogCapture* capture = nullptr;             // attached before anything logs
  // The system's language for a first start; the window reads the system's locale.
  std::string systemLanguage;
  // The window's desktop services: reminders shown by the desktop (the schedule in the data
  // directory) and the system's URL opener for the store page.
  bool desktopServices = false;
};

class FileLock;
class INotificationService;
class IUrlOpener;

class DesktopPlatform {
 public:
  // Throws std::runtime_error, saying why, when the data directory cannot be created, when
  // another game runs on it (one game per data directory: a second would overwrite the first
  // one's progress), or when its preferences cannot be opened for a passing reason (locked,
  // full, read-only): a fresh record is never started over a stored one.
  DesktopPlatform(const DesktopPlatformOptions& options, IClock& clock);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  Platform Get();
  korvanne::Log& Log() { return log_; }
  IPreferences& Prefs() { return *prefs_; }
  // Shows a desktop reminder that has fallen due (the window calls it even while minimised).
  void PollNotifications();
  // What could not be set up and was done without ("cannot write the log file ...").
  const std::vector<std::string>& Problems() const { return problems_; }

 private:
  IClock& clock_;
  std::string assetsDir_;
  korvanne::Log log_;
  std::unique_ptr<FileLock> instanceLock_;  // held for the platform's life
  std::unique_ptr<IPreferences> prefs_;
  BuildSettings settings_;
  SeededRandom random_;
  SeededRandom cosmetic_;
  std::unique_ptr<IGameServices> gameServices_;
  std::unique_ptr<IAnalyticsService> analytics_;
  std::unique_ptr<INotificationService> notifications_;
  std::unique_ptr<IUrlOpener> urlOpener_;
  std::string systemLanguage_;
  std::vector<std::string> problems_;
};

}  // namespace korvanne
