/*
 * Boots a whole game for each test and checks what the interface objects hold: shown flags, texts,
 * fill amounts and counts of animator triggers. Actions go in through the same calls the player's
 * taps lead to, such as SwitchGameMode, CloseTop and TryWatch, or by writing a game value and
 * letting the view pick it up. Time passes only in Frames, so timers, fades, advert loading and
 * the removal of closed panels need frames before they can be checked. Closing has two steps that
 * the tests tell apart: the flag drops at once, and the pointer is expected to be null after a
 * further frame.
 */
#include <gtest/gtest.h>

#include "alchemy/Alchemy.h"
#include "farming/ElementsMapper.h"
#include "farming/MiningControll.h"
#include "farming/RageStatic.h"
#include "game/GameControll.h"
#include "platform/Adverts.h"
#include "platform/Preferences.h"
#include "progression/Energy.h"
#include "progression/ExpirienceController.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Sound.h"
#include "support/TestGame.h"
#include "ui/UI.h"

namespace korvanne {
namespace {

using P = AdsManager::placements;

// The member order matters: gm is bound by booting t, and ui is bound through gm, so t has to be
// declared first and gm before ui.
class UITest : public ::testing::Test {
 protected:
  test::TestGame t;
  GameManager& gm = t.Boot();
  UI& ui = gm.UI_;

