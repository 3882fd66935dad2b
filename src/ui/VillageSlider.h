#pragma once
// The village's horizontal slider: dragging it pans the camera along the village, and it
// follows the camera when the village is dragged itself; an arrow at each end shows that more
// village lies that way, and a tap on it pans one step further.
#include <glm/vec3.hpp>

#include "kit/Signal.h"

namespace korvanne {

class GameManager;

class VillageSliderArrow {
 public:
  bool Active = true;    // the "more this way" look
  bool InActve = false;  // the end of the village
  bool isActive = true;
  void SetState(bool value);
};

class VillageSlider {
 public:
  // Share of the whole range one arrow tap pans.
  static constexpr float ArrowStep = 0.5f;

  explicit VillageSlider(GameManager& gm) : gm(gm) {}
  VillageSliderArrow ArrowLeft, ArrowRight;
  bool drag = false;
  float value = 0.0f;  // where the handle stands, -1 (left end) to 1 (right end)
  bool shown = false;

  void Show();  // follows the camera while shown
  void Hide();
  void SetDrag(bool value) { drag = value; }
  void SliderMove(float v);
  void UpdateSlider(glm::vec3 offset);
  // A tap on an arrow: pans a step that way; false when the arrow shows the end.
  bool ArrowClick(bool right);

 private:
  GameManager& gm;
  Subscription<glm::vec3> offsets_;
};

}  // namespace korvanne
