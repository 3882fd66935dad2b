/*
 * Follows a rewarded advert from the load request to the payout, first through the game's
 * RewardedAds with an advert service the test answers by hand, then through DesktopAdvertService
 * alone. What the service reports reaches the game on a later frame or Poll, so the tests step
 * time between showing, answering and checking. A reward is judged by its effects together: the
 * record, its revision, the events raised and the log. The last test joins both halves by building
 * a game whose platform brings no advert service.
 */
#include <gtest/gtest.h>

#include "alchemy/RewardedAds.h"
#include "game/GameControll.h"
#include "platform/BuildSettings.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "ui/UI.h"
#include "village/EconomyGame.h"
#include "village/Village.h"

namespace korvanne {
namespace {

using P = AdsManager::placements;

// Each test starts with one advert loaded and one load request already counted, which is why a
// single show later brings the count to 2.
struct Adverts : ::testing::Test, test::EconomyGame {
  Adverts() {
    BootNow();
    Frames(1, 0.1f);  // the first advert loads
  }
  RewardedAds& ra() { return game->RewardedAds; }
  // Shows an advert and watches it to the end.
  void Watch(P placement) {
    // The frame before Answer gives the show time to begin, and the one after delivers the result.
    // A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
    ra().ShowReward(placement);
    Frames(1, 0.1f);
    ASSERT_TRUE(adverts.Answer(true));
    Frames(1, 0.1f);
  }
};

TEST_F(Adverts, RequestsTheConfiguredUnitAtStart) {
  EXPECT_EQ(adverts.loadRequests, 1);
  EXPECT_EQ(adverts.lastUnitId, "korvanne-desktop-rewarded");
  EXPECT_TRUE(ra().isLoaded());
}

TEST_F(Adverts, VillageBoostReplacesWhatIsLeft) {
  save().VillageBoost = 200;
  const auto revision = save().revision;
  std::vector<std::string> order;
  auto a = ra().AdsCompleteContainerCount.Subscribe([&] { order.push_back("complete"); });
  // The revision is read inside the handler, so "ads rev 1" proves the record had already moved on
  // by one when AdsContainerCount was raised.
  auto b = ra().AdsContainerCount.Subscribe(
      [&] { order.push_back("ads rev " + std::to_string(save().revision - revision)); });
  Watch(P::rewardedVideo);
  // The reward sets 600 and drops the 200 left; adding would give about 800. The 0.2 allows for
  // the two frames of 0.1 s in Watch.
  EXPECT_NEAR(save().VillageBoost, 600, 0.2);
  EXPECT_TRUE(capture.Contains("ADS success - rewardedVideo"));
  EXPECT_TRUE(capture.Contains("HandleRewardedAdClosed event received"));
  EXPECT_EQ(order, (std::vector<std::string>{"complete", "ads rev 1"}));
  EXPECT_EQ(adverts.loadRequests, 2);  // the next one is asked for right after the show
  EXPECT_EQ(CountEvents("AlchemicBoostClicked"), 1);
  // The handlers refer to locals of this test, while the game lives on in the fixture, so they are
  // detached before the locals go.
  ra().AdsCompleteContainerCount.Unsubscribe(a);
  ra().AdsContainerCount.Unsubscribe(b);
}

TEST_F(Adverts, DoublingPaysTheRunAgainOnce) {
  GiveAll(0);
  // One amount for each of the six resource kinds. The stock was set to zero first, so the totals
  // afterwards equal the amounts paid: 0 + 100 and 0 + 20.
  game->ResourcesS.LastResources = {100, 0, 20, 0, 0, 0};
  Watch(P::ResourcesX2);
  EXPECT_FLOAT_EQ(save().Resources[0], 100);
  EXPECT_FLOAT_EQ(save().Resources[2], 20);
  EXPECT_FALSE(game->AdsManager.CanUseX2);
  // Paying empties the amounts as well as clearing CanUseX2, so nothing is left that could be paid
  // twice.
  EXPECT_EQ(game->ResourcesS.LastResources, std::vector<float>(6, 0.0f));
  EXPECT_TRUE(capture.Contains("ADS success - ResourcesX2"));
  EXPECT_EQ(CountEvents("LevelEndX2Clicked"), 1);
  // A new run allows doubling again.
  game->GameControll.PlayGame();
  EXPECT_TRUE(game->AdsManager.CanUseX2);
}

TEST_F(Adverts, IdlePlacementPaysWhatTheWorkersMadeAwayAgainOnce) {
  GiveAll(0);
  game->IdleMiningStatic.LastSessionResources = {30, 0, 4, 0, 0, 0};
  const auto boost = save().VillageBoost;
  const auto revision = save().revision;
  int raised = 0;
  auto t = ra().AdsContainerCount.Subscribe([&] { ++raised; });
  Watch(P::IdleResourcesX2);
  EXPECT_EQ(save().Resources, (std::vector<float>{30, 0, 4, 0, 0, 0}));
  EXPECT_EQ(game->IdleMiningStatic.LastSessionResources, std::vector<float>(6, 0.0f));
  EXPECT_TRUE(game->UI_.Notifications.X2CompleteShown);
  EXPECT_TRUE(capture.Contains("ADS success - IdleResourcesX2"));
  // This placement must not refill the timed boost. The check is "at most" because the frames in
  // Watch may use some of it up.
  EXPECT_LE(save().VillageBoost, boost);
  EXPECT_EQ(save().revision, revision + 1);
  EXPECT_EQ(raised, 1);
  // Nothing left to double: a second reward grants nothing, but still saves.
  Watch(P::IdleResourcesX2);
  EXPECT_EQ(save().Resources, (std::vector<float>{30, 0, 4, 0, 0, 0}));
  EXPECT_EQ(save().revision, revision + 2);
  ra().AdsContainerCount.Unsubscribe(t);
}

TEST_F(Adverts, FailuresChangeNothing) {
  const auto revision = save().revision;
  // Failed to show.
  ra().ShowReward(P::rewardedVideo);
  Frames(1, 0.1f);
  ASSERT_TRUE(adverts.Answer(false));
  Frames(2, 0.1f);
  EXPECT_EQ(save().revision, revision);
  EXPECT_LE(save().VillageBoost, 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "failed to show"));
  // Failed loads leave nothing to show.
  adverts.failLoads = true;
  // The advert from the fixture is dropped by hand; otherwise isLoaded could stay true from the
  // earlier load and the failed one would go unnoticed.
  adverts.loaded = false;
  ra().LoadRewardedVideo();
  Frames(1, 0.1f);
  EXPECT_FALSE(ra().isLoaded());
}

TEST(DesktopAdvert, NoticesComeInOrderAfterTheCountdown) {
  // The arguments are the countdown in seconds and whether loads fail.
  DesktopAdvertService ad(2.0f, false);
  std::vector<std::string> seen;
  IAdvertService::Handlers h;
  h.OnAdLoaded = [&] { seen.push_back("loaded"); };
  h.OnAdFailedToLoad = [&](const std::string&) { seen.push_back("failed"); };
  h.OnAdOpening = [&] { seen.push_back("opening"); };
  h.OnAdRewarded = [&](const AdReward&) { seen.push_back("rewarded"); };
  h.OnAdClosed = [&] { seen.push_back("closed"); };
  ad.SetHandlers(h);
  ad.LoadAd("unit");
  EXPECT_TRUE(seen.empty());  // nothing inside the call
  ad.Poll(0.5f);
  ASSERT_TRUE(ad.IsLoaded());
  ad.Show();
  ad.LoadAd("unit");  // the next one, asked for during the show
  // Three polls make 1.5 s, short of the 2 s countdown, so neither the reward nor the load
  // requested during the show has been reported yet.
  for (int i = 0; i < 3; ++i) ad.Poll(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening"}));
  ad.Poll(0.5f);  // two seconds watched
  ad.Poll(0.5f);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "rewarded", "closed", "loaded"}));
  EXPECT_FALSE(ad.Answer(true));  // nothing is showing

  DesktopAdvertService failing(2.0f, true);
  failing.SetHandlers(h);
  seen.clear();
  failing.LoadAd("unit");
  failing.Poll(0.1f);
  EXPECT_EQ(seen, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(failing.IsLoaded());
}

