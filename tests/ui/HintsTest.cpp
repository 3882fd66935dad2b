// Level hints and cap hints: which text and icon each level brings, once per record, and how the
// popups stack and leave.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/ItemMapper.h"
#include "data/ItemsStaticData.h"
#include "data/Localization.h"
#include "progression/ExpirienceController.h"
#include "village/Village.h"
#include "support/TestGame.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using K = ExperienceKind;
constexpr K kKinds[] = {K::Player, K::Axe, K::Scythe, K::Pickaxe, K::Fishrod};

class HintsTest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  Notifications& shown = gm.UI_.Notifications;
  NotificationsControll& hints = gm.NotificationsControll;

  bool Recorded(const std::string& key) {
    const auto& n = t.save().Notifications;
    return std::find(n.begin(), n.end(), key) != n.end();
  }
  // Forgets every hint shown, so each check starts as on a new record.
  void Forget() {
    t.save().Notifications.clear();
    shown.notifications.clear();
  }
};

TEST_F(HintsTest, EveryRowShowsItsTextAndIconOnceInBothLanguages) {
  const auto& data = *gm.ItemMapper.Data;
  for (K kind : kKinds)
    for (const HintRow& row : LevelHints(kind)) {
      SCOPED_TRACE(LevelHintKey(kind, row.level));
      Forget();
      hints.CheckNotification(row.level, kind);
      ASSERT_EQ(shown.notifications.size(), 1u) << "the scene lacks the row's sprite";
      const TextStatic* text = data.FindText(row.text);
      ASSERT_NE(text, nullptr);
      EXPECT_FALSE(text->Russian.empty());
      EXPECT_EQ(shown.notifications[0]->Name, text->English);
      EXPECT_EQ(shown.notifications[0]->Icon, row.icon);
      EXPECT_TRUE(Recorded(LevelHintKey(kind, row.level)));
      hints.CheckNotification(row.level, kind);  // an instrument button redrawing its level
      EXPECT_EQ(shown.notifications.size(), 1u);
    }
  for (K kind : kKinds) {
    SCOPED_TRACE(CapHintKey(kind));
    Forget();
    hints.LimitNotification(kind);
    hints.LimitNotification(kind);  // every further capped cut asks again
    ASSERT_EQ(shown.notifications.size(), 1u);
    EXPECT_EQ(shown.notifications[0]->Name, data.FindText(CapHint(kind).text)->English);
  }
}

