#pragma once
// The rage meter: cuts fill it, it drains on its own, and a full meter gives ten seconds of
// faster strikes.
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

class RageStatic {
 public:
  static constexpr float _rageTime = 10.0f;
  static constexpr float _rageBoost = 1.5f;
  static constexpr float RagePerCut = 0.075f;

  explicit RageStatic(GameManager& gm) : gm(gm) {}

  float RageProgress = 0;
  float RageTime = 0;
  float fallSpeed = 0.05f;
  Signal<bool> RageProgressContainerCount;  // true when rage starts, false when it ends

  void IncreaseRage();
  void UpdateRage();
  void StartRage();
  void EndRage();
  bool isRage() const { return _isRage; }

 private:
  GameManager& gm;
  bool _isRage = false;
};

}  // namespace korvanne