TEST(DesktopAdvert, TheGameUsesItWhenThePlatformHasNone) {
  // Declared before the TestGame so that it is destroyed after it: the game is handed a pointer to
  // these settings.
  BuildSettings settings;
  settings.Set("adverts.rewarded_unit_id", "unit-from-settings");
  settings.Set("adverts.countdown_seconds", "1");
  test::TestGame t;
  Platform p = t.game->PlatformServices();
  p.settings = &settings;
  // The first game is destroyed before the second is built, so the two never use the same platform
  // services at once.
  t.game.reset();
  t.game = std::make_unique<GameManager>(p);
  t.game->Start();
  auto* desktop = dynamic_cast<DesktopAdvertService*>(&t.game->RewardedAds.Service());
  ASSERT_NE(desktop, nullptr);
  EXPECT_EQ(desktop->AdUnitId(), "unit-from-settings");
  t.Frames(1, 0.1f);
  t.game->Data.EditRecord().VillageBoost = 0;
  t.game->RewardedAds.ShowReward(AdsManager::placements::rewardedVideo);
  // 15 frames of 0.1 s make 1.5 s, past the 1 s countdown from the settings, and nobody calls
  // Answer.
  t.Frames(15, 0.1f);  // the countdown runs out by itself
  EXPECT_TRUE(t.capture.Contains("ADS success - rewardedVideo"));
}

}  // namespace
}  // namespace korvanne
