#pragma once
#include <glm/vec3.hpp>

namespace korvanne {

class GameManager;

// Switches between the three game modes.
class GameControll {
 public:
  enum class GameModes : int { Village = 0, Farming = 1, Map = 2 };
  explicit GameControll(GameManager& gm) : gm(gm) {}

  GameModes Mode = GameModes::Village;

  void ToVillage();
  void PlayGame();
  void ToMap(glm::vec3 offset);

 private:
  // Announces the end of a run when the game leaves farming.
  void EndRun();
  GameManager& gm;
  double runStartedAt_ = 0;  // real seconds since launch
};

}  // namespace korvanne
