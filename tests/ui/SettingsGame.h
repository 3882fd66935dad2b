#pragma once
// A headless game whose platform also has a system language, a notification service and a URL
// opener, for the settings, the reminders and the rating prompt.
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/Notifications.h"
#include "platform/UrlOpener.h"

namespace korvanne::test {

struct SettingsGame {
  // `localOffset`: seconds the local wall clock is ahead of UTC.
  explicit SettingsGame(std::string systemLanguage = "",
                        std::shared_ptr<IPreferences> stored = nullptr,
                        DateTime utc = *DateTime::ParseIso("2026-01-01T07:00:00Z"),
                        int localOffset = 3 * 3600)
      : clock(utc, localOffset),
        prefs(stored ? std::move(stored) : std::make_shared<MemoryPreferences>()) {
    capture.Attach(log);
    Platform p;
    p.clock = &clock;
    p.prefs = prefs.get();
    p.log = &log;
    p.random = &random;
    p.cosmetic = &cosmetic;
    p.assetsDir = std::string(KORVANNE_SOURCE_DIR) + "/assets";
    p.settings = &settings;
    p.notifications = &notifications;
    p.urlOpener = &opener;
    p.systemLanguage = std::move(systemLanguage);
    game = std::make_unique<GameManager>(p);
    game->Start();
    game->OnApplicationPause(false);
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(dt);
      game->Update(dt);
    }
  }

  FakeClock clock;
  std::shared_ptr<IPreferences> prefs;
  Log log;
  LogCapture capture;
  SeededRandom random{1}, cosmetic{2};
  BuildSettings settings;
  FakeNotificationService notifications;
  FakeUrlOpener opener;
  std::unique_ptr<GameManager> game;
};

}  // namespace korvanne::test
