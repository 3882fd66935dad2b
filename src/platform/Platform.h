#pragma once
// What a game reaches of the outside world. Not owned by the game: DesktopPlatform (the apps) or
// TestPlatform (tests, benchmarks) builds it first and keeps it alive longer than the game. The
// services may be null: each subsystem then uses its offline or test stand-in.
#include <string>

namespace korvanne {

class IClock;
class IPreferences;
class Log;
class IRandom;
class BuildSettings;
class IGameServices;
class IAnalyticsService;
class IAdvertService;
class IStoreService;
class INotificationService;
class IUrlOpener;
class IClipboard;

struct Platform {
  IClock* clock = nullptr;
  IPreferences* prefs = nullptr;
  korvanne::Log* log = nullptr;
  IRandom* random = nullptr;                          // every draw a rule makes
  IRandom* cosmetic = nullptr;                        // looks only
  std::string assetsDir;                              // holds data/ and scene/
  const korvanne::BuildSettings* settings = nullptr;  // build settings; defaults when null
  IGameServices* gameServices = nullptr;
  IAnalyticsService* analytics = nullptr;
  IAdvertService* adverts = nullptr;
  IStoreService* store = nullptr;
  INotificationService* notifications = nullptr;
  IUrlOpener* urlOpener = nullptr;  // the store page; nothing opens without one
  std::string systemLanguage;       // the system's locale name ("ru_RU.UTF-8"); empty: unknown
  IClipboard* clipboard = nullptr;  // the desktop's; a clipboard in memory when null
};

}  // namespace korvanne
