#pragma once

namespace korvanne {

class GameManager;

class RaidsStatic {
 public:
  explicit RaidsStatic(GameManager& gm) : gm(gm) {}
  void UpdateTick(float) {}
  void UpdateOfflineTick(float) {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
