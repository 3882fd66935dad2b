/*
 * Keeps a list of reminders in memory and mirrors it to a JSON file, which is read once at
 * construction and rewritten at each change. Poll compares the fire times with the local clock,
 * takes the due reminders out, stores the rest and only then hands the due ones to the show
 * callback. DesktopNotifier builds such a callback: over libnotify on the desktop, or one that
 * only logs in a browser build. File errors are logged and the schedule in memory carries on.
 */
#include "platform/Notifications.h"

#ifndef __EMSCRIPTEN__
#include <libnotify/notify.h>
#endif

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace korvanne {

namespace {

using nlohmann::json;

// Local fire times in the file read like the clock on the wall, without a zone.
std::string LocalText(DateTime t) {
  std::string iso = t.ToIso();
  // ParseLocal puts the Z back before parsing, so the two must change together.
  if (!iso.empty() && iso.back() == 'Z') iso.pop_back();
  return iso;
}

std::optional<DateTime> ParseLocal(const std::string& text) {
  return DateTime::ParseIso(text + "Z");
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::string file, IClock& clock, Log& log,
                                                       ShowNotification show)
    : file_(std::move(file)), clock_(clock), log_(log), show_(std::move(show)) {
  Load();
}

void DesktopNotificationService::Load() {
  std::string error;
  bool missing = false;
  const auto text = ReadRegularFile(file_, MaxFileBytes, error, &missing);
  if (!text) {
    // A missing file is the normal first start and is not logged.
    if (!missing)
      log_.Error("The reminder schedule cannot be read (" + error + "); starting with none");
    return;  // nothing scheduled yet
  }
  try {
    const json j = json::parse(*text);
    // Filled apart from scheduled_, so an error halfway through leaves the schedule empty rather
    // than partly loaded.
    std::vector<LocalNotification> read;
    for (const json& n : j.at("scheduled")) {
      LocalNotification r;
      // Title, text and fire time are required: at() throws without them, and one bad entry
      // rejects the whole file. The icons and the channel fall back to empty text.
      r.title = n.at("title").get<std::string>();
      r.text = n.at("text").get<std::string>();
      r.smallIcon = n.value("smallIcon", "");
      r.largeIcon = n.value("largeIcon", "");
      r.channel = n.value("channel", "");
      const auto at = ParseLocal(n.at("fireTime").get<std::string>());
      if (!at) throw std::runtime_error("a fire time is not a time");
      r.fireTime = *at;
      read.push_back(std::move(r));
    }
    scheduled_ = std::move(read);
  } catch (const std::exception& e) {
    log_.Error("The reminder schedule " + file_ + " cannot be read (" + e.what() +
               "); starting with none");
  }
}

void DesktopNotificationService::Store() {
  json j;
  j["channel"] = channel_ ? json{{"id", channel_->id},
                                 {"name", channel_->name},
                                 {"description", channel_->description},
                                 {"importance", channel_->importance}}
                          : json(nullptr);
  j["scheduled"] = json::array();
  for (const LocalNotification& n : scheduled_)
    j["scheduled"].push_back({{"title", n.title},
                              {"text", n.text},
                              {"smallIcon", n.smallIcon},
                              {"largeIcon", n.largeIcon},
                              {"channel", n.channel},
                              {"fireTime", LocalText(n.fireTime)}});
  // Written beside the file and renamed over it, so a reader never sees half a schedule.
  std::string error;
  if (!WriteFileAtomically(file_, j.dump(2) + "\n", error))
    log_.Error("Cannot store the reminder schedule: " + error);
}

void DesktopNotificationService::CancelAllNotifications() {
  scheduled_.clear();
  Store();
}

void DesktopNotificationService::RegisterNotificationChannel(const NotificationChannel& channel) {
  channel_ = channel;
  Store();
}

void DesktopNotificationService::SendNotification(const LocalNotification& notification) {
  // Nothing is sorted or compared here: the same reminder sent twice is stored and shown twice.
  scheduled_.push_back(notification);
  Store();
}

void DesktopNotificationService::Poll() {
  // Leaves before reading the clock, which keeps the call cheap when it is made every frame.
  if (scheduled_.empty()) return;
  const DateTime now = clock_.LocalNow();
  std::vector<LocalNotification> due, later;
  // A reminder whose time equals now is already due. Both lists keep the order in which the
  // reminders were sent.
  for (LocalNotification& n : scheduled_) (n.fireTime <= now ? due : later).push_back(n);
  if (due.empty()) return;
  scheduled_ = std::move(later);
  // Stored before anything is shown, so a crash while showing cannot bring the same reminder back
  // at the next start. The price is that a reminder that fails to show is not tried again.
  Store();
  // Until a channel is registered in this run, the default importance of 3 applies.
  const int importance = channel_ ? channel_->importance : 3;
  for (const LocalNotification& n : due)
    if (!show_ || !show_(n, importance)) log_.Warning("A reminder could not be shown: " + n.title);
}

#ifdef __EMSCRIPTEN__
// A browser page has no desktop notification service to hand reminders to.
ShowNotification DesktopNotifier(std::string, std::string, Log& log) {
  return [&log](const LocalNotification&, int) {
    log.Warning("No desktop notification service; reminders stay silent");
    return false;
  };
}
#else
ShowNotification DesktopNotifier(std::string appName, std::string icon, Log& log) {
  struct State {
    bool tried = false, ready = false;
  };
  // Copies of the returned function share this state, so notify_init is attempted once for all of
  // them. The lambda is not mutable and can change the flags only through the pointer.
  auto state = std::make_shared<State>();
  return [appName = std::move(appName), icon = std::move(icon), &log, state](
             const LocalNotification& n, int importance) {
    if (!state->tried) {
      // Set before the attempt, so a failed start is neither repeated nor logged again; later
      // calls just return false.
      state->tried = true;
      state->ready = notify_init(appName.c_str());
      if (!state->ready) log.Warning("No desktop notification service; reminders stay silent");
    }
    if (!state->ready) return false;
    NotifyNotification* note =
        notify_notification_new(n.title.c_str(), n.text.c_str(), icon.c_str());
    // An importance of 4 or more is critical, 2 or less is low, and 3 is normal.
    notify_notification_set_urgency(note, importance >= 4   ? NOTIFY_URGENCY_CRITICAL
                                          : importance <= 2 ? NOTIFY_URGENCY_LOW
                                                            : NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    if (error) {
      log.Warning(std::string("The desktop did not show the reminder: ") + error->message);
      // The caller owns a GError that libnotify hands back and must free it.
      g_error_free(error);
    }
    // Drops the only reference held here; what is on screen belongs to the notification service
    // and stays.
    g_object_unref(G_OBJECT(note));
    return shown;
  };
}
#endif

}  // namespace korvanne
