#pragma once
#include "core/Signal.h"
#include "data/Enums.h"

namespace korvanne {

class GameManager;

// Experience and levels of the player and the four instruments.
class ExpirienceController {
 public:
  using Experience = ExperienceKind;
  explicit ExpirienceController(GameManager& gm) : gm(gm) {}

  int GetLVL(Experience kind) const;

 private:
  GameManager& gm;
};

class UnlockProgress {
 public:
  explicit UnlockProgress(GameManager& gm) : gm(gm) {}
  void UpdateUnlock() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
