#pragma once
// Local reminder notifications: cancel every scheduled one, register the channel they go out
// on, schedule one at a local time. The desktop keeps the schedule in a file of the data
// directory and shows a reminder that falls due while the game is still running (minimised)
// through the desktop's notification service; a game that was quit shows nothing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/DateTime.h"

namespace korvanne {

class IClock;
class Log;

struct NotificationChannel {
  std::string id, name, description;
  int importance = 3;  // none 0, low 2, default 3, high 4
  bool canBypassDnd = false, canShowBadge = false, enableLights = false, enableVibration = false;
  std::vector<long> vibrationPattern;
  int lockScreenVisibility = 0;  // private
};

struct LocalNotification {
  std::string title, text;
  std::string smallIcon, largeIcon;  // icon names of the application
  DateTime fireTime;                 // local time
  std::string channel;
  bool operator==(const LocalNotification&) const = default;
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;
  virtual void CancelAllNotifications() = 0;
  virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
  virtual void SendNotification(const LocalNotification& notification) = 0;
  // Shows what has fallen due; the window calls it every frame and while minimised.
  virtual void Poll() {}
};

// Tests and the console: remembers the channel and the schedule.
class FakeNotificationService final : public INotificationService {
 public:
  std::optional<NotificationChannel> channel;
  std::vector<LocalNotification> scheduled;
  int cancels = 0;
  void CancelAllNotifications() override {
    scheduled.clear();
    ++cancels;
  }
  void RegisterNotificationChannel(const NotificationChannel& c) override { channel = c; }
  void SendNotification(const LocalNotification& n) override { scheduled.push_back(n); }
};

// How the desktop shows one reminder; false when it could not.
using ShowNotification = std::function<bool(const LocalNotification&, int importance)>;

// The schedule in a JSON file, rewritten whole (to a temporary file, then renamed) at every
// change. A due reminder is shown once and leaves the schedule.
class DesktopNotificationService final : public INotificationService {
 public:
  // A schedule holds a few reminders; a larger file is refused, not read.
  static constexpr size_t MaxFileBytes = 1024 * 1024;
  DesktopNotificationService(std::string file, IClock& clock, Log& log, ShowNotification show);
  void CancelAllNotifications() override;
  void RegisterNotificationChannel(const NotificationChannel& channel) override;
  void SendNotification(const LocalNotification& notification) override;
  void Poll() override;
  const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }

 private:
  void Load();
  void Store();
  std::string file_;
  IClock& clock_;
  Log& log_;
  ShowNotification show_;
  std::optional<NotificationChannel> channel_;
  std::vector<LocalNotification> scheduled_;
};

// The desktop's notification service (libnotify, the freedesktop interface). `icon` is the
// image file every reminder shows. Without a notification service it logs once and shows
// nothing.
ShowNotification DesktopNotifier(std::string appName, std::string icon, Log& log);

}  // namespace korvanne
