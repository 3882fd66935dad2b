// The desktop's notification service as the game reaches it: without a session bus the
// reminder is logged and nothing else happens; on a session bus (ctest runs this under
// dbus-run-session as platform.desktop_notifications) a due reminder reaches a notification
// server over the freedesktop interface.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Notifications.h"

namespace korvanne {
namespace {

// The title and text are also spelled out in the server test, which searches the recorded call for
// them, so change both together.
LocalNotification Reminder(DateTime at) {
  LocalNotification n;
  n.title = "The forest is waiting!";
  n.text = "Your energy is back.";
  n.smallIcon = "icon_0";
  n.largeIcon = "icon_0l";
  n.fireTime = at;
  return n;
}

TEST(DesktopNotifier, WithoutASessionBusTheReminderIsOnlyLogged) {
  // One variable splits the two tests between the two kinds of run. This one must not run beside
  // the other, since it overwrites the bus address for the whole process.
  if (std::getenv("KORVANNE_SESSION_BUS_TEST")) GTEST_SKIP() << "runs with a bus";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/korvanne-bus", 1);
  ::unsetenv("DISPLAY");
  Log log;
  LogCapture capture;
  capture.Attach(log);
  ShowNotification show = DesktopNotifier("Korvanne", "/nonexistent/icon.png", log);
  EXPECT_FALSE(show(Reminder({}), 3));
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "did not show the reminder"));
  EXPECT_FALSE(show(Reminder({}), 3));  // and again, without trouble
}

// A notification server on its own connection and thread, recording what it is sent.
class FakeServer {
 public:
  // Waits until Run has reported either result, so the test never asks Ready() too early. The
  // predicate also covers a thread that reports before the wait begins.
  FakeServer() {
    thread_ = std::thread([this] { Run(); });
    std::unique_lock lock(m_);
    cv_.wait(lock, [this] { return ready_ || failed_; });
  }
  // When the setup failed there is no loop and Run ends by itself. Otherwise the loop has to be
  // told to quit first, or the join would wait forever.
  ~FakeServer() {
    if (loop_) g_main_loop_quit(loop_);
    thread_.join();
  }
  bool Ready() const { return ready_; }
  // Returns a copy taken under the lock, because the server thread may add a call while the test
  // looks at the list.
  std::vector<std::string> Calls() {
    std::lock_guard lock(m_);
    return calls_;
  }

 private:
  // GDBus checks incoming calls against this description and answers a wrong signature with an
  // error itself, so Call sees a Notify only with these eight arguments, in this order.
  static constexpr const char* kXml =
      "<node><interface name='org.freedesktop.Notifications'>"
      "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
      "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
      "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/>"
      "<arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
      "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
      "<method name='GetServerInformation'><arg type='s' direction='out'/>"
      "<arg type='s' direction='out'/><arg type='s' direction='out'/>"
      "<arg type='s' direction='out'/></method></interface></node>";

