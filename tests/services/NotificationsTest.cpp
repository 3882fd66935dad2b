// The reminders scheduled on pause and cancelled on resume, the desktop's schedule file, and
// the rating prompt with its store page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "data/ItemMapper.h"
#include "data/Localization.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "record/Data.h"
#include "services/AndroidNotifications.h"
#include "ui/SettingsGame.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

// The trailing Z is only there for the parser: the result is compared with fire times that count
// in local wall-clock time, so "11:00:00Z" here means 11:00 where the player is. The parse result
// is dereferenced unchecked, so pass only well-formed text.
DateTime Local(const char* iso) {
  return *DateTime::ParseIso(iso);
}

// The game is left at 10:00 local time (07:00 UTC, three hours ahead).
class RemindersTest : public ::testing::Test {
 protected:
  // Must stay declared before the two references, which are bound to parts of it in declaration
  // order.
  test::SettingsGame t;
  GameManager& gm = *t.game;
  FakeNotificationService& service = t.notifications;
};

TEST_F(RemindersTest, LeavingSchedulesAnHourAndADayAndComingBackCancelsThem) {
  // The resume right after start-up registered the channel.
  ASSERT_TRUE(service.channel);
  EXPECT_EQ(service.channel->id, "Korvanne");
  EXPECT_EQ(service.channel->name, "Korvanne Channel");
  EXPECT_EQ(service.channel->description, "Generic notifications");
  EXPECT_EQ(service.channel->importance, 3);
  // One check for both flags: it fails as soon as either is set.
  EXPECT_FALSE(service.channel->enableVibration || service.channel->canShowBadge);
  EXPECT_EQ(service.channel->lockScreenVisibility, 0);
  gm.OnApplicationPause(true);
  ASSERT_EQ(service.scheduled.size(), 2u);
  // A reference into the fake's list, good only until the resume below empties that list.
  const auto& hour = service.scheduled[0];
  EXPECT_EQ(hour.fireTime, Local("2026-01-01T11:00:00Z"));
  EXPECT_EQ(hour.title, gm.Localization.GetText(10030));
  EXPECT_EQ(hour.text, gm.Localization.GetText(10031));
  EXPECT_EQ(hour.smallIcon, "icon_0");
  EXPECT_EQ(hour.largeIcon, "icon_0l");
  EXPECT_EQ(hour.channel, "Korvanne");
  const auto& day = service.scheduled[1];
  EXPECT_EQ(day.fireTime, Local("2026-01-02T10:00:00Z"));
  EXPECT_EQ(day.title, gm.Localization.GetText(10032));
  EXPECT_EQ(day.text, gm.Localization.GetText(10033));
  t.clock.Advance(30 * 60);
  // Start-up has already gone through a resume, so the count is taken here and only the difference
  // is checked.
  const int cancels = service.cancels;
  gm.OnApplicationPause(false);
  EXPECT_TRUE(service.scheduled.empty());
  EXPECT_EQ(service.cancels, cancels + 1);
}

TEST_F(RemindersTest, ThePotionReminderComesWhenTheLongestCraftEnds) {
  // Craft times are in seconds and the longest one decides: 10:00:00 plus 90 s gives 10:01:30,
  // while the 40 s potion gets no reminder of its own.
  gm.Data.EditRecord().Potions[1].CraftTime = 40;
  gm.Data.EditRecord().Potions[3].CraftTime = 90;
  gm.OnApplicationPause(true);
  ASSERT_EQ(service.scheduled.size(), 3u);
  EXPECT_EQ(service.scheduled[2].fireTime, Local("2026-01-01T10:01:30Z"));
  EXPECT_EQ(service.scheduled[2].title, gm.Localization.GetText(10034));
  EXPECT_EQ(service.scheduled[2].text, gm.Localization.GetText(10035));
  // Nothing crafting, or a craft already over: no third one.
  gm.OnApplicationPause(false);
  // The resume above has emptied the list, so the two entries counted below come from the second
  // pause alone. A negative time must count as finished, just like zero.
  for (auto& p : gm.Data.EditRecord().Potions) p.CraftTime = 0;
  gm.Data.EditRecord().Potions[0].CraftTime = -5;
  gm.OnApplicationPause(true);
  EXPECT_EQ(service.scheduled.size(), 2u);
}

TEST_F(RemindersTest, RemindersSpeakThePlayersLanguage) {
  gm.UI_.Settings.SetLocalization(1);
  gm.OnApplicationPause(true);
  ASSERT_EQ(service.scheduled.size(), 2u);
  // The expected text is read straight from the Russian column rather than through GetText, so the
  // check does not depend on the language lookup it is testing.
  EXPECT_EQ(service.scheduled[0].title, gm.ItemMapper.Data->FindText(10030)->Russian);
}

