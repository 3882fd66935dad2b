#pragma once
// Rewarded adverts: the village boost and the doubled run.
#include <memory>
#include <string>

#include "kit/Signal.h"
#include "platform/Adverts.h"

namespace korvanne {

class GameManager;

class AdsManager {
 public:
  enum class placements : int { rewardedVideo = 0, ResourcesX2 = 1, IdleResourcesX2 = 2 };
  explicit AdsManager(GameManager& gm) : gm(gm) {}

  // One doubling per farming run.
  bool CanUseX2 = true;
  void ResourcesIncreased();

 private:
  GameManager& gm;
};

const char* PlacementName(AdsManager::placements p);

class RewardedAds {
 public:
  using AdsContainer = Signal<>;
  static constexpr float VillageBoostSeconds = 600;

  explicit RewardedAds(GameManager& gm);
  ~RewardedAds();

  AdsManager::placements curReward = AdsManager::placements::rewardedVideo;
  AdsContainer AdsCompleteContainerCount;  // after each reward, before the save
  AdsContainer AdsContainerCount;          // after each reward, after the save

  void Start();
  void LoadRewardedVideo();
  bool isLoaded();
  void ShowReward(AdsManager::placements reward);

  void HandleRewardedAdLoaded() {}
  void OnAdFailedToLoad(const std::string&) {}
  void HandleRewardedAdOpening() {}
  void OnAdFailedToShow(const std::string& message);
  void OnAdRewarded(const AdReward& reward);
  void HandleRewardedAdClosed();

  void VillageBoost();
  void ResourcesIncreased();
  // The welcome-back summary's doubling: what the workers made while away, paid out again.
  void IdleResourcesIncreased();

  // The advert service's notices, once per frame.
  void Poll(float dt);
  // The platform's service, or the desktop test advert when the platform has none.
  IAdvertService& Service();
  std::string AdUnitId() const;

 private:
  GameManager& gm;
  std::unique_ptr<IAdvertService> own_;
  IAdvertService* service_ = nullptr;
};

}  // namespace korvanne
