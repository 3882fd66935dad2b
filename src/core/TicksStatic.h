#pragma once
#include "core/Signal.h"

namespace korvanne {

class GameManager;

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

  void UpdateTick();
  void tick(float value);
  void OfflineTicks();

 private:
  GameManager& gm;
};

}  // namespace korvanne
