#pragma once
// The reminders that invite the player back: scheduled when the game goes to the background,
// cancelled when it comes back.
#include <string>

#include "platform/DateTime.h"
#include "platform/Notifications.h"

namespace korvanne {

class GameManager;

class AndroidNotifications {
 public:
  static constexpr int _firstNotificationTime = 60;     // minutes
  static constexpr int _secondNotificationTime = 1440;  // minutes
  // The channel every reminder goes out on.
  static NotificationChannel Channel();

  explicit AndroidNotifications(GameManager& gm) : gm(gm) {}

  // Cancels everything the game scheduled, then registers the channel (back in the foreground).
  void Setup();
  void SendNotification(const std::string& title, const std::string& text, DateTime time,
                        const std::string& icon, const std::string& iconL);
  // An hour and a day from now, and when the longest potion craft ends (going to the background).
  void CreateNotifications();

  // The platform's service, or a stand-in that only keeps the schedule.
  INotificationService& Service();

 private:
  GameManager& gm;
  FakeNotificationService own_;
};

}  // namespace korvanne
