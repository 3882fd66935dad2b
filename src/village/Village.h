#pragma once
#include "data/Enums.h"

namespace korvanne {

class GameManager;

class VillageStatic {
 public:
  using Village = Building;
  explicit VillageStatic(GameManager& gm) : gm(gm) {}
  int GetLevel(Village building) const;

 private:
  GameManager& gm;
};

class IdleMiningStatic {
 public:
  static constexpr float Hour12 = 43200.0f;
  explicit IdleMiningStatic(GameManager& gm) : gm(gm) {}
  void Setup() {}
  void Tick(float) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class HuntsmansStatic {
 public:
  explicit HuntsmansStatic(GameManager& gm) : gm(gm) {}
  void UpdateTick(float) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
