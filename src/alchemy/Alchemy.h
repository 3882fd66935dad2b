#pragma once
// Potions and the boost multipliers mining reads, the free timed boost, and rewarded adverts.
#include <vector>

#include "alchemy/RewardedAds.h"
#include "data/Enums.h"
#include "kit/Scheduler.h"
#include "kit/Signal.h"
#include "platform/DateTime.h"

namespace korvanne {

class GameManager;

class AlchemyStatic {
 public:
  using Potions = PotionBonus;
  using CraftContainer = Signal<bool>;
  static constexpr int maxCount = 5;
  static constexpr int PotionsCount = 5;

  explicit AlchemyStatic(GameManager& gm) : gm(gm) {}

  // Raised for every crafting potion on every craft tick; true on the tick that completes it.
  CraftContainer CraftContainerCount;

  // Starts a brew when CanCraft allows it.
  bool CraftPotion(int id);
  // A brew can start: a known potion with a recipe, none brewing, room on the shelf and its
  // cost in store. The brew button asks this, so it is live exactly when a press brews.
  bool CanCraft(int id) const;
  void UpdateTick(float value);
  void CraftPotionEnd(int id);
  bool UsePotion(int id);
  bool isMaxCount(int id) const;
  double LatestPotionCraft() const;

 private:
  enum class Refusal { None, NoPotion, Full, Brewing, NoRecipe, Short };
  Refusal CraftRefusal(int id) const;

  GameManager& gm;
};

class AlchemyBoostStatic {
 public:
  using BoostContainer = Signal<bool>;
  explicit AlchemyBoostStatic(GameManager& gm) : gm(gm) {}

  // Raised for every boosting potion on every frame; true on the frame its boost ran out.
  BoostContainer BoostContainerCount;

  void Start() { UpdateBoost(); }
  void UpdateTick(float value);
  bool UsePotion(int id);
  bool isBoosted(int id) const;
  void UpdateBoost();

 private:
  GameManager& gm;
  // Potions whose running boost has been logged: the line marks the start, not every frame.
  std::vector<bool> activeLogged_;
};

// The multipliers mining reads, and the clock of the free timed boost.
class BoostStatic {
 public:
  using BoostsContainer = Signal<>;
  explicit BoostStatic(GameManager& gm) : gm(gm) {}

  float SpeedBoost = 0;
  float PowerBoost = 0;
  float ResourcesBoost = 0;
  float RageBoost = 0;  // set by rage

  int boostCooldown = 21600;
  int boostTime = 900;
  int curBoostCooldown = -1;
  int curBoostTime = -1;
  BoostsContainer BoostsContainerCount;

  void ResetBoosts();
  // The reference time, in preferences "Year" ... "Second" (UTC).
  void SetTime(DateTime time);
  DateTime GetTime();
  int CompareTime();
  void SetBoostedTime(int value);
  int GetBoostedTime() const;
  void UpdateBoostTime(int value);
  void UpdateWaitTime(int value);

 private:
  GameManager& gm;
};

// The timed boost's countdowns (one scene component).
class Boosts {
 public:
  explicit Boosts(GameManager& gm) : gm(gm) {}
  void CheckBoost(bool activate);
  void ActivateBoost();
  Sequence BoostedTime();
  Sequence yieldTime(int time);
  bool CountdownRunning() const { return countdown_.Running(); }

 private:
  GameManager& gm;
  SequenceHandle countdown_;
};

}  // namespace korvanne
