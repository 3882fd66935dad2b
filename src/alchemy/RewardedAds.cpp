/*
 * Carries a rewarded advert from request to payout. Start hands the service a set of callbacks and
 * asks for a first advert; ShowReward notes the placement in curReward and shows it; when the
 * reward notice comes back, OnAdRewarded reads curReward to choose the payout, then signals and
 * saves. The service is picked on first use and kept in service_, which Poll drives.
 */
#include "alchemy/RewardedAds.h"

#include <algorithm>
#include <charconv>

#include "game/GameManager.h"
#include "game/Presentation.h"
#include "kit/FloatChars.h"
#include "platform/Log.h"
#include "record/Data.h"
#include "record/ResourcesS.h"
#include "services/Analytics.h"
#include "village/Village.h"

namespace korvanne {

const char* PlacementName(AdsManager::placements p) {
  switch (p) {
    case AdsManager::placements::rewardedVideo:
      return "rewardedVideo";
    case AdsManager::placements::ResourcesX2:
      return "ResourcesX2";
    case AdsManager::placements::IdleResourcesX2:
      return "IdleResourcesX2";
  }
  return "unknown";
}

void AdsManager::ResourcesIncreased() {
  gm.RewardedAds.ResourcesIncreased();
}

RewardedAds::RewardedAds(GameManager& gm) : gm(gm) {}
// Tests service_ instead of calling Service(), so an object that was never used does not create a
// service just to clear its handlers.
RewardedAds::~RewardedAds() {
  // A platform service can outlive this game: it must not call back into it.
  if (service_) service_->SetHandlers({});
}

// The choice is made once and cached. A platform service is only borrowed, while the desktop one
// belongs to own_; service_ points at whichever was chosen.
IAdvertService& RewardedAds::Service() {
  if (service_) return *service_;
  if (gm.PlatformServices().adverts) {
    service_ = gm.PlatformServices().adverts;
  } else {
    // The 5 stands unless the whole setting is a number of at least 0: "7.5" gives 7.5, while "5s"
    // or "-1" keeps 5 and logs a warning.
    float countdown = 5;
    const std::string text = gm.Setting("adverts.countdown_seconds", "5");
    float parsed = 0;
    auto [p, ec] = FromChars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc() && p == text.data() + text.size() && parsed >= 0)
      countdown = parsed;
    else
      gm.Log().Warning("Setting adverts.countdown_seconds is not a number of seconds: " + text);
    const std::string fail = gm.Setting("adverts.fail_loads", "0");
    own_ = std::make_unique<DesktopAdvertService>(countdown, fail == "1" || fail == "true");
    service_ = own_.get();
  }
  return *service_;
}

std::string RewardedAds::AdUnitId() const {
  return gm.Setting("adverts.rewarded_unit_id", "korvanne-desktop-rewarded");
}

// Handlers go in before the first load, so a service that answers during LoadAd already finds
// them. They capture this, which is why the destructor takes them out.
void RewardedAds::Start() {
  IAdvertService::Handlers h;
  h.OnAdLoaded = [this] { HandleRewardedAdLoaded(); };
  h.OnAdFailedToLoad = [this](const std::string& m) { OnAdFailedToLoad(m); };
  h.OnAdOpening = [this] { HandleRewardedAdOpening(); };
  h.OnAdFailedToShow = [this](const std::string& m) { OnAdFailedToShow(m); };
  h.OnAdRewarded = [this](const AdReward& r) { OnAdRewarded(r); };
  h.OnAdClosed = [this] { HandleRewardedAdClosed(); };
  Service().SetHandlers(std::move(h));
  LoadRewardedVideo();
}

void RewardedAds::LoadRewardedVideo() {
  Service().LoadAd(AdUnitId());
}

bool RewardedAds::isLoaded() {
  return Service().IsLoaded();
}

// curReward must be set before Show, because OnAdRewarded ignores its argument and has no other
// way to tell which placement was watched.
void RewardedAds::ShowReward(AdsManager::placements reward) {
  curReward = reward;
  if (reward == AdsManager::placements::ResourcesX2) gm.Analytics_.LevelEndX2Clicked();
  if (reward == AdsManager::placements::rewardedVideo) gm.Analytics_.AlchemicBoostClicked();
  Service().Show();
  LoadRewardedVideo();
}

void RewardedAds::OnAdFailedToShow(const std::string& message) {
  gm.Log().Warning("Rewarded advert failed to show: " + message);
}

// Pays first, then signals, saves and signals again. Whatever a listener of the first signal
// changes in the record therefore goes into the same save.
void RewardedAds::OnAdRewarded(const AdReward& /*reward*/) {
  switch (curReward) {
    case AdsManager::placements::ResourcesX2:
      // Closes the doubling for this run; GameControll::PlayGame opens it again.
      gm.AdsManager.CanUseX2 = false;
      ResourcesIncreased();
      gm.Log().Info(std::string("ADS success - ") + PlacementName(curReward));
      break;
    case AdsManager::placements::rewardedVideo:
      VillageBoost();
      gm.Log().Info(std::string("ADS success - ") + PlacementName(curReward));
      break;
    case AdsManager::placements::IdleResourcesX2:
      IdleResourcesIncreased();
      gm.Log().Info(std::string("ADS success - ") + PlacementName(curReward));
      break;
    default:
      break;
  }
  AdsCompleteContainerCount.Invoke();
  gm.Data.SaveData();
  AdsContainerCount.Invoke();
}

void RewardedAds::HandleRewardedAdClosed() {
  gm.Log().Info("HandleRewardedAdClosed event received");
}

// Sets the time instead of adding to it: with 100 seconds left, another advert gives 600, not 700.
void RewardedAds::VillageBoost() {
  gm.Data.EditRecord().VillageBoost = VillageBoostSeconds;
}

void RewardedAds::ResourcesIncreased() {
  // Copied first, so the credit and the completion panel use the same amounts whatever these calls
  // do to LastResources.
  const Resources tally = gm.ResourcesS.LastResources;
  gm.ResourcesS.Addresources(tally, 1.0f, true);
  gm.Presentation.Complete(tally);
  gm.ResourcesS.UpdateLastResources();
}

void RewardedAds::IdleResourcesIncreased() {
  auto& made = gm.IdleMiningStatic.LastSessionResources;
  const Resources tally = made;
  // With nothing above zero there is no payout and no panel, but OnAdRewarded still signals and
  // saves.
  if (std::none_of(tally.begin(), tally.end(), [](float v) { return v > 0; })) return;
  gm.ResourcesS.Addresources(tally, 1.0f, true);
  gm.Presentation.Complete(tally);
  // Paid out twice now: the summary closes on its refresh and cannot double again.
  made = Resources();
}

void RewardedAds::Poll(float dt) {
  Service().Poll(dt);
}

}  // namespace korvanne
