/*
 * Pans the camera on drags and arrow taps, while the handle and arrows are set from the offsets
 * Navigation signals back, so neither input method writes `value` itself.
 */
#include "ui/VillageSlider.h"

#include "game/GameManager.h"
#include "ui/Navigation.h"

namespace korvanne {

void VillageSliderArrow::SetState(bool value) {
  if (value == isActive) return;
  isActive = value;
  Active = value;
  InActve = !value;
}

void VillageSlider::Show() {
  shown = true;
  offsets_ = Subscription<glm::vec3>(gm.Navigation_.OffsetsContainerCount,
                                     [this](glm::vec3 offset) { UpdateSlider(offset); });
}

void VillageSlider::Hide() {
  shown = false;
  drag = false;
  offsets_.Reset();
}

void VillageSlider::SliderMove(float v) {
  if (!drag) return;
  Navigation& nav = gm.Navigation_;
  nav.CameraOffset(glm::vec3(nav.MaxOffset * v, 0.0f, 0.0f), false);
}

void VillageSlider::UpdateSlider(glm::vec3 offset) {
  const float max = gm.Navigation_.MaxOffset;
  // A zero MaxOffset would divide by zero, so the handle then rests at 0 with both arrows active.
  // With MaxOffset 10, an offset of 9 gives 0.9 and turns off the right arrow.
  const float x = max != 0 ? offset.x / max : 0.0f;
  value = x;
  ArrowRight.SetState(x < 0.8f);
  ArrowLeft.SetState(x > -0.8f);
}

bool VillageSlider::ArrowClick(bool right) {
  VillageSliderArrow& arrow = right ? ArrowRight : ArrowLeft;
  if (!arrow.isActive) return false;
  Navigation& nav = gm.Navigation_;
  nav.CameraOffset(glm::vec3((right ? 1.0f : -1.0f) * ArrowStep * nav.MaxOffset, 0.0f, 0.0f), true);
  return true;
}

}  // namespace korvanne
