/*
 * Builds the services a desktop game runs on and lends them out as one Platform of plain pointers.
 * The constructor does all the setup and its order matters: the capture and stderr sinks come
 * before the parts that are handed the log, the instance lock before the log file and the
 * preferences database, and the preferences before the game services that use them. A data
 * directory or preferences that cannot be used end construction with an exception, while an
 * unwritable log file is only noted in problems_.
 */
#include "platform/DesktopPlatform.h"

#include <filesystem>
#include <random>
#include <stdexcept>

#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/GameServices.h"
#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/UrlOpener.h"

namespace korvanne {

// A seed of 41 gives random_ 41 and cosmetic_ 42, so drawing for looks does not shift the game's
// own numbers. Without a seed each takes a random_device value of its own.
DesktopPlatform::DesktopPlatform(const DesktopPlatformOptions& o, IClock& clock)
    : clock_(clock),
      assetsDir_(o.assetsDir),
      random_(o.seed.value_or(std::random_device{}())),
      cosmetic_(o.seed ? *o.seed + 1 : std::random_device{}()) {
  if (o.dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(*o.dataDir, ec);
    if (ec)
      throw std::runtime_error("cannot create the data directory " + *o.dataDir + ": " +
                               ec.message());
  }
  if (o.capture) o.capture->Attach(log_);
  if (o.logToStderr) log_.AddSink(StderrSink());
  if (o.dataDir) {
    // The lock first: a second game must not write the first one's log.
    instanceLock_ = std::make_unique<FileLock>(*o.dataDir + "/" + InstanceLockName, false);
    if (instanceLock_->Busy())
      throw std::runtime_error("another game is already running on the data directory " +
                               *o.dataDir + " (" + instanceLock_->Error() + ")");
    if (!instanceLock_->Held())
      throw std::runtime_error("cannot use the data directory " + *o.dataDir + ": " +
                               instanceLock_->Error());
    // What a writer killed halfway left (the reminder schedule's temporary file).
    RemoveLeftoverTempFiles(*o.dataDir);
  }
  if (!o.logFile.empty()) {
    std::string why;
    if (auto sink = FileSink(o.logFile, {}, &why))
      log_.AddSink(sink);
    else
      problems_.push_back("cannot write the log file (" + why + "); continuing without");
  }
  if (o.dataDir) {
    auto prefs = std::make_unique<SqlitePreferences>(*o.dataDir + "/preferences.db", log_);
    if (!prefs->IsOpen())
      throw std::runtime_error(prefs->Failure() + "; not starting a fresh game over it");
    prefs_ = std::move(prefs);
  } else {
    prefs_ = std::make_unique<MemoryPreferences>();
  }
  // A settings file named in the options wins even when the name is empty, which loads none. With
  // neither a name nor a data directory, settings_ stays as it was default-built.
  const std::string settingsFile =
      o.settingsFile.value_or(o.dataDir ? *o.dataDir + "/settings.json" : "");
  if (!settingsFile.empty()) settings_ = BuildSettings::FromFile(settingsFile, log_);
  // Offline unless a service URL or a cloud directory is set up.
  gameServices_ =
      CreateGameServices(GameServicesConfigFrom(&settings_, o.flags), clock_, log_, prefs_.get());
  if (o.dataDir)
    analytics_ = std::make_unique<JsonlAnalyticsService>(*o.dataDir + "/analytics.jsonl", clock_);
  systemLanguage_ = o.systemLanguage;
  if (o.desktopServices && o.dataDir) {
    notifications_ = std::make_unique<DesktopNotificationService>(
        *o.dataDir + "/notifications.json", clock_, log_,
        DesktopNotifier("Korvanne", o.assetsDir + "/icons/korvanne.png", log_));
    urlOpener_ = std::make_unique<SystemUrlOpener>(log_);
  }
}

DesktopPlatform::~DesktopPlatform() = default;

void DesktopPlatform::PollNotifications() {
  if (notifications_) notifications_->Poll();
}

// The pointers are borrowed and end with this object. Analytics is null without a data directory;
// notifications and urlOpener are null unless desktopServices is set as well.
Platform DesktopPlatform::Get() {
  Platform p;
  p.clock = &clock_;
  p.prefs = prefs_.get();
  p.log = &log_;
  p.random = &random_;
  p.cosmetic = &cosmetic_;
  p.assetsDir = assetsDir_;
  p.settings = &settings_;
  p.gameServices = gameServices_.get();
  p.analytics = analytics_.get();
  p.notifications = notifications_.get();
  p.urlOpener = urlOpener_.get();
  p.systemLanguage = systemLanguage_;
  return p;
}

}  // namespace korvanne
