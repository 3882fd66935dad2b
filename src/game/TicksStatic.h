#pragma once
#include <vector>

#include "kit/Signal.h"

namespace korvanne {

class GameManager;

// What the last offline step brought besides the workers' production: the welcome-back summary
// lists it.
struct OfflineReport {
  int step = 0;            // which offline step since the start of the game
  float seconds = 0;       // the time the step counted, at most twelve hours
  double awaySeconds = 0;  // the whole absence, which may be longer
  int energyRestored = 0;
  int raidsReturned = 0;          // raids that came back with loot
  int raidsOffered = 0;           // new raids to send, counted once the player can send them
  std::vector<int> potionsReady;  // potions whose brew finished
  int lockPicksMade = 0;
  bool resourcesMade = false;  // the workers made at least one of something
  // Anything at all to tell the player about.
  bool Any() const {
    return resourcesMade || energyRestored > 0 || raidsReturned > 0 || raidsOffered > 0 ||
           !potionsReady.empty() || lockPicksMade > 0;
  }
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
  // While OfflineTicks runs, the seconds of absence it counts (0 otherwise): what the rules
  // announce then was made over that span, not at the moment of return.
  float OfflineSpan = 0.0f;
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