  // The cast is to a reference, so a service of another type throws std::bad_cast and fails the
  // test instead of yielding a null pointer.
  DesktopAdvertService& Ads() {
    return dynamic_cast<DesktopAdvertService&>(gm.RewardedAds.Service());
  }
  // A run that cut some wood and stone, back in the village.
  void RunWithTally(float wood, float stone) {
    ui.SwitchGameMode.StartGame();
    // Written between the two switches because ToVillage brings up the summary and has to find the
    // tally in place. Only the tally is set: this line adds nothing to the stock.
    gm.ResourcesS.LastResources = {wood, 0, stone, 0, 0, 0};
    ui.SwitchGameMode.ToVillage();
  }
  // At the default step 20 frames make one second. A step of 0 redraws the views without letting
  // time pass.
  void Frames(int n, float dt = 0.05f) { t.Frames(n, dt); }
};

TEST_F(UITest, LoadingScreenHidesOnceOnATapBeforeItsTimer) {
  EXPECT_TRUE(ui.Preloader.Form);
  EXPECT_TRUE(ui.Preloader.Button);
  Frames(49, 0.1f);  // 4.9 seconds
  ASSERT_TRUE(ui.Preloader.Form);
  ui.Preloader.Click();
  EXPECT_FALSE(ui.Preloader.Button);
  // 0.7 seconds, enough for the half-second fade that the tap started.
  Frames(7, 0.1f);
  EXPECT_FALSE(ui.Preloader.Form);
  Frames(20, 0.1f);  // past the 5 seconds: the timer was stopped
  // By now 7.6 seconds have passed, so a timer still running would have fired a second End.
  EXPECT_EQ(ui.Preloader.Animator.Count("End"), 1);
}

TEST_F(UITest, LoadingScreenHidesItselfAfterFiveSeconds) {
  Frames(49, 0.1f);
  EXPECT_EQ(ui.Preloader.Animator.Count("End"), 0);
  Frames(4, 0.1f);  // the timer's frame, then the fade's first frame
  EXPECT_EQ(ui.Preloader.Animator.Count("End"), 1);
  EXPECT_TRUE(ui.Preloader.Form);  // the fade takes half a second
  Frames(6, 0.1f);
  EXPECT_FALSE(ui.Preloader.Form);
}

// Each switch is checked from both sides: the group of the new mode is on, and the other two are
// off.
TEST_F(UITest, ExactlyOneGroupFollowsTheMode) {
  EXPECT_TRUE(ui.VillageUI.shown);
  EXPECT_FALSE(ui.GameUI.shown);
  ui.SwitchGameMode.StartGame();
  EXPECT_EQ(gm.GameControll.Mode, GameControll::GameModes::Farming);
  EXPECT_TRUE(ui.GameUI.shown);
  EXPECT_FALSE(ui.VillageUI.shown);
  EXPECT_FALSE(ui.MapUI.shown);
  ui.SwitchGameMode.ToMap();
  EXPECT_TRUE(ui.MapUI.shown);
  EXPECT_FALSE(ui.GameUI.shown || ui.VillageUI.shown);
  ui.SwitchGameMode.ToVillage();
  EXPECT_TRUE(ui.VillageUI.shown);
  EXPECT_FALSE(ui.GameUI.shown || ui.MapUI.shown);
}

// A refused start is not silent: the mode stays as it was and the play button gets its NoEnergy
// trigger.
TEST_F(UITest, NoEnergyShakesThePlayButtonAndStaysInTheVillage) {
  gm.Energy.SetEnergyCounter(0);
  ui.SwitchGameMode.StartGame();
  EXPECT_EQ(ui.VillageUI.PlayButton.Count("NoEnergy"), 1);
  EXPECT_TRUE(ui.VillageUI.shown);
}

TEST_F(UITest, CartAndChestRefusalsTriggerTheirSignals) {
  ui.GameUI.CartFull();
  // Refused twice in a row without a frame between, so both triggers must be counted and the
  // animation's age is still 0.
  ui.GameUI.CartFull();
  ui.GameUI.ChestFull();
  EXPECT_EQ(ui.GameUI.Animator_CartFull.Count("Start"), 2);
  EXPECT_EQ(ui.GameUI.Animator_ChestFull.Count("Start"), 1);
  EXPECT_FLOAT_EQ(ui.GameUI.Animator_CartFull.age, 0);
}

TEST_F(UITest, RunSummaryClosesAtOnceAfterAnEmptyRun) {
  RunWithTally(0, 0);
  // An empty tally leaves nothing to show, so the flag is already down here, while the panel
  // itself is looked for only after a frame.
  EXPECT_FALSE(ui.Notifications.FarmingEndShown);
  Frames(1);
  EXPECT_EQ(ui.Notifications.farmingEnd(), nullptr);
}

TEST_F(UITest, RunSummaryShowsTheTallyAndTheDoublingOffer) {
  Frames(2);  // the first advert loads
  RunWithTally(100, 20);
  FarmingEnd* end = ui.Notifications.farmingEnd();
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE(ui.Notifications.FarmingEndShown);
  EXPECT_TRUE(end->Container.Resources[0].shown);
  EXPECT_EQ(end->Container.Resources[0].Count.text, "100");
  // Index 1 had 0 in the tally, and a kind with nothing gathered gets no row.
  EXPECT_FALSE(end->Container.Resources[1].shown);
  EXPECT_TRUE(end->X2Button.ActiveState);
  // The offer's advert look is read after a frame, whereas the button's active state is there as
  // soon as the summary opens.
  Frames(1);
  EXPECT_TRUE(end->X2Ads.ADS);
  EXPECT_FALSE(end->X2Ads.NoADS);
}

TEST_F(UITest, ANewRunSummaryReplacesOneLeftOpen) {
  auto& followers = gm.RewardedAds.AdsContainerCount;  // each open summary follows the adverts
  RunWithTally(100, 0);
  ASSERT_NE(ui.Notifications.farmingEnd(), nullptr);
  EXPECT_EQ(followers.Count(), 1u);
  RunWithTally(30, 0);  // nobody closed the first one: it goes
  FarmingEnd* second = ui.Notifications.farmingEnd();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->destroyed);
  EXPECT_TRUE(ui.Notifications.FarmingEndShown);
  EXPECT_EQ(second->Container.Resources[0].Count.text, "30");
  // No frame has run since the replacement, so the old summary must stop following the adverts as
  // it is replaced. A count of 2 would mean that it still listens.
  EXPECT_EQ(followers.Count(), 1u);
  // Many visits with the summary left up: one panel stays, however long.
  for (int i = 0; i < 50; ++i) RunWithTally(10, 0);
  Frames(1);
  EXPECT_EQ(followers.Count(), 1u);
}

TEST_F(UITest, DoublingClosesTheSummaryAndCountsUpToTwice) {
  Frames(2);
  RunWithTally(100, 20);
  // Read after the run, so the 100 expected on top of it below is the advert's reward alone.
  const float woodBefore = gm.ResourcesS.GetResource(0);
  ui.Notifications.farmingEnd()->X2Ads.TryWatch();
  Frames(1);
  ASSERT_TRUE(Ads().Answer(true));
  Frames(1);
  // The reward empties the tally, and an empty tally closes the summary just as it does after an
  // empty run.
  EXPECT_FALSE(ui.Notifications.FarmingEndShown);  // the tally is empty now
  EXPECT_FLOAT_EQ(gm.ResourcesS.GetResource(0), woodBefore + 100);
  X2Complete* x2 = ui.Notifications.x2Complete();
  ASSERT_NE(x2, nullptr);
  EXPECT_TRUE(ui.Notifications.X2CompleteShown);
  Frames(45);  // 2.25 seconds: the count-up is over
  EXPECT_FALSE(x2->Animating());
  // The panel ends on the run plus its reward, 100 + 100 and 20 + 20. It counts from its own
  // tally, since the run's is already empty.
  EXPECT_EQ(x2->Container.Resources[0].Count.text, "200");
  EXPECT_EQ(x2->Container.Resources[2].Count.text, "40");
  // The next village visit offers no doubling: the offer waits for the next run.
  gm.ResourcesS.LastResources = {5, 0, 0, 0, 0, 0};
  // No run was started since the doubling, so even a tally with something in it brings a summary
  // whose offer is inactive.
  ui.SwitchGameMode.ToVillage();
  EXPECT_TRUE(ui.Notifications.farmingEnd()->X2Button.InactiveState);
}

TEST_F(UITest, DoubledCountUpIsASmoothstepRoundedToEven) {
  // Built apart from Notifications, so the progress can be set by hand instead of by running
  // frames.
  X2Complete panel(gm, ui.Notifications.X2CompleteShown);
  panel.tally = {10, 1, 0, 0, 0, 0};
  panel.SetResources(0);
  EXPECT_EQ(panel.Container.Resources[0].Count.text, "10");
  // The smoothstep s * s * (3 - 2 * s) at 0.5 is 0.25 * 2 = 0.5, so half of each amount is added.
  panel.SetResources(0.5f);  // 10 + 10 * 0.5 = 15; 1 + 0.5 = 1.5 rounds to 2
  EXPECT_EQ(panel.Container.Resources[0].Count.text, "15");
  EXPECT_EQ(panel.Container.Resources[1].Count.text, "2");
  // Without the clamp a progress of 2 would give 4 * (3 - 4) = -4, and the count would run to 10 -
  // 40 = -30.
  panel.SetResources(2.0f);  // clamped
  EXPECT_EQ(panel.Container.Resources[0].Count.text, "20");
  panel.Close();
  EXPECT_FALSE(ui.Notifications.X2CompleteShown);
}

TEST_F(UITest, OpeningAWindowTwiceMakesTwoAndEscapeClosesTheNewest) {
  ui.OpenMarket();
  MarketUI* first = ui._market;
  ui.OpenMarket();
  EXPECT_EQ(ui.AllWindows().size(), 2u);
  // The pointer follows the newest window, while the first one stays in the list.
  EXPECT_NE(ui._market, first);
  EXPECT_EQ(ui._market->type, PackType::Bank);
  ui.OpenRaids(3);
  EXPECT_EQ(ui._raids->Container.curPos, 3);
  EXPECT_TRUE(ui.CloseTop());
  Frames(1);
  EXPECT_EQ(ui._raids, nullptr);
  // Only the raids window went, so the two markets are left.
  EXPECT_EQ(ui.AllWindows().size(), 2u);
  // Two closes with no frame between them: the second has to pass over the market just closed and
  // reach the older one.
  EXPECT_TRUE(ui.CloseTop());
  EXPECT_TRUE(ui.CloseTop());
  Frames(1);
  EXPECT_EQ(ui._market, nullptr);
}

TEST_F(UITest, EscapeClosesSummariesBeforeWindows) {
  Frames(2);
  ui.OpenAlchemy();
  // The window stays open through the run and the way back, so a summary and a window are both up
  // when the close comes.
  RunWithTally(7, 0);
  ASSERT_TRUE(ui.Notifications.FarmingEndShown);
  EXPECT_TRUE(ui.CloseTop());
  EXPECT_FALSE(ui.Notifications.FarmingEndShown);
  EXPECT_TRUE(ui._alchemy->open);
}

TEST_F(UITest, RageMeterTimerAndStartEffect) {
  ui.SwitchGameMode.StartGame();
  gm.RageStatic.StartRage();
  Frames(1);
  EXPECT_TRUE(ui.GameUI.RageUI.RageOn);
  EXPECT_EQ(ui.GameUI.RageUI.RageStartCreated, 1);
  EXPECT_EQ(ui.GameUI.RageUI.Timer.text, "10");
  // Set by hand and drawn with a frame of no length, so the text is made from exactly 0.4. It
  // reads 00, which shows that the seconds are not rounded up and keep two digits.
  gm.RageStatic.RageTime = 0.4f;
  Frames(1, 0.0f);
  EXPECT_EQ(ui.GameUI.RageUI.Timer.text, "00");
  gm.RageStatic.EndRage();
  // Read without a frame: ending the rage has to reach the meter by itself.
  EXPECT_FALSE(ui.GameUI.RageUI.RageOn);
  gm.RageStatic.RageProgress = 0.25f;
  Frames(1, 0.0f);
  EXPECT_FLOAT_EQ(ui.GameUI.RageUI.RageProgress.fillAmount, 0.25f);
}

TEST_F(UITest, InstrumentButtonsShowUnlocksTimersAndLevels) {
  ui.SwitchGameMode.StartGame();
  gm.ElementsMapper.SetUnLockedInstrument(0);
  // The unlock above is followed by this refresh, which decides again which buttons are shown.
  ui.UpdateMinngButtons();
  EXPECT_TRUE(ui.MiningButtons.Player.shown);
  EXPECT_TRUE(ui.MiningButtons.Axe.shown);
  EXPECT_FALSE(ui.MiningButtons.Scythe.shown);
  EXPECT_FALSE(ui.MiningButtons.Fishrod.shown);
  // The bar is the time over the cooldown: 0.15 / 0.3 = 0.5.
  gm.MiningControll.axeTime = 0.15f;
  gm.MiningControll.axeCooldown = 0.3f;
  ui.MiningButtons.Axe.Update();
  EXPECT_FLOAT_EQ(ui.MiningButtons.Axe.MiningProgress.fillAmount, 0.5f);
  EXPECT_EQ(ui.MiningButtons.Axe.LVL.text,
            std::to_string(gm.ExpirienceController.GetLVL(ExperienceKind::Axe)));
  // The level comes from the booted record and is not set here, so the empty bar is expected only
  // when that level is 1.
  if (gm.ExpirienceController.GetLVL(ExperienceKind::Axe) == 1) {
    EXPECT_FLOAT_EQ(ui.MiningButtons.Axe.MaxLvlprogress.fillAmount, 0.0f);
  }
  // The signal goes by kind: the scythe's button gets the trigger and the axe's stays untouched.
  ui.MiningButtons.LevelUp(ExperienceKind::Scythe);
  EXPECT_EQ(ui.MiningButtons.Scythe.Animator.Count("LevelUp"), 1);
  EXPECT_EQ(ui.MiningButtons.Axe.Animator.Count("LevelUp"), 0);
}

TEST_F(UITest, ExperienceFillsTheLevelBar) {
  auto& b = ui.MiningButtons.Axe;
  const float before = b.LVLprogress.fillAmount;
  gm.ExpirienceController.SetExp(ExperienceKind::Axe, 1, true);  // notifies the button
  EXPECT_GE(b.LVLprogress.fillAmount, before);
  // The fill is a share of the bar, so it has to stay between 0 and 1.
  EXPECT_GE(b.LVLprogress.fillAmount, 0.0f);
  EXPECT_LE(b.LVLprogress.fillAmount, 1.0f);
}

TEST_F(UITest, BoostButtonFollowsTheTimedBoost) {
  // -1 stands for not running. A running boost shows Active, a running cooldown shows Inactive,
  // and with neither the button is Ready.
  const struct {
    int time, cooldown;
    bool active, ready, inactive;
  } cases[] = {
      {900, -1, true, false, false}, {-1, 600, false, false, true}, {-1, -1, false, true, false}};
  for (const auto& c : cases) {
    // Set before the call below, which notifies the button. In the other order the button would be
    // judged on the cooldown of the previous case.
    gm.BoostStatic.curBoostCooldown = c.cooldown;
    gm.BoostStatic.UpdateBoostTime(c.time);  // notifies the button
    EXPECT_EQ(ui.BoostButton.Active, c.active) << c.time << " " << c.cooldown;
    EXPECT_EQ(ui.BoostButton.Ready, c.ready) << c.time << " " << c.cooldown;
    EXPECT_EQ(ui.BoostButton.Inactive, c.inactive) << c.time << " " << c.cooldown;
  }
  gm.BoostStatic.UpdateWaitTime(3725);
  // 3725 = 1 * 3600 + 2 * 60 + 5.
  EXPECT_EQ(ui.BoostButton.WaitTime.text, "01 hrs  02 min  05 sec");
}

TEST_F(UITest, VillageAdvertButtonOffersWhatItCan) {
  // This button is made here and not by the UI, so the test calls its Update by hand.
  ADSButton b(gm, P::rewardedVideo, true);
  b.Update();
  EXPECT_TRUE(b.NoADS);  // nothing loaded before the first frame
  EXPECT_FALSE(b.ADS);
  Frames(2);
  b.Update();
  EXPECT_TRUE(b.ADS);
  // 65 seconds, shown below as 1 minute and 5 seconds. A running boost replaces both advert looks,
  // even with an advert loaded.
  gm.Data.EditRecord().VillageBoost = 65;
  b.Update();
  EXPECT_FALSE(b.ADS || b.NoADS);
  EXPECT_TRUE(b.ADSboosted);
  EXPECT_EQ(b.BoostedTime.text, "01 min  05 sec");
  // The name on one line and its time on the next, so a narrow button never breaks the time.
  EXPECT_EQ(b.Label.text, ui.Texts.VillageBoost + "\n01 min  05 sec");
}

TEST_F(UITest, ToastsClimbForNewerOnesAndLeaveAfterTwoSeconds) {
  // The test owns the toasts, so their destroyed flag and position can still be read after they
  // have left.
  std::vector<std::unique_ptr<UnlockedInstrument>> toasts;
  for (int i = 0; i < 3; ++i) {
    // Every toast still up moves one place of 200 before the new one appears. After three toasts
    // the first has moved twice, the second once and the newest not at all.
    for (auto& old : toasts)
      if (!old->destroyed) old->MoveUp(gm);
    toasts.push_back(std::make_unique<UnlockedInstrument>());
    toasts.back()->Initiate(gm, "Scythe", HintIcon{false, 2, 2});
    Frames(30, 1.0f / 60);  // a shift takes half a second
  }
  // A shift stops on its last frame before the end, a frame's step short of its target.
  EXPECT_NEAR(toasts[0]->anchoredPosition.y - toasts[0]->startPosition.y, 400, 15);
  EXPECT_NEAR(toasts[1]->anchoredPosition.y - toasts[1]->startPosition.y, 200, 15);
  EXPECT_FLOAT_EQ(toasts[2]->anchoredPosition.y, toasts[2]->startPosition.y);
  EXPECT_FALSE(toasts[0]->destroyed);  // 1.5 seconds old
  // 0.6 seconds more: the first toast reaches 2.1 seconds and is gone, while the newest had lived
  // only 0.5 before.
  Frames(36, 1.0f / 60);
  EXPECT_TRUE(toasts[0]->destroyed);
  EXPECT_FALSE(toasts[2]->destroyed);  // 1.1 seconds old
  Frames(60, 1.0f / 60);
  EXPECT_TRUE(toasts[2]->destroyed);
}

TEST_F(UITest, StartupSoundSettingMutesTheOutput) {
  // The stored value works the other way round from its name: 1 mutes and 0 lets the sound play.
  // It takes effect when UpdateSettings reads it.
  gm.Prefs().SetInt("Sounds", 1);
  ui.Settings.UpdateSettings();
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 0.0f);
  gm.Prefs().SetInt("Sounds", 0);
  ui.Settings.UpdateSettings();
  EXPECT_FLOAT_EQ(gm.SoundController_.Device().MasterVolume(), 1.0f);
}

}  // namespace
}  // namespace korvanne