  // Runs on the server's thread, from the loop in Run. Each branch answers the invocation once; a
  // call left unanswered would keep its sender waiting until its timeout.
  static void Call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                   GVariant* args, GDBusMethodInvocation* call, gpointer self) {
    auto* s = static_cast<FakeServer*>(self);
    if (g_strcmp0(method, "Notify") == 0) {
      // Prints the whole argument tuple as text, strings in single quotes, which lets the test
      // search for several neighbouring arguments at once. The call is recorded before the reply
      // goes out, so a sender that waits for the reply can then find it in Calls().
      gchar* text = g_variant_print(args, FALSE);
      {
        std::lock_guard lock(s->m_);
        s->calls_.push_back(text);
      }
      g_free(text);
      g_dbus_method_invocation_return_value(call, g_variant_new("(u)", 1u));
    } else if (g_strcmp0(method, "GetCapabilities") == 0) {
      // The "^as" format reads a plain C array and needs the null at its end.
      const gchar* caps[] = {"body", nullptr};
      g_dbus_method_invocation_return_value(call, g_variant_new("(^as)", caps));
    } else {
      g_dbus_method_invocation_return_value(call,
                                            g_variant_new("(ssss)", "fake", "test", "1", "1.2"));
    }
  }

  void Run() {
    // A context of its own, made the thread's default before the object is registered: GDBus
    // delivers method calls to the context that was the default at registration, and this is the
    // one the loop below runs.
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GError* error = nullptr;
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    // A connection made from an address greets the bus only with the message bus flag, and the bus
    // refuses other requests before that greeting. Without an address it stays null and the steps
    // below are passed over.
    GDBusConnection* bus =
        address
            ? g_dbus_connection_new_for_address_sync(
                  address,
                  static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                  nullptr, nullptr, &error)
            : nullptr;
    g_free(address);
    GDBusNodeInfo* info = bus ? g_dbus_node_info_new_for_xml(kXml, nullptr) : nullptr;
    static const GDBusInterfaceVTable vtable = {Call, nullptr, nullptr, {}};
    GVariant* owned = nullptr;
    // The object is registered before the name is requested, so a call sent as soon as the name is
    // taken already finds it.
    if (info &&
        g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications",
                                          info->interfaces[0], &vtable, this, nullptr, nullptr) > 0)
      owned = g_dbus_connection_call_sync(
          bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
          "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
          G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    {
      // The loop is made under the same lock that publishes the result, so once the constructor
      // returns the destructor sees the right pointer.
      std::lock_guard lock(m_);
      ready_ = owned != nullptr;
      failed_ = !ready_;
      if (ready_) loop_ = g_main_loop_new(context, FALSE);
    }
    cv_.notify_all();
    // On failure only the cleanup below is left to do. On success the thread stays in the loop
    // until the destructor quits it.
    if (owned) {
      g_variant_unref(owned);
      g_main_loop_run(loop_);
      g_main_loop_unref(loop_);
    }
    if (error) g_error_free(error);
    if (info) g_dbus_node_info_unref(info);
    if (bus) g_object_unref(bus);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  // Started in the constructor's body, not its initialiser list, so the members declared after it
  // exist before Run touches them.
  std::thread thread_;
  std::mutex m_;
  std::condition_variable cv_;
  bool ready_ = false, failed_ = false;
  GMainLoop* loop_ = nullptr;
  std::vector<std::string> calls_;
};

TEST(DesktopNotifier, ADueReminderReachesTheNotificationServer) {
  if (!std::getenv("KORVANNE_SESSION_BUS_TEST")) GTEST_SKIP() << "needs a session bus";
  FakeServer server;
  ASSERT_TRUE(server.Ready()) << "could not own the notification name on the session bus";
  FakeClock clock(*DateTime::ParseIso("2026-01-01T10:00:00Z"));
  Log log;
  LogCapture capture;
  capture.Attach(log);
  const std::string file = ::testing::TempDir() + "korvanne-notify-" + std::to_string(::getpid());
  DesktopNotificationService service(file, clock, log,
                                     DesktopNotifier("Korvanne", "/tmp/korvanne.png", log));
  // Due in 3600 seconds: the first Poll comes at 0 and must send nothing, the second after the
  // clock has moved 3600 and must send exactly one call.
  service.SendNotification(Reminder(clock.LocalNow().AddSeconds(3600)));
  service.Poll();
  EXPECT_TRUE(server.Calls().empty());
  clock.Advance(3600);
  service.Poll();
  const auto calls = server.Calls();
  ASSERT_EQ(calls.size(), 1u) << (capture.Lines().empty() ? "" : capture.Lines().back().Text);
  EXPECT_NE(calls[0].find("'Korvanne'"), std::string::npos) << calls[0];
  EXPECT_NE(calls[0].find("'/tmp/korvanne.png', 'The forest is waiting!', 'Your energy is back.'"),
            std::string::npos)
      << calls[0];
  // Values inside a variant are printed with their type even though the outer print leaves types
  // out, hence the word "byte".
  EXPECT_NE(calls[0].find("'urgency': <byte 0x01>"), std::string::npos) << calls[0];
  std::remove(file.c_str());
}

}  // namespace
}  // namespace korvanne
