#pragma once
// Strike timers and strike power of the four instruments.
#include "data/Enums.h"

namespace korvanne {

class GameManager;

class MiningControll {
 public:
  explicit MiningControll(GameManager& gm) : gm(gm) {}

  bool BoostActivated = false;
  float axeTime = 0.5f;
  float scytheTime = 0.2f;
  float pickaxeTime = 0.2f;
  float fishrodTime = 0.2f;
  float axeCooldown = 0.05f;
  float scytheCooldown = 0.2f;
  float pickaxeCooldown = 0.2f;
  float fishrodCooldown = 0.2f;

  void Setup();
  void UpdateBoostParameters();
  bool CanMine(ExperienceKind instrument);
  void MineElement(ExperienceKind instrument);
  void UpdateCulldowns(float seconds);
  float GetMiningPower(ExperienceKind instrument) const;

  // The time and cooldown fields of an instrument; null for the Player kind.
  float* Time(ExperienceKind instrument);
  float* Cooldown(ExperienceKind instrument);

 private:
  GameManager& gm;
  bool subscribed_ = false;
};

}  // namespace korvanne
