#pragma once
// The input controller: counts the strike timers down every frame and turns a held pointer into
// strikes (farming) or camera drags (village, map).
#include <optional>

#include "platform/Scene.h"

namespace korvanne {

class GameManager;

class ClickController {
 public:
  explicit ClickController(GameManager& gm) : gm(gm) {}

  Ray lastRay;
  std::optional<RaycastHit> lastHit;

  void Update();
  void Mining();

 private:
  GameManager& gm;
};

}  // namespace korvanne
