#pragma once
// Farming mode: strikes, the location strip and rage.
#include "ui/UI.h"

namespace korvanne {

class GameManager;

// The location generator; the village view hangs under it.
class LocationControll {
 public:
  explicit LocationControll(GameManager& gm) : gm(gm) {}
  korvanne::VillageControll VillageControll;

 private:
  [[maybe_unused]] GameManager& gm;
};

class MiningControll {
 public:
  explicit MiningControll(GameManager& gm) : gm(gm) {}
  void Setup() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class RageStatic {
 public:
  explicit RageStatic(GameManager& gm) : gm(gm) {}
  void UpdateRage() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

class ClickController {
 public:
  explicit ClickController(GameManager& gm) : gm(gm) {}
  void Update() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