// Runs the desktop service over a real file with a fake clock. Several services can be built over
// the same file in one test, which is how a restart of the game is played out.
class DesktopScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time apart; the directory is
    // still wiped first in case an earlier run left one behind.
    dir = std::filesystem::temp_directory_path() /
          ("korvanne-reminders-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    file = (dir / "notifications.json").string();
    capture.Attach(log);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Each service made here reports to the same two lists, so they add up over a whole test. The
  // callback's result tells the service whether the desktop managed to show the reminder.
  std::unique_ptr<DesktopNotificationService> Service(bool showWorks = true) {
    return std::make_unique<DesktopNotificationService>(
        file, clock, log, [this, showWorks](const LocalNotification& n, int importance) {
          shown.push_back(n.title);
          importances.push_back(importance);
          return showWorks;
        });
  }
  // `at` is local time, as in Local; the fixture's clock starts at 10:00 on that scale.
  static LocalNotification Reminder(const char* title, const char* at) {
    LocalNotification n;
    n.title = title;
    n.text = "body";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_0l";
    n.channel = "Korvanne";
    n.fireTime = Local(at);
    return n;
  }

  std::filesystem::path dir;
  std::string file;
  FakeClock clock{*DateTime::ParseIso("2026-01-01T07:00:00Z"), 3 * 3600};  // 10:00 local
  Log log;
  LogCapture capture;
  std::vector<std::string> shown;
  std::vector<int> importances;
};

TEST_F(DesktopScheduleTest, ADueReminderShowsOnceWhileTheGameRuns) {
  auto service = Service();
  service->RegisterNotificationChannel(AndroidNotifications::Channel());
  service->SendNotification(Reminder("hour", "2026-01-01T11:00:00Z"));
  service->SendNotification(Reminder("day", "2026-01-02T10:00:00Z"));
  service->Poll();
  EXPECT_TRUE(shown.empty());
  // This stops at 10:59:59, one second short. The next step lands exactly on 11:00:00, which
  // already counts as due, and the second Poll there must add nothing.
  clock.Advance(3600 - 1);
  service->Poll();
  EXPECT_TRUE(shown.empty());
  clock.Advance(1);
  service->Poll();
  service->Poll();
  EXPECT_EQ(shown, std::vector<std::string>{"hour"});
  EXPECT_EQ(importances, std::vector<int>{3});
  ASSERT_EQ(service->Scheduled().size(), 1u);
  // The file holds what is still to come; a game started later finds it there.
  auto reread = Service();
  // The list is filled before any Poll, so construction alone reads the file. The reminder already
  // shown must be gone from it.
  ASSERT_EQ(reread->Scheduled().size(), 1u);
  EXPECT_EQ(reread->Scheduled()[0], Reminder("day", "2026-01-02T10:00:00Z"));
  reread->CancelAllNotifications();
  // A third service sees the empty list, so cancelling reaches the file and not just the memory of
  // the service that was asked.
  EXPECT_TRUE(Service()->Scheduled().empty());
  clock.Advance(2 * 86400);
  // The clock now stands at 11:00 on January 3, 25 hours past the day reminder. The first service
  // is replaced rather than polled because the cancelling went through another one.
  service = Service();
  service->Poll();
  EXPECT_EQ(shown.size(), 1u);  // cancelled ones never show
}

TEST_F(DesktopScheduleTest, ABrokenScheduleIsSaidAndStartsEmpty) {
  // Three ways to be broken: no JSON at all, an entry lacking fields, and a fire time that is no
  // date.
  for (const char* text : {"{not json", R"({"scheduled":[{"title":"x"}]})",
                           R"({"scheduled":[{"title":"x","text":"y","fireTime":"soon"}]})"}) {
    // The temporary stream truncates the file and closes at the end of the statement, so the text
    // is on disk before the service is built.
    std::ofstream(file) << text;
    capture.Clear();
    auto service = Service();
    EXPECT_TRUE(service->Scheduled().empty()) << text;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be read")) << text;
    // 09:00 is an hour before the clock's 10:00, so the first Poll shows it.
    service->SendNotification(Reminder("again", "2026-01-01T09:00:00Z"));  // still works
    service->Poll();
    EXPECT_EQ(shown.back(), "again");
  }
}

