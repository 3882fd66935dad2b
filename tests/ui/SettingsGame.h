#pragma once
// A headless game whose platform also has a system language, a notification service and a URL
// opener, for the settings, the reminders and the rating prompt. Games given one preference
// store share it, as a restart does.
#include <memory>
#include <string>

#include "platform/Notifications.h"
#include "platform/Preferences.h"
#include "platform/UrlOpener.h"
#include "support/TestGame.h"

namespace korvanne::test {

struct SettingsServices {
  FakeNotificationService notifications;
  FakeUrlOpener opener;
};

struct SettingsGame : SettingsServices, TestGame {
  // `localOffset`: seconds the local wall clock is ahead of UTC.
  explicit SettingsGame(std::string systemLanguage = "",
                        std::shared_ptr<IPreferences> stored = nullptr,
                        DateTime utc = *DateTime::ParseIso("2026-01-01T07:00:00Z"),
                        int localOffset = 3 * 3600)
      : TestGame(Later{}, {.utc = utc,
                           .localOffset = localOffset,
                           .systemLanguage = std::move(systemLanguage),
                           .shared = stored.get()}),
        keep_(std::move(stored)) {
    plugged.notifications = &notifications;
    plugged.urlOpener = &opener;
    Boot();
  }

 private:
  std::shared_ptr<IPreferences> keep_;
};

}  // namespace korvanne::test