TEST_F(HintsTest, RowsOfTheTablesAsDesigned) {
  struct Case {
    K kind;
    int level, text;
    HintIcon icon;
  };
  const Case cases[] = {
      {K::Player, 2, 1, {false, 2, 0}},     {K::Player, 5, 0, {false, 0, 0}},
      {K::Axe, 2, 1000, {false, 1, 3}},     {K::Axe, 3, 1500, {true, 0, 1}},
      {K::Axe, 38, 1507, {true, 0, 8}},     {K::Axe, 41, 1007, {false, 1, 8}},
      {K::Axe, 46, 1007, {false, 1, 9}},    {K::Axe, 51, 1007, {false, 1, 10}},
      {K::Scythe, 41, 2006, {false, 2, 8}}, {K::Scythe, 46, 2006, {false, 2, 8}},
      {K::Pickaxe, 24, 3503, {true, 2, 4}}, {K::Fishrod, 21, 4004, {false, 4, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(LevelHintKey(c.kind, c.level));
    const auto& rows = LevelHints(c.kind);
    auto row = std::find_if(rows.begin(), rows.end(),
                            [&](const HintRow& r) { return r.level == c.level; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->text, c.text);
    EXPECT_EQ(row->icon, c.icon);
  }
  EXPECT_EQ(CapHint(K::Fishrod).text, 4900);
  EXPECT_EQ(CapHint(K::Fishrod).icon, (HintIcon{false, 4, 1}));
  EXPECT_EQ(LevelHintKey(K::Axe, 5), "Axe - 5");
  EXPECT_EQ(CapHintKey(K::Pickaxe), "Pickaxe - ");
}

TEST_F(HintsTest, ALevelWithoutARowOrWithoutItsSpriteRecordsItsKeyAndShowsNothing) {
  Forget();
  hints.CheckNotification(4, K::Axe);  // no row: levels between hints bring none
  hints.CheckNotification(9, K::Axe);
  EXPECT_TRUE(shown.notifications.empty());
  EXPECT_TRUE(Recorded("Axe - 4"));
  EXPECT_TRUE(Recorded("Axe - 9"));
  // A scene whose axe set has only three sprites cannot show sprite 3.
  hints.InstrumentIcons.instrumentSprites[1] = 3;
  hints.CheckNotification(2, K::Axe);
  EXPECT_TRUE(shown.notifications.empty());
  EXPECT_TRUE(Recorded("Axe - 2"));
  hints.CheckNotification(6, K::Axe);  // sprite 1 is there
  EXPECT_EQ(shown.notifications.size(), 1u);
}

TEST_F(HintsTest, ALevelRiseInPlayShowsTheHintOfThatLevelOnly) {
  // A fresh record already holds the first level of every kind.
  EXPECT_TRUE(Recorded("Player - 1"));
  EXPECT_TRUE(Recorded("Axe - 1"));
  EXPECT_TRUE(shown.notifications.empty());
  // One cut of a birch: the axe's second level, with its hint.
  gm.ExpirienceController.SetExp(K::Axe, 1, true);
  ASSERT_EQ(gm.ExpirienceController.GetLVL(K::Axe), 2);
  ASSERT_EQ(shown.notifications.size(), 1u);
  EXPECT_EQ(shown.notifications[0]->Name, gm.Localization.GetText(1000));
  // A jump over several levels looks up the level reached only (6 has a row, 3 and 5 are
  // skipped).
  const float level6 = gm.ItemMapper.Data->LVL[6].Axe;
  gm.ExpirienceController.SetExp(K::Axe, level6, false);
  ASSERT_EQ(gm.ExpirienceController.GetLVL(K::Axe), 5);  // the Sawmill caps the axe at 5
  EXPECT_FALSE(Recorded("Axe - 3"));
  EXPECT_TRUE(Recorded("Axe - 5"));
  EXPECT_TRUE(Recorded("Axe - "));  // and the cap was reached
  EXPECT_EQ(shown.notifications.size(), 3u);
}

TEST_F(HintsTest, ShownHintsStayShownAcrossARestart) {
  hints.LimitNotification(K::Scythe);
  hints.CheckNotification(2, K::Player);
  ASSERT_EQ(shown.notifications.size(), 2u);
  gm.OnApplicationPause(true);  // saves the record
  test::TestGame again({.utc = t.clock.UtcNow(), .stored = t.Quit()});
  GameManager& gm2 = again.Boot();
  auto& shown2 = gm2.UI_.Notifications;
  EXPECT_EQ(shown2.tutorial(), nullptr);  // "Player - 1" was recorded at the first start
  EXPECT_EQ(shown2.startPages(), nullptr);
  gm2.NotificationsControll.LimitNotification(K::Scythe);
  gm2.NotificationsControll.CheckNotification(2, K::Player);
  EXPECT_TRUE(shown2.notifications.empty());
  gm2.NotificationsControll.LimitNotification(K::Axe);  // a kind not capped before
  EXPECT_EQ(shown2.notifications.size(), 1u);
}

TEST_F(HintsTest, PopupsClimbForNewerOnesAndLeaveAfterTheirTime) {
  for (int level : {2, 3, 4}) {
    hints.CheckNotification(level, K::Player);
    t.Frames(12, 0.05f);  // a shift takes half a second
  }
  ASSERT_EQ(shown.notifications.size(), 3u);
  auto rise = [&](size_t i) {
    return shown.notifications[i]->anchoredPosition.y - shown.notifications[i]->startPosition.y;
  };
  EXPECT_NEAR(rise(0), 400, 25);  // each shift stops a frame short
  EXPECT_NEAR(rise(1), 200, 25);
  EXPECT_FLOAT_EQ(rise(2), 0);
  t.Frames(10, 0.05f);  // the first is 2.3 s old, the last 1.1 s
  ASSERT_EQ(shown.notifications.size(), 2u);
  t.Frames(20, 0.05f);
  EXPECT_TRUE(shown.notifications.empty());
}

TEST_F(HintsTest, LoadingAStoredRecordRemovesTheTutorialAndItsPages) {
  ASSERT_NE(shown.tutorial(), nullptr);
  ASSERT_NE(shown.startPages(), nullptr);
  shown.DiscardTutorial();
  t.Frames(1, 0.1f);
  EXPECT_EQ(shown.tutorial(), nullptr);
  EXPECT_EQ(shown.startPages(), nullptr);
  shown.DiscardTutorial();  // none left: nothing happens
  // A cloud record arriving later takes the tutorial away the same way.
  shown.ShowStartTutorial();
  gm.Data.Load(R"({"revision":5})");
  t.Frames(1, 0.1f);
  EXPECT_EQ(shown.tutorial(), nullptr);
}

}  // namespace
}  // namespace korvanne

namespace korvanne {
namespace {

TEST(RateUsOffer, OnceARunAfterTenMinutesUntilAnswered) {
  auto prefs = std::make_unique<MemoryPreferences>();
  IPreferences& store = *prefs;
  auto offered = [](GameManager& gm) {
    auto* p = gm.UI_.Notifications.rateUs();
    return p && !p->destroyed;
  };
  {
    test::TestGame t({.shared = &store});
    GameManager& gm = t.Boot();
    gm.NotificationsControll.CheckRateUs();
    EXPECT_FALSE(offered(gm));  // too early in the run
    t.clock.Advance(600);
    gm.NotificationsControll.CheckRateUs();
    ASSERT_TRUE(offered(gm));
    gm.UI_.Notifications.rateUs()->Later();
    t.Frames(1, 0.1f);
    gm.NotificationsControll.CheckRateUs();
    EXPECT_FALSE(offered(gm));  // once a run
    gm.OnApplicationPause(true);
  }
  {
    test::TestGame t({.shared = &store});  // the next launch asks again after "later"
    GameManager& gm = t.Boot();
    t.clock.Advance(601);
    gm.NotificationsControll.CheckRateUs();
    ASSERT_TRUE(offered(gm));
    gm.UI_.Notifications.rateUs()->SelectStar(3);
    gm.UI_.Notifications.rateUs()->Rate();
    gm.OnApplicationPause(true);
  }
  test::TestGame t({.shared = &store});  // answered: never again for this record
  GameManager& gm = t.Boot();
  t.clock.Advance(601);
  gm.NotificationsControll.CheckRateUs();
  EXPECT_FALSE(offered(gm));
}

// A player back after hours meets the welcome back alone: the rating waits for it to close.
TEST(RateUsOffer, WaitsForTheWelcomeBackToClose) {
  test::TestGame t;
  GameManager& gm = t.Boot();
  t.clock.Advance(601);
  gm.IdleMiningStatic.LastSessionResources[0] = 50;
  gm.UI_.Notifications.IdleMiningForm();
  IdleMining* away = gm.UI_.Notifications.idleMining();
  ASSERT_NE(away, nullptr);
  gm.NotificationsControll.CheckRateUs();  // a run's summary closing beneath it
  EXPECT_EQ(gm.UI_.Notifications.rateUs(), nullptr);
  away->Close();
  ASSERT_NE(gm.UI_.Notifications.rateUs(), nullptr);
  EXPECT_FALSE(gm.UI_.Notifications.rateUs()->destroyed);
}

}  // namespace
}  // namespace korvanne
