#pragma once
#include <glm/vec3.hpp>

namespace korvanne {

class GameManager;

// The camera.
class Navigation {
 public:
  explicit Navigation(GameManager& gm) : gm(gm) {}
  void VillageView() {}
  void GameView() {}
  void MapView(glm::vec3) {}
  void StartMove() {}

 private:
  [[maybe_unused]] GameManager& gm;
};

}  // namespace korvanne
