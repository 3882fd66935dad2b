#pragma once

namespace korvanne {

class GameManager;

class InAppManager {
 public:
  explicit InAppManager(GameManager& gm) : gm(gm) {}
  void Initialize() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