TEST_F(DesktopScheduleTest, AReminderTheDesktopCannotShowIsLogged) {
  auto service = Service(false);
  service->SendNotification(Reminder("hour", "2026-01-01T09:00:00Z"));
  service->Poll();
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "could not be shown: hour"));
  // A reminder that failed to show is dropped, not kept for another try.
  EXPECT_TRUE(service->Scheduled().empty());
}

// ---- The rating prompt ----

class RateUsTest : public ::testing::Test {
 protected:
  test::SettingsGame t;
  GameManager& gm = *t.game;
  // Having rated is recorded as a plain entry in the saved notification list, so clearing that
  // list makes the player unrated again.
  bool Rated() const {
    const auto& notes = gm.Data.Record().Notifications;
    return std::find(notes.begin(), notes.end(), "WatchedRate") != notes.end();
  }
  // Opens the prompt and returns the UI's own object; do not hold the reference past the next
  // frame once the prompt is closed.
  RateUs& Prompt() {
    gm.UI_.Notifications.ShowRateUs();
    return *gm.UI_.Notifications.rateUs();
  }
};

TEST_F(RateUsTest, MoreThanThreeStarsOpenTheStorePage) {
  // The cases sit on both sides of the limit: three stars are recorded without opening anything,
  // four open the page.
  const struct {
    int stars;
    bool opens;
  } cases[] = {{1, false}, {3, false}, {4, true}, {5, true}};
  for (const auto& c : cases) {
    gm.Data.EditRecord().Notifications.clear();
    t.opener.opened.clear();
    RateUs& r = Prompt();
    EXPECT_FALSE(r.Press("Button", -1)) << "confirm is live before a star";
    ASSERT_TRUE(r.Press("Star" + std::to_string(c.stars), -1));
    ASSERT_TRUE(r.Press("Button", -1));
    EXPECT_TRUE(Rated()) << c.stars;
    // Closing only marks the prompt at first, which is why it can still be read here.
    EXPECT_TRUE(r.destroyed);
    EXPECT_EQ(t.opener.opened,
              c.opens ? std::vector<std::string>{kStorePageDefault} : std::vector<std::string>{})
        << c.stars;
  }
  // Rating again does not record twice.
  Prompt().SelectStar(2);
  // The entry from the last case was not cleared, so this second rating meets an existing one.
  gm.UI_.Notifications.rateUs()->Rate();
  EXPECT_EQ(std::count(gm.Data.Record().Notifications.begin(), gm.Data.Record().Notifications.end(),
                       "WatchedRate"),
            1);
}

TEST_F(RateUsTest, StarsShowUpToTheChosenOneAndLaterRecordsNothing) {
  RateUs& r = Prompt();
  // Choosing five and then two checks that a lower choice also switches stars off: only indexes 0
  // and 1 stay lit.
  r.SelectStar(5);
  r.SelectStar(2);
  for (int i = 0; i < RateUs::StarsCount; ++i) EXPECT_EQ(r.Stars[i].StarIcon, i < 2) << i;
  EXPECT_TRUE(gm.UI_.Stack().back() == &r);
  EXPECT_TRUE(r.Press("Later", -1));
  EXPECT_FALSE(Rated());
  EXPECT_TRUE(t.opener.opened.empty());
  // The UI lets go of the closed prompt when a frame runs, not within the press.
  t.Frames(1, 0.1f);
  EXPECT_EQ(gm.UI_.Notifications.rateUs(), nullptr);
}

TEST_F(RateUsTest, OnlyAWebAddressFromTheSettingsIsOpened) {
  t.settings.Set(kStorePageSetting, "https://store.example/korvanne");
  RateUs& r = Prompt();
  r.SelectStar(5);
  r.Rate();
  EXPECT_EQ(t.opener.opened, std::vector<std::string>{"https://store.example/korvanne"});
  for (const char* bad : {"javascript:alert(1)", "--help", "https://a b", "file:///etc/passwd",
                          "https://", "https:///x", "https://x\n-y", ""}) {
    t.opener.opened.clear();
    t.capture.Clear();
    t.settings.Set(kStorePageSetting, bad);
    // Called directly, without the prompt. A refused setting opens nothing at all; it does not
    // fall back to the default page.
    EXPECT_FALSE(OpenStorePage(gm)) << bad;
    EXPECT_TRUE(t.opener.opened.empty()) << bad;
    EXPECT_TRUE(t.capture.Contains(LogLevel::Error, "not a web address")) << bad;
  }
  // Plain http and a host without a dot are accepted, as are a path and a query.
  for (const char* good : {"http://x", "https://play.google.com/store/apps/details?id=a.b"})
    EXPECT_TRUE(IsWebAddress(good)) << good;
}

}  // namespace
}  // namespace korvanne
