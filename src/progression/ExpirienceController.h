#pragma once
// Experience and levels of the player and the four instruments, their caps, and what the levels
// unlock.
#include "data/Enums.h"
#include "kit/Signal.h"

namespace korvanne {

class GameManager;

class ExpirienceController {
 public:
  using Experience = ExperienceKind;
  explicit ExpirienceController(GameManager& gm) : gm(gm) {}

  Signal<> MiningExpCount;  // after every experience change
  Signal<> MiningLVLCount;  // after every level write

  void SetExp(Experience kind, float value, bool add);
  float GetExp(Experience kind) const;
  void UpdateLVL(Experience kind);
  int GetLVL(Experience kind) const;
  void SetLVL(Experience kind, int value);
  bool CheckMaxLVL(Experience kind) const;
  bool GetLimitetExp(Experience kind) const;
  // The experience a kind can hold at its current cap.
  float ExpCap(Experience kind) const;

 private:
  GameManager& gm;
};

// Level caps by the level of each kind's cap building.
class LevelLimits {
 public:
  explicit LevelLimits(GameManager& gm) : gm(gm) {}
  int GetMaxLVL(ExperienceKind kind) const;
  int ClampLvl(int lvl, ExperienceKind kind) const;
  float ClampExpirience(float exp, ExperienceKind kind);

 private:
  GameManager& gm;
};

// What opens a building: a level of one experience kind (level 0: open from the start).
struct BuildingUnlock {
  ExperienceKind kind = ExperienceKind::Player;
  int level = 0;
};

class UnlockProgress {
 public:
  explicit UnlockProgress(GameManager& gm) : gm(gm) {}
  void UpdateUnlock();
  bool CheckUnlockBuilding(Building building) const { return CheckUnlockBuilding_(building); }
  static BuildingUnlock UnlockRequirement(Building building);

 private:
  bool CheckUnlockBuilding_(Building building) const;
  GameManager& gm;
};

}  // namespace korvanne
