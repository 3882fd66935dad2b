#pragma once

namespace korvanne {

class GameManager;

class AlchemyStatic {
 public:
  explicit AlchemyStatic(GameManager& gm) : gm(gm) {}
  void UpdateTick(float) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class AlchemyBoostStatic {
 public:
  explicit AlchemyBoostStatic(GameManager& gm) : gm(gm) {}
  void Start() {}
  void UpdateTick(float) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class BoostStatic {
 public:
  float SpeedBoost = 0;
  float PowerBoost = 0;
  float ResourcesBoost = 0;
  float RageBoost = 0;
};

// The free timed boost.
class Boosts {
 public:
  explicit Boosts(GameManager& gm) : gm(gm) {}
  void CheckBoost(bool) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class RewardedAds {
 public:
  explicit RewardedAds(GameManager& gm) : gm(gm) {}
  void Start() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class AdsManager {
 public:
  bool CanUseX2 = false;
};

}  // namespace korvanne
