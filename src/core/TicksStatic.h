#pragma once
#include <vector>

#include "core/Signal.h"

namespace korvanne {

class GameManager;

// What the last offline step brought besides the workers' production: the welcome-back summary
// lists it.
struct OfflineReport {
  int step = 0;  // which offline step since the start of the game
  float seconds = 0;
  int energyRestored = 0;
  int raidsReturned = 0;          // raids that came back with loot
  std::vector<int> potionsReady;  // potions whose brew finished
  int lockPicksMade = 0;
};

// Turns frame time into one-second ticks and time away into one offline step.
class TicksStatic {
 public:
  using TicksContainer = Signal<>;
  explicit TicksStatic(GameManager& gm) : gm(gm) {}

  float tickSize = 1.0f;
  float tickProgress = 0.0f;
  float boostMultiplier = 10.0f;
  float LastSessionTime = 0.0f;
  TicksContainer TicksContainerCount;
  int OfflineStep = 0;  // offline steps run since the game started
  OfflineReport LastOffline;
  Signal<> OfflineContainerCount;  // after every offline step, with LastOffline filled in

  void UpdateTick();
  void tick(float value);
  void OfflineTicks();

 private:
  GameManager& gm;
};

}  // namespace korvanne
