/*
 * Schedules the reminders that bring the player back and clears them when the game returns. Setup
 * and SendNotification reach the notification service through Service(), and both take the channel
 * from Channel(), so the id on a reminder matches the registered one. CreateNotifications adds to
 * the schedule without clearing it; cancelling is left to Setup.
 */
#include "services/AndroidNotifications.h"

#include "alchemy/Alchemy.h"
#include "data/Localization.h"
#include "game/GameManager.h"
#include "platform/Clock.h"

namespace korvanne {

NotificationChannel AndroidNotifications::Channel() {
  NotificationChannel c;
  c.id = "Korvanne";
  c.name = "Korvanne Channel";
  c.description = "Generic notifications";
  c.importance = 3;
  return c;
}

// The platform is asked again on each call, so nothing here holds a stale service pointer; own_
// answers when there is none.
INotificationService& AndroidNotifications::Service() {
  INotificationService* s = gm.PlatformServices().notifications;
  return s ? *s : own_;
}

void AndroidNotifications::Setup() {
  Service().CancelAllNotifications();
  Service().RegisterNotificationChannel(Channel());
}

void AndroidNotifications::SendNotification(const std::string& title, const std::string& text,
                                            DateTime time, const std::string& icon,
                                            const std::string& iconL) {
  LocalNotification n;
  n.title = title;
  n.text = text;
  n.smallIcon = icon;
  n.largeIcon = iconL;
  n.fireTime = time;
  n.channel = Channel().id;
  Service().SendNotification(n);
}

void AndroidNotifications::CreateNotifications() {
  const DateTime now = gm.Clock().LocalNow();
  const Localization& l = gm.Localization;
  SendNotification(l.GetText(10030), l.GetText(10031),
                   now.AddSeconds(_firstNotificationTime * 60.0), "icon_0", "icon_0l");
  SendNotification(l.GetText(10032), l.GetText(10033),
                   now.AddSeconds(_secondNotificationTime * 60.0), "icon_0", "icon_0l");
  const double craft = gm.AlchemyStatic.LatestPotionCraft();
  // A value of zero or less adds no third reminder.
  if (craft > 0)
    SendNotification(l.GetText(10034), l.GetText(10035), now.AddSeconds(craft), "icon_0",
                     "icon_0l");
}

}  // namespace korvanne
